// "Relatório de Vendas": what was sold per product in total, per day and to
// one customer, the product filter, values rounded per line as the sale
// computes them, the totals, and the three printouts' text and PDF.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "db/upgrade.h"
#include "sales/frmrelvendas.h"
#include "sales/relvendas.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"
#include "vendas_teste.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

using sales::FrmRelVendas;
using testsupport::Ambiente;
using testsupport::linhasDaGrade;
using testsupport::linhasDaPrevia;
using testsupport::previaDe;
using testsupport::Mensagens;
using namespace vendasteste;

namespace {

// Cheese sold in two sales on 10 May and one on 11 May, butter on 10 and
// 20 May, and the month after; a customer who bought nothing.
void dados(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    empresa(amb.principal());
    cliente(c, 1, "ANA MARIA");
    cliente(c, 2, "BENEDITO CAMPOS");
    cliente(c, 3, "CARLOS SEM COMPRAS");
    produto(c, 2, "QUEIJO MINAS");
    produto(c, 3, "MANTEIGA");
    produto(c, 4, "IOGURTE");
    venda(c, {1, QDate(2024, 5, 10), 1, "DI", "25.5", "0", {}, "5"});
    // Every line's value is its weight times its unit price, rounded to cents. The trailing
    // comments give the exact product and the rounded cents.
    item(c, 1, 2, "2", "1.5", "10.333");  // 15,4995 -> 15,50
    item(c, 1, 3, "1", "0.5", "30");      // 15,00
    venda(c, {2, QDate(2024, 5, 10), 2, "DI", "12.92"});
    item(c, 2, 2, "1", "1.25", "10.333"); // 12,91625 -> 12,92
    venda(c, {3, QDate(2024, 5, 11), 1, "NT", "29.99", "29.99", QDate(2024, 6, 10)});
    item(c, 3, 2, "3", "3", "9.995");     // 29,985 -> 29,99
    venda(c, {4, QDate(2024, 5, 20), 2, "DI", "2469.2"});
    item(c, 4, 3, "500", "1234.6", "2");  // 2.469,20
    // Sale 5 is dated June, so every May search leaves it out. Only confereComAsVendas's wider
    // period takes it in.
    venda(c, {5, QDate(2024, 6, 1), 1, "DI", "100"});
    item(c, 5, 2, "10", "10", "10");
}

FrmRelVendas *abre(Ambiente &amb)
{
    // The form is opened through the main menu action, then looked up by type.
    amb.menu("Relatorio_Produtos");
    return app::janela<FrmRelVendas>();
}

void escolheCliente(FrmRelVendas *w, int codigo)
{
    // The handler must be installed before escolhe() opens the pick list. It selects the customer
    // with the given code and accepts.
    testsupport::quandoAbrir<app::DialogoEscolha>([codigo](app::DialogoEscolha *d) {
        d->grade()->dataset()->locate("CD_CLIENTE", codigo);
        d->accept();
    });
    QVERIFY(w->LKP_CLIENTE->escolhe());
}

QString imprime(FrmRelVendas *w, const QString &pdf = {})
{
    // previaDe clicks print and returns the preview's text. When a pdf path is given, the PDF is
    // also written there. Tests where nothing should be printed compare the result with an empty
    // QString.
    return previaDe([&] { w->bt_imprimir->click(); }, pdf);
}

void maio(FrmRelVendas *w)
{
    w->EDIT_DTINICIAL->setData(QDate(2024, 5, 1));
    w->EDIT_DTFINAL->setData(QDate(2024, 5, 31));
}

// The header carries the current date and time, so only their digit shape is checked, around the
// company's name.
const QRegularExpression kCabecalho("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| " + kEmpresa
                                    + " \\| Hora \\| \\d\\d:\\d\\d:\\d\\d$");

} // namespace

class TestRelatorioVendas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void datesRequired();
    void modes_data();
    void modes();
    void generalPrintout();
    void perDayAndCustomerPrintouts();
    void customerWithoutPurchases();
    void readWithoutWindow();
    void linesFollowTheirSalesDate();
    void upgradeOfAnOfficesDatabase();
};

