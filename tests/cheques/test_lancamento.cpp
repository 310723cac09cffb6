// Cheques written without a window: the rows as closing the entry dialog
// writes them, the duplicate rule (same number on the same account, an
// empty account never a duplicate) against stored cheques and within one
// action, the number as typed, and every refusal leaving nothing stored.

#include "cheques/lancamento.h"
#include "db/database.h"
#include "support/testdb.h"

#include <QtTest>

using cheques::Cheque;

namespace {

// Returns a complete cheque on fixed bank and dates. valor is parsed from Latin-1 text with a
// point as decimal mark and then dereferenced, so only parseable strings may be passed.
Cheque cheque(const QString &conta, int numero, const QString &emitente = "MARIA DAS DORES", const char *valor = "100")
{
    Cheque c;
    c.conta = conta;
    c.numero = numero;
    c.banco = "BANCO DO BRASIL";
    c.emitente = emitente;
    c.valor = *db::Decimal::parse(QString::fromLatin1(valor));
    c.recebimento = QDate(2026, 3, 10);
    c.vencimento = QDate(2026, 4, 10);
    return c;
}

// "account number payment issuer value" of every stored cheque, by key;
// "-" for NULL.
QStringList guardados(db::Connection &c)
{
    // Ordering by CD_CHEQUE makes the list follow the key order.
    const db::Result r = c.execute("select * from CHEQUE order by CD_CHEQUE");
    QStringList linhas;
    auto texto = [&](int i, const char *campo) {
        const QVariant v = r.value(i, campo);
        // Text is trimmed and NULL becomes "-". This is how an account of blanks and an absent
        // payment show in the expected lines.
        return v.isNull() ? QString("-") : v.toString().trimmed();
    };
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringList({texto(i, "CONTA"), texto(i, "NUM_CHEQUE"), texto(i, "CD_PAGAMENTO"),
                               texto(i, "EMITENTE"),
                               db::Decimal::fromVariant(r.value(i, "VALOR"), 2).toString()})
                      .join(' ');
    return linhas;
}

QList<int> grava(db::Connection &c, const cheques::Lancamento &l)
{
    // Each action runs inside its own transaction. When gravaCheques throws, the tests expect no
    // cheque of that action to remain.
    return c.transaction([&](db::Transaction &tx) { return cheques::gravaCheques(tx, l); });
}

} // namespace

class TestLancamentoCheques : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedAsRecorded();
    void duplicates_data();
    void duplicates();
    void refusals_data();
    void refusals();
    void numberAsTyped_data();
    void numberAsTyped();
};

void TestLancamentoCheques::storedAsRecorded()
{
    auto c = testsupport::freshDatabase(false);
    // from the menu: no payment; the first has no account, bearer or remarks
    Cheque sem = cheque(" ", 7, "JOAO", "12.345");
    // The Lancamento holds payment code 0 (from the menu), the new cheques, and the keys deleted
    // in the dialog. The call returns one distinct key per new cheque.
    const QList<int> k1 = grava(*c, {0, {sem, cheque("123-4", 8)}, {}});
    QCOMPARE(k1.size(), 2);
    QVERIFY(k1[0] != k1[1]);
    // for a payment: its code
    Cheque com = cheque("999", 1);
    com.portador = "JOSE";
    com.cliente = 5;
    com.obs = "PRE-DATADO";
    const QList<int> k2 = grava(*c, {77, {com}, {}});
    // Account " " is stored as NULL, and payment 0 leaves CD_PAGAMENTO NULL. Payment 77 is stored
    // as given.
    QCOMPARE(guardados(*c), QStringList({"- 7 - JOAO 12.35", "123-4 8 - MARIA DAS DORES 100.00",
                                         "999 1 77 MARIA DAS DORES 100.00"}));
    const db::Result r = c->execute("select * from CHEQUE where CD_CHEQUE = :K", {{"K", k2[0]}});
    QCOMPARE(r.value("PORTADOR").toString(), QString("JOSE"));
    QCOMPARE(r.value("CD_CLIENTE").toInt(), 5);
    QCOMPARE(r.value("OBS").toString(), QString("PRE-DATADO"));
    QCOMPARE(r.value("BANCO").toString(), QString("BANCO DO BRASIL"));
    QCOMPARE(r.value("DT_RECEBIMENTO").toDate(), QDate(2026, 3, 10));
    QCOMPARE(r.value("DT_VENCIMENTO").toDate(), QDate(2026, 4, 10));
    QVERIFY(r.value("CD_TIPOSAIDA").isNull() && r.value("DTBAIXA").isNull() && r.value("MARCOU").isNull());
    // The cheque built without bearer data has PORTADOR stored as NULL, not as empty text.
    QVERIFY(c->execute("select PORTADOR, OBS, CD_CLIENTE from CHEQUE where CD_CHEQUE = :K", {{"K", k1[0]}})
                .value("PORTADOR")
                .isNull());

    // a cheque deleted in the dialog goes with the same action, and its
    // number may then be recorded again
    grava(*c, {77, {cheque("999", 1, "OUTRO")}, {k2[0]}});
    // Deleting k2[0] in the same action frees account 999 number 1 for the new cheque. It comes
    // last in key order, and the count stays at 3.
    QCOMPARE(guardados(*c).last(), QString("999 1 77 OUTRO 100.00"));
    QCOMPARE(guardados(*c).size(), 3);
}

