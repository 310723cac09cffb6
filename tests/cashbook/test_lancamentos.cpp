// The cash book's entries stored, altered and deleted without a window:
// the rows, the keys the database gives, the days' totals and balances
// that follow, and every refusal, each leaving the database as it was.

#include "app/rotinas.h"
#include "cashbook/lancamentos.h"
#include "db/database.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

using cashbook::Lancamento;
using cashbook::Natureza;

namespace {

// Parses a decimal literal given as Latin-1 text; the parse result is dereferenced at once, so
// every literal the tests pass is a well-formed number.
db::Decimal valor(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

// All test days fall in one month, so a day number alone identifies the date, and dia(10) is 10
// March 2024.
QDate dia(int n)
{
    return QDate(2024, 3, n);
}

// "date: credits/debits/balance" of every day the database keeps.
QStringList dias(db::Connection &c)
{
    // Rows come ordered by date, and each line shows only the day number with every amount fixed
    // to two decimal places, so the expected lists read like "10: 1234.50/80.25/1154.25".
    const db::Result r = c.execute("select * from SALDOCAIXA order by DTSALDO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1: %2/%3/%4")
                      .arg(r.value(i, "DTSALDO").toDate().day())
                      .arg(db::Decimal::fromVariant(r.value(i, "TOTCREDITO"), 2).toString(),
                           db::Decimal::fromVariant(r.value(i, "TOTDEBITO"), 2).toString(),
                           db::Decimal::fromVariant(r.value(i, "SALDOATUAL"), 2).toString());
    return linhas;
}

// "key account description value date letter" of every entry.
QStringList lancamentos(db::Connection &c)
{
    const db::Result r = c.execute("select * from MOVIMENTO order by CD_MOVIMENTO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i) {
        // A null account or description is printed as "-", so an entry stored with an empty
        // QVariant account and a null QString shows as "- -".
        const QVariant conta = r.value(i, "CD_CONTA");
        const QVariant descricao = r.value(i, "DESCRICAO");
        linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(r.value(i, "CD_MOVIMENTO").toInt())
                      .arg(conta.isNull() ? QStringLiteral("-") : conta.toString(),
                           descricao.isNull() ? QStringLiteral("-") : descricao.toString(),
                           db::Decimal::fromVariant(r.value(i, "VALOR"), 2).toString())
                      .arg(r.value(i, "DATA").toDate().day())
                      .arg(r.value(i, "DEBITO_CREDITO").toString());
    }
    return linhas;
}

// Stores one entry in its own transaction and returns the key gravaLancamento yields, which the
// tests then expect to find in CD_MOVIMENTO.
int grava(db::Connection &c, const QDate &d, Natureza n, const Lancamento &l)
{
    return c.transaction([&](db::Transaction &tx) { return cashbook::gravaLancamento(tx, d, n, l); });
}

// The stored entries a refusal is tried on: one kept, one deleted by
// another workstation.
struct Chaves
{
    // Both keys are filled by refusals() after the two rows are stored; a row picks one of them
    // through a pointer to member.
    int guardado = 0, apagado = 0;
};
// What a row of refusals does, in one transaction.
using Tentativa = std::function<void(db::Transaction &, const Chaves &)>;

} // namespace

// Registering Tentativa lets QTest::addColumn and QFETCH carry the callable as a data column.
Q_DECLARE_METATYPE(Tentativa)

class TestLancamentos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedEntriesMoveTheDays();
    void alteredAndDeletedEntriesMoveThemBack();
    void refusals_data();
    void refusals();
    void aRefusalUndoesTheWholeAction();
};

