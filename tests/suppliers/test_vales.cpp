// Voucher writes without a window: which payment sheets hold a reversal
// back, and every refusal of issuing, reversing and correcting leaving the
// vouchers, the cash book and the debits as they were.

#include "app/rotinas.h"
#include "db/database.h"
#include "suppliers/vales.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

namespace {

// The single date every voucher here is issued on; the sheet dates in the first test are offsets
// from it.
const QDate kDia(2024, 5, 20);

// Vouchers, cash rows and debits, as one text to compare before and after.
QString estado(db::Connection &c)
{
    // One text line per row, fields joined by '|'. The `order by 1` keeps the row order fixed, so
    // two snapshots compare equal only when the same rows hold the same values.
    QStringList partes;
    for (const char *sql : {"select CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, PAGO from ADIANTAMENTO "
                            "order by 1",
                            "select CD_MOVIMENTO, DESCRICAO, VALOR, DEBITO_CREDITO from MOVIMENTO order by 1",
                            "select CD_FORNECEDOR, TOTAL_DEBITO from FORNECEDOR order by 1"}) {
        const db::Result r = c.execute(QString::fromLatin1(sql));
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList campos;
            for (const QVariant &v : r.row(i))
                campos << v.toString();
            partes << campos.join('|');
        }
    }
    return partes.join('\n');
}

// The stored vouchers a refusal is tried on: one open, one settled by a
// sheet, one reversed.
struct Chaves
{
    // Zero until `refusals()` fills them with the keys `lancaVale` returned.
    int aberto = 0, pago = 0, apagado = 0;
};
// What a row of refusals does, in one transaction.
using Tentativa = std::function<void(db::Transaction &, const Chaves &)>;

} // namespace

// Lets the std::function serve as a QTest data column, which `addColumn<Tentativa>` and `QFETCH`
// both need.
Q_DECLARE_METATYPE(Tentativa)

class TestVales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetsThatHoldAReversalBack_data();
    void sheetsThatHoldAReversalBack();
    void refusals_data();
    void refusals();
};

// Each row after the first changes one condition of the first: the sheet's date (same day still
// refuses, the day before does not), the sheet already posted, or the voucher unticked. Only the
// first two rows expect a refusal.
void TestVales::sheetsThatHoldAReversalBack_data()
{
    QTest::addColumn<int>("diasDaFolha"); // the sheet's date after the voucher's
    QTest::addColumn<QString>("lancada");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("recusado");
    QTest::newRow("ticked, sheet being built after it") << 10 << "N" << "S" << true;
    QTest::newRow("ticked, sheet being built on its date") << 0 << "N" << "S" << true;
    QTest::newRow("ticked, sheet being built before it") << -1 << "N" << "S" << false;
    QTest::newRow("ticked, sheet posted after it") << 10 << "S" << "S" << false;
    QTest::newRow("unticked, sheet being built after it") << 10 << "N" << "N" << false;
}

void TestVales::sheetsThatHoldAReversalBack()
{
    QFETCH(int, diasDaFolha);
    QFETCH(QString, lancada);
    QFETCH(QString, acao);
    QFETCH(bool, recusado);
    auto c = testsupport::freshDatabase(true);
    const int vale = c->transaction([&](db::Transaction &tx) {
        return suppliers::lancaVale(tx, {1, db::Decimal(4000, 2)}, kDia, kDia);
    });
    const QDate folha = kDia.addDays(diasDaFolha);
    // The sheet's date is kDia plus the row's offset, so -1 gives the day before the voucher.
    c->execute("insert into FOLHAPGTO (DATA, FOLHALANCADA, LANCAR) values (:D, :L, 'S')", {{"D", folha}, {"L", lancada}});
    // No `where`: it ticks every voucher, and only the one just issued exists.
    c->execute("update ADIANTAMENTO set ACAO = :A", {{"A", acao}});
    // Taken after the sheet and the tick, so a refusal must leave exactly this state.
    const QString antes = estado(*c);
    QString texto;
    try {
        // The refusal is caught outside `transaction`, so the later `estado` shows whether
        // anything the refused call wrote survived it.
        c->transaction([&](db::Transaction &tx) { suppliers::estornaVale(tx, vale, kDia); });
    } catch (const app::Recusa &r) {
        texto = r.texto();
    }
    if (recusado) {
        // The expected text is built from the sheet's date, so a message naming another date
        // fails.
        QCOMPARE(texto, suppliers::textoValeNaFolha(folha));
        QCOMPARE(estado(*c), antes);
        return;
    }
    // A reversal that goes through must delete the voucher row and bring supplier 1's TOTAL_DEBITO
    // back to zero.
    QCOMPARE(texto, QString());
    QCOMPARE(c->execute("select count(*) as N from ADIANTAMENTO").value("N").toInt(), 0);
    QCOMPARE(db::Decimal::fromVariant(c->execute("select TOTAL_DEBITO from FORNECEDOR where CD_FORNECEDOR = 1")
                                          .value("TOTAL_DEBITO"), 2),
             db::Decimal(0, 2));
}

