// The receipt of open notes and its reversal as actions, without a window:
// the notes settled in order, the links, the receipt's row, the customer's
// balance and the cash day's receipts, each case as a row of a table on one
// customer with notes of 30,00, 50,00 and 100,00; the refusals storing
// nothing; a reversal giving every figure back and the cheques it may and
// may not take along.

#include "app/recusa.h"
#include "notas_em_aberto.h"
#include "sales/recebimentos.h"
#include "support/testdb.h"

#include <QtTest>

#include <thread>

using sales::Recebido;
using sales::Recebimento;

namespace {

// CD_FORMAPAGAMENTO of each code in the initial content
int forma(const QString &codigo)
{
    // A code's position in this list, counted from one, is taken as its CD_FORMAPAGAMENTO, so "CH"
    // gives 2 and "CD" gives 5; a code not in the list gives indexOf's -1 plus one, that is 0.
    const QStringList codigos = {"DI", "CH", "NT", "DN", "CD", "CN", "DO", "PE", "DV"};
    return static_cast<int>(codigos.indexOf(codigo)) + 1;
}

db::Decimal valor(const QString &texto)
{
    // The parse result is dereferenced without a check, so each text passed here, all of them
    // taken from the tables and calls below, must be one that parse accepts.
    return *db::Decimal::parse(texto);
}

QString efetuado(int notas, bool parcela, const QString &total)
{
    // Builds the expected confirmation: the count of notes settled in full, a line for one note
    // paid in part, and the total in comma format; efetuado(0, true, "40,00") gives "0 Notas",
    // then "1 Parcela de Nota", then "Total: R$ 40,00".
    return "           PAGAMENTO EFETUADO!           \n\n »»  " + QString::number(notas) + " Notas\n"
           + (parcela ? " »»  1 Parcela de Nota\n\n" : "\n") + "Total: R$ " + total;
}

// A receipt of all the customer's notes in cash on the open day.
Recebimento todas(int cliente, const QString &pago)
{
    Recebimento r;
    r.modo = Recebimento::Modo::Todas;
    r.cliente = cliente;
    r.formaPagamento = forma("DI");
    r.pago = valor(pago);
    // The fixture's open cash day; cashDayGone shows that the day after it is refused.
    r.dia = notas::kDia;
    return r;
}

// Every figure a receipt moves, to compare before and after.
QStringList figuras(db::Connection &c)
{
    // The cheque count comes last, and reversalGivesEverythingBack depends on that when it takes
    // it off with takeLast before comparing the rest.
    return notas::faltas(c) + notas::links(c) + notas::recebimentos(c)
           + QStringList{notas::debito(c), notas::recebido(c),
                         c.execute("select count(*) as N from CHEQUE").value("N").toString()};
}

} // namespace

// Each slot is a QtTest case; a slot that has a _data twin runs once for each row added there,
// each time on a fresh database.
class TestRecebimentos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receipts_data();
    void receipts();
    void noteReceivedElsewhereOrGone();
    void cashDayGone();
    void aFailingLinkLeavesNothing();
    void allNotesWhileAnotherWorkstationHoldsOne_data();
    void allNotesWhileAnotherWorkstationHoldsOne();
    void aBalanceWithoutOpenNotes();
    void reversalGivesEverythingBack();
    void reversalOfAReceiptWithAChequeWrittenOff();
};

