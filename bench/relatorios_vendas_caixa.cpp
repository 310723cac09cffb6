// Times the sales, customer and cash-book reports over a year of a dairy
// (bench/ano.h): 60,000 sales with 180,000 lines, 10,000 customers, 20,000
// cash-book entries. For each report: the search ("&Localizar"), and "Imprimir" up to
// the preview on screen (the report laid out and its first page drawn), each
// beside a floor measured in the same run on the same database: the year's
// sales read through the database layer.
//
//   bench_relatorios_vendas_caixa [runs]      5 by default
//
// The windows run on the offscreen platform.

#include "ano.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cashbook/frmrelcaixageral.h"
#include "db/database.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "previa.h"
#include "reports/previewdialog.h"
#include "sales/frmconsultavendas.h"
#include "sales/frmrelcliente.h"
#include "sales/frmrelvendas.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

using testsupport::Figures;

namespace {

// The whole of 2025, first day to last. Every window's search and the floor query take these same
// two dates, so each report covers the range the floor reads.
const QDate kInicio(2025, 1, 1);
const QDate kFim(2025, 12, 31);


// Calls work once per run, timing each call in milliseconds with testsupport::milliseconds. It
// reduces the samples to the Figures that the print lines at the end report.
Figures time(int runs, const std::function<void()> &work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(testsupport::milliseconds(work));
    return testsupport::figures(t);
}

// The click that prints, until its preview is on screen with its first
// page drawn (then closed); the number of pages it had.
int previa(QPushButton *imprimir)
{
    // Starts at -1 and is set by the second callback from the preview's document. If
    // primeiraPaginaDaPrevia returns false, qFatal ends the program instead of returning a count.
    int paginas = -1;
    if (!bench::primeiraPaginaDaPrevia([&] { imprimir->click(); },
                                       [&](reports::PreviewDialog *d) { paginas = d->document().pageCount(); }))
        qFatal("no preview opened");
    return paginas;
}

} // namespace