void TestLancamentoCheques::duplicates_data()
{
    QTest::addColumn<QStringList>("guardados"); // "account:number" stored before
    QTest::addColumn<QStringList>("novos");     // "account:number" written in one action
    QTest::addColumn<QString>("recusa");        // empty: all stored
    // The expected text when cheque 10 matches a stored cheque whose issuer is "JA GUARDADO".
    const QString duplicado = cheques::textoDuplicadoNaGravacao("JA GUARDADO", 10);
    QTest::newRow("same number, another account") << QStringList{"111:10"} << QStringList{"222:10", "333:10"} << "";
    QTest::newRow("same account, another number") << QStringList{"111:10"} << QStringList{"111:11"} << "";
    QTest::newRow("same account and number stored") << QStringList{"111:10"} << QStringList{"222:5", "111:10"}
                                                    << duplicado;
    // "0111" and "111" differ as text, so no duplicate is found.
    QTest::newRow("account compared as text") << QStringList{"0111:10"} << QStringList{"111:10"} << "";
    // The account's surrounding blanks are dropped before comparing, so " 111 " matches the stored
    // "111".
    QTest::newRow("blanks around the account") << QStringList{"111:10"} << QStringList{" 111 :10"} << duplicado;
    // Within one action, the refusal names the issuer of the new cheques, "NOVO", since nothing
    // was stored before.
    QTest::newRow("twice in one action") << QStringList{} << QStringList{"111:10", "111:10"}
                                         << cheques::textoDuplicadoNaGravacao("NOVO", 10);
    // An empty account never matches, neither a stored cheque nor another in the same action.
    QTest::newRow("empty account, stored and new") << QStringList{":10"} << QStringList{":10", ":10"} << "";
}

