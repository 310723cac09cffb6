// Posting a month's payment sheet (LANCAFOLHA with its two cash-book rows,
// committed) over histories of different lengths (bench/ano.h): the sheet
// of the last 30 days, everything before them settled by earlier sheets,
// with a month and with a year of history behind it; and with ten times
// the suppliers. Floor, in the same run on the same database: marking the
// same deliveries and vouchers as settled and the sheet as posted, in one
// transaction, committed (what posting writes at least).
// Goals: the year costs what the month costs (within 10 %); posting within
// 1,5x its floor; ten times the suppliers about ten times the cost.
//
//   bench_lancamento_do_ano [runs]    5 by default
//
// Each run posts a fresh copy of the same database (forced writes), read
// once before the clock starts, as a sheet is posted after being looked at.

#include "db/database.h"
#include "db/schema.h"
#include "folha_dados.h"
#include "support/medida.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::Figures;
using testsupport::figures;

namespace {

int falhas = 0;

struct Cenario
{
    const char *nome;
    int fornecedores;
    int dias;
};

// The rows the sheet settles, read before the clock starts.
void aquece(db::Connection &c)
{
    c.execute("SELECT COUNT(*) FROM ENTRADA_PRODUTO");
    c.execute("SELECT COUNT(*) FROM ADIANTAMENTO");
    c.execute("SELECT COUNT(*) FROM PAGAMENTO_FORNECEDOR");
}

// `runs` times: a fresh copy of the database, read, then the work timed.
Figures emCopias(const QString &base, const QString &copia, int runs,
                 const std::function<void(db::Connection &)> &trabalho)
{
    std::vector<double> tempos;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(copia);
        if (!QFile::copy(base, copia))
            qFatal("could not copy the database");
        auto c = db::Connection::open(copia);
        aquece(*c);
        tempos.push_back(testsupport::milliseconds([&] { trabalho(*c); }));
    }
    return figures(tempos);
}

struct Resultado
{
    Figures lancar, piso;
    int entradas = 0;
};

Resultado mede(const QDir &pasta, const Cenario &cen, int runs)
{
    bench::Ano ano;
    ano.fornecedores = cen.fornecedores;
    ano.dias = cen.dias;
    ano.diasEntreVales = 7;
    ano.pagoAntesDe = ano.fim().addDays(-29);
    const QDate folha = ano.fim();
    const db::Params data = {{"PDTPAGAMENTO", folha}};
    const QString base = pasta.filePath(QStringLiteral("base.fdb")), copia = pasta.filePath(QStringLiteral("copia.fdb"));
    QFile::remove(base);
    int pendentes = 0;
    {
        auto c = db::schema::createDatabase(base, false, true);
        bench::preencheAno(*c, ano);
        // the sheet of the month, built at the individual prices
        c->transaction([&](db::Transaction &tx) {
            tx.execute("INSERT INTO FOLHAPGTO (DATA, FOLHALANCADA, LANCAR, PRODUTOSPAGOS) "
                       "VALUES (:PDTPAGAMENTO, 'N', 'N', 'N')",
                       data);
            tx.execute("EXECUTE PROCEDURE MONTAPAGAMENTOFORNECEDORGERAL :PDTPAGAMENTO", data);
        });
        c->execute("EXECUTE PROCEDURE MONTAPAGAMENTOFORNECEDOR :PDTPAGAMENTO", data);
        pendentes = c->execute("SELECT COUNT(*) FROM ENTRADA_PRODUTO WHERE PAGO = 'N'").row(0).value(0).toInt();
    }

    Resultado r;
    r.entradas = cen.fornecedores * cen.dias;
    r.lancar = emCopias(base, copia, runs, [&](db::Connection &c) {
        c.transaction([&](db::Transaction &tx) { bench::lancaFolha(tx, folha); });
    });
    {
        // the last copy, posted: the month settled, nothing else
        auto c = db::Connection::open(copia);
        const int pagas = c->execute("SELECT COUNT(*) FROM ENTRADA_PRODUTO WHERE PAGO = 'N'").row(0).value(0).toInt();
        const int semLinha =
            c->execute("SELECT COUNT(*) FROM ENTRADA_PRODUTO WHERE DTENTRADA > :D AND CD_PAG_FORNECEDOR IS NULL",
                       {{"D", ano.pagoAntesDe.addDays(-1)}})
                .row(0)
                .value(0)
                .toInt();
        if (pendentes != cen.fornecedores * 30 || pagas != 0 || semLinha != 0) {
            std::printf("  ERRO: %d entradas a pagar, %d ficaram, %d sem linha\n", pendentes, pagas, semLinha);
            ++falhas;
        }
    }
    r.piso = emCopias(base, copia, runs, [&](db::Connection &c) {
        c.transaction([&](db::Transaction &tx) {
            const QVariant linha = tx.execute("SELECT MIN(CD_PAG_FORNECEDOR) FROM PAGAMENTO_FORNECEDOR "
                                              "WHERE DATAFOLHA = :PDTPAGAMENTO",
                                              data)
                                       .row(0)
                                       .value(0);
            const db::Params p = {{"PDTPAGAMENTO", folha}, {"L", linha}};
            tx.execute("UPDATE ENTRADA_PRODUTO SET PAGO = 'S', CD_PAG_FORNECEDOR = :L "
                       "WHERE PAGO = 'N' AND DTENTRADA <= :PDTPAGAMENTO AND CD_PRODUTO = 1",
                       p);
            tx.execute("UPDATE ADIANTAMENTO SET PAGO = 'S', CD_PAG_FORNECEDOR = :L "
                       "WHERE PAGO = 'N' AND DTVALE <= :PDTPAGAMENTO AND ACAO = 'S'",
                       p);
            tx.execute("UPDATE FOLHAPGTO SET FOLHALANCADA = 'S' WHERE DATA = :PDTPAGAMENTO", data);
        });
    });
    QFile::remove(copia);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    QTemporaryDir dir;
    const QDir pasta(dir.path());
    const Cenario cenarios[] = {{"300 suppliers, a month of history behind the month", 300, 60},
                                {"300 suppliers, a year of history behind the month", 300, 395},
                                {"3,000 suppliers, a month of history behind the month", 3000, 60}};
    std::vector<Resultado> r;
    std::printf("Posting the sheet of the last 30 days (%d runs each, a fresh copy each run)\n", runs);
    for (const Cenario &cen : cenarios) {
        r.push_back(mede(pasta, cen, runs));
        std::printf("%s (%d deliveries)\n", cen.nome, r.back().entradas);
        testsupport::print("floor: the same rows marked, committed", r.back().piso, r.back().piso);
        testsupport::print("LANCAFOLHA, committed", r.back().lancar, r.back().piso,
                           r.back().lancar.median <= 1.5 * r.back().piso.median ? "goal 1.5x: OK" : "goal 1.5x: MISSED");
    }
    const double ano = r[1].lancar.median / r[0].lancar.median;
    const double dez = r[2].lancar.median / r[0].lancar.median;
    std::printf("a year of history / a month: %.2fx (goal: within 1.10x) %s\n", ano, ano <= 1.10 ? "OK" : "MISSED");
    std::printf("3,000 suppliers / 300: %.2fx (linear: about 10x)\n", dez);
    if (falhas)
        std::printf("ERRO: %d results did not match\n", falhas);
    return falhas ? 1 : 0;
}
