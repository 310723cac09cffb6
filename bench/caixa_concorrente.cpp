// Several workstations typing general cash-book entries at once through a
// Firebird server, the entries spread over 30 days (credits and debits,
// back-dated days and new ones mixed): every entry is the cash book's own
// action (cashbook::gravaLancamento) in a transaction of its own, as the
// window records it. Beside it, as the floor, one workstation alone types
// the same kind of entries on the same server.
//
//   bench_caixa_concorrente            3 workstations x 30 s, 3 rounds
//   bench_caixa_concorrente N S R      N workstations x S seconds, R rounds
//
// Each round starts from a new database; the floor's rounds last a third
// as long. Reported over the rounds as min / median / max, with the
// median's ratio to the floor's: actions per second, conflicts retried, the
// longest action and the median action; besides, the actions refused (a
// row in use at another workstation) and whether every day's totals and
// balance came out exact. The goal: no action over 2 s, totals exact.
// The private server is started by tools/firebird-server.sh
// (build/corvena-db makes the database).

#include "cashbook/lancamentos.h"
#include "db/database.h"
#include "support/livrocaixa.h"
#include "support/medida.h"
#include "support/servidor.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

struct Rodada
{
    std::vector<double> tempos; // ms of each action stored
    int conflitos = 0;
    int recusadas = 0;
    double segundos = 0;
};

// `estacoes` workstations, each on a thread and a connection of its own,
// type entries for `segundos` seconds.
Rodada digita(const QString &servidor, int estacoes, int segundos, unsigned semente)
{
    std::vector<std::unique_ptr<db::Connection>> conexoes;
    for (int e = 0; e < estacoes; ++e)
        conexoes.push_back(db::Connection::open(servidor));
    Rodada r;
    std::mutex guarda;
    std::atomic<int> recusadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    const qint64 fim = static_cast<qint64>(segundos) * 1000;
    std::vector<std::thread> threads;
    for (int e = 0; e < estacoes; ++e) {
        threads.emplace_back([&, e] {
            std::mt19937 sorte(semente + static_cast<unsigned>(e));
            std::vector<double> meus;
            db::Connection &c = *conexoes[static_cast<size_t>(e)];
            while (relogio.elapsed() < fim) {
                const QDate dia = QDate(2026, 3, 1).addDays(static_cast<int>(sorte() % 30));
                const cashbook::Lancamento l{1, QStringLiteral("DESPESA %1").arg(e),
                                             db::Decimal(100 + static_cast<qint64>(sorte() % 10000), 2)};
                const auto natureza = sorte() % 3 ? cashbook::Natureza::Credito : cashbook::Natureza::Debito;
                try {
                    meus.push_back(testsupport::milliseconds([&] {
                        c.transaction([&](db::Transaction &tx) { cashbook::gravaLancamento(tx, dia, natureza, l); });
                    }));
                } catch (const db::Error &) {
                    ++recusadas;
                }
            }
            std::lock_guard<std::mutex> l(guarda);
            r.tempos.insert(r.tempos.end(), meus.begin(), meus.end());
        });
    }
    for (std::thread &t : threads)
        t.join();
    r.segundos = static_cast<double>(relogio.elapsed()) / 1000.0;
    r.recusadas = recusadas;
    for (const auto &c : conexoes)
        r.conflitos += c->conflictRetries();
    return r;
}