void TestRecebimentos::receipts_data()
{
    QTest::addColumn<QString>("modo");         // "N 11": note 11; "T": all the customer's notes
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QString>("cheque");
    QTest::addColumn<QString>("dinheiro");
    QTest::addColumn<QString>("recusa");       // the refusal's text; empty: received
    QTest::addColumn<QStringList>("faltas");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("recebimento");  // VALORTOTAL DESCONTO VALOR_DN VALOR_CH
    QTest::addColumn<QString>("debito");
    // debito is the customer's balance after the case and caixa is what notas::recebido reports as
    // received on the cash day; a refused row expects 180.00 and 0.00, the state before any
    // receipt.
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("mensagem");
    // Each entry is note:open amount:settled flag; refused rows expect exactly these, and their
    // sum of 180,00 is customer 901's debit before any receipt.
    const QStringList antes = {"7:30.00:N", "9:50.00:N", "11:100.00:N"};
    // 40 on note 11 leaves 100 - 40 = 60 open and unsettled, the debit falls from 180 to 140, and
    // the message counts no note settled and one paid in part.
    QTest::newRow("partial 40 in mode N")
        << "N 11" << "DI" << "40" << "0" << "0" << "0" << ""
        << QStringList{"7:30.00:N", "9:50.00:N", "11:60.00:N"} << QStringList{"11:40.00"}
        << "40.00 0.00 40.00 -" << "140.00" << "40.00" << efetuado(0, true, "40,00");
    // 100,50 is within one real of the 100,00 owed, so the note settles; the link records only the
    // 100,00 the note owed, while the receipt row, the debit (180 - 100,50 = 79,50) and the cash
    // day take the whole 100,50.
    QTest::newRow("100,50 on the note of 100 (one real of tolerance)")
        << "N 11" << "DI" << "100.50" << "0" << "0" << "0" << ""
        << QStringList{"7:30.00:N", "9:50.00:N", "11:0.00:S"} << QStringList{"11:100.00"}
        << "100.50 0.00 100.50 -" << "79.50" << "100.50" << efetuado(1, false, "100,50");
    // One cent past the tolerance (100 + 1,00 < 101,01), so the receipt is refused and nothing is
    // stored.
    QTest::newRow("101,01 on the note of 100") << "N 11" << "DI" << "101.01" << "0" << "0" << "0"
                                               << sales::textoExcede() << antes << QStringList{} << ""
                                               << "180.00" << "0.00" << "";
    // Mode T settles the notes in order: 30 settles note 7, the other 30 goes to note 9 and leaves
    // 20 on it, so one note is settled and one is paid in part.
    QTest::newRow("mode T 60") << "T" << "DI" << "60" << "0" << "0" << "0" << ""
                               << QStringList{"7:0.00:S", "9:20.00:N", "11:100.00:N"}
                               << QStringList{"7:30.00", "9:30.00"} << "60.00 0.00 60.00 -" << "120.00" << "60.00"
                               << efetuado(1, true, "60,00");
    // 70 paid plus 10 discount makes 80, which settles note 7 (30) and note 9 (50); the debit and
    // the cash day both move by 80, and with CH only VALOR_CH is set, to the 70 paid.
    QTest::newRow("mode T 70 + 10 discount") << "T" << "CH" << "70" << "10" << "0" << "0" << ""
                                             << QStringList{"7:0.00:S", "9:0.00:S", "11:100.00:N"}
                                             << QStringList{"7:30.00", "9:50.00"} << "70.00 10.00 - 70.00"
                                             << "100.00" << "80.00" << efetuado(2, false, "80,00");
    // 180 + 1,01 = 181,01 exceeds the whole balance of 180,00 by more than one real, so it is
    // refused.
    QTest::newRow("mode T above the balance") << "T" << "DI" << "180" << "1.01" << "0" << "0"
                                              << sales::textoExcede() << antes << QStringList{} << "" << "180.00"
                                              << "0.00" << "";
    // With CD the cheque and cash parts must add up to the amount: 20 + 20 = 40 against 50 is
    // refused.
    QTest::newRow("CD 50 with 20 + 20") << "N 11" << "CD" << "50" << "0" << "20" << "20"
                                        << sales::textoChequeEDinheiro() << antes << QStringList{} << ""
                                        << "180.00" << "0.00" << "";
    // 20 + 30 = 50 matches, so the receipt stores VALOR_DN 30 and VALOR_CH 20 and lowers note 11
    // to 50.
    QTest::newRow("CD 50 with 20 + 30") << "N 11" << "CD" << "50" << "0" << "20" << "30" << ""
                                        << QStringList{"7:30.00:N", "9:50.00:N", "11:50.00:N"}
                                        << QStringList{"11:50.00"} << "50.00 0.00 30.00 20.00" << "130.00"
                                        << "50.00" << efetuado(0, true, "50,00");
    // DO, PE and DV set neither part, but the discount is kept
    QTest::newRow("DO keeps its discount") << "N 9" << "DO" << "40" << "10" << "0" << "0" << ""
                                           << QStringList{"7:30.00:N", "9:0.00:S", "11:100.00:N"}
                                           << QStringList{"9:50.00"} << "40.00 10.00 - -" << "130.00" << "50.00"
                                           << efetuado(1, false, "50,00");
    // A negative discount is refused even though the amount paid is positive.
    QTest::newRow("a negative discount") << "N 11" << "DI" << "50" << "-10" << "0" << "0"
                                         << sales::textoValorInvalido() << antes << QStringList{} << "" << "180.00"
                                         << "0.00" << "";
    // The amount alone is checked: -5 is refused although -5 plus the discount of 10 would be
    // positive.
    QTest::newRow("a negative amount") << "N 11" << "DI" << "-5" << "10" << "0" << "0"
                                       << sales::textoValorInvalido() << antes << QStringList{} << "" << "180.00"
                                       << "0.00" << "";
    // An amount of zero has a refusal of its own.
    QTest::newRow("nothing paid") << "N 11" << "DI" << "0" << "0" << "0" << "0" << sales::textoValorZero() << antes
                                  << QStringList{} << "" << "180.00" << "0.00" << "";
    // The note method NT is not accepted as a way to receive.
    QTest::newRow("a note method") << "N 11" << "NT" << "10" << "0" << "0" << "0" << sales::textoPreencha() << antes
                                   << QStringList{} << "" << "180.00" << "0.00" << "";
}

