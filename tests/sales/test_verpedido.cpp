// The sales maintenance window: the sales of the open day by customer
// name (none without a customer), of a period and of one customer, the
// lines of the selected sale, deleting a sale on account and one paid in
// cheques with everything it moved given back, a received sale refused,
// the action kept from users who are not masters, and the list printed.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "sales/caixavendas.h"
#include "sales/campocliente.h"
#include "sales/dados.h"
#include "sales/frmverpedido.h"
#include "sales/previa.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace dados;
using sales::FrmVerpedido;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// All dates are fixed so the printed period and due dates can be compared as text; kOntem is the
// closed day before the open one.
const QDate kDia(2026, 3, 10);
const QDate kOntem = kDia.addDays(-1);

// Order numbers of the four sales preenche writes, kept so tests can locate, delete or compare
// them whatever numbers the database assigns.
struct Vendas
{
    int nota = 0;      // BETO, on his account: 100,00
    int dinheiro = 0;  // ANA, cash: 90,00 after a discount of 10,00
    int avulsa = 0;    // no customer
    int cheques = 0;   // ANA, the day before (closed): 40,00 in a cheque, 60,00 on the note
};

// Builds the shared fixture: two customers, one product, the closed previous day and the open day,
// then the four sales of Vendas. Days must exist before sales are written to them, and the main
// window must reread the open day and the company afterwards, since the rows go in directly rather
// than through its forms.
Vendas preenche(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    empresa(c);
    cliente(c, 1, "ANA");
    cliente(c, 2, "BETO");
    produto(c, 10, "QUEIJO", "0.5", "10", "100");
    dia(c, kOntem, "S");
    dia(c, kDia);
    Vendas v;
    sales::Venda s = venda(c, kDia, "NT", 2);
    grava(c, s);
    v.nota = s.pedido;
    s = venda(c, kDia, "DI", 1);
    // The discount brings this sale to 90,00 while its line stays at 100,00, which listsAndLines
    // checks on both the header and the line.
    s.desconto = d("10");
    grava(c, s);
    v.dinheiro = s.pedido;
    s = venda(c, kDia, "DI");
    grava(c, s);
    v.avulsa = s.pedido;
    s = venda(c, kOntem, "CN", 1);
    s.atrasada = true;
    s.cheque = d("40");
    s.nota = d("60");
    grava(c, s);
    v.cheques = s.pedido;
    // The one CHEQUE row, tied to the cheque sale's payment; only deleting that sale removes it.
    cheque(c, s.pagamento, 55, "9", "40");
    // Posts the closed day's cash book again after its sale went in, so that day has the MOVIMENTO
    // credits deletingSales later sees at 0.00.
    c.transaction([](db::Transaction &tx) { sales::repostaCaixa(tx, kOntem); });
    amb.principal().leCaixaAberto();
    amb.principal().tb_empresa->refresh();
    // preenche leaves a master user, so the delete action starts enabled; onlyMastersDelete
    // overrides this before opening.
    app::UsuarioMaster = "S";
    return v;
}

// Opens the window through the main menu, as a user does, then looks up the open instance.
FrmVerpedido *abre(Ambiente &amb)
{
    amb.menu("Manutencao_de_Vendas");
    return app::janela<FrmVerpedido>();
}

// Reads CD_PEDIDO of every row by index, in the grid's current order, giving the result of the
// last search.
QList<int> listadas(FrmVerpedido *w)
{
    QList<int> pedidos;
    for (int i = 0; i < w->Q_Vendas->recordCount(); ++i)
        pedidos << w->Q_Vendas->value(i, "CD_PEDIDO").toInt();
    return pedidos;
}

// Selects the sale, answers Yes to the confirmation and Ok to whatever follows, fires the delete
// action and checks the exact messages in order; the first one, the question, must carry a warning
// icon.
void apaga(FrmVerpedido *w, int pedido, const QStringList &mensagens)
{
    QVERIFY(w->Q_Vendas->locate("CD_PEDIDO", pedido));
    Mensagens m;
    m.responde({QMessageBox::Yes, QMessageBox::Ok});
    w->APAGAR_VENDA_SELECIONADA->trigger();
    QCOMPARE(m.textos(), mensagens);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
}

// Compared character for character with what the window shows, double space and carriage returns
// included.
const QString kPergunta = "Dejesa Realmente Apagar VENDA  Selecionada?\r\r Isto Aumentará a quantidade do produto no "
                          "estoque e dimuirá do debito do cliente";

} // namespace

