// Values at and past what the database holds: numbers that would wrap
// around, texts longer than their column or than a message carries,
// characters the database's character set has no place for, filter texts
// nested past any real use. Each is refused with a message before it
// reaches the database (or made plain, for the typographic characters),
// and nothing is stored.

#include "db/dataset.h"
#include "db/latin1text.h"
#include "support/testdb.h"

#include <QtTest>

#include <limits>

using db::Decimal;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The refusal an operation ends with; empty when it did not throw.
QString refusal(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const db::Error &e) {
        return e.isOutOfRange() ? e.message() : QStringLiteral("not out of range: ") + e.message();
    }
    return {};
}

QString nines(int n)
{
    return QString(n, u'9');
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decimalNeverWraps();
    void parseTellsTooLargeFromNoNumber_data();
    void parseTellsTooLargeFromNoNumber();
    void numberBeyondTheColumn_data();
    void numberBeyondTheColumn();
    void integerBeyondTheColumn();
    void textBeyondTheColumnOrTheMessage();
    void charactersOutsideTheCharacterSet();
    void filterNestingIsBounded();
};

void TestLimits::decimalNeverWraps()
{
    const Decimal big(kMax / 10 + 1, 0);
    const std::vector<std::pair<const char *, std::function<void()>>> operations = {
        {"from an integer", [] { (void)Decimal::fromInt(kMax / 10 + 1, 1); }},
        {"to more decimals", [&] { (void)big.rescaled(1); }},
        {"sum", [] { (void)(Decimal(kMax, 2) + Decimal(1, 2)); }},
        {"difference", [] { (void)(Decimal(-kMax, 2) - Decimal(2, 2)); }},
        {"negation", [] { (void)-Decimal(std::numeric_limits<qint64>::min(), 0); }},
        {"product", [] { (void)(Decimal(kMax / 2, 2) * Decimal(300, 2)); }},
        {"product to more decimals", [] { (void)Decimal(kMax / 10, 0).multipliedBy(Decimal(1, 0), 2); }},
        {"from a double", [] { (void)Decimal::fromDouble(1e300, 2); }},
        {"from a text in a variant", [] { (void)Decimal::fromVariant(QStringLiteral("1e20"), 2); }},
        {"beyond 18 decimals", [] { (void)Decimal(1, 2).rescaled(19); }},
    };
    for (const auto &[name, operation] : operations)
        QVERIFY2(refusal(operation) == QStringLiteral("Valor numérico fora do limite"), name);
    // comparing never needs a result that fits
    QVERIFY(Decimal(kMax, 0) > Decimal(1, 2));
    QVERIFY(Decimal(-kMax, 0) < Decimal(-1, 18));
    QCOMPARE(Decimal(kMax - 1, 2) + Decimal(1, 2), Decimal(kMax, 2));
}

void TestLimits::parseTellsTooLargeFromNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // empty: nothing read
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("18 digits") << nines(18) << nines(18) << false;
    QTest::newRow("21 digits") << nines(21) << "" << true;
    QTest::newRow("1e20") << "1e20" << "" << true;
    QTest::newRow("1e18") << "1e18" << "1000000000000000000" << false;
    QTest::newRow("huge exponent") << "1e999999999999" << "" << true;
    QTest::newRow("0 with a huge exponent") << "0e999999999999" << "0" << false;
    QTest::newRow("huge negative exponent") << "5e-999999999999" << "0.000000000000000000" << false;
    QTest::newRow("1e-100000000, at once") << "1e-100000000" << "0.000000000000000000" << false;
    QTest::newRow("decimals finer than 18 places") << "0,12345678901234567891" << "0.123456789012345679" << false;
    QTest::newRow("decimals past the digits left") << "12345678901,123456789" << "12345678901.12345679" << false;
    QTest::newRow("letters") << "12a" << "" << false;
}

void TestLimits::parseTellsTooLargeFromNoNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(bool, tooLarge);
    bool outOfRange = true;
    const auto d = Decimal::parse(text, &outOfRange);
    QCOMPARE(d ? d->toString() : QString(), value);
    QCOMPARE(outOfRange, tooLarge);
}

void TestLimits::numberBeyondTheColumn_data()
{
    // PRECO_VENDA is NUMERIC(15,3), ESTOQUE_ATUAL NUMERIC(15,2)
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // empty: refused
    for (const char *column : {"ESTOQUE_ATUAL", "PRECO_VENDA"}) {
        const bool three = qstrcmp(column, "PRECO_VENDA") == 0;
        auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(column, name)));
        };
        *row("widest that fits") << column << (three ? nines(12) + ",999" : nines(13) + ",99")
                                 << (three ? nines(12) + ".999" : nines(13) + ".99");
        *row("15 digits") << column << nines(15) << "";
        *row("16 digits") << column << nines(16) << "";
        *row("18 digits") << column << nines(18) << "";
        *row("21 digits") << column << nines(21) << "";
        *row("1e20") << column << "1e20" << "";
        *row("1e-100000000") << column << "1e-100000000" << (three ? "0.000" : "0.00");
    }
}