int main(int argc, char **argv)
{
    // Sets the offscreen platform only when none is chosen, so an explicit QT_QPA_PLATFORM wins.
    // It must run before QApplication is constructed, because that constructor reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The optional first argument is the number of runs per measurement; std::atoi gives 0 for
    // text that is not a number.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;

    testsupport::Ambiente amb(false);
    db::Connection &c = amb.conexao();
    bench::Ano dados;
    // The generated year has no suppliers, 10,000 customers, 60,000 sales and 20,000 cash-book
    // entries, which preencheAno writes through the connection.
    dados.fornecedores = 0;
    dados.clientes = 10000;
    dados.vendas = 60000;
    dados.lancamentos = 20000;
    bench::preencheAno(c, dados);
    // Closes and reopens the main window's company dataset after the fill, so the windows opened
    // below see the rows as they now are.
    amb.principal().tb_empresa->close();
    amb.principal().tb_empresa->open();
    // The counts are read back from the tables rather than from dados, so the header shows what
    // the database holds, including the sale lines and products that preencheAno derived.
    std::printf("%d sales, %d lines, %d customers, %d products, %d cash-book entries; %d runs each\n",
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CLIENTE").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PRODUTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM MOVIMENTO").value("N").toInt(), runs);

    // The floor is one parameterised SELECT of every sale in the year, with no window and no
    // report, timed over the same number of runs.
    const Figures floor = time(runs, [&] {
        c.execute("SELECT * FROM PEDIDO WHERE DATA BETWEEN :A AND :B", {{"A", kInicio}, {"B", kFim}});
    });

    // --- sales by method over the year ------------------------------------------
    auto *consulta = app::abreJanela<sales::FrmConsultaVendas>();
    consulta->EDIT_DTINICIAL->setData(kInicio);
    consulta->EDIT_DTFINAL->setData(kFim);
    // Restricts the query window to the NOTA method. findText returns -1 when no item has that
    // text, and setCurrentIndex(-1) leaves the combo with nothing selected.
    consulta->LKP_TIPOVENDA->setCurrentIndex(consulta->LKP_TIPOVENDA->findText("NOTA"));
    const Figures notaBusca = time(runs, [&] { consulta->bt_localizar->click(); });
    // The record count is read after the last timed click, so it describes the result that the
    // print runs below lay out.
    const int notas = consulta->Q_Vendas->recordCount();
    int notaPaginas = 0;
    // Each run clicks Imprimir again and waits for a new preview; notaPaginas keeps the page count
    // of the last run.
    const Figures notaPrevia = time(runs, [&] { notaPaginas = previa(consulta->bt_imprimir); });
    // Index 0 is the choice the report labels below call every method.
    consulta->LKP_TIPOVENDA->setCurrentIndex(0);
    const Figures todasBusca = time(runs, [&] { consulta->bt_localizar->click(); });
    const int todas = consulta->Q_Vendas->recordCount();
    int todasPaginas = 0;
    const Figures todasPrevia = time(runs, [&] { todasPaginas = previa(consulta->bt_imprimir); });
    // where the time of printing goes: the report laid out, without drawing
    const sales::ConsultaVendas ano = sales::leConsultaVendas(c, kInicio, kFim, {});
    const Figures todasLayout = time(runs, [&] {
        reports::PageReport r;
        sales::montaImpConsultaVendas(r, ano, {{}, {}, {}, {}}, {});
        r.layout();
    });
    consulta->close();

    // --- product sales per day over the year ------------------------------------
    auto *produtos = app::abreJanela<sales::FrmRelVendas>();
    produtos->EDIT_DTINICIAL->setData(kInicio);
    produtos->EDIT_DTFINAL->setData(kFim);
    // Groups the product report by day, so the row count printed below is per day.
    produtos->RB_PorDia->setChecked(true);
    const Figures diaBusca = time(runs, [&] { produtos->bt_localizar->click(); });
    const int dias = produtos->Q_Vendas->recordCount();
    int diaPaginas = 0;
    const Figures diaPrevia = time(runs, [&] { diaPaginas = previa(produtos->bt_imprimir); });
    produtos->close();

    // --- customers, "TODOS", with the first one's notes ---------------------------
    auto *clientes = app::abreJanela<sales::FrmRelCliente>();
    clientes->CB_Consulta->setCurrentText("TODOS");
    const Figures todosBusca = time(runs, [&] { clientes->bt_localizar->click(); });
    const int listados = clientes->Q_Clientes->recordCount();
    int todosPaginas = 0;
    const Figures todosPrevia = time(runs, [&] { todosPaginas = previa(clientes->bt_imprimir); });
    int passo = 0;
    // Each run moves the cursor to record (++passo * 997) modulo listados. With 10,000 customers
    // the runs land on 997, 1994, 2991 and so on, each a different customer whose notes are read
    // anew.
    const Figures outroCliente = time(runs, [&] { clientes->Q_Clientes->setRecNo(++passo * 997 % listados); });
    // The notes count and the title are those of the customer that the last run selected.
    const int notasDoCliente = clientes->Q_Notas->recordCount();
    const QString ultimoCliente = clientes->lb_titulonotas->text().trimmed();
    clientes->close();

    // --- account 1, and the general expense ---------------------------------------
    auto *contas = app::abreJanela<cashbook::FrmrelCaixaGeral>();
    // Selects the account by the text typed into the editable combo rather than by an index.
    contas->EDIT_CONTA->setEditText("FORNECEDORES");
    contas->edit_INICIAL->setData(kInicio);
    contas->EDIT_FINAL->setData(kFim);
    const Figures contaBusca = time(runs, [&] { contas->bt_buscar->click(); });
    const int lancamentos = contas->Tb_movimento->recordCount();
    int contaPaginas = 0;
    const Figures contaPrevia = time(runs, [&] { contaPaginas = previa(contas->Imprimir); });
    // Switching to the expense tab comes first; that tab has its own pair of date edits, set
    // separately from the account tab's.
    contas->PageControl->setCurrentWidget(contas->TabSheet_despesa);
    contas->edit_datainicial->setData(kInicio);
    contas->edit_datafinal->setData(kFim);
    const Figures despesaBusca = time(runs, [&] { contas->localizarconsulta->click(); });
    const int despesas = contas->tb_contaconsulta->recordCount();
    int despesaPaginas = 0;
    const Figures despesaPrevia = time(runs, [&] { despesaPaginas = previa(contas->imprimirconsulta); });
    contas->close();

    // Results are printed only after every window is closed, each one beside the floor; the floor
    // line is printed against itself.
    print("floor: the year's sales read through the database layer", floor, floor);
    std::printf("\"Consulta de Vendas\", the year, method NOTA: %d sales, %d pages\n", notas, notaPaginas);
    print("search", notaBusca, floor);
    print("print up to the preview", notaPrevia, floor);
    std::printf("\"Consulta de Vendas\", the year, every method: %d sales, %d pages\n", todas, todasPaginas);
    print("search", todasBusca, floor);
    print("print up to the preview", todasPrevia, floor);
    print("  of which the report laid out, without drawing", todasLayout, floor);
    std::printf("\"Relatório de Vendas\", per day, the year: %d rows, %d pages\n", dias, diaPaginas);
    print("search", diaBusca, floor);
    print("print up to the preview", diaPrevia, floor);
    std::printf("\"Relatório de Clientes\", TODOS: %d customers, %d pages\n", listados, todosPaginas);
    print("search, with the first customer's notes", todosBusca, floor);
    print("print up to the preview", todosPrevia, floor);
    print("another customer selected (his notes read)", outroCliente, floor);
    std::printf("    (the last one selected: %s, %d open notes)\n",
                qPrintable(ultimoCliente), notasDoCliente);
    std::printf("\"Impressão de Contas\", account 1, the year: %d entries, %d pages\n", lancamentos, contaPaginas);
    print("search", contaBusca, floor);
    print("print up to the preview", contaPrevia, floor);
    std::printf("\"Despesa Geral\", the year: %d accounts, %d pages\n", despesas, despesaPaginas);
    print("search (SOMA_CONTA and the accounts, one transaction)", despesaBusca, floor);
    print("print up to the preview", despesaPrevia, floor);
    // The exit code is 0 whatever the figures are, since no timing is compared with a goal.
    return 0;
}