void TestLancamentos::storedEntriesMoveTheDays()
{
    auto c = testsupport::freshDatabase(true);
    const int k1 = grava(*c, dia(10), Natureza::Credito, {2, "VENDAS", valor("1234.5")});
    const int k2 = grava(*c, dia(10), Natureza::Debito, {QVariant(), QString(), valor("80.25")});
    const int k3 = grava(*c, dia(12), Natureza::Debito, {5, "LUZ", valor("100")});
    // The three keys are not fixed numbers, only increasing, so the expected rows are built from
    // the keys actually returned.
    QVERIFY(k1 < k2 && k2 < k3); // the keys the database gave, as the rows hold them below
    QCOMPARE(lancamentos(*c), QStringList({QString("%1 2 VENDAS 1234.50 10 C").arg(k1),
                                           QString("%1 - - 80.25 10 D").arg(k2),
                                           QString("%1 5 LUZ 100.00 12 D").arg(k3)}));
    // Day 10 balance is 1234.50 - 80.25 = 1154.25, and day 12 carries it forward: 1154.25 - 100.00
    // = 1054.25.
    QCOMPARE(dias(*c), QStringList({"10: 1234.50/80.25/1154.25", "12: 0.00/100.00/1054.25"}));
    // a back-dated entry moves the balances of the days after it
    grava(*c, dia(5), Natureza::Credito, {4, "SALDO INICIAL", valor("50")});
    // The earlier 50.00 credit raises every later balance by 50: 1154.25 becomes 1204.25 and
    // 1054.25 becomes 1104.25, while those days' own totals stay unchanged.
    QCOMPARE(dias(*c), QStringList({"5: 50.00/0.00/50.00", "10: 1234.50/80.25/1204.25",
                                    "12: 0.00/100.00/1104.25"}));
}

void TestLancamentos::alteredAndDeletedEntriesMoveThemBack()
{
    auto c = testsupport::freshDatabase(true);
    const int credito = grava(*c, dia(10), Natureza::Credito, {2, "VENDAS", valor("100")});
    const int debito = grava(*c, dia(10), Natureza::Debito, {3, "FRETE", valor("30")});
    grava(*c, dia(11), Natureza::Credito, {2, "VENDAS", valor("10")});

    // another account, description and value; day and list stay
    c->transaction([&](db::Transaction &tx) {
        // The credit goes from 100 to 150.5, so day 10 becomes 150.50 - 30.00 = 120.50, and day 11
        // becomes 120.50 + 10.00 = 130.50.
        cashbook::alteraLancamento(tx, credito, {QVariant(), "CORRIGIDO", valor("150.5")});
    });
    QCOMPARE(lancamentos(*c).first(), QString("%1 - CORRIGIDO 150.50 10 C").arg(credito));
    QCOMPARE(dias(*c), QStringList({"10: 150.50/30.00/120.50", "11: 10.00/0.00/130.50"}));
    // only the description: the totals as they were
    c->transaction([&](db::Transaction &tx) { cashbook::alteraLancamento(tx, debito, {3, "FRETE LEITE", valor("30")}); });
    QCOMPARE(dias(*c), QStringList({"10: 150.50/30.00/120.50", "11: 10.00/0.00/130.50"}));

    c->transaction([&](db::Transaction &tx) { cashbook::apagaLancamento(tx, credito); });
    QCOMPARE(lancamentos(*c).size(), 2);
    // Removing the 150.50 credit leaves day 10 at 0 - 30 = -30.00, and day 11 carries it: -30.00 +
    // 10.00 = -20.00.
    QCOMPARE(dias(*c), QStringList({"10: 0.00/30.00/-30.00", "11: 10.00/0.00/-20.00"}));
}