void TestLimits::numberBeyondTheColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    auto c = testsupport::freshDatabase();
    const QString read = QStringLiteral("SELECT %1 FROM PRODUTO WHERE CD_PRODUTO = 1").arg(column);
    const QVariant before = c->execute(read).value(column);

    // typed into a row of a dataset, as a text and as a number
    db::Dataset ds(c.get(), QStringLiteral("SELECT * FROM PRODUTO WHERE CD_PRODUTO = 1"));
    ds.open();
    ds.edit();
    const QString asText = refusal([&] { ds.setValue(column, text); });
    QVERIFY2(stored.isEmpty() != asText.isEmpty(), qPrintable(asText));
    if (stored.isEmpty()) {
        QVERIFY2(asText.contains(column), qPrintable(asText));
        QCOMPARE(ds.value(column), before); // the row keeps what it had
    } else {
        QCOMPARE(ds.value(column).value<Decimal>().toString(), stored);
    }
    bool tooLarge = false;
    if (const auto d = Decimal::parse(text, &tooLarge)) {
        const QString asNumber = refusal([&] { ds.setValue(column, d->toVariant()); });
        QCOMPARE(asNumber.isEmpty(), !stored.isEmpty());
    }
    ds.cancel();

    // handed to a statement as a parameter, as a text and as a number; an
    // action that raises the stock by it stores nothing when refused
    const QString update = column == u"ESTOQUE_ATUAL"
        ? QStringLiteral("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + :V WHERE CD_PRODUTO = 1")
        : QStringLiteral("UPDATE PRODUTO SET PRECO_VENDA = :V WHERE CD_PRODUTO = 1");
    QList<QVariant> values{text};
    if (const auto d = Decimal::parse(text))
        values << d->toVariant();
    for (const QVariant &v : values) {
        // raised from nothing: a stock past its column is refused as a stock
        const QString why = refusal([&] {
            c->transaction([&](db::Transaction &tx) {
                tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = 0 WHERE CD_PRODUTO = 1");
                tx.execute(update, {{"V", v}});
            });
        });
        QVERIFY2(stored.isEmpty() != why.isEmpty(), qPrintable(why));
        if (stored.isEmpty()) {
            QVERIFY2(why.contains(u"não cabe em V"), qPrintable(why));
            QCOMPARE(c->execute(read).value(column), before);
        } else if (column == u"PRECO_VENDA") {
            QCOMPARE(c->execute(read).value(column).value<Decimal>().toString(), stored);
        }
    }
}

void TestLimits::integerBeyondTheColumn()
{
    // CD_TIPO_FABRICADOS is an INTEGER: 32 bits
    auto c = testsupport::freshDatabase(true);
    db::Dataset ds(c.get(), QStringLiteral("SELECT * FROM PRODUTO WHERE CD_PRODUTO = 1"));
    ds.open();
    ds.edit();
    for (const QVariant &v : {QVariant(QStringLiteral("99999999999")), QVariant(1e20), QVariant(qlonglong(1) << 40),
                              Decimal::fromInt(1LL << 33, 2).toVariant(), QVariant(QString(21, u'9'))})
        QVERIFY2(refusal([&] { ds.setValue("CD_TIPO_FABRICADOS", v); }).contains("CD_TIPO_FABRICADOS"),
                 qPrintable(v.toString()));
    ds.setValue("CD_TIPO_FABRICADOS", QStringLiteral("2147483647"));
    QCOMPARE(ds.value("CD_TIPO_FABRICADOS").toLongLong(), 2147483647LL);
}

