// The reports of production and stock: the purchase report with its
// product and supplier filters, the production report by type or by date
// with its type filter and six totals, and the stock report with the
// approximate weight; each through its window, its text dump (rows in
// order, the filters, the totals as shown, the company's name) and one PDF.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "compras_comum.h"
#include "db/dataset.h"
#include "production/frmrelcompra.h"
#include "production/frmrelestoque.h"
#include "production/frmrelsaidaproducao.h"
#include "reports/document.h"
#include "reports/previewdialog.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

using production::FrmRelcompra;
using production::FrmRelEstoque;
using production::FrmRelSaidaProducao;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::tecla;
using namespace comprastest;

namespace {

// Opens the purchase, production and stock report windows from the menu over rows inserted by each
// test. It checks the grid as displayed, the totals labels, the preview's text dump and the text
// of one saved PDF. Each report searches through Localizar, except the stock report, which has
// none, and prints through Imprimir, whose preview imprime catches, dumps and closes. The dump
// splits into lines tagged by band. The tests compare them in order after matching the header or
// title line, whose date and time vary, against a pattern. kEmpresa is the company name the
// reports print.
const QString kEmpresa = QStringLiteral("LATICINIOS ZUZORO DA REVUZOVOD LTDA");

// "Imprimir " and what its preview holds: the text dump and, when a path is
// given, the PDF saved from the preview.
QString imprime(QPushButton *imprimir, const QString &pdf = {})
{
    QString dump;
    // The handler is set before the click because the preview opens within it; dump is filled
    // there and only read after the click.
    testsupport::quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        dump = d->document().dump();
        if (!pdf.isEmpty())
            d->saveAsPdf(pdf);
        d->reject();
    });
    imprimir->click();
    return dump;
}

QStringList linhas(const QString &dump)
{
    // Blank lines are dropped, so counts such as 1 + 1 + 2 + 1 + 4 + 2 cover only the page marker,
    // the header, the titles, the column line, the details and the summary lines.
    return dump.split(u'\n', Qt::SkipEmptyParts);
}

// Chooses a row in a chooser's list by its key.
void escolhe(app::CampoEscolha *campo, const QString &chave, int valor, const QString &titulo)
{
    // visto proves the chooser dialog really opened. The handler checks the dialog's title, moves
    // its grid to the row whose key column holds valor, and accepts.
    bool visto = false;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        visto = true;
        QCOMPARE(d->windowTitle(), titulo);
        QVERIFY(d->grade()->dataset()->locate(chave, valor));
        d->accept();
    });
    QVERIFY(campo->escolhe());
    QVERIFY(visto);
}

// The page header of the purchase report: date, company, time.
void confereCabecalhoCompras(const QString &linha)
{
    // Date and time change from run to run, so they are matched as digit patterns around the fixed
    // company name.
    QVERIFY2(QRegularExpression("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| " + kEmpresa
                                + " \\| Hora \\| \\d\\d:\\d\\d:\\d\\d$")
                 .match(linha)
                 .hasMatch(),
             qPrintable(linha));
}

// The title band of the production and stock reports: time, title, date.
void confereTitulo(const QString &linha, const QString &titulo)
{
    QVERIFY2(QRegularExpression("^título: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| " + titulo
                                + " \\| Data de Impressão \\| \\d\\d/\\d\\d/\\d{4}$")
                 .match(linha)
                 .hasMatch(),
             qPrintable(linha));
}

