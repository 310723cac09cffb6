// The writes of a sale without a window: the rules of a line and of the
// closing, what a closed sale stores, the day that is no longer open, the
// note of a customer who is gone, a refusal of the database half-way, and
// the deletion of a sale with what it undoes.

#include "db/database.h"
#include "sales/caixavendas.h"
#include "sales/dados.h"
#include "sales/vendas.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>
#include <thread>

using namespace dados;
using sales::ItemVenda;
using sales::Venda;

namespace {

const QDate kDia(2026, 3, 10);

// Customers 1 "ANA" (10 days) and 2 "BETO"; products 10 (0,5 kg a unit,
// 10,00 a kg, 20 in stock) and 20 (1 kg, 20,00, 50 in stock); day 10/03
// open.
std::unique_ptr<db::Connection> banco()
{
    // The comment above gives the figures each helper call sets up. Every test builds its own
    // database, so nothing carries over between tests.
    auto c = testsupport::freshDatabase();
    cliente(*c, 1, "ANA", 10, "5");
    cliente(*c, 2, "BETO");
    produto(*c, 10, "QUEIJO", "0.5", "10", "20");
    produto(*c, 20, "MANTEIGA", "1", "20", "50");
    dia(*c, kDia);
    return c;
}

Venda venda(db::Connection &c, const QString &metodo, int cliente = 0)
{
    // Every sale is built on kDia. From the tests below, it holds one line of product 10: 4 units
    // taking stock from 20 to 16, for 100,00.
    return dados::venda(c, kDia, metodo, cliente);
}

// Everything a sale writes, as one text per table.
QStringList tudo(db::Connection &c)
{
    // The order is fixed: orders, payments, lines, payment links, debts, day rows, stock, cheques,
    // cash book. saleWaitingOnAClosingIsRefused picks entries out by position.
    return {linhas(c, "SELECT * FROM PEDIDO").join(';'), linhas(c, "SELECT * FROM PAGAMENTO").join(';'),
            linhas(c, "SELECT * FROM ITENS_PEDIDOS").join(';'), linhas(c, "SELECT * FROM ITENSPAGAMENTO").join(';'),
            linhas(c, "SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY 1").join(';'),
            linhas(c, "SELECT * FROM CAIXA").join(';'),
            linhas(c, "SELECT CD_PRODUTO, ESTOQUE_ATUAL FROM PRODUTO ORDER BY 1").join(';'),
            linhas(c, "SELECT * FROM CHEQUE").join(';'), linhas(c, "SELECT * FROM MOVIMENTO").join(';')};
}

// Makes a sale's deletion refused; returns the order to delete.
using Impedimento = std::function<int(db::Connection &, int pedido)>;

} // namespace

// QTest::addColumn and QFETCH need Impedimento registered as a metatype.
Q_DECLARE_METATYPE(Impedimento)

class TestVendas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineRules_data();
    void lineRules();
    void closingChecks_data();
    void closingChecks();
    void splitOfNoteAndCash();
    void donationTypedAsZero();
    void dayClosedBeforeTheSaleIsRecorded();
    void saleWaitingOnAClosingIsRefused();
    void lateSaleOnAnyExistingDay();
    void noteOfACustomerGoneMeanwhile();
    void failingStepLeavesNothing();
    void deletingSales_data();
    void deletingSales();
    void deletionRefusedChangesNothing_data();
    void deletionRefusedChangesNothing();
    void demoPacksPricedByTheKilo_data();
    void demoPacksPricedByTheKilo();
};

