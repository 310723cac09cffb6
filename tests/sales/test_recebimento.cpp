// The receipts window driven as its user drives it: refused without an
// open cash day; the open notes (never one without customer), a note paid
// in part, all notes of a customer with a discount, a receipt by cheque
// handing its cheques to the cheque dialog before the message, a closed
// day chosen under "DATA CAIXA" and a day that has no cash day, another
// workstation receiving the same note first, the checks of the amounts,
// the tab-change question, a character typed on a note, and the reversal
// on the second tab.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "notas_em_aberto.h"
#include "sales/caixavendas.h"
#include "sales/frmrecebimento.h"
#include "support/gui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using sales::FrmRecebimento;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// The question the window asks when its tab changes or it is closed while a payment is being
// entered; the tests compare it with the message text exactly.
const QString kPergunta = "Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as alterações feitas ?";

// Turns amount text into the optional decimal that valor() is compared against, so each QCOMPARE
// with reais() compares two optionals rather than bare numbers.
std::optional<db::Decimal> reais(const QString &texto)
{
    return db::Decimal::parse(texto);
}

// The wait's result is discarded, so if a window is still closing when the wait runs out, the test
// clicks the menu anyway; the returned pointer is null when the menu item opened no receipts
// window.
FrmRecebimento *abre(Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<FrmRecebimento>(); });
    // The menu item is the entry point a user would use, so its refusals and checks run as they
    // would in use.
    amb.menu("Recebimentos");
    return app::janela<FrmRecebimento>();
}

// "order CUSTOMER FALTA" of the notes the window lists.
QStringList listadas(FrmRecebimento *w)
{
    // Walks the records by index rather than moving the cursor, so the note the window has
    // selected stays where it was.
    QStringList l;
    for (int i = 0; i < w->Q_Notas->recordCount(); ++i)
        l << QString("%1 %2 %3").arg(w->Q_Notas->value(i, "CD_PEDIDO").toInt()).arg(
            w->Q_Notas->value(i, "CLIENTE").toString(), notas::texto(w->Q_Notas->value(i, "FALTA")));
    return l;
}

// Selects a payment method by its LANCAMENTO code, the way a choice in the lookup would. The key
// is set from the located record's CD_FORMAPAGAMENTO and then escolhido is emitted, so the window
// reacts to the choice, for example by showing or hiding the cheque panel. If the code is not
// listed, QVERIFY returns from this helper only, and the calling test carries on.
void forma(FrmRecebimento *w, const QString &codigo)
{
    QVERIFY(w->Q_Formas->locate("LANCAMENTO", codigo));
    w->LKP_FORMA->setChave(w->Q_Formas->value("CD_FORMAPAGAMENTO"));
    Q_EMIT w->LKP_FORMA->escolhido();
}

// The cursor must be on the note before the action is triggered, because the action pays whichever
// note is current.
void pagaNota(FrmRecebimento *w, int pedido)
{
    QVERIFY(w->Q_Notas->locate("CD_PEDIDO", pedido));
    w->Pagar_esta_Nota->trigger();
}

// Chooses the customer in the pick list as its user does.
void escolheCliente(FrmRecebimento *w, int cliente)
{
    // The handler is registered before escolhe() runs, so it is in place when the pick list opens;
    // it moves the list to the customer and accepts it.
    testsupport::quandoAbrir<app::DialogoEscolha>([cliente](app::DialogoEscolha *d) {
        d->grade()->dataset()->locate("CD_CLIENTE", cliente);
        d->accept();
    });
    // The helper fails if escolhe() reports that no customer was chosen.
    QVERIFY(w->LKP_CLIENTE->escolhe());
}

} // namespace

// Each private slot is run by QtTest as a separate case, and each builds its own Ambiente, so no
// data or window state carries over from one case to the next.
class TestRecebimento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedWithoutAnOpenCashDay();
    void theOpenNotes();
    void aNotePaidInPart();
    void allNotesOfACustomer();
    void aReceiptByChequeTakesItsCheques();
    void aClosedDayChosenUnderDataCaixa();
    void aDayWithoutCashDay();
    void anotherWorkstationReceivesFirst();
    void theAmountsChecked();
    void leavingTheTabWhilePaying();
    void aCharacterTypedOnANote();
    void reversal();
};