void TestLimits::textBeyondTheColumnOrTheMessage()
{
    // DESCRICAO of MOVIMENTO is a VARCHAR(30); a text of 65,536 characters
    // once wrapped around to an empty one and was stored as such
    auto c = testsupport::freshDatabase();
    c->execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
               "values (10, 1, current_date, 'ANTES', 1, 'D')");
    const QString update = QStringLiteral("UPDATE MOVIMENTO SET DESCRICAO = :D");
    for (const int length : {31, 65536, 100000}) {
        const QString why = refusal([&] { c->execute(update, {{"D", QString(length, u'X')}}); });
        QVERIFY2(why.contains(QStringLiteral("%1 caracteres não cabe em D: até 30").arg(length)), qPrintable(why));
    }
    QCOMPARE(c->execute("select DESCRICAO from MOVIMENTO").value("DESCRICAO").toString(), QStringLiteral("ANTES"));
    // trailing blanks are not counted, as the server counts them
    c->execute(update, {{"D", QString(30, u'Y') + QStringLiteral("   ")}});
    QCOMPARE(c->execute("select DESCRICAO from MOVIMENTO").value("DESCRICAO").toString(), QString(30, u'Y'));
    // a text blob takes what it is given
    c->executeImmediate("create table NOTAS (ID integer, TEXTO blob sub_type text)");
    c->execute("insert into NOTAS (ID, TEXTO) values (1, :T)", {{"T", QString(100000, u'Z')}});
    QCOMPARE(c->execute("select TEXTO from NOTAS").value("TEXTO").toString().size(), 100000);
}

void TestLimits::charactersOutsideTheCharacterSet()
{
    // what a word processor writes becomes plain; the rest is refused
    QCOMPARE(db::plainText(QStringLiteral("“Leite” – ‘tipo A’ — 10…12\u00A0L\u200B")),
             QStringLiteral("\"Leite\" - 'tipo A' - 10...12\u00A0L"));
    QCOMPARE(db::charactersOutsideLatin1(QStringLiteral("R$ 5 ou € 1 🐄 ou € 2")), QStringLiteral("€🐄"));
    QCOMPARE(db::plainText(QStringLiteral("SEBASTIÃO ÇÉÚ º ª")), QStringLiteral("SEBASTIÃO ÇÉÚ º ª"));

    auto c = testsupport::freshDatabase();
    c->execute("insert into TIPO_PRODUTOS_FABRICADOS (CD_TIPO_FABRICADOS, NOME) values (7, :N)",
               {{"N", QStringLiteral("QUEIJO “MINAS” – FRESCAL")}});
    const QString nome = QStringLiteral("select NOME from TIPO_PRODUTOS_FABRICADOS where CD_TIPO_FABRICADOS = 7");
    QCOMPARE(c->execute(nome).value("NOME").toString(), QStringLiteral("QUEIJO \"MINAS\" - FRESCAL"));
    // a parameter and a row of a dataset refuse, naming where, and store nothing
    QString why = refusal([&] {
        c->execute("update TIPO_PRODUTOS_FABRICADOS set NOME = :PNOME", {{"PNOME", QStringLiteral("PREÇO EM €")}});
    });
    QVERIFY2(why.contains("PNOME") && why.contains(u'€'), qPrintable(why));
    db::Dataset ds(c.get(), "select * from TIPO_PRODUTOS_FABRICADOS");
    ds.open();
    ds.edit();
    why = refusal([&] { ds.setValue("NOME", QStringLiteral("VACA 🐄")); });
    QVERIFY2(why.contains("NOME") && why.contains(QStringLiteral("🐄")), qPrintable(why));
    ds.setValue("NOME", QStringLiteral("BEBIDA LÁCTEA — MORANGO"));
    ds.post();
    ds.applyUpdates();
    QCOMPARE(c->execute(nome).value("NOME").toString(), QStringLiteral("BEBIDA LÁCTEA - MORANGO"));
}

void TestLimits::filterNestingIsBounded()
{
    // a text nested past any real filter is refused, not followed until the
    // stack runs out
    auto c = testsupport::freshDatabase(true);
    db::Dataset ds(c.get(), "select * from PRODUTO");
    ds.open();
    const int all = ds.recordCount();
    const QString deep = QString(10000, u'(') + "CD_PRODUTO = 1" + QString(10000, u')');
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.setFilterText(deep));
    QString nots;
    for (int i = 0; i < 10000; ++i)
        nots += "not ";
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.setFilterText(nots + "CD_PRODUTO = 1"));
    // what a window writes still reads
    ds.setFilterText(QString(20, u'(') + "CD_PRODUTO = 1 or not (CD_PRODUTO <> 2)" + QString(20, u')'));
    ds.setFiltered(true);
    QCOMPARE(ds.recordCount(), 2);
    // a long chain of terms is no nesting
    QStringList terms;
    for (int i = 0; i < 10000; ++i)
        terms << QStringLiteral("CD_PRODUTO = %1").arg(i % 2 ? 1 : 100000 + i);
    ds.setFilterText(terms.join(" or "));
    QCOMPARE(ds.recordCount(), 1);
    ds.setFilterText(terms.join(" and "));
    QCOMPARE(ds.recordCount(), 0);
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), all);
}

QTEST_GUILESS_MAIN(TestLimits)
#include "test_limits.moc"