void TestVendas::lineRules_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("disponivel");
    QTest::addColumn<QString>("total");   // of the line, when it passes
    QTest::addColumn<QString>("refusal");
    const QString vazios = sales::textoCamposVazios();
    // A line's total is its weight times its price, rounded to cents; the quantity does not enter
    // it. So 1,5 × 10 = 15,00, 1,6 × 10 = 16,00, and 1,33 × 9,875 = 13,13375, which gives 13,13.
    QTest::newRow("3 units of 0,5 kg at 10,00") << "3" << "1.5" << "10" << "5" << "15.00" << "";
    QTest::newRow("weight typed over") << "3" << "1.6" << "10" << "5" << "16.00" << "";
    QTest::newRow("price with 3 decimals, cents rounded") << "1" << "1.33" << "9.875" << "5" << "13.13" << "";
    QTest::newRow("all the stock") << "5" << "2" << "10" << "5" << "20.00" << "";
    // Six units against five available is refused; five, the whole stock, passes.
    QTest::newRow("more than the stock") << "6" << "2" << "10" << "5" << "" << sales::textoQuantidadeInsuficiente();
    // a negative value is said by its field, not taken for one left empty
    QTest::newRow("quantity of -1 would raise the stock")
        << "-1" << "1" << "10" << "5" << "" << sales::textoNegativo("QUANTIDADE");
    // Zero is treated as empty, with the same text for quantity, weight or price. Only negatives
    // name their field.
    QTest::newRow("quantity 0") << "0" << "1" << "10" << "5" << "" << vazios;
    QTest::newRow("weight 0 (no weight per unit)") << "3" << "0" << "10" << "5" << "" << vazios;
    QTest::newRow("negative weight") << "3" << "-1" << "10" << "5" << "" << sales::textoNegativo("PESO(KG)");
    QTest::newRow("negative price") << "3" << "1" << "-10" << "5" << "" << sales::textoNegativo("PREÇO");
    QTest::newRow("no price") << "3" << "1" << "0" << "5" << "" << vazios;
    // 0,01 × 0,001 = 0,00001, which rounds to 0,00 and counts as an empty total.
    QTest::newRow("a total that rounds to nothing") << "1" << "0.01" << "0.001" << "5" << "" << vazios;
}

void TestVendas::lineRules()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, peso);
    QFETCH(QString, preco);
    QFETCH(QString, disponivel);
    QFETCH(QString, total);
    QFETCH(QString, refusal);
    const ItemVenda i = item(10, preco, quantidade, peso);
    // recusa gives the refusal's text, or an empty string when the line passes.
    QCOMPARE(recusa([&] { sales::confereItem(i, d(disponivel)); }), refusal);
    if (!total.isEmpty())
        QCOMPARE(sales::totalDoItem(i).toString(), total);
    // the weight proposed for 3 units of 0,5 kg, and of a product without weight
    QCOMPARE(sales::pesoProposto(d("0.5").rescaled(3), d("3")).toString(), QString("1.50"));
    QCOMPARE(sales::pesoProposto(d("0").rescaled(3), d("3")).toString(), QString("0.00"));
}

