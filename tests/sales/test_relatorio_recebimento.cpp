// "Relatório de Recebimento": the receipts of a period (both limits
// included, sale payments and receipts outside it left out), by date or by
// name, of one customer, the notes of the selected receipt, the total of
// the amounts paid (discounts left out), the messages, and the printout's
// text as laid out.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "notas_em_aberto.h"
#include "reports/document.h"
#include "reports/previewdialog.h"
#include "sales/frmrelrecebimento.h"
#include "support/gui.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

using sales::FrmRelRecebimento;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kEmpresa = "LATICINIO DO TESTE LTDA";

void recebimento(db::Connection &c, int codigo, const QDate &dia, int cliente, int forma, const QString &valor,
                 const QString &desconto = "0", const char *pedido = "N")
{
    // OBS is built by the database from the receipt's own code, so receipt 3 gets "OBS 3". The
    // amounts are given as text and converted by notas::dinheiro. PEDIDO defaults to "N"; only
    // receipt 5 passes "S", for a receipt paid with a sale.
    c.execute("insert into PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, CD_FORMAPAGAMENTO, VALORTOTAL, DESCONTO, OBS, "
              "PEDIDO) values (:P, :D, :C, :F, :V, :DS, 'OBS ' || :P, :PD)",
              {{"P", codigo}, {"D", dia}, {"C", cliente}, {"F", forma}, {"V", notas::dinheiro(valor)},
               {"DS", notas::dinheiro(desconto)}, {"PD", pedido}});
}

// The receipts of April to June, of two customers.
void prepara(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    // The company's name goes into the printout's header, which printout() matches against
    // kEmpresa. The main window's company table is refreshed so that it sees the row just
    // inserted.
    c.execute("insert into EMPRESA (CDEMPRESA, RAZAOSOCIAL) values (1, :R)", {{"R", kEmpresa}});
    amb.principal().tb_empresa->refresh();
    notas::cliente(c, 901, "JOSE DA SILVA", "0");
    notas::cliente(c, 902, "ANA MARIA", "0");
    // The dates are chosen around May. Receipt 1 (30/04) and receipt 6 (01/06) sit just outside it
    // and come in only when the period is widened to 30/04–01/06, which tests that both limits are
    // included. Receipt 5 falls inside May but is never listed.
    recebimento(c, 1, QDate(2026, 4, 30), 901, 1, "11");
    // Receipt 2 carries a discount of 10,00 that the total must ignore: the May total is 20,00 +
    // 30,00 + 1.234,50 = 1.284,50.
    recebimento(c, 2, QDate(2026, 5, 31), 901, 2, "1234.5", "10");
    recebimento(c, 3, QDate(2026, 5, 1), 902, 1, "20");
    recebimento(c, 4, QDate(2026, 5, 15), 901, 1, "30");
    recebimento(c, 5, QDate(2026, 5, 10), 902, 1, "99", "0", "S"); // paid with a sale
    recebimento(c, 6, QDate(2026, 6, 1), 902, 1, "40");
    notas::nota(c, 7, 901, "0", QDate(2026, 4, 2));
    notas::nota(c, 8, 901, "0", QDate(2026, 4, 3));
    // These two rows tie receipt 2 to notes 8 and 7, for 1000 + 244,5 = 1234,5, its whole value.
    // The test later finds note 7 at index 0 and the 1000,00 row at index 1, although note 8's row
    // has the lower CDITENS.
    c.execute("insert into ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) values (1, 2, 8, 1000)");
    c.execute("insert into ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) values (2, 2, 7, 244.5)");
}

FrmRelRecebimento *abre(Ambiente &amb)
{
    // The form is reached through the main menu's action, as a user would reach it. app::janela
    // then looks the window up by type; messages() checks that the result is not null.
    amb.menu("Relatorio_Pagamentos");
    return app::janela<FrmRelRecebimento>();
}