void TestRecebimentos::receipts()
{
    QFETCH(QString, modo);
    QFETCH(QString, codigo);
    QFETCH(QString, pago);
    QFETCH(QString, desconto);
    QFETCH(QString, cheque);
    QFETCH(QString, dinheiro);
    QFETCH(QString, recusa);
    QFETCH(QStringList, faltas);
    QFETCH(QStringList, links);
    QFETCH(QString, recebimento);
    QFETCH(QString, debito);
    QFETCH(QString, caixa);
    QFETCH(QString, mensagem);
    // A fresh database for each row, so no row sees another row's receipt.
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    Recebimento r;
    r.modo = modo == "T" ? Recebimento::Modo::Todas : Recebimento::Modo::Nota;
    // "N 11" gives section "11" and so note 11; for "T" the section is empty and toInt gives 0.
    r.pedido = modo.section(' ', 1).toInt();
    // Customer 901 holds notes 7, 9 and 11 in notas::prepara's content.
    r.cliente = 901;
    r.formaPagamento = forma(codigo);
    r.pago = valor(pago);
    r.desconto = valor(desconto);
    r.cheque = valor(cheque);
    r.dinheiro = valor(dinheiro);
    r.obs = "PAGO NO BALCAO";
    r.dia = notas::kDia;
    QString refusal;
    Recebido feito;
    try {
        // transaction returns the lambda's Recebido; a Recusa leaves feito default-built, and the
        // checks that follow show the refusal left none of the figures changed.
        feito = c->transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); });
    } catch (const app::Recusa &e) {
        refusal = e.texto();
    }
    QCOMPARE(refusal, recusa);
    QCOMPARE(notas::faltas(*c), faltas);
    QCOMPARE(notas::links(*c), links);
    // A stored receipt is listed as the row's four figures followed by the customer and the day as
    // dd/MM.
    QCOMPARE(notas::recebimentos(*c),
             recebimento.isEmpty() ? QStringList{} : QStringList{recebimento + " 901 " + notas::kDia.toString("dd/MM")});
    QCOMPARE(notas::debito(*c), debito);
    QCOMPARE(notas::recebido(*c), caixa);
    // the other customer's note and the note without customer stay
    QCOMPARE(notas::faltas(*c, 902), QStringList{"15:20.00:N"});
    // A refused row has no Recebido to check, so it ends here.
    if (!recusa.isEmpty())
        return;
    QCOMPARE(sales::textoPagamentoEfetuado(feito), mensagem);
    QCOMPARE(feito.cliente, 901);
    QCOMPARE(feito.nomeCliente, QString("JOSE DA SILVA"));
    // Only receipts by CH and CD report that they carry cheques.
    QCOMPARE(feito.levaCheques(), codigo == "CH" || codigo == "CD");
    QCOMPARE(c->execute("select OBS from PAGAMENTO where CD_PAGAMENTO = :P", {{"P", feito.pagamento}}).value("OBS"),
             QVariant("PAGO NO BALCAO"));
}

void TestRecebimentos::noteReceivedElsewhereOrGone()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    // the window showed 100,00; another workstation received 60,00 of it first
    auto outra = db::Connection::open(c->databaseName());
    outra->execute("update PEDIDO set FALTA = FALTA - 60 where CD_PEDIDO = 11");
    Recebimento r;
    r.pedido = 11;
    r.formaPagamento = forma("DI");
    r.pago = valor("100");
    r.dia = notas::kDia;
    // Returns the refusal's text, or an empty string when the receipt was stored.
    const auto recebe = [&] {
        try {
            c->transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
        } catch (const app::Recusa &e) {
            return e.texto();
        }
        return QString();
    };
    // 100 against the 40 left exceeds it by 60, well past the one real of tolerance.
    QCOMPARE(recebe(), sales::textoExcede());
    QCOMPARE(notas::faltas(*c), QStringList({"7:30.00:N", "9:50.00:N", "11:40.00:N"}));
    // what is left is received; a note with nothing left is refused
    r.pago = valor("40");
    QCOMPARE(recebe(), QString());
    // The same 40 again finds 0 open on note 11, so it is refused, and the single link below shows
    // the refusal stored nothing.
    QCOMPARE(recebe(), sales::textoExcede());
    QCOMPARE(notas::links(*c), QStringList{"11:40.00"});
    // a note without customer is no one's to receive
    r.pedido = 17;
    QCOMPARE(recebe(), sales::textoExcede());
}