void TestLancamentos::refusals_data()
{
    QTest::addColumn<Tentativa>("tentativa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("campo");
    const QString positivo = cashbook::textoValorPositivo();
    // This lambda shadows the file-level grava and only builds the attempt; nothing is written
    // until refusals() runs it inside a transaction.
    const auto grava = [](QDate d, const char *v) {
        return Tentativa([d, v](db::Transaction &tx, const Chaves &) {
            cashbook::gravaLancamento(tx, d, Natureza::Debito, {3, "X", valor(v)});
        });
    };
    // The pointer to member defers the choice of key, because the keys exist only once refusals()
    // has stored its rows.
    const auto altera = [](int Chaves::*qual, const char *v) {
        return Tentativa([qual, v](db::Transaction &tx, const Chaves &k) {
            cashbook::alteraLancamento(tx, k.*qual, {3, "X", valor(v)});
        });
    };
    QTest::newRow("new, zero") << grava(dia(10), "0") << positivo << "VALOR";
    QTest::newRow("new, negative") << grava(dia(10), "-20") << positivo << "VALOR";
    // A missing day is refused with this exact text and no field name, unlike the value refusals,
    // which name VALOR.
    QTest::newRow("new, without a day") << grava(QDate(), "1") << "Entre com a Data do Caixa! " << "";
    QTest::newRow("altered to a negative value") << altera(&Chaves::guardado, "-1") << positivo << "VALOR";
    // Altering a key whose row is already gone gives the other-workstation text with no field
    // name.
    QTest::newRow("altered, gone meanwhile") << altera(&Chaves::apagado, "1") << app::textoAlteradoEmOutraEstacao()
                                             << "";
    QTest::newRow("deleted, gone meanwhile")
        << Tentativa([](db::Transaction &tx, const Chaves &k) { cashbook::apagaLancamento(tx, k.apagado); })
        << app::textoAlteradoEmOutraEstacao() << "";
}

void TestLancamentos::refusals()
{
    QFETCH(Tentativa, tentativa);
    QFETCH(QString, texto);
    QFETCH(QString, campo);
    auto c = testsupport::freshDatabase(true);
    const int guardado = grava(*c, dia(10), Natureza::Credito, {2, "VENDAS", valor("100")});
    const int apagado = grava(*c, dia(10), Natureza::Credito, {2, "APAGADO", valor("5")});
    // The row is removed by a plain SQL delete, without going through cashbook, so the key remains
    // in Chaves but no longer matches any row.
    c->execute("delete from MOVIMENTO where CD_MOVIMENTO = :K", {{"K", apagado}}); // another workstation
    // Snapshots taken after the outside delete are what every refusal must leave untouched.
    const QStringList antes = lancamentos(*c);
    const QStringList diasAntes = dias(*c);
    const Chaves chaves{guardado, apagado};
    try {
        c->transaction([&](db::Transaction &tx) { tentativa(tx, chaves); });
        // Reached only if the transaction returned without throwing app::Recusa.
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
        QCOMPARE(r.campo(), campo);
    }
    // Equal snapshots show that the refused transaction wrote nothing to either table.
    QCOMPARE(lancamentos(*c), antes);
    QCOMPARE(dias(*c), diasAntes);
}

void TestLancamentos::aRefusalUndoesTheWholeAction()
{
    // one action storing an entry and then meeting a refusal stores nothing
    auto c = testsupport::freshDatabase(true);
    QVERIFY_THROWS_EXCEPTION(app::Recusa, c->transaction([&](db::Transaction &tx) {
        cashbook::gravaLancamento(tx, dia(10), Natureza::Credito, {2, "VENDAS", valor("100")});
        // No row of the fresh database holds this key, so the delete is refused after the store
        // has already run inside the same transaction.
        cashbook::apagaLancamento(tx, 999999);
    }));
    // Both tables are empty again, so the earlier gravaLancamento was undone along with the
    // refused delete.
    QCOMPARE(lancamentos(*c), QStringList());
    QCOMPARE(dias(*c), QStringList());
    // the same check the windows run before writing
    QVERIFY(!cashbook::recusaLancamento({QVariant(), QString(), valor("0.01")}));
    QCOMPARE(cashbook::recusaLancamento({QVariant(), QString(), valor("0")})->campo(), QString("VALOR"));
}

// Runs the tests without a GUI application object, since no window is involved.
QTEST_GUILESS_MAIN(TestLancamentos)
#include "test_lancamentos.moc"