// "dd/MM NAME METHOD VALUE" of the listed receipts.
QStringList listados(FrmRelRecebimento *w)
{
    QStringList l;
    // notas::texto gives dot-decimal text such as "1234.50". The on-screen labels and the printout
    // use "1.234,50" instead.
    for (int i = 0; i < w->Q_Pagamentos->recordCount(); ++i)
        l << QString("%1 %2 %3 %4")
                 .arg(w->Q_Pagamentos->value(i, "DATA").toDate().toString("dd/MM"),
                      w->Q_Pagamentos->value(i, "NOME").toString(), w->Q_Pagamentos->value(i, "TIPO").toString(),
                      notas::texto(w->Q_Pagamentos->value(i, "VALORTOTAL")));
    return l;
}

void periodo(FrmRelRecebimento *w, const QString &inicio, const QString &fim)
{
    // The dates are typed as text, so passing an empty string leaves a field blank. messages()
    // uses this to get the missing-date message.
    w->EDIT_DATAINICIAL->setTexto(inicio);
    w->EDIT_DATAFINAL->setTexto(fim);
}

} // namespace

class TestRelatorioRecebimento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messages();
    void periodOrderAndCustomer();
    void printout();
};

void TestRelatorioRecebimento::messages()
{
    Ambiente amb(false);
    prepara(amb);
    FrmRelRecebimento *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Recebimento"));
    // Ordering by date is the default when the form opens.
    QVERIFY(w->RB_Data->isChecked());
    {
        // Each step gets its own Mensagens inside a block, so textos() holds only the messages
        // raised by that step.
        Mensagens m;
        // Printing before any search is answered with the no-data message.
        w->Imprimir->click();
        QCOMPARE(m.textos(), QStringList{"Não exite dados para a impressão!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    {
        Mensagens m;
        // Only the start date is filled in, which is enough to refuse the search.
        periodo(w, "01/05/2026", "");
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{"Preencha as Datas para a busca !"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    // a period without receipts has nothing to print
    Mensagens m;
    // January has no receipts. The total label then shows "0,00" rather than staying empty.
    periodo(w, "01/01/2026", "31/01/2026");
    w->Localizar->click();
    QCOMPARE(w->Q_Pagamentos->recordCount(), 0);
    QCOMPARE(w->lb_Total->text(), QString("0,00"));
    w->Imprimir->click();
    QCOMPARE(m.textos(), QStringList{"Não exite dados para a impressão!"});
}

void TestRelatorioRecebimento::periodOrderAndCustomer()
{
    Ambiente amb(false);
    prepara(amb);
    FrmRelRecebimento *w = abre(amb);
    // In May only receipts 3, 4 and 2 are listed, in date order. Receipts 1 and 6 fall outside the
    // period, and receipt 5 was paid with a sale.
    periodo(w, "01/05/2026", "31/05/2026");
    w->Localizar->click();
    QCOMPARE(listados(w), QStringList({"01/05 ANA MARIA DINHEIRO 20.00", "15/05 JOSE DA SILVA DINHEIRO 30.00",
                                       "31/05 JOSE DA SILVA CHEQUE 1234.50"}));
    // the amounts paid; the discount of 10,00 is not in the total
    QCOMPARE(w->lb_Total->text(), QString("1.284,50"));
    // the notes of the selected receipt
    QVERIFY(w->Q_Pagamentos->locate("CD_PAGAMENTO", 2));
    // Locating receipt 2 moves the current record, and Q_Itens follows it with that receipt's two
    // notes.
    QCOMPARE(w->Q_Itens->recordCount(), 2);
    QCOMPARE(w->Q_Itens->value(0, "CD_PEDIDO").toInt(), 7);
    QCOMPARE(notas::texto(w->Q_Itens->value(1, "VALOR")), QString("1000.00"));

    // By name, ANA MARIA sorts before JOSE DA SILVA. In this data that gives the same order as by
    // date, so the same list is expected.
    w->RB_Nome->setChecked(true);
    w->Localizar->click();
    QCOMPARE(listados(w), QStringList({"01/05 ANA MARIA DINHEIRO 20.00", "15/05 JOSE DA SILVA DINHEIRO 30.00",
                                       "31/05 JOSE DA SILVA CHEQUE 1234.50"}));
    // The widened period brings in receipts 1 and 6 at its two limits: 3 + 2 = 5 rows. Ordered by
    // name, ANA MARIA's 01/05 receipt comes first.
    periodo(w, "30/04/2026", "01/06/2026");
    w->Localizar->click();
    QCOMPARE(listados(w).first(), QString("01/05 ANA MARIA DINHEIRO 20.00"));
    QCOMPARE(listados(w).size(), 5);

    // one customer, chosen in the pick list; then every customer again
    testsupport::quandoAbrir<app::DialogoEscolha>([](app::DialogoEscolha *d) {
        d->grade()->dataset()->locate("CD_CLIENTE", 902);
        d->accept();
    });
    QVERIFY(w->LKP_CLIENTE->escolhe());
    QCOMPARE(w->lb_NomeCliente->text(), QString("ANA MARIA"));
    // Only ANA MARIA's receipts 3 and 6 remain in 30/04–01/06; receipt 5 is still left out. The
    // total is 20 + 40 = 60,00.
    w->Localizar->click();
    QCOMPARE(listados(w), QStringList({"01/05 ANA MARIA DINHEIRO 20.00", "01/06 ANA MARIA DINHEIRO 40.00"}));
    QCOMPARE(w->lb_Total->text(), QString("60,00"));
    // Clearing the customer brings all five receipts of the period back.
    w->bt_TodosClientes->click();
    w->Localizar->click();
    QCOMPARE(listados(w).size(), 5);
}

void TestRelatorioRecebimento::printout()
{
    Ambiente amb(false);
    prepara(amb);
    FrmRelRecebimento *w = abre(amb);
    periodo(w, "01/05/2026", "31/05/2026");
    w->Localizar->click();
    QString dump;
    QString titulo;
    // The handler is set up before the click. It copies the document's text and caption, then
    // rejects the preview so that the click returns.
    testsupport::quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        dump = d->document().dump();
        titulo = d->document().caption;
        d->reject();
    });
    w->Imprimir->click();
    QCOMPARE(titulo, QString("Impressão"));
    // The 10 lines are: the page marker, the header, three title lines, the column line, three
    // detail lines and the summary.
    const QStringList linhas = dump.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 10);
    QCOMPARE(linhas[0], QString("=== página 1 ==="));
    // The header carries the current date and time, so it is matched with a pattern instead of
    // compared as text.
    QVERIFY2(QRegularExpression("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| " + kEmpresa
                                + " \\| Hora \\| \\d\\d:\\d\\d:\\d\\d$")
                 .match(linhas[1])
                 .hasMatch(),
             qPrintable(linhas[1]));
    // The printout shows dates in full and amounts with a decimal comma and a thousands dot,
    // unlike listados().
    QCOMPARE(linhas.mid(2), QStringList({"título: INICIO: | 01/05/2026", "título: RELATORIO DE PAGAMENTO",
                                         "título: FINAL: | 31/05/2026",
                                         "colunas: DATA | CLIENTE | FORMA PGTO | VALOR",
                                         "detalhe: 01/05/2026 | ANA MARIA | DINHEIRO | 20,00",
                                         "detalhe: 15/05/2026 | JOSE DA SILVA | DINHEIRO | 30,00",
                                         "detalhe: 31/05/2026 | JOSE DA SILVA | CHEQUE | 1.234,50",
                                         "resumo: TOTAL:  R$ | 1.284,50"}));
}

QTEST_MAIN(TestRelatorioRecebimento)
#include "test_relatorio_recebimento.moc"