void TestRelatorioVendas::datesRequired()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelVendas *w = abre(amb);
    QVERIFY(w);
    // The general mode is the default when the form opens.
    QVERIFY(w->RB_Geral->isChecked());
    // Only the start date is filled in. The search is refused before the query opens, so Q_Vendas
    // stays inactive.
    w->EDIT_DTINICIAL->setData(QDate(2024, 5, 1));
    Mensagens m;
    w->bt_localizar->click();
    QCOMPARE(m.textos(), QStringList({"Preencha as Datas para a busca !"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(w->Q_Vendas->isActive(), false);
    QCOMPARE(imprime(w), QString()); // nothing searched, nothing printed
}

void TestRelatorioVendas::modes_data()
{
    QTest::addColumn<bool>("porDia");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("peso");
    // peso is the weight label's text, shown with no decimals, and valor is the value label's
    // text. In the general row, cheese adds 2 + 1 + 3 = 6 units, 1,50 + 1,25 + 3,00 = 5,75 kg and
    // 15,50 + 12,92 + 29,99 = 58,41. Butter adds 501 units, 1.235,10 kg and 2.484,20. The weights
    // sum to 1.240,85, shown as "1.241".
    QTest::addColumn<QString>("valor");
    // two sales of cheese on one day: one row for the day, one for the period
    QTest::newRow("general") << false << "" << 0
                             << QStringList({" | MANTEIGA | 501 | 1.235,10 | 2.484,20",
                                             " | QUEIJO MINAS | 6 | 5,75 | 58,41"})
                             << "1.241" << "R$ 2.542,61";
    // Cheese on 10/05 merges sales 1 and 2 into one row: 3 units, 2,75 kg and 15,50 + 12,92 =
    // 28,42. Rows come product by product, each in date order.
    QTest::newRow("per day") << true << "" << 0
                             << QStringList({"10/05/2024 | MANTEIGA | 1 | 0,50 | 15,00",
                                             "20/05/2024 | MANTEIGA | 500 | 1.234,60 | 2.469,20",
                                             "10/05/2024 | QUEIJO MINAS | 3 | 2,75 | 28,42",
                                             "11/05/2024 | QUEIJO MINAS | 3 | 3,00 | 29,99"})
                             << "1.241" << "R$ 2.542,61";
    // the product chosen narrows the rows and the totals
    QTest::newRow("per day, one product") << true << "QUEIJO MINAS" << 0
                                          << QStringList({"10/05/2024 | QUEIJO MINAS | 3 | 2,75 | 28,42",
                                                          "11/05/2024 | QUEIJO MINAS | 3 | 3,00 | 29,99"})
                                          << "6" << "R$ 58,41";
    // Butter alone weighs 1.235,10 kg, shown as "1.235".
    QTest::newRow("general, one product") << false << "MANTEIGA" << 0
                                          << QStringList({" | MANTEIGA | 501 | 1.235,10 | 2.484,20"}) << "1.235"
                                          << "R$ 2.484,20";
    // a customer chosen: per day of his sales, whatever the radio buttons say
    QTest::newRow("customer") << false << "" << 1
                              << QStringList({"10/05/2024 | MANTEIGA | 1 | 0,50 | 15,00",
                                              "10/05/2024 | QUEIJO MINAS | 2 | 1,50 | 15,50",
                                              "11/05/2024 | QUEIJO MINAS | 3 | 3,00 | 29,99"})
                              << "5" << "R$ 60,49";
    // Customer 2 bought cheese in May only in sale 2, so there is a single row of 12,92. The
    // "customer" row above gives customer 1's sales 1 and 3: 15,00 + 15,50 + 29,99 = 60,49.
    QTest::newRow("customer, one product") << true << "QUEIJO MINAS" << 2
                                           << QStringList({"10/05/2024 | QUEIJO MINAS | 1 | 1,25 | 12,92"}) << "1"
                                           << "R$ 12,92";
    // A product with no sales gives no rows, an empty weight label and a value of R$ 0,00.
    QTest::newRow("product never sold") << false << "IOGURTE" << 0 << QStringList() << "" << "R$ 0,00";
}

void TestRelatorioVendas::modes()
{
    QFETCH(bool, porDia);
    QFETCH(QString, produto);
    QFETCH(int, cliente);
    QFETCH(QStringList, linhas);
    QFETCH(QString, peso);
    QFETCH(QString, valor);
    Ambiente amb(false);
    dados(amb);
    FrmRelVendas *w = abre(amb);
    maio(w);
    (porDia ? w->RB_PorDia : w->RB_Geral)->setChecked(true);
    w->LKP_PRODUTO->setCurrentIndex(w->LKP_PRODUTO->findText(produto));
    if (cliente)
        escolheCliente(w, cliente);
    w->bt_localizar->click();
    // Each grid row comes back as its cells joined by " | ". In general mode the date cell is
    // empty, hence the leading " | ".
    QCOMPARE(linhasDaGrade(w->Grid_Vendas->model()), linhas);
    QCOMPARE(w->lb_peso->text(), peso);
    QCOMPARE(w->lb_valor->text(), valor);
}

void TestRelatorioVendas::generalPrintout()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelVendas *w = abre(amb);
    maio(w);
    w->bt_localizar->click();
    const QString pdf = testsupport::scratchDir() + "/vendas_geral.pdf";
    // l.value(0) yields an empty string rather than failing when the preview has no lines, so
    // QVERIFY2 can report what was seen.
    const QStringList l = linhasDaPrevia(imprime(w, pdf));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    // In the printout, weight comes before quantity, the reverse of the grid's order. The summary
    // labels the weight PESO(KG) here and PESO in the per-day printouts below.
    QCOMPARE(l.mid(1), QStringList({"título: RELATORIO DE VENDAS",
                                    "título: INICIO: | 01/05/2024 | FINAL: | 31/05/2024 | PRODUTO: ",
                                    "colunas: PRODUTO | PESO | QUANT. | VALOR",
                                    "detalhe: MANTEIGA | 1.235,10 | 501 | 2.484,20",
                                    "detalhe: QUEIJO MINAS | 5,75 | 6 | 58,41",
                                    "resumo: TOTAIS | PESO(KG) | 1.241 | TOTAL | R$ 2.542,61"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const QString &t : {kEmpresa, QString("RELATORIO DE VENDAS"), QString("QUEIJO MINAS"), QString("PESO(KG)"),
                             QString("R$ 2.542,61")})
        QVERIFY2(texto.contains(t), qPrintable(t));
    // The PDF's text is expected to hold exactly one form feed.
    QCOMPARE(texto.count(u'\f'), 1);
}

void TestRelatorioVendas::perDayAndCustomerPrintouts()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelVendas *w = abre(amb);
    maio(w);
    w->RB_PorDia->setChecked(true);
    w->LKP_PRODUTO->setCurrentIndex(w->LKP_PRODUTO->findText("QUEIJO MINAS"));
    w->bt_localizar->click();
    const QString pdfDia = testsupport::scratchDir() + "/vendas_dia.pdf";
    QStringList l = linhasDaPrevia(imprime(w, pdfDia));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    // When a product is chosen, its name follows the "PRODUTO: " field. In the general printout
    // that field is left empty.
    QCOMPARE(l.mid(1), QStringList({"título: RELATORIO DE VENDAS",
                                    "título: INICIO: | 01/05/2024 | FINAL: | 31/05/2024 | PRODUTO:  | QUEIJO MINAS",
                                    "colunas: DATA | PRODUTO | PESO | QUANT. | VALOR",
                                    "detalhe: 10/05/2024 | QUEIJO MINAS | 2,75 | 3 | 28,42",
                                    "detalhe: 11/05/2024 | QUEIJO MINAS | 3,00 | 3 | 29,99",
                                    "resumo: TOTAIS | PESO | 6 | TOTAL | R$ 58,41"}));
    QString texto = testsupport::textoDoPdf(pdfDia);
    for (const QString &t : {kEmpresa, QString("11/05/2024"), QString("QUEIJO MINAS"), QString("R$ 58,41")})
        QVERIFY2(texto.contains(t), qPrintable(t));

    // The customer is added while the per-day mode and the cheese filter stay in place. Customer
    // 1's cheese gives 1,50 + 3,00 = 4,50 kg, shown as "5", and 15,50 + 29,99 = 45,49.
    escolheCliente(w, 1);
    QCOMPARE(w->lb_cliente->text(), QString("ANA MARIA"));
    w->bt_localizar->click();
    const QString pdf = testsupport::scratchDir() + "/vendas_cliente.pdf";
    l = linhasDaPrevia(imprime(w, pdf));
    QCOMPARE(l.mid(1), QStringList({"título: RELATORIO DE VENDAS",
                                    "título: INICIO: | 01/05/2024 | FINAL: | 31/05/2024 | PRODUTO:  | QUEIJO MINAS",
                                    "título: CLIENTE: | ANA MARIA",
                                    "colunas: DATA | PRODUTO | PESO | QUANT. | VALOR",
                                    "detalhe: 10/05/2024 | QUEIJO MINAS | 1,50 | 2 | 15,50",
                                    "detalhe: 11/05/2024 | QUEIJO MINAS | 3,00 | 3 | 29,99",
                                    "resumo: TOTAIS | PESO | 5 | TOTAL | R$ 45,49"}));
    texto = testsupport::textoDoPdf(pdf);
    for (const QString &t : {kEmpresa, QString("CLIENTE:"), QString("ANA MARIA"), QString("R$ 45,49")})
        QVERIFY2(texto.contains(t), qPrintable(t));

    // Delete in the customer's box takes the customer back: per day again
    amb.principal().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&amb.principal()));
    w->LKP_CLIENTE->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && w->LKP_CLIENTE->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(w->LKP_CLIENTE->chave(), QVariant());
    QCOMPARE(w->lb_cliente->text(), QString());
    w->bt_localizar->click();
    // With the customer cleared, both cheese days of every customer come back: 58,41.
    QCOMPARE(w->lb_valor->text(), QString("R$ 58,41"));
}