void TestRecebimentos::cashDayGone()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    Recebimento r;
    r.pedido = 7;
    r.formaPagamento = forma("DI");
    r.pago = valor("30");
    // No cash day is open on the day after kDia.
    r.dia = notas::kDia.addDays(1);
    QString recusa;
    try {
        c->transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
    } catch (const app::Recusa &e) {
        recusa = e.texto();
    }
    QCOMPARE(recusa, sales::textoCaixaInexistente());
    QCOMPARE(notas::faltas(*c).first(), QString("7:30.00:N"));
    QCOMPARE(notas::recebimentos(*c), QStringList{});
    QCOMPARE(notas::debito(*c), QString("180.00"));
}

void TestRecebimentos::aFailingLinkLeavesNothing()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    // The exception and trigger make the insertion of note 9's link fail; note 7, first in order,
    // is linked before it, so the checks below show that its link, the receipt row and every
    // figure are rolled back as well.
    c->executeImmediate("CREATE EXCEPTION E_TESTE 'falha de teste'");
    c->executeImmediate("CREATE TRIGGER ITENSPAGAMENTO_FALHA FOR ITENSPAGAMENTO ACTIVE BEFORE INSERT AS "
                        "BEGIN IF (NEW.CD_PEDIDO = 9) THEN EXCEPTION E_TESTE; END");
    const QStringList antes = figuras(*c);
    Recebimento r;
    r.modo = Recebimento::Modo::Todas;
    r.cliente = 901;
    r.formaPagamento = forma("DI");
    r.pago = valor("60");
    r.dia = notas::kDia;
    QString erro;
    try {
        c->transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
    } catch (const db::Error &e) {
        erro = e.userText();
    }
    QCOMPARE(erro, QString("falha de teste"));
    QCOMPARE(figuras(*c), antes);
}

void TestRecebimentos::allNotesWhileAnotherWorkstationHoldsOne_data()
{
    QTest::addColumn<bool>("recebimento"); // a receipt of 20,00 on note 9, or a change of the note alone
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("debito");
    QTest::addColumn<QString>("caixa");
    // The other workstation's receipt is committed first, so its link 9:20.00 leads; the debit is
    // 180 - 20 - 60 = 100 and the cash day has 20 + 60 = 80.
    QTest::newRow("a receipt of the note") << true << QStringList{"9:20.00", "7:30.00", "9:30.00"} << "100.00"
                                           << "80.00";
    // A bare change of FALTA moves neither the debit nor the cash day, so only the 60 counts: 180
    // - 60 = 120.
    QTest::newRow("a change of the note") << false << QStringList{"7:30.00", "9:30.00"} << "120.00" << "60.00";
}

void TestRecebimentos::allNotesWhileAnotherWorkstationHoldsOne()
{
    QFETCH(bool, recebimento);
    QFETCH(QStringList, links);
    QFETCH(QString, debito);
    QFETCH(QString, caixa);
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    // another workstation has lowered note 9 by 20,00 and not committed yet
    auto estacao = db::Connection::open(c->databaseName());
    // The transaction is left open on the other connection until the commit below, so note 9's
    // change is held there.
    auto outra = std::make_unique<db::Transaction>(*estacao);
    if (recebimento) {
        // Built with customer 0 and switched to a single note, note 9, taking 20 of its 50.
        Recebimento nota9 = todas(0, "20");
        nota9.modo = Recebimento::Modo::Nota;
        nota9.pedido = 9;
        sales::recebe(*outra, nota9);
    } else {
        outra->execute("update PEDIDO set FALTA = FALTA - 20 where CD_PEDIDO = 9");
    }
    const Recebimento r = todas(901, "60");
    Recebido feito;
    // Stays "not run" if the thread sets neither branch, and is cleared only when the receipt
    // succeeds.
    QString erro = "not run";
    std::thread todas([&] {
        try {
            feito = c->transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); });
            erro.clear();
        } catch (const std::exception &e) {
            erro = e.what();
        }
    });
    QTest::qWait(300); // the receipt is waiting for the other workstation by now
    // The commit lets the waiting receipt go on; it then finds 30 on note 9 and settles notes 7
    // and 9 with exactly 60.
    outra->commit();
    todas.join();
    QCOMPARE(erro, QString());
    // settled with what note 9 owes after the other workstation: 30,00
    QCOMPARE(notas::faltas(*c), QStringList({"7:0.00:S", "9:0.00:S", "11:100.00:N"}));
    QCOMPARE(notas::links(*c), links);
    QCOMPARE(notas::recebimentos(*c).last(), "60.00 0.00 60.00 - 901 " + notas::kDia.toString("dd/MM"));
    QCOMPARE(notas::debito(*c), debito);
    QCOMPARE(notas::recebido(*c), caixa);
    QCOMPARE(sales::textoPagamentoEfetuado(feito), efetuado(2, false, "60,00"));
}