void TestRecebimento::refusedWithoutAnOpenCashDay()
{
    // The cash day is created with "S", and the test expects the window to refuse to open.
    Ambiente amb(false);
    notas::caixa(amb.conexao(), notas::kDia, "S");
    // The menu is clicked twice, to show that each attempt is refused again and that no subwindow
    // is left behind after a refusal.
    for (int vez = 0; vez < 2; ++vez) {
        Mensagens m;
        amb.menu("Recebimentos");
        QCOMPARE(m.textos(), QStringList{"Não Existe Caixa Aberto!\n Abra um Caixa antes de lançar o recebimento"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
        QVERIFY(!app::janela<FrmRecebimento>());
        QVERIFY(amb.principal().areaJanelas()->subWindowList().isEmpty());
    }
}

void TestRecebimento::theOpenNotes()
{
    Ambiente amb(false);
    notas::prepara(amb.conexao());
    // Customer 902's note 19 is stored with nothing left to pay, and it must be absent from the
    // list; 15 is MARIA DAS DORES's only listed note.
    notas::nota(amb.conexao(), 19, 902, "0"); // received already
    FrmRecebimento *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Recebimento"));
    QCOMPARE(w->diaDoCaixa(), notas::kDia);
    QCOMPARE(w->EDIT_DATACAIXA->data(), notas::kDia);
    QCOMPARE(listadas(w), QStringList({"7 JOSE DA SILVA 30.00", "9 JOSE DA SILVA 50.00", "11 JOSE DA SILVA 100.00",
                                       "15 MARIA DAS DORES 20.00"}));
    QCOMPARE(w->PageControl->tabText(0), QString("Recebimento Diario "));
    QCOMPARE(w->PageControl->tabText(1), QString("Manutenção de Recebimento"));
    QVERIFY(!w->pagando());
    QVERIFY(w->Pagar_esta_Nota->isEnabled());
    QVERIFY(!w->Estornar_este_recebimento->isEnabled());
    QVERIFY(!w->LKP_CLIENTE->isEnabled());
    QVERIFY(w->RB_TodosClientes->isChecked());
    // the methods that leave nothing on a note
    QStringList codigos;
    for (int i = 0; i < w->Q_Formas->recordCount(); ++i)
        codigos << w->Q_Formas->value(i, "LANCAMENTO").toString();
    // These are the codes whose records are loaded in Q_Formas, in the order they are loaded.
    QCOMPARE(codigos, QStringList({"DI", "CH", "CD", "DO", "PE", "DV"}));
    // "Nº PEDIDO" moves to the note of that number only
    testsupport::digita(w->EDIT_PEDIDO, "9");
    QCOMPARE(w->Q_Notas->value("CD_PEDIDO").toInt(), 9);
    // Note 13 is not among the listed notes 7, 9, 11 and 15, so the cursor stays on note 9.
    w->EDIT_PEDIDO->setText("13");
    QCOMPARE(w->Q_Notas->value("CD_PEDIDO").toInt(), 9);
}

void TestRecebimento::aNotePaidInPart()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 11);
    QVERIFY(w->pagando());
    QVERIFY(!w->Grid_Notas->isEnabled());
    // Both the total and the amount paid start at what is left on note 11, which is 100.
    QCOMPARE(w->EDIT_TOTAL->valor(), reais("100"));
    QCOMPARE(w->EDIT_VALOR->valor(), reais("100"));
    QVERIFY(w->LKP_FORMA->hasFocus());
    forma(w, "DI");
    QVERIFY(w->Painel_Cheque->isHidden());
    w->EDIT_VALOR->setText("40");
    w->EDIT_OBS->setText("PARCELA");
    // Enter in OBS goes to PAGAR
    w->EDIT_OBS->setFocus();
    // QTRY_VERIFY waits until focus has actually reached OBS before Return is sent.
    QTRY_VERIFY(w->EDIT_OBS->hasFocus());
    testsupport::tecla(w, Qt::Key_Return);
    QVERIFY(w->PAGAR->hasFocus());
    Mensagens m;
    w->PAGAR->click();
    QCOMPARE(m.textos(), QStringList{"           PAGAMENTO EFETUADO!           \n\n »»  0 Notas\n »»  1 Parcela de "
                                     "Nota\n\nTotal: R$ 40,00"});
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    // Paying 40 of note 11's 100 leaves 60, and the note stays "N". JOSE DA SILVA's debt of
    // 30+50+100=180 drops to 140, and the day's receipts come to 40.
    QCOMPARE(notas::faltas(c), QStringList({"7:30.00:N", "9:50.00:N", "11:60.00:N"}));
    QCOMPARE(notas::links(c), QStringList{"11:40.00"});
    QCOMPARE(notas::recebimentos(c), QStringList{"40.00 0.00 40.00 - 901 02/03"});
    QCOMPARE(notas::debito(c), QString("140.00"));
    QCOMPARE(notas::recebido(c), QString("40.00"));
    // the window shows what is stored and is browsing again
    QVERIFY(!w->pagando());
    QVERIFY(w->Grid_Notas->isEnabled());
    QVERIFY(w->EDIT_VALOR->text().isEmpty());
    // Index 2 is note 11 in the list order seen in theOpenNotes.
    QCOMPARE(listadas(w).at(2), QString("11 JOSE DA SILVA 60.00"));
    QCOMPARE(w->Q_Pagamentos->recordCount(), 1);
    QCOMPARE(w->Q_Pagamentos->value("CLIENTE").toString(), QString("JOSE DA SILVA"));
    QCOMPARE(w->Q_Pagamentos->value("FORMA").toString(), QString("DINHEIRO"));
    QCOMPARE(w->lb_TotalPagamento->text(), QString("40,00"));
    QCOMPARE(w->Q_Itens->recordCount(), 1);
    QCOMPARE(w->Q_Itens->value("CD_PEDIDO").toInt(), 11);
}