class TestVerpedido : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsAndLines();
    void opensWithoutAnOpenDay_data();
    void opensWithoutAnOpenDay();
    void deletingSales_data();
    void deletingSales();
    void receivedSaleRefused();
    void onlyMastersDelete();
    void listPrinted();
};

void TestVerpedido::listsAndLines()
{
    Ambiente amb(false);
    const Vendas v = preenche(amb);
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Vendas"));
    // no dates typed: the open day's sales by customer name, none without customer
    QCOMPARE(w->EDIT_DTINICIAL->data(), kDia);
    QCOMPARE(w->EDIT_DTFINAL->data(), kDia);
    // ANA's cash sale comes before BETO's note because the list is ordered by name; the sale with
    // no customer is left out, so the total is 90,00 + 100,00 = 190,00.
    QCOMPARE(listadas(w), QList<int>({v.dinheiro, v.nota}));
    QCOMPARE(w->lb_TotalVendido->text(), QString("R$ 190,00"));
    QCOMPARE(w->Q_Vendas->text("CLIENTE").trimmed(), QString("ANA"));
    QCOMPARE(w->lb_Cliente->text(), QString("ANA"));
    // The first row is selected on opening, so the labels show ANA's sale at its discounted 90,00.
    QCOMPARE(w->lb_Valor->text(), QString("90,00"));
    // the lines of the sale selected
    QCOMPARE(w->Q_Itens->recordCount(), 1);
    QCOMPARE(w->Q_Itens->text("PRODUTO").trimmed(), QString("QUEIJO"));
    // The line total is 100.00, the value before the sale's 10,00 discount.
    QCOMPARE(w->Q_Itens->decimal("TOTAL").toString(), QString("100.00"));
    w->Q_Vendas->next();
    QCOMPARE(w->lb_Cliente->text(), QString("BETO"));
    QCOMPARE(w->Q_Itens->recordCount(), 1);

    // a period and one customer
    w->EDIT_DTINICIAL->setData(kOntem);
    w->LKP_CLIENTE->setCurrentText("ANA");
    w->Localizar->click();
    QList<int> daAna = listadas(w);
    // Both sales are ANA's, so their order under the name sort is not fixed; sorting makes the
    // comparison stable.
    std::sort(daAna.begin(), daAna.end());
    QCOMPARE(daAna, QList<int>({v.dinheiro, v.cheques}));
    // 90,00 of the open day plus the 100,00 cheque sale of the day before again gives 190,00.
    QCOMPARE(w->lb_TotalVendido->text(), QString("R$ 190,00"));
    // The customer stays in the field after the search, so a second click repeats the same filter.
    QCOMPARE(w->LKP_CLIENTE->currentText(), QString("ANA")); // and again
    w->Localizar->click();
    QCOMPARE(listadas(w).size(), 2);
    // the customer cleared: everyone's sales of the period
    w->LKP_CLIENTE->setCurrentText(QString());
    w->Localizar->click();
    QCOMPARE(listadas(w).size(), 3);
    // Three sales now, 90 + 100 + 100 = 290,00; the sale with no customer is still excluded.
    QCOMPARE(w->lb_TotalVendido->text(), QString("R$ 290,00"));
}

// No day open: the newest day, open or closed, or today on a database
// without days; the window opens with it and lists its sales.
void TestVerpedido::opensWithoutAnOpenDay_data()
{
    QTest::addColumn<QStringList>("dias"); // dd/MM/yyyy, all closed
    QTest::addColumn<QDate>("mostrado");
    QTest::newRow("no day yet") << QStringList() << QDate::currentDate();
    QTest::newRow("days closed") << QStringList({kOntem.toString("dd/MM/yyyy"), kDia.toString("dd/MM/yyyy")})
                                 << kDia;
}

void TestVerpedido::opensWithoutAnOpenDay()
{
    QFETCH(QStringList, dias);
    QFETCH(QDate, mostrado);
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    cliente(c, 1, "ANA");
    produto(c, 10, "QUEIJO", "0.5", "10", "100");
    for (const QString &d : dias) {
        const QDate data = QDate::fromString(d, "dd/MM/yyyy");
        dia(c, data);
        grava(c, venda(c, data, "DI", 1));
        // Each day is closed right after its one cash sale, so no open day exists when the window
        // opens.
        c.transaction([&](db::Transaction &tx) { sales::encerraCaixa(tx, data); });
    }
    amb.principal().leCaixaAberto();
    // Created before the window opens so any message box shown while opening is caught; none may
    // appear.
    Mensagens m;
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(w->EDIT_DTINICIAL->data(), mostrado);
    QCOMPARE(w->EDIT_DTFINAL->data(), mostrado);
    // One sale was written per day, so the newest closed day lists exactly one and today lists
    // none.
    QCOMPARE(w->Q_Vendas->recordCount(), dias.isEmpty() ? 0 : 1);
}

