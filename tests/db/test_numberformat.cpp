// One formatter for numbers: masks as grids, windows and printouts write
// them, from exact decimals and from doubles.

#include "db/dataset.h"
#include "reports/format.h"

#include <QtTest>

using db::Decimal;

namespace {

// The text a grid column with this display format shows.
QString gridText(const QVariant &value, const QString &format)
{
    // A default Dataset is built only to reach its model's displayText, so the text comes from the
    // grid path with the mask as the display format.
    db::Dataset ds;
    return ds.model()->displayText(value, nullptr, format);
}

} // namespace

class TestNumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void masks_data();
    void masks();
    void doublesRoundAsWritten();
    void integersInGrids();
};

// Values go in as decimal text so each row is exact. Output uses a comma for decimals and a dot
// for thousands, and rounds half away from zero: 2.345 gives 2,35 and -2.345 gives -2,35. A
// negative that rounds to zero drops its sign, so -0.001 gives 0,00.
void TestNumberFormat::masks_data()
{
    QTest::addColumn<QString>("value"); // decimal text
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("money") << "1234.5" << "#,##0.00" << "1.234,50";
    QTest::newRow("money millions") << "1234567.891" << "#,##0.00" << "1.234.567,89";
    QTest::newRow("money zero") << "0" << "#,##0.00" << "0,00";
    QTest::newRow("money small") << "0.05" << "#,##0.00" << "0,05";
    QTest::newRow("money negative") << "-1234.5" << "#,##0.00" << "-1.234,50";
    QTest::newRow("money half up") << "2.345" << "#,##0.00" << "2,35";
    QTest::newRow("money half away from zero") << "-2.345" << "#,##0.00" << "-2,35";
    QTest::newRow("negative rounds to zero") << "-0.001" << "#,##0.00" << "0,00";
    QTest::newRow("currency") << "1234.5" << "R$ #,##0.00" << "R$ 1.234,50";
    QTest::newRow("currency negative") << "-5" << "R$ #,##0.00" << "-R$ 5,00";
    // A comma anywhere in the integer part groups by three, so "##,#0.00" writes 1234.5 as
    // 1.234,50, the same as "#,##0.00".
    QTest::newRow("sheet mask") << "1234.5" << "##,#0.00" << "1.234,50";
    QTest::newRow("sheet mask small") << "7" << "##,#0.00" << "7,00";
    QTest::newRow("sheet currency") << "98765.4" << "R$ ##,#0.00" << "R$ 98.765,40";
    QTest::newRow("quantity") << "1500" << "##,#0" << "1.500";
    // '#' decimals drop trailing zeros up to three places: 1.5 gives 1,5, 12 gives 12, and 0.12345
    // gives 0,123.
    QTest::newRow("price") << "2.355" << ",0.###" << "2,355";
    QTest::newRow("price short") << "1.5" << ",0.###" << "1,5";
    QTest::newRow("price whole") << "12" << ",0.###" << "12";
    QTest::newRow("price thousands") << "1234.1" << ",0.###" << "1.234,1";
    QTest::newRow("price rounds") << "0.12345" << ",0.###" << "0,123";
    // With no '0' placeholder, a value that rounds to zero shows nothing: 0.4 gives "", while
    // 1234.6 gives 1.235.
    QTest::newRow("litres") << "1234.6" << "#,##" << "1.235";
    QTest::newRow("litres zero is empty") << "0" << "#,##" << "";
    QTest::newRow("litres small is empty") << "0.4" << "#,##" << "";
    QTest::newRow("no grouping") << "1234.5" << "0.00" << "1234,50";
    // After ';' the second section formats negatives without a sign, and a third section formats
    // zero.
    QTest::newRow("negative section drops the sign") << "-1234.5" << ",0.00;,0.00" << "1.234,50";
    QTest::newRow("negative section in brackets") << "-3" << "0.00;(0.00)" << "(3,00)";
    QTest::newRow("zero section") << "0" << "0.00;-0.00;'zero'" << "zero";
    QTest::newRow("quoted literal") << "3" << "0 'kg'" << "3 kg";
    QTest::newRow("empty mask") << "1234.50" << "" << "1234,50";
    // With only '#' before the point, 0.5 loses its integer zero and shows as ",5".
    QTest::newRow("half without integer zero") << "0.5" << "#.##" << ",5";
    QTest::newRow("litres with fixed integer") << "0" << "0.##" << "0";
    QTest::newRow("litres with decimals") << "12.5" << "0.##" << "12,5";
}

// The same row must give the same text through formatNumber, the report formatter and the grid.
void TestNumberFormat::masks()
{
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    const auto d = Decimal::parse(value);
    QVERIFY(d);
    QCOMPARE(db::formatNumber(*d, mask), text);
    // the same text in a report field and in a grid column
    QCOMPARE(reports::formatValue(d->toVariant(), mask), text);
    QCOMPARE(gridText(d->toVariant(), mask), text);
}

// 1.005 is held in binary just below 1.005, yet the expected result is 1,01. A double is rounded
// as written, not by its binary value; likewise 0.1 + 0.2 gives 0,30.
void TestNumberFormat::doublesRoundAsWritten()
{
    QCOMPARE(db::formatNumber(1.005, reports::fmt::Money), QStringLiteral("1,01"));
    QCOMPARE(db::formatNumber(0.1 + 0.2, reports::fmt::Money), QStringLiteral("0,30"));
    QCOMPARE(db::formatNumber(1234.5, QStringLiteral(",0.00;,0.00")), QStringLiteral("1.234,50"));
    QCOMPARE(db::formatNumber(-1234.5, QStringLiteral(",0.00;,0.00")), QStringLiteral("1.234,50"));
    // An empty mask keeps the decimals a value has, so 2.5 gives 2,5 and adds no fixed places.
    QCOMPARE(db::formatNumber(2.5, QString()), QStringLiteral("2,5"));
    QCOMPARE(db::formatNumber(1e12, reports::fmt::Money), QStringLiteral("1.000.000.000.000,00"));
}

// Integer variants take decimal masks too: 1234 gives 1.234,00. A null variant shows empty text.
void TestNumberFormat::integersInGrids()
{
    QCOMPARE(gridText(QVariant(qlonglong(1234)), "#,##0.00"), QStringLiteral("1.234,00"));
    QCOMPARE(gridText(QVariant(1234), QString()), QStringLiteral("1234"));
    QCOMPARE(gridText(QVariant(0), "#,##"), QString());
    QCOMPARE(gridText(QVariant(), "#,##0.00"), QString());
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_numberformat.moc"