// Fills %1 to %4 with the first four totals, with %4 going to both TOTAL_FABRICADO and
// TOTAL_LANCADO. It then splices peso and rendimento as SQL number text into %5 and %6, so totais
// needs at least four entries. Example: {100, 2, 0, 12} with 12.5 and 8.33 gives primary 100,
// secondary 2, reused 0, and 12 made and launched.
void insereProducao(db::Connection &c, int chave, const QDate &dia, int tipo, const QList<int> &totais,
                    const char *peso, const char *rendimento)
{
    c.execute(QStringLiteral("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                             "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO, PESO, RENDIMENTO) "
                             "values (:K, :D, :T, %1, %2, %3, %4, %4, %5, %6)")
                  .arg(totais[0])
                  .arg(totais[1])
                  .arg(totais[2])
                  .arg(totais[3])
                  .arg(QLatin1String(peso), QLatin1String(rendimento)),
              {{"K", chave}, {"D", dia}, {"T", tipo}});
}

void insereItem(db::Connection &c, int producao, int produto, int quantidade)
{
    // The item key comes from the GEN_ITENS_PRODUCAO sequence, so callers give only the run, the
    // product and the quantity.
    c.execute("insert into ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
              "values (next value for GEN_ITENS_PRODUCAO, :R, :P, :Q)",
              {{"R", producao}, {"P", produto}, {"Q", quantidade}});
}

QStringList textos(const std::array<QLabel *, 6> &rotulos)
{
    // The texts of the six totals labels, in order.
    QStringList t;
    for (QLabel *l : rotulos)
        t << l->text();
    return t;
}

// The columns of every row as the grid shows them, joined by "/".
QStringList valores(db::Dataset *ds, const QStringList &campos)
{
    db::DatasetModel *m = ds->model();
    QStringList linhas;
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList v;
        for (const QString &c : campos)
            v << m->data(m->index(i, m->columnOf(c)), Qt::DisplayRole).toString();
        linhas << v.join(u'/');
    }
    return linhas;
}

} // namespace

class TestRelatorios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void purchaseReport();
    void productionReport();
    void stockReport();
};