void TestVendas::closingChecks_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QString>("digitado"); // TOTAL A PAGAR as typed
    QTest::addColumn<QStringList>("partes"); // cheque, cash, note typed
    QTest::addColumn<bool>("semItens");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("campo");
    // No cheque, cash or note part is typed.
    const QStringList nada{"0", "0", "0"};
    QTest::newRow("DI") << "DI" << 0 << "0" << "0" << nada << false << "" << "";
    QTest::newRow("no lines") << "DI" << 0 << "0" << "0" << nada << true << sales::textoSemProdutos() << "";
    QTest::newRow("no method") << "" << 0 << "0" << "0" << nada << false << sales::textoEscolhaForma()
                               << sales::kCampoForma;
    QTest::newRow("NT without a customer") << "NT" << 0 << "0" << "0" << nada << false
                                           << sales::textoClienteInexistente() << sales::kCampoForma;
    QTest::newRow("CN without a customer") << "CN" << 0 << "0" << "0" << QStringList{"50", "0", "50"} << false
                                           << sales::textoClienteInexistente() << sales::kCampoForma;
    // A discount equal to the 100,00 total is accepted; one cent more is refused on the discount
    // field.
    QTest::newRow("discount of the whole total") << "DI" << 0 << "100" << "0" << nada << false << "" << "";
    QTest::newRow("discount over the total") << "DI" << 0 << "100.01" << "0" << nada << false
                                             << sales::textoDescontoMaior() << sales::kCampoDesconto;
    // With CD, cheque plus cash must equal the 100,00 to pay: 60 + 40 passes, while 60 + 39,99 is
    // refused.
    QTest::newRow("CD split") << "CD" << 0 << "0" << "0" << QStringList{"60", "40", "0"} << false << "" << "";
    QTest::newRow("CD a cent short") << "CD" << 0 << "0" << "0" << QStringList{"60", "39.99", "0"} << false
                                     << sales::textoValoresDiferentes() << "";
    QTest::newRow("CD with a negative part") << "CD" << 0 << "0" << "0" << QStringList{"110", "-10", "0"} << false
                                             << sales::textoValorInvalido() << sales::kCampoTotal;
    // For CN the parts must meet the total net of discount: 100 − 10 = 45 + 45.
    QTest::newRow("CN split") << "CN" << 1 << "10" << "0" << QStringList{"45", "0", "45"} << false << "" << "";
    // PE is accepted with a typed total of 80,00 that differs from the lines' 100,00.
    QTest::newRow("PE at another total") << "PE" << 0 << "0" << "80" << nada << false << "" << "";
    QTest::newRow("DO negative") << "DO" << 0 << "0" << "-1" << nada << false << sales::textoValorInvalido()
                                 << sales::kCampoTotal;
    QTest::newRow("DV with something to pay") << "DV" << 0 << "0" << "0" << nada << false
                                              << sales::textoValoresDiferentes() << "";
    // DV passes only when the discount leaves nothing to pay.
    QTest::newRow("DV with nothing to pay") << "DV" << 0 << "100" << "0" << nada << false << "" << "";
}

void TestVendas::closingChecks()
{
    QFETCH(QString, metodo);
    QFETCH(int, cliente);
    QFETCH(QString, desconto);
    QFETCH(QString, digitado);
    QFETCH(QStringList, partes);
    QFETCH(bool, semItens);
    QFETCH(QString, refusal);
    QFETCH(QString, campo);
    auto c = banco();
    // The sale is built with DI because building it needs a method. The method is cleared
    // afterwards for the no-method row.
    Venda v = venda(*c, metodo.isEmpty() ? "DI" : metodo, cliente);
    if (metodo.isEmpty())
        v.formaPagamento = 0, v.metodo.clear();
    if (semItens)
        v.itens.clear();
    v.desconto = d(desconto);
    v.totalDigitado = d(digitado);
    v.cheque = d(partes[0]);
    v.dinheiro = d(partes[1]);
    v.nota = d(partes[2]);
    const QStringList antes = tudo(*c);
    try {
        c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), refusal);
        QCOMPARE(r.campo(), campo);
        // Every refusal must leave all nine tables exactly as they were.
        QCOMPARE(tudo(*c), antes);
        return;
    }
    // Control reaches here only if gravaVenda stored the sale.
    QVERIFY2(refusal.isEmpty(), qPrintable("stored, but should be refused: " + refusal));
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(), 1);
}

void TestVendas::splitOfNoteAndCash()
{
    // DN on 100,00: 30,00 cash and 70,00 on the note closes, 30,00 and
    // 69,99 is refused
    auto c = banco();
    Venda v = venda(*c, "DN", 1);
    v.dinheiro = d("30");
    v.nota = d("69.99");
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); }); }),
             sales::textoValoresDiferentes());
    v.nota = d("70");
    const sales::Partes p = c->transaction([&](db::Transaction &tx) { return sales::gravaVenda(tx, v); });
    QCOMPARE(p.aVista().toString(), QString("30.00"));
    // Customer 1 starts with a debt of 5,00; the note adds 70,00, giving 75,00. The day's sums
    // split the same way into 30,00 cash and 70,00 on credit.
    QCOMPARE(debito(*c, 1), QString("75.00"));
    QCOMPARE(somasDoDia(*c, kDia), QString("30.00 70.00"));
    QCOMPARE(um(*c, "SELECT TIPO, PAGO, FALTA, VALOR_TOTAL FROM PEDIDO"), QString("DN N 70.00 100.00"));
    QCOMPARE(um(*c, "SELECT VALOR_DN, VALOR_CH, VALORTOTAL FROM PAGAMENTO"), QString("30.00 0.00 100.00"));
}