int executa(int estacoes, int segundos, int rodadas)
{
    QTextStream out(stdout);
    testsupport::ServidorPrivado servidor;
    const QString erro = servidor.inicia();
    if (!erro.isEmpty()) {
        out << erro << '\n';
        return 1;
    }
    // per round: actions/s, conflicts, longest and median action (ms)
    struct Medidas
    {
        std::vector<double> porSegundo, conflitos, maisLonga, mediana;
        int recusadas = 0;
        bool exatos = true;
    };
    auto mede = [&](const QString &nome, int quantas, int duracao) {
        Medidas m;
        for (int i = 0; i < rodadas; ++i) {
            const QString banco = servidor.banco(QStringLiteral("%1-%2").arg(nome).arg(i), false);
            const Rodada r = digita(banco, quantas, duracao, 11 + 97 * static_cast<unsigned>(i));
            const testsupport::Figures f = testsupport::figures(r.tempos);
            m.porSegundo.push_back(static_cast<double>(r.tempos.size()) / r.segundos);
            m.conflitos.push_back(r.conflitos);
            m.maisLonga.push_back(f.max);
            m.mediana.push_back(f.median);
            m.recusadas += r.recusadas;
            auto c = db::Connection::open(banco);
            m.exatos = m.exatos && testsupport::errosDoLivroCaixa(*c).isEmpty()
                       && c->execute("SELECT COUNT(*) AS N FROM MOVIMENTO").value("N").toInt()
                              == static_cast<int>(r.tempos.size());
        }
        return m;
    };
    const Medidas piso = mede(QStringLiteral("piso"), 1, std::max(5, segundos / 3));
    const Medidas juntas = mede(QStringLiteral("caixa"), estacoes, segundos);

    out << QStringLiteral("Livro caixa, lançamentos em 30 dias, pelo servidor: %1 estações x %2 s, %3 rodadas "
                          "(piso: 1 estação sozinha x %4 s)\n")
               .arg(estacoes)
               .arg(segundos)
               .arg(rodadas)
               .arg(std::max(5, segundos / 3));
    out << QStringLiteral("  %1 %2 %3\n")
               .arg(QString(), -28)
               .arg(QStringLiteral("min / mediana / máx"), -32)
               .arg(QStringLiteral("piso (mediana)   razão"));
    auto linha = [&](const QString &o_que, const std::vector<double> &v, const std::vector<double> &p, int casas) {
        const testsupport::Figures f = testsupport::figures(v);
        const testsupport::Figures b = testsupport::figures(p);
        out << QStringLiteral("  %1 %2 %3 %4\n")
                   .arg(o_que, -28)
                   .arg(QStringLiteral("%1 / %2 / %3")
                            .arg(f.min, 0, 'f', casas)
                            .arg(f.median, 0, 'f', casas)
                            .arg(f.max, 0, 'f', casas),
                        -32)
                   .arg(b.median, 14, 'f', casas)
                   .arg(b.median > 0 ? QString::number(f.median / b.median, 'f', 2) : QStringLiteral("-"), 8);
    };
    linha(QStringLiteral("ações por segundo"), juntas.porSegundo, piso.porSegundo, 1);
    linha(QStringLiteral("conflitos repetidos"), juntas.conflitos, piso.conflitos, 0);
    linha(QStringLiteral("ação mais longa (ms)"), juntas.maisLonga, piso.maisLonga, 1);
    linha(QStringLiteral("ação mediana (ms)"), juntas.mediana, piso.mediana, 2);
    out << QStringLiteral("  ações recusadas (em uso em outra estação): %1; totais de todos os dias: %2\n")
               .arg(juntas.recusadas)
               .arg(juntas.exatos && piso.exatos ? QStringLiteral("EXATOS") : QStringLiteral("ERRADOS"));
    const double pior = testsupport::figures(juntas.maisLonga).max;
    out << QStringLiteral("  meta, nenhuma ação acima de 2 s: %1\n")
               .arg(pior <= 2000.0 && juntas.recusadas == 0 ? QStringLiteral("OK") : QStringLiteral("EXCEDIDA"));
    out.flush();
    servidor.para();
    return juntas.exatos && piso.exatos ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList args = aplicacao.arguments();
    try {
        if (args.size() >= 3)
            return executa(std::max(1, args[1].toInt()), std::max(1, args[2].toInt()),
                           args.size() >= 4 ? std::max(1, args[3].toInt()) : 3);
        return executa(3, 30, 3);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