void TestRelatorioVendas::customerWithoutPurchases()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelVendas *w = abre(amb);
    maio(w);
    escolheCliente(w, 3);
    w->bt_localizar->click();
    // A customer with no sales gives no rows, an empty weight label and R$ 0,00, and printing
    // produces nothing.
    QCOMPARE(w->Q_Vendas->recordCount(), 0);
    QCOMPARE(w->lb_peso->text(), QString());
    QCOMPARE(w->lb_valor->text(), QString("R$ 0,00"));
    QCOMPARE(imprime(w), QString());
}

void TestRelatorioVendas::readWithoutWindow()
{
    // the figures as the printout takes them, without any window
    Ambiente amb(false);
    dados(amb);
    // The report is read straight from the connection. On 10 May alone there are two rows: butter
    // 0,50 kg and cheese 1,50 + 1,25 = 2,75 kg, so the weight is 3,25.
    const sales::RelVendas r = sales::leRelVendas(amb.conexao(), {.inicio = QDate(2024, 5, 10),
                                                                 .fim = QDate(2024, 5, 10),
                                                                 .porDia = true});
    QCOMPARE(r.modo, sales::ModoRelVendas::PorDia);
    QCOMPARE(r.linhas.rowCount(), 2);
    QCOMPARE(r.peso, db::Decimal(325, 2));
    QCOMPARE(r.total, db::Decimal(4342, 2)); // 15,00 + 15,50 + 12,92
}

