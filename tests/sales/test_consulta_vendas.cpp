// "Consulta de Vendas": the open cash day's cash sales when it opens (and
// whenever a date is missing), the sales of a period of one method or of
// all, the total, and the printout's text and PDF.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "sales/frmconsultavendas.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"
#include "vendas_teste.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using sales::FrmConsultaVendas;
using testsupport::Ambiente;
using testsupport::linhasDaPrevia;
using testsupport::previaDe;
using namespace vendasteste;

namespace {

// The date the seeded CAIXA row stays open on. The window starts its search on this date.
const QDate kDia(2024, 6, 3); // the open cash day

// Two customers, the open day's sales and a month of sales before it.
void dados(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    empresa(amb.principal());
    cliente(c, 1, "ANA MARIA");
    cliente(c, 2, "BENEDITO CAMPOS");
    c.execute("INSERT INTO CAIXA (DATA, LANCADO) VALUES (:D, 'N')", {{"D", kDia}});
    // Sale fields as the expectations use them: number, date, customer (0 for none), method,
    // total, then for notes the note value, due date and discount.
    venda(c, {1, kDia, 0, "DI", "30"});
    venda(c, {2, kDia, 1, "DI", "1200.5"});
    venda(c, {3, kDia, 2, "NT", "50", "50", QDate(2024, 7, 3)});
    venda(c, {4, QDate(2024, 5, 10), 1, "NT", "100", "100", QDate(2024, 6, 9), "5"});
    venda(c, {5, QDate(2024, 5, 20), 2, "CH", "80"});
    venda(c, {6, QDate(2024, 5, 31), 0, "NT", "20", "20", QDate(2024, 6, 30)});
    // Sale 7 (30 April) and sale 8 (1 June) sit just outside May, so the May searches prove both
    // ends of the period.
    venda(c, {7, QDate(2024, 4, 30), 1, "NT", "999", "999", QDate(2024, 5, 30)});
    venda(c, {8, QDate(2024, 6, 1), 1, "NT", "777", "777", QDate(2024, 7, 1)});
}

// Opens the window through its menu entry and returns it, or null if it did not open.
FrmConsultaVendas *abre(Ambiente &amb)
{
    amb.menu("Relatorio_Vendas_por_Tipo");
    return app::janela<FrmConsultaVendas>();
}

// "number customer" of each sale listed, in order.
QStringList listadas(FrmConsultaVendas *w)
{
    // Trimmed, so a sale without a customer is listed as its number alone.
    QStringList l;
    for (int i = 0; i < w->Q_Vendas->recordCount(); ++i)
        l << (w->Q_Vendas->value(i, "CD_PEDIDO").toString() + ' ' + w->Q_Vendas->value(i, "NOME").toString()).trimmed();
    return l;
}

// Picks the method by its text. An empty `tipo` selects the entry with empty text, which the tests
// treat as all methods.
void busca(FrmConsultaVendas *w, const QDate &inicio, const QDate &fim, const QString &tipo)
{
    w->EDIT_DTINICIAL->setData(inicio);
    w->EDIT_DTFINAL->setData(fim);
    w->LKP_TIPOVENDA->setCurrentIndex(w->LKP_TIPOVENDA->findText(tipo));
    w->bt_localizar->click();
}

} // namespace

class TestConsultaVendas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheOpenDaysCashSales();
    void salesOfAPeriod_data();
    void salesOfAPeriod();
    void printout();
};

void TestConsultaVendas::opensOnTheOpenDaysCashSales()
{
    // The `false` environment holds only what `dados` inserts. The deletion test's empty
    // environment shows this with its "database empty" notices.
    Ambiente amb(false);
    dados(amb);
    FrmConsultaVendas *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->EDIT_DTINICIAL->data(), kDia);
    QCOMPARE(w->EDIT_DTFINAL->data(), kDia);
    QCOMPARE(w->LKP_TIPOVENDA->currentText(), QString("DINHEIRO"));
    // a sale without customer is listed with an empty name
    QCOMPARE(listadas(w), QStringList({"1", "2 ANA MARIA"}));
    // Cash sales of the open day: 30 + 1200.50 = 1230.50, shown with a dot for thousands and a
    // comma for decimals.
    QCOMPARE(w->lb_total->text(), QString("R$ 1.230,50"));

    // a date left empty brings the open day's cash sales back
    busca(w, QDate(2024, 5, 1), QDate(2024, 5, 31), "NOTA");
    QCOMPARE(listadas(w), QStringList({"4 ANA MARIA", "6"}));
    // Clearing one date is enough to reset both dates and the method to the open day's cash sales.
    w->EDIT_DTFINAL->setTexto({});
    w->bt_localizar->click();
    QCOMPARE(w->EDIT_DTINICIAL->data(), kDia);
    QCOMPARE(w->EDIT_DTFINAL->data(), kDia);
    QCOMPARE(w->LKP_TIPOVENDA->currentText(), QString("DINHEIRO"));
    QCOMPARE(listadas(w), QStringList({"1", "2 ANA MARIA"}));

    // with no cash day open the search is of today (no sale of the test's
    // day shows)
    w->close();
    QTRY_VERIFY(!app::janela<FrmConsultaVendas>());
    // With every cash day marked as posted, no day is open, so the window falls back to the
    // current date.
    amb.conexao().execute("UPDATE CAIXA SET LANCADO = 'S'");
    w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->EDIT_DTINICIAL->data(), QDate::currentDate());
    QCOMPARE(w->EDIT_DTFINAL->data(), QDate::currentDate());
    QCOMPARE(listadas(w), QStringList());
    QCOMPARE(w->lb_total->text(), QString("R$ 0,00"));
}

