// What is typed stays what the database can hold: a number too large is
// never read as another one (or as 0), and an edit makes a pasted text
// plain and takes out what the database cannot store, saying so.

#include "app/campos.h"
#include "app/rotinas.h"
#include "support/gui.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <optional>

using db::Decimal;

class TestLimites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numeroGrandeDemaisNaoViraOutro_data();
    void numeroGrandeDemaisNaoViraOutro();
    void editaSoOQueOBancoGuarda();
};

void TestLimites::numeroGrandeDemaisNaoViraOutro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<QString>("lido"); // empty: no number; "grande": too large
    // the column's precision is the database layer's to check (db/test_limits)
    QTest::newRow("15 digits") << QString(15, u'9') << 2 << QString(15, u'9') + ".00";
    QTest::newRow("16 digits") << QString(16, u'9') << 2 << QString(16, u'9') + ".00";
    QTest::newRow("16 digits, 3 decimals") << QString(16, u'9') << 3 << "grande";
    QTest::newRow("16 digits with thousands points") << "9.999.999.999.999.999,5" << 2 << "9999999999999999.50";
    QTest::newRow("18 digits") << QString(18, u'9') << 2 << "grande";
    QTest::newRow("21 digits") << QString(21, u'9') << 3 << "grande";
    QTest::newRow("no number") << "1,2-3" << 2 << "";
}

void TestLimites::numeroGrandeDemaisNaoViraOutro()
{
    QFETCH(QString, texto);
    QFETCH(int, decimais);
    QFETCH(QString, lido);
    const std::optional<Decimal> estrito = app::LeDecimal(texto, decimais);
    QCOMPARE(estrito ? estrito->toString() : QString(), lido == u"grande" ? QString() : lido);
    try {
        const Decimal d = app::DecimalDoTexto(texto, decimais);
        QVERIFY2(lido != u"grande", qPrintable(d.toString()));
        QCOMPARE(d, lido.isEmpty() ? Decimal(0, decimais) : *Decimal::parse(lido));
    } catch (const db::Error &e) {
        QVERIFY(e.isOutOfRange());
        QCOMPARE(lido, QStringLiteral("grande"));
        QVERIFY2(e.message().contains(texto), qPrintable(e.message()));
    }
}

void TestLimites::editaSoOQueOBancoGuarda()
{
    app::EditTexto e;
    testsupport::Mensagens m;
    // pasted from a word processor: made plain at once
    QApplication::clipboard()->setText(QStringLiteral("QUEIJO “MINAS” – FRESCAL…"));
    e.paste();
    QCOMPARE(e.text(), QStringLiteral("QUEIJO \"MINAS\" - FRESCAL..."));
    QCOMPARE(m.quantas(), 0);
    // typed, the cursor stays after what was typed
    e.setCursorPosition(6);
    testsupport::digita(&e, QStringLiteral("—"));
    QCOMPARE(e.text(), QStringLiteral("QUEIJO- \"MINAS\" - FRESCAL..."));
    QCOMPARE(e.cursorPosition(), 7);
    // what the database has no place for is taken out, with a word
    e.clear();
    QApplication::clipboard()->setText(QStringLiteral("VACA 🐄 DE € 10"));
    e.paste();
    QCOMPARE(e.text(), QStringLiteral("VACA  DE  10"));
    QCOMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QVERIFY2(m.ultimo().contains(QStringLiteral("🐄")) && m.ultimo().contains(u'€'), qPrintable(m.ultimo()));
    // accented letters are the database's own
    e.clear();
    testsupport::digita(&e, QStringLiteral("joão ç º"));
    QCOMPARE(e.text(), QStringLiteral("JOÃO Ç º"));
    QCOMPARE(m.quantas(), 1);
}

QTEST_MAIN(TestLimites)
#include "test_limites.moc"
