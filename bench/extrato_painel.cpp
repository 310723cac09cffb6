// Times the supplier's statement and the dashboard over a year of the dairy
// ending today (ano_dados.h: 300 suppliers delivering every day, monthly
// payment sheets posted, 60,000 sales), each beside a floor measured in the
// same run on the same database:
//
// - the statement of one supplier over the year: read (one snapshot, the
//   supplier's whole history up to the end), and opened in its window up
//   to its list shown; its printout laid out. Floor: the supplier's
//   deliveries of the year read through the database layer. Goal: the
//   window opens in under 300 ms.
// - the dashboard: its figures read (one snapshot), and read and drawn
//   with its chart. Floor: the milk of the last 60 days summed per day.
//   Goal: under 150 ms.
//
//   bench_extrato_painel [runs [database]]   7 runs by default; the year is
//                                            kept in `database` and read from
//                                            it again while it is of today
//
// The windows run on the offscreen platform.

#include "ano_dados.h"
#include "app/frmprincipal.h"
#include "app/painel.h"
#include "app/telapainel.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "programa.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "suppliers/extrato.h"
#include "suppliers/frmextratofornecedor.h"
#include "suppliers/impextrato.h"
#include "support/medida.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using testsupport::Figures;

namespace {

Figures time(int runs, const std::function<void()> &work)
{
    return testsupport::time(runs, {}, work);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;

    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("ano.fdb"));
    const QDate hoje = QDate::currentDate();
    if (!QFileInfo::exists(path) || QFileInfo(path).lastModified().date() != hoje) {
        QFile::remove(path);
        auto c = db::schema::createDatabase(path);
        bench::preencheAno(*c, hoje);
    }
    auto principal = bench::programa(path);
    db::Connection &c = *principal->DB_Corvena;
    std::printf("%d milk deliveries, %d vouchers, %d sheets, %d sales; %d runs each\n",
                c.execute("SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM ADIANTAMENTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM FOLHAPGTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(), runs);

    // --- the statement of one supplier, the year --------------------------------
    const int fornecedor = 150;
    const auto [inicio, fim] = suppliers::FrmExtratoFornecedor::periodoPadrao(hoje);
    const Figures pisoExtrato = time(runs, [&] {
        c.execute("SELECT * FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :F AND DTENTRADA BETWEEN :A AND :B "
                  "PLAN (ENTRADA_PRODUTO INDEX (IX_ENTRADA_PRODUTO_FORN))",
                  {{"F", fornecedor}, {"A", inicio}, {"B", fim}});
    });
    suppliers::Extrato extrato;
    const Figures leitura = time(runs, [&] { extrato = suppliers::leExtrato(c, fornecedor, inicio, fim); });
    const Figures janela = time(runs, [&] {
        auto *w = suppliers::FrmExtratoFornecedor::abre(fornecedor, inicio, fim);
        QApplication::processEvents(); // the list drawn
        bench::fecha(w);
    });
    int paginas = 0;
    const Figures impresso = time(runs, [&] {
        reports::PageReport r;
        suppliers::montaRelatorioExtrato(r, extrato, QStringLiteral("LATICINIO DE MEDIDA"));
        paginas = r.layout().pageCount();
    });

    // --- the dashboard ------------------------------------------------------------
    const Figures pisoPainel = time(runs, [&] {
        c.execute("SELECT DTENTRADA, SUM(QUANTLTBOM) AS BOM, SUM(QUANTLTACIDO) AS ACIDO FROM ENTRADA_PRODUTO "
                  "WHERE CD_PRODUTO = 1 AND DTENTRADA BETWEEN :A AND :B GROUP BY DTENTRADA",
                  {{"A", hoje.addDays(-59)}, {"B", hoje}});
    });
    app::FigurasPainel figuras;
    const Figures painel = time(runs, [&] { figuras = app::lePainel(c, hoje); });
    app::TelaPainel *tela = app::TelaPainel::de(*principal);
    tela->show();
    const Figures desenhado = time(runs, [&] {
        tela->atualiza();
        tela->repaint();
    });

    std::printf("\"Extrato do Fornecedor\", supplier %d, %s to %s: %zu rows, %zu months, %d pages\n", fornecedor,
                qPrintable(inicio.toString("dd/MM/yyyy")), qPrintable(fim.toString("dd/MM/yyyy")),
                extrato.linhas.size(), extrato.meses.size(), paginas);
    testsupport::print("floor: the supplier's deliveries of the year", pisoExtrato, pisoExtrato);
    testsupport::print("statement read (one snapshot)", leitura, pisoExtrato);
    testsupport::print("window opened on it, list shown", janela, pisoExtrato, "goal < 300 ms");
    testsupport::print("printout laid out", impresso, pisoExtrato);
    std::printf("\"Painel\": today %s L, %d overdue notes, %d open vouchers, %d products without stock\n",
                qPrintable((figuras.leiteHoje.bom + figuras.leiteHoje.acido).toBrazilian()), figuras.notasVencidas,
                figuras.valesAbertos, figuras.semEstoque);
    testsupport::print("floor: the milk of 60 days summed per day", pisoPainel, pisoPainel);
    testsupport::print("figures read (one snapshot)", painel, pisoPainel, "goal < 150 ms");
    testsupport::print("figures read and drawn, chart included", desenhado, pisoPainel);
    return 0;
}