void TestLancamentoCheques::duplicates()
{
    QFETCH(QStringList, guardados);
    QFETCH(QStringList, novos);
    QFETCH(QString, recusa);
    const QString duplicado = cheques::textoDuplicadoNaGravacao("JA GUARDADO", 10);
    auto c = testsupport::freshDatabase(false);
    // Splits "account:number" at the colon. ":10" gives an empty account with number 10.
    auto le = [](const QString &s, const QString &emitente) {
        const QStringList p = s.split(':');
        return cheque(p[0], p[1].toInt(), emitente);
    };
    cheques::Lancamento antes;
    for (const QString &s : guardados)
        antes.novos << le(s, "JA GUARDADO");
    grava(*c, antes);
    const QStringList linhas = ::guardados(*c);
    cheques::Lancamento l{3, {}, {}};
    for (const QString &s : novos)
        l.novos << le(s, "NOVO");
    // the test the dialog runs at GRAVAR, on the stored cheques only
    const Cheque ultimo = le(novos.last(), "NOVO");
    // emitenteDuplicado returns the issuer of a stored cheque with the same account and number. It
    // only sees stored rows, so for "twice in one action" it finds nothing.
    const std::optional<QString> achado = c->snapshot(
        [&](db::Transaction &tx) { return cheques::emitenteDuplicado(tx, ultimo.conta, ultimo.numero); });
    // An issuer is expected only on the rows whose refusal is the stored-duplicate text.
    QCOMPARE(achado.value_or(""), recusa == duplicado ? QString("JA GUARDADO") : QString());
    try {
        grava(*c, l);
        QVERIFY2(recusa.isEmpty(), "not refused");
        // On success, every earlier and every new cheque is kept.
        QCOMPARE(::guardados(*c).size(), guardados.size() + novos.size());
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), recusa);
        // The stored lines must equal those read before the action, so a refusal stores none of
        // the action's cheques.
        QCOMPARE(::guardados(*c), linhas); // none of the action's cheques
    }
    // an empty account is never the same cheque
    QVERIFY(!cheques::mesmoCheque("", 10, "", 10));
    QVERIFY(!cheques::mesmoCheque("  ", 10, "", 10));
}

void TestLancamentoCheques::refusals_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    // An issuer of a single blank is refused like an empty field.
    QTest::newRow("no issuer") << "emitente" << cheques::textoCamposVazios();
    QTest::newRow("no bank") << "banco" << cheques::textoCamposVazios();
    QTest::newRow("value 0") << "valor 0" << cheques::textoValorInvalido();
    QTest::newRow("negative value") << "valor -1" << cheques::textoValorInvalido();
    QTest::newRow("negative number") << "numero" << cheques::textoNumeroInvalido();
}

void TestLancamentoCheques::refusals()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    auto c = testsupport::freshDatabase(false);
    Cheque ruim = cheque("222", 2);
    if (campo == "emitente")
        ruim.emitente = " ";
    else if (campo == "banco")
        ruim.banco.clear();
    else if (campo.startsWith("valor"))
        ruim.valor = *db::Decimal::parse(campo.mid(6));
    else
        ruim.numero = -3;
    // recusaCheque returns an optional Recusa. The placeholder "-" makes a missing refusal fail
    // the comparison instead of dereferencing an empty optional.
    QCOMPARE(cheques::recusaCheque(ruim).value_or(app::Recusa("-")).texto(), texto);
    QVERIFY(!cheques::recusaCheque(cheque("222", 2)));
    // written with a good one before it: nothing stored
    try {
        // The good cheque comes first. The whole action is still refused, and nothing is stored.
        grava(*c, {0, {cheque("111", 1), ruim}, {}});
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
    }
    QCOMPARE(guardados(*c), QStringList());
}

void TestLancamentoCheques::numberAsTyped_data()
{
    QTest::addColumn<QString>("texto");
    // -1 marks text that yields no number.
    QTest::addColumn<int>("numero"); // -1: not a number
    QTest::newRow("digits") << "850123" << 850123;
    // Leading zeros and surrounding blanks are dropped: " 000123 " becomes 123.
    QTest::newRow("leading zeros and blanks") << " 000123 " << 123;
    QTest::newRow("letters") << "12A" << -1;
    QTest::newRow("decimal") << "1,5" << -1;
    QTest::newRow("sign") << "-5" << -1;
    // 2147483648 is one past the largest 32-bit int, so it is refused.
    QTest::newRow("too large for the column") << "2147483648" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestLancamentoCheques::numberAsTyped()
{
    QFETCH(QString, texto);
    QFETCH(int, numero);
    // The empty optional is mapped to -1 for the comparison.
    QCOMPARE(cheques::numeroDoTexto(texto).value_or(-1), numero);
}

QTEST_GUILESS_MAIN(TestLancamentoCheques)
#include "test_lancamento.moc"
