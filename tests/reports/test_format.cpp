// Value texts, plain letters and the rows that feed the printouts (numbers
// through masks are tested with their formatter in tests/db).

#include "reports/format.h"
#include "reports/rows.h"

#include "db/decimal.h"

#include <QtTest>

using db::Decimal;
using reports::formatValue;

// Each private slot runs as a test; values_data supplies the rows that QtTest feeds one by one to
// values under the same name.
class TestFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void plainLetters();
    void rows();
};

// Each row gives a value, a mask and the exact text formatValue must return. Dates print
// day/month/year. Numbers use a comma for decimals and a dot for thousands.
void TestFormat::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // A null prints as empty text even when a numeric mask is given.
    QTest::newRow("null") << QVariant() << "#,##0.00" << "";
    // A typed but null date also prints as nothing, not as a placeholder date.
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << "" << "";
    QTest::newRow("date") << QVariant(QDate(2024, 5, 3)) << "" << "03/05/2024";
    QTest::newRow("date pattern") << QVariant(QDate(2024, 5, 3)) << "dd/MM/yy" << "03/05/24";
    QTest::newRow("time") << QVariant(QTime(9, 5, 7)) << "" << "09:05:07";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 5, 3), QTime(9, 5))) << "" << "03/05/2024 09:05:00";
    QTest::newRow("integer") << QVariant(1234) << "" << "1234";
    // The mask adds the thousands dot and two decimals: 1234 becomes 1.234,00.
    QTest::newRow("integer masked") << QVariant(qlonglong(1234)) << "#,##0.00" << "1.234,00";
    QTest::newRow("double") << QVariant(2.75) << "" << "2,75";
    // 2.755 has no exact binary form, yet the two-decimal mask is expected to give 2,76.
    QTest::newRow("double masked") << QVariant(2.755) << "#,##0.00" << "2,76";
    // The second Decimal argument is the scale, so -12345 at scale 2 is -123,45. With no mask it
    // keeps exactly those two places.
    QTest::newRow("decimal") << Decimal(-12345, 2).toVariant() << "" << "-123,45";
    // Trailing blanks, such as those padding a fixed-width character column, are dropped.
    QTest::newRow("padded char") << QVariant(QStringLiteral("C   ")) << "" << "C";
    // Only the right side is trimmed: the leading blanks of "  A " survive.
    QTest::newRow("leading blanks stay") << QVariant(QStringLiteral("  A ")) << "" << "  A";
    // Strings pass through untouched even when they look like money and a numeric mask is set.
    QTest::newRow("text ignores a mask") << QVariant(QStringLiteral("R$ 1,00")) << "#,##0.00" << "R$ 1,00";
}

void TestFormat::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(formatValue(value, format), text);
}

// plainLetters strips accents and cedillas from Latin letters and keeps their case. Characters
// with no plain form, such as º, and punctuation are left as they are.
void TestFormat::plainLetters()
{
    QCOMPARE(reports::plainLetters(QStringLiteral("PREÇO UNITÁRIO ÀÉÎÕÜ çã")), QStringLiteral("PRECO UNITARIO AEIOU ca"));
    QCOMPARE(reports::plainLetters(QStringLiteral("Nº 12 | -")), QStringLiteral("Nº 12 | -"));
}

// Rows holds named columns, plain and computed. The checks follow values through lookups, appends
// and filtering.
void TestFormat::rows()
{
    reports::Rows rows({QStringLiteral("CD_PEDIDO"), QStringLiteral("PESO"), QStringLiteral("VALOR_UNITARIO")});
    rows.append(QVariantList{1, Decimal(150, 2).toVariant(), Decimal(10000, 3).toVariant()});
    // A list shorter than the columns leaves the missing trailing cells null.
    rows.append(QVariantList{2, Decimal(2000, 3).toVariant()}); // price missing: null
    // A computed column is evaluated from each row's own cells. For row 0, TOTAL is 1.50 × 10.000
    // at scale 2, which is 15.00.
    rows.addColumn(QStringLiteral("TOTAL"), [](const reports::Row &r) {
        return Decimal::fromVariant(r.value(QStringLiteral("PESO")))
            .multipliedBy(Decimal::fromVariant(r.value(QStringLiteral("VALOR_UNITARIO"))), 2)
            .toVariant();
    });
    QCOMPARE(rows.count(), 2);
    // Column lookup ignores case; an unknown name gives -1.
    QCOMPARE(rows.columnIndex(QStringLiteral("peso")), 1);
    QCOMPARE(rows.columnIndex(QStringLiteral("nada")), -1);
    // Value lookup by name also ignores case ("Total").
    QCOMPARE(rows.value(0, QStringLiteral("Total")).value<Decimal>().toString(), QStringLiteral("15.00"));
    QVERIFY(rows.value(1, QStringLiteral("VALOR_UNITARIO")).isNull());
    // A row past the end gives an invalid QVariant, which differs from the null of a missing cell.
    QVERIFY(!rows.value(5, QStringLiteral("PESO")).isValid());

    // Maps add the columns they bring; computed columns stay last.
    rows.append(QVariantMap{{QStringLiteral("CD_PEDIDO"), 3}, {QStringLiteral("OBS"), QStringLiteral("X")}});
    // A map's new column OBS is placed before TOTAL, so computed columns keep the last positions.
    QCOMPARE(rows.columns(), (QStringList{QStringLiteral("CD_PEDIDO"), QStringLiteral("PESO"), QStringLiteral("VALOR_UNITARIO"),
                                          QStringLiteral("OBS"), QStringLiteral("TOTAL")}));
    QCOMPARE(rows.value(2, QStringLiteral("OBS")).toString(), QStringLiteral("X"));
    // Rows appended before OBS existed read it as null.
    QVERIFY(rows.value(0, QStringLiteral("OBS")).isNull());
    // Moving TOTAL one position right does not disturb its computed value.
    QCOMPARE(rows.value(0, QStringLiteral("TOTAL")).value<Decimal>().toString(), QStringLiteral("15.00"));

    // filtered keeps the rows the predicate accepts, in their original order. The computed column
    // comes along.
    const reports::Rows some = rows.filtered([](const reports::Row &r) { return r.value(QStringLiteral("CD_PEDIDO")).toInt() != 2; });
    QCOMPARE(some.count(), 2);
    QCOMPARE(some.value(1, QStringLiteral("CD_PEDIDO")).toInt(), 3);
    QCOMPARE(some.value(0, QStringLiteral("TOTAL")).value<Decimal>().toString(), QStringLiteral("15.00"));
}

QTEST_GUILESS_MAIN(TestFormat)
#include "test_format.moc"