void TestRecebimento::allNotesOfACustomer()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    // A customer with no debt is added, so that choosing it in the filter is refused.
    notas::cliente(c, 903, "SEM NOTAS", "0");
    FrmRecebimento *w = abre(amb);
    w->RB_FiltrarCliente->click();
    QVERIFY(w->LKP_CLIENTE->isEnabled());
    {
        Mensagens m;
        escolheCliente(w, 903);
        QCOMPARE(m.textos(), QStringList{"Cliente sem Débito!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QVERIFY(!w->pagando());
    }
    // the balance, read afresh, not the sum of the notes
    c.execute("update CLIENTE set DEBITO = 185 where CD_CLIENTE = 901");
    escolheCliente(w, 901);
    QCOMPARE(w->lb_NomeCliente->text(), QString("JOSE DA SILVA"));
    QCOMPARE(listadas(w).size(), 3);
    QVERIFY(w->pagando());
    QCOMPARE(w->EDIT_TOTAL->valor(), reais("185"));
    forma(w, "DI");
    w->EDIT_VALOR->setText("70");
    // Paying 70 with a discount of 10 settles 80. That covers notes 7 (30) and 9 (50) in full and
    // leaves note 11 at 100. The debt goes from 185 to 185-80=105, and the message counts 2 notes
    // and a total of R$ 80,00.
    w->EDIT_DESCONTO->setText("10");
    Mensagens m;
    w->PAGAR->click();
    QCOMPARE(m.textos(), QStringList{"           PAGAMENTO EFETUADO!           \n\n »»  2 Notas\n\nTotal: R$ 80,00"});
    QCOMPARE(notas::faltas(c), QStringList({"7:0.00:S", "9:0.00:S", "11:100.00:N"}));
    QCOMPARE(notas::links(c), QStringList({"7:30.00", "9:50.00"}));
    QCOMPARE(notas::recebimentos(c), QStringList{"70.00 10.00 70.00 - 901 02/03"});
    QCOMPARE(notas::debito(c), QString("105.00"));
    QCOMPARE(notas::recebido(c), QString("80.00"));
    // every customer's notes again
    QVERIFY(w->RB_TodosClientes->isChecked());
    QCOMPARE(listadas(w), QStringList({"11 JOSE DA SILVA 100.00", "15 MARIA DAS DORES 20.00"}));
}

void TestRecebimento::aReceiptByChequeTakesItsCheques()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 9);
    // "CD" shows both the cheque and the cash panel, so the amount can be split between them.
    forma(w, "CD");
    QVERIFY(!w->Painel_Cheque->isHidden());
    QVERIFY(!w->Painel_Dinheiro->isHidden());
    QCOMPARE(w->EDIT_CHEQUE->valor(), reais("0"));
    // A cheque of 35 plus cash of 15 makes up note 9's 50.
    w->EDIT_CHEQUE->setText("35");
    w->EDIT_DINHEIRO->setText("15");
    Mensagens m;
    QStringList visto;
    int mensagensAntes = -1;
    testsupport::quandoAbrir<cheques::FrmCadCheque>([&](cheques::FrmCadCheque *d) {
        // The number of messages already shown is recorded when the cheque dialog opens; the later
        // check that it is 0 shows the dialog came before the success message.
        mensagensAntes = m.quantas();
        visto << d->EDIT_PORTADOR->text() << d->EDIT_EMITENTE->text() << d->EDIT_VALOR->text()
              << d->EDIT_VENCIMENTO->texto();
        d->EDIT_BANCO->setText("BANCO DO BRASIL");
        d->EDIT_CONTA->setText("4321");
        d->EDIT_NUMCHEQUE->setText("88");
        d->SAIR->click();
    });
    w->PAGAR->click();
    // the receipt was stored before the dialog, the message came after it
    QCOMPARE(mensagensAntes, 0);
    // The dialog arrives filled in with the customer as holder and issuer, the cheque amount and
    // the cash day as due date.
    QCOMPARE(visto, QStringList({"JOSE DA SILVA", "JOSE DA SILVA", "35,00", "02/03/2026"}));
    QCOMPARE(m.textos().size(), 1);
    QVERIFY(m.ultimo().contains("PAGAMENTO EFETUADO!"));
    // One cheque row, joined to its payment, must carry the number typed in the dialog and the
    // split of 35 by cheque and 15 by cash.
    const db::Result r = c.execute("select C.NUM_CHEQUE, C.VALOR, P.VALOR_CH, P.VALOR_DN from CHEQUE C join PAGAMENTO P "
                                   "on P.CD_PAGAMENTO = C.CD_PAGAMENTO");
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.value("NUM_CHEQUE").toInt(), 88);
    QCOMPARE(notas::texto(r.value("VALOR")), QString("35.00"));
    QCOMPARE(notas::texto(r.value("VALOR_CH")), QString("35.00"));
    QCOMPARE(notas::texto(r.value("VALOR_DN")), QString("15.00"));
}