void TestVendas::donationTypedAsZero()
{
    // DO with TOTAL A PAGAR overtyped to 0,00: an order and a payment of
    // 0,00, nothing added to the day; the line and its stock remain
    auto c = banco();
    Venda v = venda(*c, "DO");
    v.totalDigitado = d("0");
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    // The whole sale is stored at 0,00 and marked paid, while its line still takes 4 units of
    // stock.
    QCOMPARE(um(*c, "SELECT VALOR_TOTAL, FALTA, PAGO FROM PEDIDO"), QString("0.00 0.00 S"));
    QCOMPARE(um(*c, "SELECT VALORTOTAL FROM PAGAMENTO"), QString("0.00"));
    QCOMPARE(somasDoDia(*c, kDia), QString("0.00 0.00"));
    QCOMPARE(linhas(*c, "SELECT CD_PRODUTO, QUANTIDADE, PESO FROM ITENS_PEDIDOS"), QStringList{"10 4.00 10.00"});
    QCOMPARE(estoque(*c, 10), QString("16.00"));
}

void TestVendas::dayClosedBeforeTheSaleIsRecorded()
{
    // the sale started on the open day; another workstation closes it
    auto c = banco();
    const Venda v = venda(*c, "DI");
    // A second connection to the same database stands for another workstation. Its closing commits
    // before this sale is recorded.
    auto estacao = db::Connection::open(c->databaseName());
    estacao->transaction([](db::Transaction &tx) { sales::encerraCaixa(tx, kDia); });
    const QStringList antes = tudo(*c);
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); }); }),
             sales::textoCaixaFechado());
    QCOMPARE(tudo(*c), antes);
    // the next day opened meanwhile does not take it either
    dia(*c, kDia.addDays(1));
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); }); }),
             sales::textoCaixaFechado());
    QCOMPARE(somasDoDia(*c, kDia.addDays(1)), QString("0.00 0.00"));
}

void TestVendas::saleWaitingOnAClosingIsRefused()
{
    // the closing holds the day's row while the sale is recorded at another
    // workstation: the sale waits, and once the day is closed it is refused
    auto c = banco();
    const Venda v = venda(*c, "DI");
    const QStringList antes = tudo(*c);
    auto estacao = db::Connection::open(c->databaseName());
    // The closing's transaction is held open so the day's row stays locked. The sale therefore
    // runs on a thread, where it blocks until the commit.
    auto fechamento = std::make_unique<db::Transaction>(*estacao);
    sales::encerraCaixa(*fechamento, kDia);
    QString visto = "not run";
    std::thread venda([&] {
        try {
            visto = recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); }); });
        } catch (const db::Error &e) {
            visto = e.message();
        }
    });
    QTest::qWait(300); // the sale is waiting on the day's row by now
    fechamento->commit();
    venda.join();
    QCOMPARE(visto, sales::textoCaixaFechado());
    QStringList depois = tudo(*c);
    // The day's row is left out of the comparison because the closing changed it.
    QCOMPARE(depois.mid(0, 5), antes.mid(0, 5)); // no order, payment, lines, link or debt
    QCOMPARE(depois[6], antes[6]);                // stock
}

void TestVendas::lateSaleOnAnyExistingDay()
{
    auto c = banco();
    const QDate fechado = kDia.addDays(-3);
    // A late sale is booked to the day it names, three days back. Its date and sums go there, and
    // kDia's sums stay at zero.
    dia(*c, fechado, "S");
    Venda v = venda(*c, "DI");
    v.atrasada = true;
    v.dia = fechado;
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    QCOMPARE(um(*c, "SELECT DATA FROM PEDIDO"), fechado.toString("dd/MM/yyyy"));
    QCOMPARE(somasDoDia(*c, fechado), QString("100.00 0.00"));
    QCOMPARE(somasDoDia(*c, kDia), QString("0.00 0.00"));
    // a day that is not there
    Venda outra = venda(*c, "DI");
    outra.atrasada = true;
    // A late sale for a day that has no row is refused with the closed-day text.
    outra.dia = kDia.addDays(-20);
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, outra); }); }),
             sales::textoCaixaFechado());
}

