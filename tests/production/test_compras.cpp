// Product purchases stored, altered and deleted without a window: the rows
// with the amount to pay always computed from the kilograms and the price,
// the keys the database gives, the stock of the purchased products moving
// in the same transaction (units, not kilograms), and every refusal, each
// leaving rows and stock as they were.

#include "app/rotinas.h"
#include "compras_comum.h"
#include "db/database.h"
#include "production/compras.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

using production::CompraProduto;
using namespace comprastest;

namespace {

// The one day every purchase built by compra carries; storedPurchasesRaiseTheStock checks each
// stored DTENTRADA against it.
const QDate kDia(2024, 5, 20);

// A null pointer stands for a field left empty and gives no value; any other text is read as a
// decimal and the result taken as it comes, so callers pass numbers such as "1.5" or "-3".
std::optional<db::Decimal> dec(const char *texto)
{
    if (!texto)
        return std::nullopt;
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

// An absent value prints as "-", the same mark compras() uses, so the expected texts in
// weightAndAmount_data can say "-" for no result.
QString texto(const std::optional<db::Decimal> &d)
{
    return d ? d->toString() : QStringLiteral("-");
}

// Arguments go in the order supplier, product, quantity, total kilograms, price per kilogram, all
// on kDia.
CompraProduto compra(int fornecedor, int produto, const char *quant, const char *kg, const char *valor)
{
    return {kDia, fornecedor, produto, dec(quant), dec(kg), dec(valor)};
}

// Each call is a transaction of its own, so the tests can read rows and stock between calls; the
// key returned is the one gravaCompra reports.
int grava(db::Connection &c, const CompraProduto &e)
{
    return c.transaction([&](db::Transaction &tx) { return production::gravaCompra(tx, e); });
}

void altera(db::Connection &c, int chave, const CompraProduto &e)
{
    c.transaction([&](db::Transaction &tx) { production::alteraCompra(tx, chave, e); });
}

void apaga(db::Connection &c, int chave)
{
    c.transaction([&](db::Transaction &tx) { production::apagaCompra(tx, chave); });
}

// The stored rows a refusal is tried on.
struct Chaves
{
    // Filled by refusals(): an open purchase, one marked paid behind its back, one deleted before
    // the attempt, and a milk delivery (product 1); a member pointer picks which key a row acts
    // on.
    int aberta = 0, paga = 0, apagada = 0, leite = 0;
};
// What a row of refusals does, in one transaction.
using Tentativa = std::function<void(db::Transaction &, const Chaves &)>;
using Mudanca = std::function<void(CompraProduto &)>;

// A purchase of 6 of product 53 from supplier 4, changed as told.
CompraProduto compraMudada(const Mudanca &muda)
{
    // A purchase that passes every check: 6 units of 0,25 kg make 1,5 kg at 4 per kg, so each
    // refusal row changes exactly one thing.
    CompraProduto e = compra(4, 53, "6", "1.5", "4");
    // An empty change, as tentaAlterar's default, leaves the purchase as built.
    if (muda)
        muda(e);
    return e;
}

Tentativa tentaGravar(const Mudanca &muda)
{
    // A new purchase needs no stored key, so the keys are ignored.
    return [muda](db::Transaction &tx, const Chaves &) { production::gravaCompra(tx, compraMudada(muda)); };
}

// The row the keys pick altered into the purchase told.
Tentativa tentaAlterar(int Chaves::*qual, const Mudanca &muda = {})
{
    // The member pointer is captured, not the key, because the rows are built in refusals_data
    // before refusals() has stored any row.
    return [qual, muda](db::Transaction &tx, const Chaves &k) {
        production::alteraCompra(tx, k.*qual, compraMudada(muda));
    };
}

Tentativa tentaApagar(int Chaves::*qual)
{
    return [qual](db::Transaction &tx, const Chaves &k) { production::apagaCompra(tx, k.*qual); };
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry a std::function as a data column.
Q_DECLARE_METATYPE(Tentativa)

class TestCompras : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weightAndAmount_data();
    void weightAndAmount();
    void storedPurchasesRaiseTheStock();
    void alterationsAndDeletions();
    void refusals_data();
    void refusals();
    void stockAndRowTogetherOrNeither();
};

void TestCompras::weightAndAmount_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QVariant>("pesoUnitario");
    QTest::addColumn<QString>("kg");
    QTest::addColumn<QString>("valorKg");
    QTest::addColumn<QString>("total");
    const QVariant meioQuilo = db::Decimal(500, 3).toVariant();
    // 10 × 0,5 = 5,00 kg, and 5,00 × 8 = 40,00 to pay.
    QTest::newRow("10 units of 0,5 kg at 8,00") << "10" << meioQuilo << "5.00" << "8" << "40.00";
    // 3 × 0,333 = 0,999 kg, kept to cents as 1,00; then 1,00 × 2,5 = 2,50.
    QTest::newRow("kg to cents") << "3" << db::Decimal(333, 3).toVariant() << "1.00" << "2.5" << "2.50";
    // 2,5 × 1 = 2,50 kg; 2,50 × 3,33 = 8,325, which goes up to 8,33.
    QTest::newRow("amount half a cent up") << "2.5" << db::Decimal(1000, 3).toVariant() << "2.50" << "3.33" << "8.33";
    // Without a unit weight there are no kilograms, and with no kilograms there is nothing to pay,
    // even though a price is given.
    QTest::newRow("no unit weight") << "10" << QVariant() << "-" << "8" << "-";
    QTest::newRow("unit weight 0") << "10" << db::Decimal(0, 3).toVariant() << "-" << "8" << "-";
    QTest::newRow("no quantity") << "" << meioQuilo << "-" << "8" << "-";
    // Kilograms still come out, 4 × 0,5 = 2,00; only the amount is missing.
    QTest::newRow("no price") << "4" << meioQuilo << "2.00" << "" << "-";
}

void TestCompras::weightAndAmount()
{
    QFETCH(QString, quantidade);
    QFETCH(QVariant, pesoUnitario);
    QFETCH(QString, kg);
    QFETCH(QString, valorKg);
    QFETCH(QString, total);
    // An empty cell in the data means no value; anything else is parsed.
    const auto ler = [](const QString &t) { return t.isEmpty() ? std::nullopt : db::Decimal::parse(t); };
    // The unit weight is passed as the QVariant read from PRODUTO.PESO, which is why a null
    // variant and a zero are separate rows.
    const std::optional<db::Decimal> peso = production::pesoDaCompra(ler(quantidade), pesoUnitario);
    QCOMPARE(texto(peso), kg);
    // The amount is computed from the kilograms just found, not from the quantity, so a missing
    // weight carries through to a missing total.
    QCOMPARE(texto(production::totalAPagar(peso, ler(valorKg))), total);
}

void TestCompras::storedPurchasesRaiseTheStock()
{
    auto c = testsupport::freshDatabase(true);
    cadastraProdutos(*c);
    // a milk delivery in between: the keys come from the database all the same
    const int k1 = grava(*c, compra(4, 50, "10", "5", "8"));
    c->execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, QUANTLTACIDO, "
               "DTENTRADA, PAGO) values (1, 1, 1, 100, 0, '2024-05-20', 'N')");
    const int k2 = grava(*c, compra(4, 51, "2.5", "2.5", "3.33"));
    const int k3 = grava(*c, compra(1, 50, "4", "2", "0")); // given away: nothing to pay
    QVERIFY(k1 < k2 && k2 < k3);
    // CD_PRODUTO <> 1 leaves out the milk row inserted above, so only the three purchases are
    // counted.
    const db::Result r = c->execute("select CD_ENTRADA, DTENTRADA, CD_PAG_FORNECEDOR, QUANTLTBOM from ENTRADA_PRODUTO "
                                    "where CD_PRODUTO <> 1 order by CD_ENTRADA");
    QCOMPARE(r.rowCount(), 3);
    QCOMPARE(r.value(0, "CD_ENTRADA").toInt(), k1);
    QCOMPARE(r.value(2, "CD_ENTRADA").toInt(), k3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(r.value(i, "DTENTRADA").toDate(), kDia);
        // Purchases stored this way belong to no payment sheet and carry no litres of milk.
        QVERIFY(r.value(i, "CD_PAG_FORNECEDOR").isNull());
        QVERIFY(r.value(i, "QUANTLTBOM").isNull());
    }
    // The third row has price 0 and gets total 0,00 rather than "-"; product 50 gets 10 + 4 = 14
    // units below, not 5 + 2 kg.
    QCOMPARE(compras(*c), QStringList({"4 50 10.00 5.00 8.00 40.00 N", "4 51 2.50 2.50 3.33 8.33 N",
                                       "1 50 4.00 2.00 0.00 0.00 N"}));
    // units enter stock, not kilograms
    QCOMPARE(estoques(*c), QString("50:14.00 51:2.50 52:0.00 53:0.00"));
    QCOMPARE(estoque(*c, 1), QString("0.00")); // the milk delivery was stored without its procedure
}