void TestRecebimento::aClosedDayChosenUnderDataCaixa()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    const QDate ontem = notas::kDia.addDays(-1);
    // yesterday's day, closed and posted before today's was opened
    c.execute("update CAIXA set LANCADO = 'S' where DATA = :D", {{"D", notas::kDia}});
    notas::caixa(c, ontem, "N");
    c.transaction([&](db::Transaction &tx) { sales::encerraCaixa(tx, ontem); });
    c.execute("update CAIXA set LANCADO = 'N' where DATA = :D", {{"D", notas::kDia}});
    FrmRecebimento *w = abre(amb);
    w->EDIT_DATACAIXA->setData(ontem);
    // The signal is emitted by hand because setData alone gives the window no editingFinished.
    Q_EMIT w->EDIT_DATACAIXA->editingFinished();
    QCOMPARE(w->diaDoCaixa(), ontem);
    pagaNota(w, 7);
    forma(w, "DI");
    Mensagens m;
    w->PAGAR->click();
    QCOMPARE(m.quantas(), 1);
    // Note 7's 30 is counted on yesterday's day and none of it on today's; the receipt row carries
    // 01/03, not 02/03.
    QCOMPARE(notas::recebido(c, ontem), QString("30.00"));
    QCOMPARE(notas::recebido(c), QString("0.00"));
    QCOMPARE(notas::recebimentos(c), QStringList{"30.00 0.00 30.00 - 901 01/03"});
    QCOMPARE(w->Q_Pagamentos->recordCount(), 1);
    // the cash book follows at the day's next re-post
    const auto postado = [&] {
        // The cash book line of account 4 for yesterday is read as text.
        return notas::texto(c.execute("select VALOR from MOVIMENTO where DATA = :D and CD_CONTA = 4", {{"D", ontem}})
                                .value("VALOR"));
    };
    // Closing the day earlier posted nothing for this receipt, so the line is 0.00 until
    // repostaCaixa runs for that day.
    QCOMPARE(postado(), QString("0.00"));
    c.transaction([&](db::Transaction &tx) { sales::repostaCaixa(tx, ontem); });
    QCOMPARE(postado(), QString("30.00"));
}