void TestVendas::noteOfACustomerGoneMeanwhile()
{
    auto c = banco();
    const Venda v = venda(*c, "NT", 2);
    // The customer is deleted after the sale was built, so the refusal comes from gravaVenda
    // itself.
    c->execute("DELETE FROM CLIENTE WHERE CD_CLIENTE = 2");
    const QStringList antes = tudo(*c);
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); }); }),
             sales::textoClienteInexistente());
    QCOMPARE(tudo(*c), antes);
}

void TestVendas::failingStepLeavesNothing()
{
    auto c = banco();
    // The trigger makes every insert into ITENSPAGAMENTO fail. Whatever the sale wrote before that
    // step must be rolled back.
    c->executeImmediate("CREATE EXCEPTION E_TESTE 'falha de teste'");
    c->executeImmediate("CREATE TRIGGER ITENSPAGAMENTO_FALHA FOR ITENSPAGAMENTO ACTIVE BEFORE INSERT AS "
                        "BEGIN EXCEPTION E_TESTE; END");
    const Venda v = venda(*c, "NT", 1);
    const QStringList antes = tudo(*c);
    try {
        c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
        QFAIL("the sale was stored");
    } catch (const db::Error &e) {
        QCOMPARE(e.exceptionText(), QString("falha de teste"));
    }
    QCOMPARE(tudo(*c), antes);
}

void TestVendas::deletingSales_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<bool>("fechado"); // the day closed before the deletion
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("somas"); // the day's sums after the deletion
    QTest::newRow("on account, 100,00 on the note") << "NT" << 1 << false << "5.00" << "10.00 20.00";
    QTest::newRow("cash of a closed day") << "DI" << 0 << true << "5.00" << "10.00 20.00";
    QTest::newRow("cheque and note, cheques held") << "CN" << 1 << false << "5.00" << "10.00 20.00";
}

void TestVendas::deletingSales()
{
    QFETCH(QString, metodo);
    QFETCH(int, cliente);
    QFETCH(bool, fechado);
    QFETCH(QString, saldo);
    QFETCH(QString, somas);
    auto c = banco();
    // the day held other sums already
    c->execute("UPDATE CAIXA SET VENDAAVISTA = 10, VENDAAPRAZO = 20");
    Venda v = venda(*c, metodo, cliente);
    v.cheque = d("40");
    v.nota = d("60");
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    // Cheque rows are added only for the methods that take cheques.
    if (sales::metodoDeCheque(metodo))
        cheque(*c, v.pagamento, 101, "7788", "40");
    if (fechado)
        c->transaction([](db::Transaction &tx) { sales::encerraCaixa(tx, kDia); });
    // Recording the sale took 4 units (20 → 16); deleting it must bring the stock back to 20.
    QCOMPARE(estoque(*c, 10), QString("16.00"));

    c->transaction([&](db::Transaction &tx) { sales::apagaVenda(tx, v.pedido); });
    QCOMPARE(debito(*c, 1), saldo);
    QCOMPARE(somasDoDia(*c, kDia), somas);
    QCOMPARE(estoque(*c, 10), QString("20.00"));
    QCOMPARE(conta(*c, "PEDIDO"), 0);
    QCOMPARE(conta(*c, "PAGAMENTO"), 0);
    QCOMPARE(conta(*c, "ITENS_PEDIDOS"), 0);
    QCOMPARE(conta(*c, "ITENSPAGAMENTO"), 0);
    QCOMPARE(conta(*c, "CHEQUE"), 0);
    // a closed day's cash book follows its sums
    QCOMPARE(linhas(*c, "SELECT CD_CONTA, VALOR FROM MOVIMENTO ORDER BY CD_CONTA"),
             fechado ? QStringList({"2 10.00", "4 0.00"}) : QStringList());
}