void TestCompras::alterationsAndDeletions()
{
    auto c = testsupport::freshDatabase(true);
    cadastraProdutos(*c);
    const int a = grava(*c, compra(4, 50, "10", "5", "8"));
    const int b = grava(*c, compra(3, 53, "7", "1.75", "4"));
    QCOMPARE(estoques(*c), QString("50:10.00 51:0.00 52:0.00 53:7.00"));

    // product A (10) altered into product B (12): A loses 10, B gains 12;
    // date and supplier stay whatever the purchase says
    CompraProduto outra = compra(2, 51, "12", "12", "2.5");
    // The new day and supplier 2 are handed to alteraCompra, yet the checks below still find kDia
    // and supplier 4 on the row.
    outra.dia = kDia.addDays(3);
    altera(*c, a, outra);
    QCOMPARE(compras(*c).first(), QString("4 51 12.00 12.00 2.50 30.00 N"));
    QCOMPARE(c->execute("select DTENTRADA from ENTRADA_PRODUTO where CD_ENTRADA = :K", {{"K", a}}).value("DTENTRADA").toDate(),
             kDia);
    // Product 50 goes from 10 to 0 and product 51 from 0 to 12; 53 is untouched.
    QCOMPARE(estoques(*c), QString("50:0.00 51:12.00 52:0.00 53:7.00"));

    // the stock loses what the row holds, not what a window showed
    c->execute("update ENTRADA_PRODUTO set QUANT = 9 where CD_ENTRADA = :K", {{"K", b}});
    // The row now says 9 while the stock of 53 says 7, so the alteration gives 7 − 9 + 6 = 4.
    altera(*c, b, compra(3, 53, "6", "1.5", "4"));
    QCOMPARE(estoques(*c), QString("50:0.00 51:12.00 52:0.00 53:4.00"));
    // The row is made to say 5 of product 52, so the deletion takes 5 from 52, leaving it at −5,
    // and leaves 53 at 4.
    c->execute("update ENTRADA_PRODUTO set QUANT = 5, CD_PRODUTO = 52 where CD_ENTRADA = :K", {{"K", b}});
    apaga(*c, b);
    QCOMPARE(compras(*c), QStringList({"4 51 12.00 12.00 2.50 30.00 N"}));
    QCOMPARE(estoques(*c), QString("50:0.00 51:12.00 52:-5.00 53:4.00"));
}