void TestVerpedido::deletingSales_data()
{
    QTest::addColumn<QString>("qual");
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QStringList>("debitos");
    QTest::addColumn<QString>("somas");      // of the sale's day, after
    QTest::addColumn<QStringList>("postado"); // the day's cash-book credits, after
    // Debts read as CD_CLIENTE and DEBITO: deleting BETO's 100,00 note clears his debt while ANA
    // keeps the 60,00 note of the cheque sale; deleting that sale clears ANA instead. The day's
    // two sums lose the deleted amount, 100 from the second (100 to 0) or the cash sale's 90 from
    // the first (190 to 100). The open day has no cash-book credits; the closed day's accounts 2
    // and 4 fall to 0.00.
    QTest::newRow("on account") << "nota" << kDia << QStringList{"1 60.00", "2 0.00"} << "190.00 0.00"
                                << QStringList{};
    QTest::newRow("cash") << "dinheiro" << kDia << QStringList{"1 60.00", "2 100.00"} << "100.00 100.00"
                          << QStringList{};
    QTest::newRow("cheque and note, on a closed day") << "cheques" << kOntem << QStringList{"1 0.00", "2 100.00"}
                                                      << "0.00 0.00" << QStringList{"2 0.00", "4 0.00"};
}

void TestVerpedido::deletingSales()
{
    QFETCH(QString, qual);
    QFETCH(QDate, dia);
    QFETCH(QStringList, debitos);
    QFETCH(QString, somas);
    QFETCH(QStringList, postado);
    Ambiente amb(false);
    const Vendas v = preenche(amb);
    db::Connection &c = amb.conexao();
    auto *w = abre(amb);
    QVERIFY(w);
    // Starting a day earlier brings the closed day's cheque sale into the list, so every sale a
    // case deletes is present.
    w->EDIT_DTINICIAL->setData(kOntem);
    w->Localizar->click();
    // Stock before; each case then checks that the deleted sale's 4.00 came back, 84.00 to 88.00.
    QCOMPARE(estoque(c, 10), QString("84.00"));
    QCOMPARE(conta(c, "CHEQUE"), 1);
    const int pedido = qual == "nota" ? v.nota : qual == "dinheiro" ? v.dinheiro : v.cheques;
    apaga(w, pedido, {kPergunta});
    QVERIFY(!listadas(w).contains(pedido)); // searched again
    QCOMPARE(listadas(w).size(), 2);
    QCOMPARE(linhas(c, "SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY 1"), debitos);
    QCOMPARE(somasDoDia(c, dia), somas);
    QCOMPARE(linhas(c, "SELECT CD_CONTA, VALOR FROM MOVIMENTO WHERE DATA = :D ORDER BY CD_CONTA", {{"D", dia}}),
             postado);
    QCOMPARE(estoque(c, 10), QString("88.00"));
    QCOMPARE(conta(c, "CHEQUE"), qual == "cheques" ? 0 : 1);
    QCOMPARE(um(c, "SELECT COUNT(*) FROM PEDIDO WHERE CD_PEDIDO = :P", {{"P", pedido}}), QString("0"));
    // Four sales of one line each, less the deleted sale's line.
    QCOMPARE(conta(c, "ITENS_PEDIDOS"), 3);
}