void TestVendas::deletionRefusedChangesNothing_data()
{
    // what stands in the way, given the sale's order; the order to delete
    QTest::addColumn<Impedimento>("impede");
    // A receipt of 25,00 is linked to the sale's order, and the order's FALTA and the customer's
    // debt are lowered to match.
    QTest::newRow("half received") << Impedimento([](db::Connection &c, int pedido) {
        // a receipt of 25,00 of its note
        c.execute("INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, VALORTOTAL, PEDIDO) "
                  "VALUES (900, :D, 1, 25, 'N')", {{"D", kDia}});
        c.execute("INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) VALUES (900, 900, :P, 25)",
                  {{"P", pedido}});
        c.execute("UPDATE PEDIDO SET FALTA = 25");
        c.execute("UPDATE CLIENTE SET DEBITO = DEBITO - 25 WHERE CD_CLIENTE = 1");
        return pedido;
    });
    QTest::newRow("a cheque written off") << Impedimento([](db::Connection &c, int pedido) {
        c.execute("INSERT INTO TIPOSAIDA (CD_TIPOSAIDA, NOME) VALUES (1, 'DEPOSITADO')");
        c.execute("UPDATE CHEQUE SET CD_TIPOSAIDA = 1, DTBAIXA = :D", {{"D", kDia}});
        return pedido;
    });
    // A code 1000 above the sale's order refers to no sale at all.
    QTest::newRow("gone") << Impedimento([](db::Connection &, int pedido) { return pedido + 1000; });
}

void TestVendas::deletionRefusedChangesNothing()
{
    QFETCH(Impedimento, impede);
    auto c = banco();
    Venda v = venda(*c, "CN", 1);
    v.cheque = d("50");
    v.nota = d("50");
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    cheque(*c, v.pagamento, 5, "1", "50");
    // The obstacle is added after the sale and its cheque exist. The snapshot is taken afterwards,
    // so only apagaVenda's effect is compared.
    const int pedido = impede(*c, v.pedido);
    const QStringList antes = tudo(*c);
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &tx) { sales::apagaVenda(tx, pedido); }); }),
             sales::textoNaoPodeApagar());
    QCOMPARE(tudo(*c), antes);
}

// The demo's packs are priced as a sale prices a line, by the kilo: ten
// packs cost ten times a pack's price, at the list price and at MERCEARIA
// CENTRAL's special price alike.
void TestVendas::demoPacksPricedByTheKilo_data()
{
    QTest::addColumn<int>("cliente");
    QTest::addColumn<int>("produto");
    QTest::addColumn<QString>("total");
    QTest::newRow("MANTEIGA 200G") << 0 << 4 << "69.00";
    QTest::newRow("MANTEIGA 500G") << 0 << 5 << "155.00";
    QTest::newRow("MANTEIGA 200G, MERCEARIA CENTRAL") << 1 << 4 << "65.00";
}

void TestVendas::demoPacksPricedByTheKilo()
{
    QFETCH(int, cliente);
    QFETCH(int, produto);
    QFETCH(QString, total);
    // The database is created with the demo data, which supplies products 4 and 5 and customer 1.
    auto c = testsupport::freshDatabase(true);
    const db::Result p = c->execute("SELECT PESO, PRECO_VENDA FROM PRODUTO WHERE CD_PRODUTO = :P", {{"P", produto}});
    ItemVenda item;
    item.produto = produto;
    item.quantidade = d("10");
    // The weight is proposed from the product's weight per unit, read with three decimals, times
    // 10 packs.
    item.peso = sales::pesoProposto(db::Decimal::fromVariant(p.value("PESO"), 3), item.quantidade);
    // The price is proposed inside a transaction. With customer 1 the expected total is lower than
    // the list price gives.
    item.preco = c->transaction([&](db::Transaction &tx) {
        return sales::precoProposto(tx, cliente, produto, db::Decimal::fromVariant(p.value("PRECO_VENDA"), 3));
    });
    QCOMPARE(sales::totalDoItem(item).toString(), total);
}

QTEST_MAIN(TestVendas)
#include "test_vendas.moc"