void TestRecebimento::aDayWithoutCashDay()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    {
        Mensagens m;
        // Five days ahead there is no cash day, so the date is refused with a warning.
        w->EDIT_DATACAIXA->setData(notas::kDia.addDays(5));
        Q_EMIT w->EDIT_DATACAIXA->editingFinished();
        QCOMPARE(m.textos(), QStringList{"Não Existe Caixa Aberto Nesta data!\n Impossivel lançar nesta data"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    // receipts stay on the day in use
    QCOMPARE(w->diaDoCaixa(), notas::kDia);
    QCOMPARE(w->EDIT_DATACAIXA->data(), notas::kDia);
    // Tag is the window's own state field, and this test expects it to be 1 after the refusal.
    QCOMPARE(w->Tag, 1);
    // the next click of the menu item closes the window
    Mensagens m;
    // A second click on the menu item while the window is open closes it without a message; abre()
    // then opens a fresh one.
    amb.menu("Recebimentos");
    QTRY_VERIFY(!app::janela<FrmRecebimento>());
    QVERIFY(m.textos().isEmpty());
    QVERIFY(abre(amb));
}

void TestRecebimento::anotherWorkstationReceivesFirst()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 11);
    forma(w, "DI");
    // the same note received in full at another workstation meanwhile
    auto outra = amb.outraConexao();
    sales::Recebimento r;
    r.pedido = 11;
    r.formaPagamento = 1;
    r.pago = *reais("100");
    r.dia = notas::kDia;
    outra->transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
    Mensagens m;
    w->PAGAR->click();
    // The window checks against what is left now, which is 0, not the 100 it showed. The payment
    // is refused, the window stays in the paying state, and only the other station's receipt is
    // stored: debt 180-100=80.
    QCOMPARE(m.textos(), QStringList{"O Valor do Pagamento excede o valor Total a Pagar!"});
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QVERIFY(w->pagando());
    QCOMPARE(notas::links(c), QStringList{"11:100.00"});
    QCOMPARE(notas::debito(c), QString("80.00"));
    QCOMPARE(notas::recebido(c), QString("100.00"));
}

void TestRecebimento::theAmountsChecked()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 11);
    // Each case fills the same note-11 payment (total 100) with one kind of bad input and states
    // the message, its icon and, where there is one, the field that must end up with focus.
    struct Caso
    {
        QString forma, valor, desconto, cheque, dinheiro, mensagem;
        QMessageBox::Icon icone;
        QWidget *foco;
    } casos[] = {
        {"", "10", "", "", "", "Preencha o os campos [Forma Pagamento e Valor Pago ]", QMessageBox::Information, nullptr},
        {"DI", "", "", "", "", "Preencha o os campos [Forma Pagamento e Valor Pago ]", QMessageBox::Information, nullptr},
        {"DI", "50", "-10", "", "", "Valor inválido!", QMessageBox::Warning, w->EDIT_DESCONTO},
        {"DI", "0", "0", "", "", "O Valor do Pagamento Não pode ser R$ 0,00", QMessageBox::Warning, w->EDIT_VALOR},
        {"DI", "101,01", "", "", "", "O Valor do Pagamento excede o valor Total a Pagar!", QMessageBox::Warning,
         w->EDIT_VALOR},
        {"CD", "50", "", "20", "20", "Os Valores de Cheque e Dinheiro não conferem com o Total!", QMessageBox::Warning,
         w->EDIT_CHEQUE},
        {"CD", "50", "", "-20", "70", "Valor inválido!", QMessageBox::Warning, w->EDIT_CHEQUE},
    };
    // An empty forma clears the lookup key instead of choosing a method.
    for (const Caso &k : casos) {
        if (k.forma.isEmpty())
            w->LKP_FORMA->setChave({});
        else
            forma(w, k.forma);
        w->EDIT_VALOR->setText(k.valor);
        w->EDIT_DESCONTO->setText(k.desconto);
        w->EDIT_CHEQUE->setText(k.cheque);
        w->EDIT_DINHEIRO->setText(k.dinheiro);
        Mensagens m;
        w->PAGAR->click();
        QCOMPARE(m.textos(), QStringList{k.mensagem});
        QCOMPARE(m.vistas()[0].icone, k.icone);
        if (k.foco)
            QTRY_VERIFY2(k.foco->hasFocus(), qPrintable(k.mensagem));
        QVERIFY(w->pagando());
    }
    // No case stored a receipt.
    QCOMPARE(notas::recebimentos(c), QStringList{});
    // CANCELAR leaves the receipt
    w->CANCELAR->click();
    QVERIFY(!w->pagando());
    QVERIFY(w->EDIT_TOTAL->text().isEmpty());
    QVERIFY(!w->LKP_FORMA->chave().isValid());
    QVERIFY(w->Painel_Cheque->isHidden());
}