void TestVerpedido::receivedSaleRefused()
{
    Ambiente amb(false);
    const Vendas v = preenche(amb);
    db::Connection &c = amb.conexao();
    // half of BETO's note received
    c.execute("INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, VALORTOTAL, PEDIDO) VALUES (900, :D, 2, 50, 'N')",
              {{"D", kDia}});
    c.execute("INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) VALUES (900, 900, :P, 50)",
              {{"P", v.nota}});
    // FALTA 50 and BETO's debt of 50 make the 100,00 note half paid, matching the payment of 50
    // above.
    c.execute("UPDATE PEDIDO SET FALTA = 50 WHERE CD_PEDIDO = :P", {{"P", v.nota}});
    c.execute("UPDATE CLIENTE SET DEBITO = 50 WHERE CD_CLIENTE = 2");
    auto *w = abre(amb);
    QVERIFY(w);
    // Snapshot of customers, cash, sales and stock, each table joined into one string, to show the
    // refusal changed nothing.
    const QStringList antes = {linhas(c, "SELECT * FROM CLIENTE").join(';'), linhas(c, "SELECT * FROM CAIXA").join(';'),
                               linhas(c, "SELECT * FROM PEDIDO").join(';'), estoque(c, 10)};
    // After Yes to the question, the second message is the refusal, answered with Ok.
    apaga(w, v.nota, {kPergunta, "Esta venda não pode ser mais apagada, verifique se ela já foi quitada"});
    QCOMPARE((QStringList{linhas(c, "SELECT * FROM CLIENTE").join(';'), linhas(c, "SELECT * FROM CAIXA").join(';'),
                          linhas(c, "SELECT * FROM PEDIDO").join(';'), estoque(c, 10)}),
             antes);
    QVERIFY(listadas(w).contains(v.nota));
}

void TestVerpedido::onlyMastersDelete()
{
    Ambiente amb(false);
    const Vendas v = preenche(amb);
    // Set after preenche, which makes the user a master, and before opening, when the window
    // decides whether the action is enabled.
    app::UsuarioMaster = "N";
    auto *w = abre(amb);
    QVERIFY(w);
    QVERIFY(!w->APAGAR_VENDA_SELECIONADA->isEnabled());
    {
        Mensagens m;
        // Triggering a disabled QAction does nothing, so no question appears and all four sales
        // remain.
        w->APAGAR_VENDA_SELECIONADA->trigger();
        QCOMPARE(m.textos(), QStringList());
    }
    QCOMPARE(conta(amb.conexao(), "PEDIDO"), 4);
    w->close();
    // Waits until the window is gone so the next abre opens a new one that reads the master flag
    // again.
    QTRY_VERIFY(!app::janela<FrmVerpedido>());
    // a master, on an empty list, has nothing to delete either
    app::UsuarioMaster = "S";
    w = abre(amb);
    QVERIFY(w->APAGAR_VENDA_SELECIONADA->isEnabled());
    // Five days after the open day holds no sales, so the search empties the list and the action
    // turns off even for a master.
    w->EDIT_DTINICIAL->setData(kDia.addDays(5));
    w->EDIT_DTFINAL->setData(kDia.addDays(5));
    w->Localizar->click();
    QVERIFY(!w->APAGAR_VENDA_SELECIONADA->isEnabled());
    Q_UNUSED(v);
}

void TestVerpedido::listPrinted()
{
    Ambiente amb(false);
    const Vendas v = preenche(amb);
    auto *w = abre(amb);
    QVERIFY(w);
    // previa::de captures what the print action produced while the lambda runs.
    const previa::Previa impresso = previa::de([&] { w->Imprimir->click(); });
    QCOMPARE(impresso.titulo, QString("IMPRESSÃO DE VENDAS"));
    QStringList linhasDump = impresso.dump.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhasDump.value(1), QString("cabeçalho: LATICINIO TESTE LTDA"));
    // The heading carries the clock time, so only its shape is matched; the line itself is printed
    // on a mismatch.
    QVERIFY2(QRegularExpression("^título: CONSULTA DE VENDAS \\| Horário \\| \\d\\d:\\d\\d:\\d\\d$")
                 .match(linhasDump.value(2))
                 .hasMatch(),
             qPrintable(linhasDump.value(2)));
    QCOMPARE(linhasDump.mid(3),
             QStringList({"título: Data Inicial | 10/03/2026 | Data Final | 10/03/2026",
                          "colunas: N. PEDIDO | CLIENTE | DESCONTO | VALOR TOTAL | VALOR NOTA | DT VENCIMENTO | TIPO",
                          QString("detalhe: %1 | ANA | 10,00 | 90,00 | 0,00 | 20/03/2026 | DI").arg(v.dinheiro),
                          QString("detalhe: %1 | BETO | 0,00 | 100,00 | 100,00 | 20/03/2026 | NT").arg(v.nota),
                          "resumo: TOTAL VENDIDO | R$ 190,00"}));
    // an empty list prints nothing
    w->EDIT_DTINICIAL->setData(kDia.addDays(5));
    w->EDIT_DTFINAL->setData(kDia.addDays(5));
    w->Localizar->click();
    // An empty title means no report was produced.
    QCOMPARE(previa::de([&] { w->Imprimir->click(); }).titulo, QString());
}

QTEST_MAIN(TestVerpedido)
#include "test_verpedido.moc"