namespace {

// Lines whose date is not their sale's (none but those of no sale).
int linhasForaDaData(db::Connection &c)
{
    // IS DISTINCT FROM also counts a line whose date is NULL against a dated sale. The inner join
    // drops lines that have no sale.
    return c.execute("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS I JOIN PEDIDO P ON P.CD_PEDIDO = I.CD_PEDIDO "
                     "WHERE I.DATA IS DISTINCT FROM P.DATA")
        .value("N")
        .toInt();
}

db::Decimal estoque(db::Connection &c, int produto)
{
    return db::Decimal::fromVariant(
        c.execute("SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = :P", {{"P", produto}}).value("ESTOQUE_ATUAL"));
}

// Every mode, every product and every customer of the period as the lines
// joined to their sales sum them, against the report.
void confereComAsVendas(db::Connection &c, const QDate &inicio, const QDate &fim)
{
    // The reference sums are taken from the lines joined to their sales, grouped by product and by
    // the sale's date. Each line is rounded to cents before summing, as the report rounds it.
    const db::Result porDia = c.execute(
        "SELECT I.CD_PRODUTO, P.DATA, SUM(I.QUANTIDADE) AS QUANT, SUM(I.PESO) AS PESO, "
        "SUM(ROUND(I.PESO * I.VALOR_UNITARIO, 2)) AS TOTAL FROM ITENS_PEDIDOS I JOIN PEDIDO P ON P.CD_PEDIDO = "
        "I.CD_PEDIDO WHERE P.DATA BETWEEN :A AND :B GROUP BY I.CD_PRODUTO, P.DATA ORDER BY 1, 2",
        {{"A", inicio}, {"B", fim}});
    // If the period held no sales, every comparison below would compare empty results, so at least
    // one row is required.
    QVERIFY(porDia.rowCount() > 0);
    const sales::RelVendas r = sales::leRelVendas(c, {.inicio = inicio, .fim = fim, .porDia = true});
    QCOMPARE(r.linhas.rowCount(), porDia.rowCount());
    QCOMPARE(r.total, porDia.sum("TOTAL"));
    QCOMPARE(r.peso, porDia.sum("PESO"));
    const sales::RelVendas geral = sales::leRelVendas(c, {.inicio = inicio, .fim = fim});
    // The general mode only groups differently, so its total must equal the per-day total.
    QCOMPARE(geral.total, porDia.sum("TOTAL"));
    // ORDER BY 1 puts the lowest product code first. In general mode that product must fill
    // exactly one row.
    const int produto = porDia.value(0, "CD_PRODUTO").toInt();
    const sales::RelVendas um = sales::leRelVendas(c, {.inicio = inicio, .fim = fim, .produto = produto});
    QCOMPARE(um.linhas.rowCount(), 1);
    QCOMPARE(um.total, porDia.sum("TOTAL", [&](int i) { return porDia.value(i, "CD_PRODUTO").toInt() == produto; }));
}

} // namespace

