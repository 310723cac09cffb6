/*
 * Runs a timed load of several workstations on one database and gathers what they did. `carga`
 * opens one connection per workstation, then starts one thread each; the thread builds its action
 * from `estacao` and repeats it until the shared clock passes the end, timing each success and
 * sorting each failure. Each thread keeps its results to itself while running and merges them into
 * the shared `Carga` under one mutex only after its loop. After all threads join, the elapsed time
 * and every connection's conflict retries are added. `rodaCarga` is the benchmark's main: it reads
 * the sizes from the command line or takes the defaults.
 */
#include "support/carga.h"

#include "app/recusa.h"
#include "support/medida.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport {

Carga carga(const QString &banco, int estacoes, int segundos, const Estacao &estacao)
{
    std::vector<std::unique_ptr<db::Connection>> conexoes;
    for (int e = 0; e < estacoes; ++e)
        conexoes.push_back(db::Connection::open(banco));
    Carga r;
    std::mutex guarda;
    QElapsedTimer relogio;
    // Started after every connection is open, so opening time is not counted.
    relogio.start();
    // For example, 30 seconds gives 30000 ms.
    const qint64 fim = static_cast<qint64>(segundos) * 1000;
    std::vector<std::thread> threads;
    for (int e = 0; e < estacoes; ++e) {
        // Captures by reference. `conexoes`, `relogio`, `guarda` and `r` outlive every thread
        // because all are joined before returning.
        threads.emplace_back([&, e] {
            const std::function<void()> acao = estacao(*conexoes[static_cast<size_t>(e)], e);
            std::vector<double> meus;
            int emUso = 0;
            QStringList falhas;
            // Checked only between actions, so the last one may run past `fim`; `r.segundos`
            // records the real span.
            while (relogio.elapsed() < fim) {
                try {
                    meus.push_back(milliseconds(acao));
                } catch (const db::Error &erro) {
                    // A row held by another workstation is only counted, not kept as a failure.
                    if (erro.isRowInUse())
                        ++emUso;
                    else
                        falhas << erro.message();
                } catch (const app::Recusa &recusa) {
                    falhas << recusa.texto();
                }
            }
            std::lock_guard<std::mutex> l(guarda);
            r.tempos.insert(r.tempos.end(), meus.begin(), meus.end());
            r.emUso += emUso;
            r.falhas << falhas;
        });
    }
    for (std::thread &t : threads)
        t.join();
    // Measured after every thread has joined.
    r.segundos = static_cast<double>(relogio.elapsed()) / 1000.0;
    for (const auto &c : conexoes)
        r.conflitos += c->conflictRetries();
    return r;
}

int rodaCarga(int argc, char **argv, int estacoes, int segundos, int rodadas,
              const std::function<int(int, int, int)> &roda)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList args = aplicacao.arguments();
    try {
        // Two arguments set workstations and seconds, and a third sets the rounds. "4 60" gives 4,
        // 60 and the default rounds; a zero or non-number reads as 0 and is raised to 1.
        if (args.size() >= 3)
            return roda(std::max(1, args[1].toInt()), std::max(1, args[2].toInt()),
                        args.size() >= 4 ? std::max(1, args[3].toInt()) : rodadas);
        return roda(estacoes, segundos, rodadas);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}

} // namespace testsupport
