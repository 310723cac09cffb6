// Milk deliveries stored, altered and deleted without a window: the rows,
// the keys the database gives, the stock of milk moving in the same
// transaction, and every refusal, each leaving rows and stock as they were.

#include "app/rotinas.h"
#include "db/database.h"
#include "suppliers/entregas.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

using suppliers::EntregaLeite;

namespace {

const QDate kDia(2024, 5, 20);

db::Decimal litros(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

QString estoque(db::Connection &c)
{
    return db::Decimal::fromVariant(
               c.execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL"), 2)
        .toString();
}

// "key supplier:good/acid day paid" of every milk row.
QStringList entradas(db::Connection &c)
{
    const db::Result r = c.execute("select * from ENTRADA_PRODUTO where CD_PRODUTO = 1 order by CD_ENTRADA");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1 %2:%3/%4 %5 %6")
                      .arg(r.value(i, "CD_ENTRADA").toInt())
                      .arg(r.value(i, "CD_FORNECEDOR").toInt())
                      .arg(db::Decimal::fromVariant(r.value(i, "QUANTLTBOM"), 2).toString(),
                           db::Decimal::fromVariant(r.value(i, "QUANTLTACIDO"), 2).toString())
                      .arg(r.value(i, "DTENTRADA").toDate().day())
                      .arg(r.value(i, "PAGO").toString());
    return linhas;
}

int grava(db::Connection &c, const EntregaLeite &e)
{
    return c.transaction([&](db::Transaction &tx) { return suppliers::gravaEntrega(tx, e); });
}

void altera(db::Connection &c, int chave, const EntregaLeite &e)
{
    c.transaction([&](db::Transaction &tx) { suppliers::alteraEntrega(tx, chave, e); });
}

// The stored deliveries a refusal is tried on.
struct Chaves
{
    int bom = 0, acido = 0, paga = 0, apagada = 0;
};
// What a row of refusals does, in one transaction.
using Tentativa = std::function<void(db::Transaction &, const Chaves &)>;

// A new delivery of supplier 1, good milk, 10 litres, changed as told.
EntregaLeite entrega(const std::function<void(EntregaLeite &)> &muda = {})
{
    EntregaLeite e{1, kDia, true, litros("10")};
    if (muda)
        muda(e);
    return e;
}

Tentativa tentaGravar(const std::function<void(EntregaLeite &)> &muda)
{
    return [muda](db::Transaction &tx, const Chaves &) { suppliers::gravaEntrega(tx, entrega(muda)); };
}

// The delivery the keys pick altered into the one told.
Tentativa tentaAlterar(int Chaves::*qual, const std::function<void(EntregaLeite &)> &muda = {})
{
    return [qual, muda](db::Transaction &tx, const Chaves &k) { suppliers::alteraEntrega(tx, k.*qual, entrega(muda)); };
}

Tentativa tentaApagar(int Chaves::*qual)
{
    return [qual](db::Transaction &tx, const Chaves &k) { suppliers::apagaEntrega(tx, k.*qual); };
}

} // namespace

Q_DECLARE_METATYPE(Tentativa)

class TestEntregas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedDeliveriesRaiseTheStock();
    void alterationsAndDeletions();
    void refusals_data();
    void refusals();
    void stockAndRowTogetherOrNeither();
};

void TestEntregas::storedDeliveriesRaiseTheStock()
{
    auto c = testsupport::freshDatabase(true);
    const int k1 = grava(*c, {1, kDia, true, litros("120.5")});
    const int k2 = grava(*c, {1, kDia, false, litros("30")}); // acid milk of the same supplier
    const int k3 = grava(*c, {1, kDia.addDays(1), true, litros("10")}); // good milk of the next day
    QVERIFY(k1 < k2 && k2 < k3); // the keys the database gave, as the rows hold them below
    QCOMPARE(entradas(*c), QStringList({QString("%1 1:120.50/0.00 20 N").arg(k1), QString("%1 1:0.00/30.00 20 N").arg(k2),
                                        QString("%1 1:10.00/0.00 21 N").arg(k3)}));
    QCOMPARE(estoque(*c), QString("160.50")); // acid milk enters the stock too
}

void TestEntregas::alterationsAndDeletions()
{
    auto c = testsupport::freshDatabase(true);
    const int bom = grava(*c, {1, kDia, true, litros("100")});
    const int outro = grava(*c, {3, kDia, true, litros("70")});
    QCOMPARE(estoque(*c), QString("170.00"));

    // unchanged: no duplicate of itself; the stock out and in again
    altera(*c, bom, {1, kDia, true, litros("100")});
    QCOMPARE(estoque(*c), QString("170.00"));
    // good into acid milk, another supplier, more litres; the date stays
    // whatever the delivery says
    altera(*c, outro, {4, kDia.addDays(5), false, litros("75.25")});
    QCOMPARE(entradas(*c).last(), QString("%1 4:0.00/75.25 20 N").arg(outro));
    QCOMPARE(estoque(*c), QString("175.25"));
    // the stock loses what the row holds, not what a window showed
    c->execute("update ENTRADA_PRODUTO set QUANTLTBOM = 150 where CD_ENTRADA = :K", {{"K", bom}});
    altera(*c, bom, {1, kDia, true, litros("80")});
    QCOMPARE(estoque(*c), QString("105.25"));

    c->transaction([&](db::Transaction &tx) { suppliers::apagaEntrega(tx, outro); });
    QCOMPARE(entradas(*c), QStringList({QString("%1 1:80.00/0.00 20 N").arg(bom)}));
    QCOMPARE(estoque(*c), QString("30.00"));
}

void TestEntregas::refusals_data()
{
    QTest::addColumn<Tentativa>("tentativa");
    QTest::addColumn<QString>("texto");
    const QString campos = suppliers::textoCampos();
    const QString duplicada = suppliers::textoDuplicada();
    const auto litrosDe = [](const char *texto) { return [texto](EntregaLeite &e) { e.litros = litros(texto); }; };
    QTest::newRow("new, no date") << tentaGravar([](EntregaLeite &e) { e.dia = QDate(); }) << campos;
    QTest::newRow("new, no supplier") << tentaGravar([](EntregaLeite &e) { e.fornecedor = 0; }) << campos;
    QTest::newRow("new, no litres") << tentaGravar(litrosDe("0")) << campos;
    QTest::newRow("new, negative litres") << tentaGravar(litrosDe("-5")) << campos;
    // supplier 2 has good milk already
    QTest::newRow("new, second good row") << tentaGravar([](EntregaLeite &e) { e.fornecedor = 2; }) << duplicada;
    QTest::newRow("altered to no litres") << tentaAlterar(&Chaves::bom, litrosDe("0")) << campos;
    QTest::newRow("altered into another good row")
        << tentaAlterar(&Chaves::acido, [](EntregaLeite &e) { e.fornecedor = 2; }) << duplicada;
    QTest::newRow("altered, gone meanwhile") << tentaAlterar(&Chaves::apagada) << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("altered, settled by a sheet") << tentaAlterar(&Chaves::paga) << suppliers::textoPaga();
    QTest::newRow("deleted, gone meanwhile") << tentaApagar(&Chaves::apagada) << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("deleted, settled by a sheet") << tentaApagar(&Chaves::paga) << suppliers::textoPaga();
}

void TestEntregas::refusals()
{
    QFETCH(Tentativa, tentativa);
    QFETCH(QString, texto);
    auto c = testsupport::freshDatabase(true);
    const int bom = grava(*c, {2, kDia, true, litros("100")});
    const int acido = grava(*c, {2, kDia, false, litros("40")});
    const int paga = grava(*c, {3, kDia, true, litros("60")});
    const int apagada = grava(*c, {4, kDia, true, litros("1")});
    // settled and deleted by other workstations meanwhile
    c->execute("update ENTRADA_PRODUTO set PAGO = 'S' where CD_ENTRADA = :K", {{"K", paga}});
    c->transaction([&](db::Transaction &tx) { suppliers::apagaEntrega(tx, apagada); });
    const QStringList antes = entradas(*c);
    const QString estoqueAntes = estoque(*c);

    const Chaves chaves{bom, acido, paga, apagada};
    bool duplicadaVista = false;
    try {
        c->transaction([&](db::Transaction &tx) { tentativa(tx, chaves); });
        QFAIL("not refused");
    } catch (const suppliers::EntregaDuplicada &r) {
        duplicadaVista = true;
        QCOMPARE(r.texto(), texto);
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
    }
    QCOMPARE(duplicadaVista, texto == suppliers::textoDuplicada()); // the window asks about those
    QCOMPARE(entradas(*c), antes);
    QCOMPARE(estoque(*c), estoqueAntes);
}

void TestEntregas::stockAndRowTogetherOrNeither()
{
    // without the milk product the stock cannot move: neither can the rows
    auto c = testsupport::freshDatabase(true);
    const int chave = grava(*c, {1, kDia, true, litros("100")});
    c->execute("update PRODUTO set CD_PRODUTO = 99 where CD_PRODUTO = 1");
    const QStringList antes = entradas(*c);
    QVERIFY_THROWS_EXCEPTION(db::Error, grava(*c, {2, kDia, true, litros("40")}));
    QVERIFY_THROWS_EXCEPTION(db::Error, altera(*c, chave, {1, kDia, true, litros("10")}));
    QVERIFY_THROWS_EXCEPTION(db::Error, c->transaction([&](db::Transaction &tx) { suppliers::apagaEntrega(tx, chave); }));
    QCOMPARE(entradas(*c), antes);
}

QTEST_GUILESS_MAIN(TestEntregas)
#include "test_entregas.moc"