void TestRelatorios::purchaseReport()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    cadastraProdutos(c);
    const QDate d1(2026, 3, 2), d2(2026, 3, 5), d3(2026, 3, 10);
    // As the report shows them, insereCompra's arguments are supplier, product, quantity, total
    // kg, value per kg, value to pay and date. Purchases fall on d1 and d3 themselves, so both
    // ends of the period are included.
    insereCompra(c, 4, 50, "10", "5", "8", "40", d1);
    insereCompra(c, 1, 51, "2", "2", "3", "6", d1);
    insereCompra(c, 4, 51, "1000", "1000", "1.5", "1500", d2);
    insereCompra(c, 2, 50, "3", "1.5", "8", "12", d3);
    insereCompra(c, 4, 50, "1", "1", "1", "1", d1.addDays(-1)); // outside the period
    insereCompra(c, 4, 50, "1", "1", "1", "1", d3.addDays(1));
    c.execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, QUANTLTACIDO, "
              "DTENTRADA, PAGO) values (1, 4, 1, 100, 0, :D, 'N')",
              {{"D", d2}}); // milk is never listed
    amb.menu("Relatorio_Compra_Produtos");
    auto *w = app::janela<FrmRelcompra>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Compras"));
    QCOMPARE(w->PageControl->tabText(0), QString("Relatório de Compras"));
    QCOMPARE(w->Panel_Titulo->text(), QString("VENDAS"));
    {
        Mensagens m;
        w->Imprimir->click(); // nothing found yet: nothing happens
        w->Edit_DataInicial->setData(d1);
        // An empty end date stops the search with an information message.
        w->Edit_DataFinal->setData(QDate());
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList({"Preencha as Datas para a busca !"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    w->Edit_DataFinal->setData(d3);
    w->Localizar->click();
    const QStringList colunas = {"DTENTRADA", "PRODUTO", "QUANT", "FORNECEDOR"};
    // The grid shows QUANT with a thousands dot, 1.000,00, while the printed TOTAL KG shows
    // 1000,00 without one.
    QCOMPARE(valores(w->Q_Compras, colunas),
             QStringList({"02/03/2026/EMBALAGEM 500G/10,00/EMBALAGENS MINAS LTDA",
                          "02/03/2026/SAL GROSSO/2,00/JOSE APARECIDO DA SILVA",
                          "05/03/2026/SAL GROSSO/1.000,00/EMBALAGENS MINAS LTDA",
                          "10/03/2026/EMBALAGEM 500G/3,00/MARIA DAS GRAÇAS PEREIRA"}));
    // TOTAL KG sums 5 + 2 + 1000 + 1.5 = 1008.5, shown rounded as 1.009; the value to pay sums 40
    // + 6 + 1500 + 12 = 1558.
    QCOMPARE(w->lb_TotalPeso->text(), QString("1.009"));
    QCOMPARE(w->lb_TotalValor->text(), QString("R$ 1.558,00"));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/compras.pdf");
    QStringList l = linhas(imprime(w->Imprimir, pdf));
    // One page marker, the header, two titles, the column line, four details and two summary
    // lines.
    QCOMPARE(l.size(), 1 + 1 + 2 + 1 + 4 + 2);
    QCOMPARE(l[0], QString("=== página 1 ==="));
    confereCabecalhoCompras(l[1]);
    QCOMPARE(l.mid(2), QStringList({"título: RELATORIO DE COMPRA DE PRODUTOS",
                                    "título: PRODUTO:  | INICIO: | 02/03/2026 | FINAL: | 10/03/2026",
                                    "colunas: DT ENTRADA | PRODUTO | TOTAL KG | VALOR KG | VALOR A PAGAR | FORNECEDOR",
                                    "detalhe: 02/03/2026 | EMBALAGEM 500G | 5,00 | 8,00 | 40,00 | EMBALAGENS MINAS LTDA",
                                    "detalhe: 02/03/2026 | SAL GROSSO | 2,00 | 3,00 | 6,00 | JOSE APARECIDO DA SILVA",
                                    "detalhe: 05/03/2026 | SAL GROSSO | 1000,00 | 1,50 | 1.500,00 | EMBALAGENS MINAS LTDA",
                                    "detalhe: 10/03/2026 | EMBALAGEM 500G | 1,50 | 8,00 | 12,00 | MARIA DAS GRAÇAS PEREIRA",
                                    "resumo: PESO(KG) | TOTAL", "resumo: TOTAIS | 1.009 | R$ 1.558,00"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const char *parte : {"LATICINIOS ZUZORO DA REVUZOVOD LTDA", "RELATORIO DE COMPRA DE PRODUTOS",
                              "MARIA DAS GRAÇAS PEREIRA", "1.500,00", "R$ 1.558,00"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    // The extracted PDF text holds one form feed, which the test takes as a single page.
    QCOMPARE(texto.count(u'\f'), 1);

    // one product; then one product of one supplier
    escolhe(w->LKP_Produto, "CD_PRODUTO", 50, "Escolha o Produto");
    QCOMPARE(w->findChild<QLabel *>("lb_NomeProduto")->text(), QString("EMBALAGEM 500G"));
    w->Localizar->click();
    QCOMPARE(valores(w->Q_Compras, colunas), QStringList({"02/03/2026/EMBALAGEM 500G/10,00/EMBALAGENS MINAS LTDA",
                                                          "10/03/2026/EMBALAGEM 500G/3,00/MARIA DAS GRAÇAS PEREIRA"}));
    // Product 50 alone gives 5 + 1.5 = 6.5 kg, shown as 7, and 40 + 12 = 52.
    QCOMPARE(w->lb_TotalPeso->text(), QString("7"));
    QCOMPARE(w->lb_TotalValor->text(), QString("R$ 52,00"));
    escolhe(w->LKP_Fornecedor, "CD_FORNECEDOR", 4, "Escolha o Cliente");
    w->Localizar->click();
    l = linhas(imprime(w->Imprimir));
    // The filter title now names the product. Supplier 4 with product 50 leaves one purchase, of 5
    // kg and 40,00.
    QCOMPARE(l.mid(3), QStringList({"título: PRODUTO:  | EMBALAGEM 500G | INICIO: | 02/03/2026 | FINAL: | 10/03/2026",
                                    "colunas: DT ENTRADA | PRODUTO | TOTAL KG | VALOR KG | VALOR A PAGAR | FORNECEDOR",
                                    "detalhe: 02/03/2026 | EMBALAGEM 500G | 5,00 | 8,00 | 40,00 | EMBALAGENS MINAS LTDA",
                                    "resumo: PESO(KG) | TOTAL", "resumo: TOTAIS | 5 | R$ 40,00"}));

    // the product taken away with Delete: every product of that supplier
    w->window()->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->LKP_Produto->setFocus(Qt::TabFocusReason);
    tecla(w, Qt::Key_Delete);
    QVERIFY(!w->LKP_Produto->chave().isValid());
    QVERIFY(w->findChild<QLabel *>("lb_NomeProduto")->text().isEmpty());
    w->Localizar->click();
    QCOMPARE(valores(w->Q_Compras, colunas), QStringList({"02/03/2026/EMBALAGEM 500G/10,00/EMBALAGENS MINAS LTDA",
                                                          "05/03/2026/SAL GROSSO/1.000,00/EMBALAGENS MINAS LTDA"}));
    // Supplier 4 alone gives 5 + 1000 = 1005 kg and 40 + 1500 = 1540.
    QCOMPARE(w->lb_TotalPeso->text(), QString("1.005"));
    QCOMPARE(w->lb_TotalValor->text(), QString("R$ 1.540,00"));

    // a period without purchases: nothing to print, and nothing said
    w->Edit_DataInicial->setData(d3.addDays(10));
    w->Edit_DataFinal->setData(d3.addDays(20));
    w->Localizar->click();
    QCOMPARE(w->Q_Compras->recordCount(), 0);
    // With no rows the weight label is empty while the value label shows R$ 0,00.
    QCOMPARE(w->lb_TotalPeso->text(), QString());
    QCOMPARE(w->lb_TotalValor->text(), QString("R$ 0,00"));
    Mensagens m;
    w->Imprimir->click();
    QCOMPARE(m.quantas(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

// Five runs are inserted, one of them after the period, with three items belonging to runs 11 and
// 13. The search lists the runs by date or by type name, the six totals sum the listed runs, and
// the items grid follows the current run.
void TestRelatorios::productionReport()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const QDate d1(2026, 4, 1), d2(2026, 4, 2), d3(2026, 4, 3);
    // The totals are primary, secondary, reused and made, the last also stored as launched; then
    // come weight and yield.
    insereProducao(c, 11, d1, 2, {100, 2, 0, 12}, "12.5", "8.33");  // QUEIJO
    insereProducao(c, 12, d1, 1, {0, 40, 0, 200}, "40", "0");       // MANTEIGA: a packing run
    insereProducao(c, 13, d3, 3, {50, 5, 1, 48}, "48", "96");       // IOGURTE
    insereProducao(c, 14, d2, 2, {200, 4, 3, 25}, "25", "8");       // QUEIJO
    insereProducao(c, 15, d3.addDays(2), 2, {9, 9, 9, 9}, "9", "9"); // outside the period
    insereItem(c, 11, 7, 10);
    insereItem(c, 11, 6, 2);
    insereItem(c, 13, 10, 48);
    amb.menu("Relatorio_Sadia_Producao");
    auto *w = app::janela<FrmRelSaidaProducao>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Produção"));
    QCOMPARE(w->Panel_Titulo->text(), QString("PRODUÇÃO "));
    QVERIFY(w->RB_Data->isChecked());
    {
        Mensagens m;
        // Unlike the purchase report, printing before any search warns; the empty start date then
        // stops the search with a second message.
        w->Imprimir->click();
        w->Edit_DataInicial->setData(QDate());
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!", "Preencha as Datas para a busca !"}));
    }
    w->Edit_DataInicial->setData(d1);
    w->Edit_DataFinal->setData(d3);
    w->Localizar->click();
    // by date, the packing run among the runs
    const QStringList colunas = {"DT_PRODUCAO", "NOME", "TOTAL_PRIMARIO", "TOTAL_LANCADO", "PESO", "RENDIMENTO"};
    QCOMPARE(valores(w->Q_Producao, colunas), QStringList({"01/04/2026/QUEIJO/100,00/12,00/12,50/8,33",
                                                           "01/04/2026/MANTEIGA/0,00/200,00/40,00/0,00",
                                                           "02/04/2026/QUEIJO/200,00/25,00/25,00/8,00",
                                                           "03/04/2026/IOGURTE/50,00/48,00/48,00/96,00"}));
    // Primary 100 + 0 + 50 + 200 = 350; secondary 2 + 40 + 5 + 4 = 51; reused 0 + 0 + 1 + 3 = 4;
    // made 12 + 200 + 48 + 25 = 285. Weight 125.5 is shown as 126 and yield 112.33 as 112.
    QCOMPARE(textos(w->lb_Totais), QStringList({"350", "51", "4", "285", "126", "112"}));
    // the items of the current run, by name
    QCOMPARE(valores(w->Q_Itens, {"NOME", "QUANTIDADE"}),
             QStringList({"QUEIJO MINAS FRESCAL/2,00", "QUEIJO MUSSARELA/10,00"}));
    // Row 1 is run 12, of MANTEIGA, with no items; row 3 is run 13, of IOGURTE, whose single item
    // is product 10.
    w->Q_Producao->setRecNo(1);
    QCOMPARE(w->Q_Itens->recordCount(), 0);
    w->Q_Producao->setRecNo(3);
    QCOMPARE(valores(w->Q_Itens, {"NOME", "QUANTIDADE"}), QStringList({"IOGURTE MORANGO 1L/48,00"}));

    const QString pdf = testsupport::scratchDir() + QStringLiteral("/producao.pdf");
    QStringList l = linhas(imprime(w->Imprimir, pdf));
    QCOMPARE(l.size(), 1 + 1 + 2 + 1 + 4 + 2);
    // The production header line holds only the company name; the title line below it is matched
    // by pattern.
    QCOMPARE(l[1], "cabeçalho: " + kEmpresa);
    confereTitulo(l[2], "RELATÓRIO  DE PRODUÇÃO");
    const QString colunasImpressas = "colunas: PROD. FABRICADO | QNT PRIMÁRIO | QNT SECUNDÁRIO | QNT REAPROVEIT. | "
                                     "TOT LANÇADO | PESO |   RENDIMENTO";
    const QString rotulosTotais = "resumo: PRIMÁRIO | SECUNDÁRIO | REAPROVEITADO | PRODUZIDO | TOT PESO | TOT RENDIDO";
    QCOMPARE(l.mid(3), QStringList({"título: Produto:  | Data Inicial:  | 01/04/2026 | Data Final:  | 03/04/2026",
                                    colunasImpressas, "detalhe: QUEIJO | 100,00 | 2,00 | 0,00 | 12,00 | 12,50 | 8,33",
                                    "detalhe: MANTEIGA | 0,00 | 40,00 | 0,00 | 200,00 | 40,00 | 0,00",
                                    "detalhe: QUEIJO | 200,00 | 4,00 | 3,00 | 25,00 | 25,00 | 8,00",
                                    "detalhe: IOGURTE | 50,00 | 5,00 | 1,00 | 48,00 | 48,00 | 96,00", rotulosTotais,
                                    "resumo: TOTAIS | 350 | 51 | 4 | 285 | 126 | 112"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const char *parte : {"LATICINIOS ZUZORO DA REVUZOVOD LTDA", "DE PRODUÇÃO", "IOGURTE", "TOT RENDIDO"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    QCOMPARE(texto.count(u'\f'), 1);

    // by type name; then one type only, its totals alone
    w->RB_Produto->click();
    w->Localizar->click();
    // By type name the runs sort IOGURTE, MANTEIGA, then the two QUEIJO runs by date.
    QCOMPARE(valores(w->Q_Producao, {"NOME", "DT_PRODUCAO"}),
             QStringList({"IOGURTE/03/04/2026", "MANTEIGA/01/04/2026", "QUEIJO/01/04/2026", "QUEIJO/02/04/2026"}));
    escolhe(w->LKP_Tipo, "CD_TIPO_FABRICADOS", 2, "Escolha o Produto");
    QCOMPARE(w->findChild<QLabel *>("lb_NomeTipo")->text(), QString("QUEIJO"));
    w->Localizar->click();
    QCOMPARE(valores(w->Q_Producao, {"NOME", "DT_PRODUCAO"}), QStringList({"QUEIJO/01/04/2026", "QUEIJO/02/04/2026"}));
    // QUEIJO alone gives 100 + 200 = 300, 2 + 4 = 6, 0 + 3 = 3 and 12 + 25 = 37. Weight 12.5 + 25
    // = 37.5 is shown as 38, and yield 8.33 + 8 = 16.33 as 16.
    QCOMPARE(textos(w->lb_Totais), QStringList({"300", "6", "3", "37", "38", "16"}));
    l = linhas(imprime(w->Imprimir));
    QCOMPARE(l.mid(3), QStringList({"título: Produto:  | QUEIJO | Data Inicial:  | 01/04/2026 | Data Final:  | 03/04/2026",
                                    colunasImpressas, "detalhe: QUEIJO | 100,00 | 2,00 | 0,00 | 12,00 | 12,50 | 8,33",
                                    "detalhe: QUEIJO | 200,00 | 4,00 | 3,00 | 25,00 | 25,00 | 8,00", rotulosTotais,
                                    "resumo: TOTAIS | 300 | 6 | 3 | 37 | 38 | 16"}));

    // a start after the end: nothing, and totals of nothing
    w->Edit_DataInicial->setData(d3);
    w->Edit_DataFinal->setData(d1);
    w->Localizar->click();
    QCOMPARE(w->Q_Producao->recordCount(), 0);
    // Every total label is emptied, and printing now warns with an information icon.
    QCOMPARE(textos(w->lb_Totais), QStringList({"", "", "", "", "", ""}));
    Mensagens m;
    w->Imprimir->click();
    QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
}

// With only product 1 left and then none, a freshly opened stock window refuses to print. The
// products are then rebuilt, and the test checks the grid, its headers and the printout. The
// printout is read afresh, while the grid keeps what it read on opening.
void TestRelatorios::stockReport()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    c.execute("delete from PRODUTO where CD_PRODUTO <> 1");
    amb.menu("Relatorio_Estoque");
    {
        auto *vazio = app::janela<FrmRelEstoque>();
        // The window opened on one product. The rows are then deleted, and the window must be
        // closed and gone before the menu opens a new one that reads the empty table.
        c.execute("delete from PRODUTO");
        vazio->close();
        QTRY_VERIFY(!app::janela<FrmRelEstoque>());
        amb.menu("Relatorio_Estoque");
        Mensagens m;
        app::janela<FrmRelEstoque>()->Imprimir->click();
        QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!"}));
        app::janela<FrmRelEstoque>()->close();
        QTRY_VERIFY(!app::janela<FrmRelEstoque>());
    }
    c.execute("insert into PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, QUANT_DEVOLVIDA) "
              "values (1, 'LEITE', 'LT', 1, 0, 300, 0)");
    cadastraProdutos(c);
    c.execute("update PRODUTO set ESTOQUE_ATUAL = -4, PRECO_VENDA = 2.5 where CD_PRODUTO = 50");
    c.execute("update PRODUTO set ESTOQUE_ATUAL = 12.5, QUANT_DEVOLVIDA = 1.5, CATEGORIA = 'S' where CD_PRODUTO = 51");
    c.execute("update PRODUTO set ESTOQUE_ATUAL = 7 where CD_PRODUTO = 52"); // no unit weight
    amb.menu("Relatorio_Estoque");
    auto *w = app::janela<FrmRelEstoque>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Estoque"));
    QCOMPARE(w->PageControl->tabText(0), QString("Relatório de Estoque de Produtos"));
    QCOMPARE(w->Panel_Titulo->text(), QString("ESTOQUE DE PRODUTOS"));
    // The stock report has no search button; its list is read when the window opens.
    QVERIFY(!w->Localizar);
    const QStringList colunas = {"CD_PRODUTO", "NOME", "UNIDADE", "CATEGORIA", "PRECO_VENDA", "ESTOQUE_ATUAL",
                                 "QUANT_DEVOLVIDA", "PESO_APROX"};
    // Sorted by name with product 1 among the rest. The approximate weight follows the stock: 50's
    // -4 gives -2, 52 with no unit weight gives 0 despite 7 in stock, and 1's 300 gives 300.
    const QStringList grade = {"50/EMBALAGEM 500G/UN//R$ 2,50/-4,00/0,00/-2", "52/ETIQUETA/UN//R$ 0,00/7,00/0,00/0",
                               "53/FITA ADESIVA/UN//R$ 0,00/0,00/0,00/0", "1/LEITE/LT//R$ 0,00/300,00/0,00/300",
                               "51/SAL GROSSO/UN/S/R$ 0,00/12,50/1,50/12,5"};
    QCOMPARE(valores(w->Q_Estoque, colunas), grade);
    QStringList cabecalhos;
    for (int i = 0; i < colunas.size(); ++i)
        cabecalhos << w->Q_Estoque->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(cabecalhos, QStringList({"CÓDIGO", "PRODUTO", "UNIDADE", "CATEGORIA", "PREÇO VENDA", "ESTOQUE ATUAL",
                                      "QNT. DEVOLVIDA", "PESO APROX(KG)"}));

    // the list stays as it was read; the printout is the stock of now
    c.execute("update PRODUTO set ESTOQUE_ATUAL = 10 where CD_PRODUTO = 53");
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/estoque.pdf");
    const QStringList l = linhas(imprime(w->Imprimir, pdf));
    // The grid still shows product 53 at 0, while the printout, read at print time, shows 10,00
    // and 2,5.
    QCOMPARE(valores(w->Q_Estoque, colunas), grade);
    // Page marker, header, title, column line and five details, with no summary band.
    QCOMPARE(l.size(), 1 + 1 + 1 + 1 + 5);
    QCOMPARE(l[1], "cabeçalho: " + kEmpresa);
    confereTitulo(l[2], "RELATÓRIO DE ESTOQUE");
    QCOMPARE(l.mid(3), QStringList({"colunas: PRODUTO | PREÇO VENDA | ESTOQUE ATUAL | QNT DEVOLVIDA | PESO APROX(KG)",
                                    "detalhe: EMBALAGEM 500G | 2,50 | -4,00 | 0,00 | -2",
                                    "detalhe: ETIQUETA | 0,00 | 7,00 | 0,00 | 0",
                                    "detalhe: FITA ADESIVA | 0,00 | 10,00 | 0,00 | 2,5",
                                    "detalhe: LEITE | 0,00 | 300,00 | 0,00 | 300",
                                    "detalhe: SAL GROSSO | 0,00 | 12,50 | 1,50 | 12,5"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const char *parte : {"LATICINIOS ZUZORO DA REVUZOVOD LTDA", "RELATÓRIO DE ESTOQUE", "EMBALAGEM 500G", "-4,00"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    QCOMPARE(texto.count(u'\f'), 1);
}

QTEST_MAIN(TestRelatorios)
#include "test_relatorios.moc"