void TestConsultaVendas::salesOfAPeriod_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("vendas");
    QTest::addColumn<QString>("total");
    // both dates belong to the period
    QTest::newRow("notes of May") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << "NOTA"
                                  << QStringList({"4 ANA MARIA", "6"}) << "R$ 120,00";
    // Listed by method, then by number: CH (5), DI (1, 2), NT (3, 4, 6, 8). The total is 80 + 30 +
    // 1200.5 + 50 + 100 + 20 + 777 = 2257.50.
    QTest::newRow("every method, by method") << QDate(2024, 5, 10) << QDate(2024, 6, 3) << ""
                                             << QStringList({"5 BENEDITO CAMPOS", "1", "2 ANA MARIA", "3 BENEDITO CAMPOS",
                                                             "4 ANA MARIA", "6", "8 ANA MARIA"})
                                             << "R$ 2.257,50";
    QTest::newRow("cheques of one day") << QDate(2024, 5, 20) << QDate(2024, 5, 20) << "CHEQUE"
                                        << QStringList({"5 BENEDITO CAMPOS"}) << "R$ 80,00";
    QTest::newRow("nothing sold") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << "" << QStringList() << "R$ 0,00";
    // A reversed period is not refused. It just finds nothing.
    QTest::newRow("start after end") << QDate(2024, 5, 31) << QDate(2024, 5, 1) << "NOTA" << QStringList()
                                     << "R$ 0,00";
}

void TestConsultaVendas::salesOfAPeriod()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QString, tipo);
    QFETCH(QStringList, vendas);
    QFETCH(QString, total);
    Ambiente amb(false);
    dados(amb);
    FrmConsultaVendas *w = abre(amb);
    busca(w, inicio, fim, tipo);
    QCOMPARE(w->LKP_TIPOVENDA->currentText(), tipo);
    QCOMPARE(listadas(w), vendas);
    QCOMPARE(w->lb_total->text(), total);
    // An empty result prints nothing, so no preview is produced.
    if (vendas.isEmpty()) // nothing to print: no preview
        QCOMPARE(previaDe([&] { w->bt_imprimir->click(); }), QString());
}

void TestConsultaVendas::printout()
{
    Ambiente amb(false);
    dados(amb);
    // The large discount and total exercise the thousands separator. The NOTA total for May
    // becomes 100 + 10500 = 10600.
    amb.conexao().execute("UPDATE PEDIDO SET DESCONTO = 1234.5, VALOR_TOTAL = 10500 WHERE CD_PEDIDO = 6");
    FrmConsultaVendas *w = abre(amb);
    busca(w, QDate(2024, 5, 1), QDate(2024, 5, 31), "NOTA");
    QCOMPARE(w->lb_total->text(), QString("R$ 10.600,00"));
    const QString pdf = testsupport::scratchDir() + "/consulta_vendas.pdf";
    const QStringList l = linhasDaPrevia(previaDe([&] { w->bt_imprimir->click(); }, pdf));
    // Header, two title lines, the column titles, two detail lines and the summary.
    QCOMPARE(l.size(), 7);
    QCOMPARE(l[0], "cabeçalho: " + kEmpresa);
    QCOMPARE(l[1], QString("título: CONSULTA DE VENDAS POR TIPO : NOTA"));
    QVERIFY2(QRegularExpression("^título: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| Data Inicial \\| 01/05/2024 \\| "
                                "Data Final \\| 31/05/2024$")
                 .match(l[2])
                 .hasMatch(),
             qPrintable(l[2]));
    // Sale 6 has no customer, and its detail line has no field for the name. VALOR NOTA still
    // shows the 20 the sale was created with.
    QCOMPARE(l.mid(3), QStringList({"colunas: N. PEDIDO | CLIENTE | DESCONTO | VALOR TOTAL | VALOR NOTA | DT VENCIMENTO | TIPO",
                                    "detalhe: 4 | ANA MARIA | 5,00 | 100,00 | 100,00 | 09/06/2024 | NT",
                                    "detalhe: 6 | 1.234,50 | 10.500,00 | 20,00 | 30/06/2024 | NT",
                                    "resumo: TOTAL VENDIDO | R$ 10.600,00"}));

    const QString texto = testsupport::textoDoPdf(pdf);
    for (const char *t : {"CONSULTA DE VENDAS POR TIPO : NOTA", "ANA MARIA", "TOTAL VENDIDO", "R$ 10.600,00", "09/06/2024"})
        QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
    QVERIFY(texto.contains(kEmpresa));
    // One form feed in the PDF text means the report fills a single page.
    QCOMPARE(texto.count(u'\f'), 1);

    // all methods: the title names none
    w->LKP_TIPOVENDA->setCurrentIndex(0);
    w->bt_localizar->click();
    const QStringList todas = linhasDaPrevia(previaDe([&] { w->bt_imprimir->click(); }));
    QCOMPARE(todas.value(1), QString("título: CONSULTA DE VENDAS POR TIPO :"));
    QCOMPARE(todas.last(), QString("resumo: TOTAL VENDIDO | R$ 10.680,00"));
}

QTEST_MAIN(TestConsultaVendas)
#include "test_consulta_vendas.moc"