void TestRecebimentos::aBalanceWithoutOpenNotes()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    // the balance of 20,00 stays, the note was settled elsewhere
    c->execute("update PEDIDO set FALTA = 0, PAGO = 'S' where CD_PEDIDO = 15");
    const QStringList antes = figuras(*c);
    QString recusa;
    try {
        c->transaction([&](db::Transaction &tx) { sales::recebe(tx, todas(902, "20")); });
    } catch (const app::Recusa &e) {
        recusa = e.texto();
    }
    QCOMPARE(recusa, sales::textoExcede());
    QCOMPARE(figuras(*c), antes);
    QCOMPARE(notas::debito(*c, 902), QString("20.00"));
}

void TestRecebimentos::reversalGivesEverythingBack()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    const QStringList antes = figuras(*c);
    Recebimento r;
    r.modo = Recebimento::Modo::Todas;
    r.cliente = 901;
    // 90 paid plus 10 discount makes 100: 30 on note 7, 50 on note 9 and 20 on note 11, which
    // keeps 80; the cheque (50) and cash (40) parts add up to the 90 paid.
    r.formaPagamento = forma("CD");
    r.pago = valor("90");
    r.desconto = valor("10");
    r.cheque = valor("50");
    r.dinheiro = valor("40");
    r.dia = notas::kDia;
    const Recebido feito = c->transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); });
    QCOMPARE(notas::faltas(*c), QStringList({"7:0.00:S", "9:0.00:S", "11:80.00:N"}));
    // its cheques, held, and a cheque of another payment
    notas::cheque(*c, feito.pagamento, 1);
    notas::cheque(*c, feito.pagamento, 2);
    // A cheque of payment 5000 that the reversal must not remove.
    notas::cheque(*c, 5000, 3);
    c->transaction([&](db::Transaction &tx) { sales::estornaRecebimento(tx, feito.pagamento); });
    QStringList depois = figuras(*c);
    // The reversal removes its own two cheques and leaves this one, so the count ends at 1 while
    // every other figure returns to its value before the receipt.
    QCOMPARE(depois.takeLast(), QString("1")); // the other payment's cheque stays
    QStringList esperado = antes;
    esperado.takeLast();
    QCOMPARE(depois, esperado);
    // a second reversal finds nothing to undo
    QString erro;
    try {
        c->transaction([&](db::Transaction &tx) { sales::estornaRecebimento(tx, feito.pagamento); });
    } catch (const db::Error &e) {
        erro = e.userText();
    }
    // A second reversal of the same payment fails with a database error, not a Recusa.
    QCOMPARE(erro, QString("Este recebimento não existe mais: já foi estornado ou apagado."));
}

void TestRecebimentos::reversalOfAReceiptWithAChequeWrittenOff()
{
    auto c = testsupport::freshDatabase();
    notas::prepara(*c);
    Recebimento r;
    r.pedido = 11;
    r.formaPagamento = forma("CH");
    r.pago = valor("100");
    r.dia = notas::kDia;
    const Recebido feito = c->transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); });
    notas::cheque(*c, feito.pagamento, 1);
    // The cheque added with true is the one that makes the reversal below refuse with
    // textoChequeBaixado, after which every figure, the cheque count included, is as before.
    notas::cheque(*c, feito.pagamento, 2, true);
    const QStringList antes = figuras(*c);
    QString recusa;
    try {
        c->transaction([&](db::Transaction &tx) { sales::estornaRecebimento(tx, feito.pagamento); });
    } catch (const app::Recusa &e) {
        recusa = e.texto();
    }
    QCOMPARE(recusa, sales::textoChequeBaixado());
    QCOMPARE(figuras(*c), antes);
}

// Runs the tests under a QCoreApplication, with no windows.
QTEST_GUILESS_MAIN(TestRecebimentos)
#include "test_recebimentos.moc"
