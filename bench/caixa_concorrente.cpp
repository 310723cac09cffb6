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
#include "support/carga.h"
#include "support/livrocaixa.h"
#include "support/medida.h"
#include "support/servidor.h"

#include <QDate>
#include <QTextStream>

#include <memory>
#include <random>

namespace {

// `estacoes` workstations type entries for `segundos` seconds.
testsupport::Carga digita(const QString &servidor, int estacoes, int segundos, unsigned semente)
{
    return testsupport::carga(servidor, estacoes, segundos, [semente](db::Connection &c, int e) {
        auto sorte = std::make_shared<std::mt19937>(semente + static_cast<unsigned>(e));
        return [&c, e, sorte] {
            const QDate dia = QDate(2026, 3, 1).addDays(static_cast<int>((*sorte)() % 30));
            const cashbook::Lancamento l{1, QStringLiteral("DESPESA %1").arg(e),
                                         db::Decimal(100 + static_cast<qint64>((*sorte)() % 10000), 2)};
            const auto natureza = (*sorte)() % 3 ? cashbook::Natureza::Credito : cashbook::Natureza::Debito;
            c.transaction([&](db::Transaction &tx) { cashbook::gravaLancamento(tx, dia, natureza, l); });
        };
    });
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
            const testsupport::Carga r = digita(banco, quantas, duracao, 11 + 97 * static_cast<unsigned>(i));
            const testsupport::Figures f = testsupport::figures(r.tempos);
            m.porSegundo.push_back(static_cast<double>(r.tempos.size()) / r.segundos);
            m.conflitos.push_back(r.conflitos);
            m.maisLonga.push_back(f.max);
            m.mediana.push_back(f.median);
            m.recusadas += r.emUso + static_cast<int>(r.falhas.size());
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
    return testsupport::rodaCarga(argc, argv, 3, 30, 3, executa);
}
