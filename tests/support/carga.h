#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Several workstations at once through a server, for the benchmarks.
namespace testsupport {

// What the workstations did.
struct Carga
{
    std::vector<double> tempos; // ms of each action that ended well
    int emUso = 0;              // refused: a row another workstation held
    QStringList falhas;         // any other error or refusal, as told
    int conflitos = 0;          // conflicts retried by the connections
    double segundos = 0;
};

// One workstation's action, made on its thread for its connection and its
// number (0, 1, ...); it is run again and again until the time is over.
using Estacao = std::function<std::function<void()>(db::Connection &conexao, int numero)>;

// `estacoes` workstations on `banco`, each on a thread and a connection of
// its own, for `segundos` seconds.
Carga carga(const QString &banco, int estacoes, int segundos, const Estacao &estacao);

// main() of a benchmark of workstations: "N S R" on the command line
// (workstations, seconds, rounds), or the defaults given; `roda` returns the
// exit code. A database error ends it with its message.
int rodaCarga(int argc, char **argv, int estacoes, int segundos, int rodadas,
              const std::function<int(int estacoes, int segundos, int rodadas)> &roda);

} // namespace testsupport