void TestCompras::refusals_data()
{
    QTest::addColumn<Tentativa>("tentativa");
    QTest::addColumn<QString>("texto");
    // The expected texts come from the same functions the code under test uses, so the rows never
    // spell a message out.
    const QString campos = production::textoCampos();
    const QString produto = production::textoProduto();
    const QString negativo = production::textoNegativo();
    const QString semTotal = production::textoSemTotal();
    // Builds a change that sets the quantity from text, shared by the new and the altered rows.
    const auto quantidade = [](const char *q) { return [q](CompraProduto &e) { e.quantidade = dec(q); }; };
    const auto semValor = [](CompraProduto &e) { e.valorKg.reset(); };
    // A missing date, supplier or quantity, or a quantity of 0 or less, all give the fields
    // message.
    QTest::newRow("new, no date") << tentaGravar([](CompraProduto &e) { e.dia = QDate(); }) << campos;
    QTest::newRow("new, no supplier") << tentaGravar([](CompraProduto &e) { e.fornecedor = 0; }) << campos;
    QTest::newRow("new, no quantity") << tentaGravar([](CompraProduto &e) { e.quantidade.reset(); }) << campos;
    QTest::newRow("new, quantity 0") << tentaGravar(quantidade("0")) << campos;
    QTest::newRow("new, negative quantity") << tentaGravar(quantidade("-3")) << campos;
    QTest::newRow("new, no product") << tentaGravar([](CompraProduto &e) { e.produto = 0; }) << produto;
    // Product 1 is the milk the demo takes in through its own rows, refused like no product at
    // all.
    QTest::newRow("new, milk") << tentaGravar([](CompraProduto &e) { e.produto = 1; }) << produto;
    QTest::newRow("new, negative kg") << tentaGravar([](CompraProduto &e) { e.totalKg = dec("-1"); }) << negativo;
    QTest::newRow("new, negative price") << tentaGravar([](CompraProduto &e) { e.valorKg = dec("-1"); }) << negativo;
    QTest::newRow("new, no kg") << tentaGravar([](CompraProduto &e) { e.totalKg.reset(); }) << semTotal;
    QTest::newRow("new, no price") << tentaGravar(semValor) << semTotal;
    // An alteration is held to the same checks as a new purchase.
    QTest::newRow("altered to no price") << tentaAlterar(&Chaves::aberta, semValor) << semTotal;
    QTest::newRow("altered to quantity 0") << tentaAlterar(&Chaves::aberta, quantidade("0")) << campos;
    // A row deleted meanwhile is answered with the text for a row changed at another workstation.
    QTest::newRow("altered, gone meanwhile") << tentaAlterar(&Chaves::apagada) << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("altered, settled by a sheet") << tentaAlterar(&Chaves::paga) << production::textoPaga();
    // A milk delivery is no purchase, so asking to alter it is answered as if the row were not
    // there.
    QTest::newRow("altered, a milk delivery") << tentaAlterar(&Chaves::leite) << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("deleted, gone meanwhile") << tentaApagar(&Chaves::apagada) << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("deleted, settled by a sheet") << tentaApagar(&Chaves::paga) << production::textoPaga();
    QTest::newRow("deleted, a milk delivery") << tentaApagar(&Chaves::leite) << app::textoAlteradoEmOutraEstacao();
}