void TestVales::refusals_data()
{
    QTest::addColumn<Tentativa>("tentativa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("campo");
    // Builds the attempt from a pointer to a `Chaves` member, so a row picks which stored voucher
    // to use before the keys exist; `k.*qual` reads it once `refusals()` has issued them.
    const auto estorna = [](int Chaves::*qual) {
        return Tentativa([qual](db::Transaction &tx, const Chaves &k) { suppliers::estornaVale(tx, k.*qual); });
    };
    // Same as `estorna`, for a correction with the description "NOVA" and the given date.
    const auto corrige = [](int Chaves::*qual, QDate dia) {
        return Tentativa(
            [qual, dia](db::Transaction &tx, const Chaves &k) { suppliers::corrigeVale(tx, k.*qual, "NOVA", dia); });
    };
    QTest::newRow("issue, supplier gone")
        << Tentativa([](db::Transaction &tx, const Chaves &) {
               suppliers::lancaVale(tx, {99, db::Decimal(500, 2)}, kDia);
           })
        << app::textoAlteradoEmOutraEstacao() << "";
    // `QDate()` is the null date, the "without a date" case.
    QTest::newRow("issue, marked without a date")
        << Tentativa([](db::Transaction &tx, const Chaves &) {
               suppliers::lancaValesMarcados(tx, {{1, db::Decimal(500, 2)}}, QDate());
           })
        << suppliers::textoSemData() << "";
    QTest::newRow("reverse, settled") << estorna(&Chaves::pago) << suppliers::textoValeFechado() << "";
    // A settled voucher and a reversed one are refused with the same text.
    QTest::newRow("reverse, gone") << estorna(&Chaves::apagado) << suppliers::textoValeFechado() << "";
    QTest::newRow("correct, settled") << corrige(&Chaves::pago, kDia.addDays(1)) << suppliers::textoValeFechado()
                                      << "";
    QTest::newRow("correct, gone") << corrige(&Chaves::apagado, kDia.addDays(1)) << suppliers::textoValeFechado()
                                   << "";
    // The only row whose refusal names a field: DTVALE.
    QTest::newRow("correct, no date") << corrige(&Chaves::aberto, QDate()) << suppliers::textoDataVaziaVale()
                                      << "DTVALE";
}

void TestVales::refusals()
{
    QFETCH(Tentativa, tentativa);
    QFETCH(QString, texto);
    QFETCH(QString, campo);
    auto c = testsupport::freshDatabase(true);
    const auto lanca = [&](int fornecedor) {
        return c->transaction([&](db::Transaction &tx) {
            return suppliers::lancaVale(tx, {fornecedor, db::Decimal(1000, 2)}, kDia);
        });
    };
    // Three vouchers of the same value for suppliers 1, 2 and 3, each committed in its own
    // transaction.
    const int aberto = lanca(1);
    const int pago = lanca(2);
    const int apagado = lanca(3);
    // Settles the voucher by setting PAGO directly, not through a sheet.
    c->execute("update ADIANTAMENTO set PAGO = 'S' where CD_ADIANTAMENTO = :K", {{"K", pago}});
    // Reversed before the snapshot, so `apagado` is a key whose voucher is already reversed when
    // the attempt runs.
    c->transaction([&](db::Transaction &tx) { suppliers::estornaVale(tx, apagado); });
    const QString antes = estado(*c);

    const Chaves chaves{aberto, pago, apagado};
    try {
        // `QFAIL` is reached only if the attempt returns normally. Exceptions other than
        // `app::Recusa` are not caught here.
        c->transaction([&](db::Transaction &tx) { tentativa(tx, chaves); });
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
        QCOMPARE(r.campo(), campo);
    }
    // Whatever the attempt did inside the refused transaction must have left no trace.
    QCOMPARE(estado(*c), antes);
}

QTEST_MAIN(TestVales)
#include "test_vales.moc"