void TestRelatorioVendas::linesFollowTheirSalesDate()
{
    Ambiente amb(false);
    dados(amb);
    db::Connection &c = amb.conexao();
    QCOMPARE(linhasForaDaData(c), 0);
    const db::Decimal queijo = estoque(c, 2);
    // a sale moved to another day takes its lines, and the stock stays
    c.execute("UPDATE PEDIDO SET DATA = :D WHERE CD_PEDIDO = 1", {{"D", QDate(2024, 5, 12)}});
    QCOMPARE(linhasForaDaData(c), 0);
    QCOMPARE(estoque(c, 2), queijo);
    // a line cannot be given a date of its own
    c.execute("UPDATE ITENS_PEDIDOS SET DATA = :D WHERE CD_PEDIDO = 2", {{"D", QDate(2020, 1, 1)}});
    QCOMPARE(linhasForaDaData(c), 0);
    // a line altered still moves the stock by its difference
    c.execute("UPDATE ITENS_PEDIDOS SET QUANTIDADE = QUANTIDADE + 4 WHERE CD_PEDIDO = 2");
    QCOMPARE(estoque(c, 2), queijo - db::Decimal(4, 0));
    // On 12 May only sale 1 remains, with its cheese line and its butter line, so the general mode
    // gives two rows.
    const sales::RelVendas r = sales::leRelVendas(c, {.inicio = QDate(2024, 5, 12), .fim = QDate(2024, 5, 12)});
    QCOMPARE(r.linhas.rowCount(), 2);
    QCOMPARE(r.total, db::Decimal(3050, 2)); // 15,50 + 15,00
    // May–June also takes in sale 5 of 1 June.
    confereComAsVendas(c, QDate(2024, 5, 1), QDate(2024, 6, 30));
}

void TestRelatorioVendas::upgradeOfAnOfficesDatabase()
{
    // The stock is read before applySteps upgrades the database in place, so it can be compared
    // afterwards.
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    const db::Result antes = c->execute("SELECT CD_PRODUTO, ESTOQUE_ATUAL FROM PRODUTO ORDER BY CD_PRODUTO");
    db::schema::applySteps(*c);
    QVERIFY(c->execute("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS").value("N").toInt() > 0);
    QCOMPARE(linhasForaDaData(*c), 0);
    // dating the lines moved no stock
    const db::Result depois = c->execute("SELECT CD_PRODUTO, ESTOQUE_ATUAL FROM PRODUTO ORDER BY CD_PRODUTO");
    // The rows are compared one by one in product-code order, so the product set must not change.
    QCOMPARE(depois.rowCount(), antes.rowCount());
    for (int i = 0; i < antes.rowCount(); ++i)
        QCOMPARE(db::Decimal::fromVariant(depois.value(i, "ESTOQUE_ATUAL")),
                 db::Decimal::fromVariant(antes.value(i, "ESTOQUE_ATUAL")));
    // The check requires at least one sale in that database in March 2026.
    confereComAsVendas(*c, QDate(2026, 3, 1), QDate(2026, 3, 31));
}

QTEST_MAIN(TestRelatorioVendas)
#include "test_relatorio_vendas.moc"