void TestCompras::refusals()
{
    QFETCH(Tentativa, tentativa);
    QFETCH(QString, texto);
    auto c = testsupport::freshDatabase(true);
    cadastraProdutos(*c);
    const int aberta = grava(*c, compra(4, 50, "10", "5", "8"));
    const int paga = grava(*c, compra(4, 51, "3", "3", "2"));
    const int apagada = grava(*c, compra(2, 53, "1", "0.25", "4"));
    // The milk delivery is inserted by hand, bypassing gravaCompra, and its key read back with
    // returning.
    const int leite = c->execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, "
                                 "QUANTLTACIDO, DTENTRADA, PAGO) values (1, 1, 1, 100, 0, '2024-05-20', 'N') "
                                 "returning CD_ENTRADA")
                          .value("CD_ENTRADA")
                          .toInt();
    // settled and deleted by other workstations meanwhile
    c->execute("update ENTRADA_PRODUTO set PAGO = 'S' where CD_ENTRADA = :K", {{"K", paga}});
    // Deleted through apagaCompra, so the stock of 53 goes back down the 1 unit it gained.
    apaga(*c, apagada);
    const QStringList antes = compras(*c);
    // The stock of product 1 is joined in so the milk rows would show if a refusal moved it.
    const QString estoqueAntes = estoques(*c) + estoque(*c, 1);

    const Chaves chaves{aberta, paga, apagada, leite};
    // Only an app::Recusa is caught; any other exception escapes and fails the row, and no
    // exception reaches QFAIL.
    try {
        c->transaction([&](db::Transaction &tx) { tentativa(tx, chaves); });
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
    }
    // After the refusal every purchase row and every stock must read as before the attempt.
    QCOMPARE(compras(*c), antes);
    QCOMPARE(estoques(*c) + estoque(*c, 1), estoqueAntes);
}

void TestCompras::stockAndRowTogetherOrNeither()
{
    // a row refused by the database after the stock has moved: neither stays
    auto c = testsupport::freshDatabase(true);
    cadastraProdutos(*c);
    const int a = grava(*c, compra(4, 50, "10", "5", "8"));
    // Stored before the trigger exists, so its quantity of 13 goes through and is the row the
    // deletion below is tried on.
    const int treze = grava(*c, compra(4, 53, "13", "3.25", "4"));
    instalaFalhaDeTeste(*c);
    const QStringList antes = compras(*c);
    const QString estoqueAntes = estoques(*c);
    QCOMPARE(estoqueAntes, QString("50:10.00 51:0.00 52:0.00 53:13.00"));
    // The new row, the row altered into, and the row deleted each hold 13, so the trigger refuses
    // all three after the stock has moved.
    QVERIFY_THROWS_EXCEPTION(db::Error, grava(*c, compra(4, 51, "13", "13", "2")));
    QVERIFY_THROWS_EXCEPTION(db::Error, altera(*c, a, compra(4, 51, "13", "13", "2")));
    QVERIFY_THROWS_EXCEPTION(db::Error, apaga(*c, treze));
    QCOMPARE(compras(*c), antes);
    // 51 not raised to 13, 50 not lowered by 10 and 53 still at 13: the stock change is undone
    // with the row.
    QCOMPARE(estoques(*c), estoqueAntes);
}

// No window is opened here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestCompras)
#include "test_compras.moc"