void TestRecebimento::leavingTheTabWhilePaying()
{
    Ambiente amb(false);
    notas::prepara(amb.conexao());
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 7);
    {
        Mensagens m;
        // Answering No keeps the current tab and leaves the payment as it was.
        m.responde(QMessageBox::No);
        w->PageControl->setCurrentWidget(w->TabSheet_Manutencao);
        QCOMPARE(m.textos(), QStringList{kPergunta});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Recebimento);
    QVERIFY(w->pagando());
    {
        Mensagens m;
        // Answering Yes switches the tab and drops the payment in progress.
        m.responde(QMessageBox::Yes);
        w->PageControl->setCurrentWidget(w->TabSheet_Manutencao);
        QCOMPARE(m.quantas(), 1);
    }
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QVERIFY(!w->pagando());
    // browsing, the tabs change without a word
    {
        Mensagens m;
        w->PageControl->setCurrentWidget(w->TabSheet_Recebimento);
        QCOMPARE(m.quantas(), 0);
    }
    // closing while paying asks the same
    pagaNota(w, 9);
    Mensagens m;
    // The answers are used in order. The first close gets No and the window stays; the second gets
    // Yes and the window goes, after the same question is asked twice.
    m.responde({QMessageBox::No, QMessageBox::Yes});
    w->close();
    QVERIFY(app::janela<FrmRecebimento>());
    w->close();
    QCOMPARE(m.textos(), QStringList({kPergunta, kPergunta}));
    // The window is removed asynchronously, so the check retries.
    QTRY_VERIFY(!app::janela<FrmRecebimento>());
}

void TestRecebimento::aCharacterTypedOnANote()
{
    Ambiente amb(false);
    notas::prepara(amb.conexao());
    FrmRecebimento *w = abre(amb);
    QVERIFY(w->Q_Notas->locate("CD_PEDIDO", 9));
    w->Grid_Notas->setFocus();
    QTRY_VERIFY(w->Grid_Notas->hasFocus());
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        // A letter typed on the grid asks whether to pay the selected note; No leaves the window
        // browsing.
        QTest::keyClick(w->Grid_Notas, Qt::Key_A);
        QCOMPARE(m.textos(), QStringList{"pagar Nota Selecionada "});
        QVERIFY(!w->pagando());
    }
    Mensagens m;
    m.responde(QMessageBox::Yes);
    // A digit asks the same question, and Yes starts paying note 9 with its 50 as total.
    QTest::keyClick(w->Grid_Notas, Qt::Key_5);
    QCOMPARE(m.quantas(), 1);
    QVERIFY(w->pagando());
    QCOMPARE(w->EDIT_TOTAL->valor(), reais("50"));
}

void TestRecebimento::reversal()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    notas::prepara(c);
    FrmRecebimento *w = abre(amb);
    pagaNota(w, 11);
    forma(w, "DI");
    // 90 paid plus 10 discount settle note 11's 100, bringing the debt from 180 to 80.
    w->EDIT_VALOR->setText("90");
    w->EDIT_DESCONTO->setText("10");
    {
        Mensagens m;
        w->PAGAR->click();
    }
    QCOMPARE(notas::debito(c), QString("80.00"));
    w->PageControl->setCurrentWidget(w->TabSheet_Manutencao);
    QVERIFY(w->Estornar_este_recebimento->isEnabled());
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        w->Estornar_este_recebimento->trigger();
        // Answering No keeps the payment.
        QCOMPARE(m.textos(), QStringList{"Deseja Realmente Estornar este Pagamento?"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    }
    QCOMPARE(w->Q_Pagamentos->recordCount(), 1);
    Mensagens m;
    m.responde(QMessageBox::Yes);
    w->Estornar_este_recebimento->trigger();
    QCOMPARE(m.quantas(), 1);
    // Yes undoes the payment. The notes are back to 30, 50 and 100, there is no receipt row, the
    // debt is 180 again and nothing counts as received on the day.
    QCOMPARE(notas::faltas(c), QStringList({"7:30.00:N", "9:50.00:N", "11:100.00:N"}));
    QCOMPARE(notas::recebimentos(c), QStringList{});
    QCOMPARE(notas::debito(c), QString("180.00"));
    QCOMPARE(notas::recebido(c), QString("0.00"));
    QCOMPARE(w->Q_Pagamentos->recordCount(), 0);
    QCOMPARE(w->lb_TotalPagamento->text(), QString("0,00"));
    QCOMPARE(listadas(w).at(2), QString("11 JOSE DA SILVA 100.00"));
    // With no payment left on the tab, the reversal action is disabled.
    QVERIFY(!w->Estornar_este_recebimento->isEnabled());
}

// QTEST_MAIN builds the application object the windows need and runs each private slot in turn.
QTEST_MAIN(TestRecebimento)
#include "test_recebimento.moc"
