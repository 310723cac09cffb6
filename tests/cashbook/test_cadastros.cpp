// The standard maintenance window, driven by keys on the accounts and the
// payment methods: insert, alter, record, cancel, delete, the tab guard,
// closing, the search box and the refused apply.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "cashbook/frmcadconta.h"
#include "cashbook/frmcadformapgto.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::tecla;
using cashbook::FrmCadConta;
using cashbook::frmCadFormaPgto;

// A registry with a search box, for the search of the standard window.
class FrmBuscaTeste : public app::FormCadastro
{
    Q_OBJECT

public:
    // The dataset is owned by the window through its parent, and campoBusca is set before inicia
    // receives it, so the standard window has the field to search by when it builds itself. The
    // search test expects a box labelled "Consultar por Nome" from this field.
    FrmBuscaTeste()
    {
        tb = new db::Dataset(app::principal()->DB_Corvena, "SELECT * FROM FORNECEDOR ORDER BY NOME", this);
        opcoes.campoBusca = "NOME";
        inicia(tb);
    }
    // Left public so the search test can move the current row and read the supplier it lands on.
    db::Dataset *tb;
};

// Each slot builds its own Ambiente and opens its windows inside it. The database reads in each
// test go through amb.conexao(), so they check what was really written rather than what the window
// shows.
class TestCadastros : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertAlterRecordByKeys();
    void keysOutOfPlaceDoNothing();
    void cancellingANewRowLeavesTheListAsBefore();
    void emptyTableProposesKeyOneAndRefusesAlterAndDelete();
    void requiredFieldsNotice();
    void refusedApplyWithdrawsEverything();
    void tabGuardAndCloseQuestion_data();
    void tabGuardAndCloseQuestion();
    void accountDeletionRules();
    void paymentMethodStoresTwoCharacters();
    void searchBoxLocatesByPrefix();
    void enterWrapsAroundWithoutRecording();

private:
    // The buttons are checked in a fixed order, so the returned names come out in that order and
    // can be compared with a literal list. For example, while browsing on the first row, Gravar,
    // Cancelar, Primeiro and Anterior are off, which gives Inserir, Alterar, Deletar, Proximo,
    // Ultimo, Sair.
    static QStringList buttonsEnabled(app::FormCadastro *w)
    {
        QStringList on;
        for (QPushButton *b : {w->Inserir, w->Alterar, w->Deletar, w->Gravar, w->Cancelar, w->Primeiro, w->Anterior,
                               w->Proximo, w->Ultimo, w->Sair}) {
            if (b->isEnabled())
                on << b->objectName();
        }
        return on;
    }
};

// Opens the account window by its menu action and walks one whole cycle by keys: F4 inserts,
// Return moves between fields, F7 records, F5 alters and F8 cancels. After each step it checks the
// tab, the panel, the buttons and the database.
void TestCadastros::insertAlterRecordByKeys()
{
    Ambiente amb;
    amb.menu("Cadastro_de_Conta");
    auto *w = app::janela<FrmCadConta>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Contas"));
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Consulta);
    QCOMPARE(w->PageControl->tabText(0), QString("Consulta"));
    QCOMPARE(w->PageControl->tabText(1), QString("Cadastro"));
    QVERIFY(!w->Painel_Dados->isEnabled());
    // While browsing, the data panel is off and only the navigation and start-of-action buttons
    // are on.
    QCOMPARE(buttonsEnabled(w), QStringList({"Inserir", "Alterar", "Deletar", "Proximo", "Ultimo", "Sair"}));
    QCOMPARE(w->Inserir->toolTip(), QString("Pemite inserir um novo registro"));
    QCOMPARE(w->Adicionar->text(), QString("&Inserir"));

    // F4 switches to the Cadastro tab, enables the panel and fills EDIT_CODIGO with the next key
    // before any typing.
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QVERIFY(w->Painel_Dados->isEnabled());
    QCOMPARE(buttonsEnabled(w), QStringList({"Gravar", "Cancelar", "Sair"}));
    QVERIFY(!w->Grid_Consulta->isEnabled()); // the list stays still while a row is edited
    QCOMPARE(w->EDIT_CODIGO->text(), QString("7")); // demo accounts go up to 6
    QVERIFY(w->EDIT_NUMCONTA->hasFocus());
    testsupport::digita(w->EDIT_NUMCONTA, "41");
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_DESCRICAO->hasFocus());
    testsupport::digita(w->EDIT_DESCRICAO, "manutenção de cercas");
    // The description editor upper-cases as it is typed.
    QCOMPARE(w->EDIT_DESCRICAO->text(), QString("MANUTENÇÃO DE CERCAS"));
    // After F7 the dataset returns to Browse and the list is enabled again, but the window stays
    // on the Cadastro tab.
    tecla(w, Qt::Key_F7);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    QVERIFY(w->Grid_Consulta->isEnabled());
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("7")); // the key computed at insert
    // SAIREL is stored as "N" when the check box was never touched.
    auto r = amb.conexao().execute("select NUM_CONTA, DESCRICAO, SAIREL from CONTA where CD_CONTA = 7");
    QCOMPARE(r.value("NUM_CONTA").toInt(), 41);
    QCOMPARE(r.value("DESCRICAO").toString(), QString("MANUTENÇÃO DE CERCAS"));
    QCOMPARE(r.value("SAIREL").toString(), QString("N"));
    QVERIFY(buttonsEnabled(w).contains("Inserir"));
    QVERIFY(!w->Gravar->isEnabled());

    // alter: F5, tick the check box, F7
    tecla(w, Qt::Key_F5);
    QVERIFY(w->EDIT_NUMCONTA->hasFocus());
    // Clicking the check box during the alter flips SAIREL to "S" once F7 records it.
    w->CB_SAIREL->click();
    tecla(w, Qt::Key_F7);
    QCOMPARE(amb.conexao().execute("select SAIREL from CONTA where CD_CONTA = 7").value("SAIREL").toString(), QString("S"));
    // double-click on the list also alters
    w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
    // The grid's double-click signal is emitted directly. The window handles it as an alter and
    // switches back to the Cadastro tab.
    emit w->Grid_Consulta->duploClique();
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Edit);
    // F8 cancels the alter without writing anything, and the panel is disabled again.
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    QVERIFY(!w->Painel_Dados->isEnabled());
}

// F7 and F8 while browsing, and F4, F5 and F6 during an insert, change nothing. The key stays the
// same, the dataset stays in Insert and no message box is shown.
void TestCadastros::keysOutOfPlaceDoNothing()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadConta>();
    Mensagens m;
    tecla(w, Qt::Key_F7);
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    tecla(w, Qt::Key_F4);
    const QString chave = w->EDIT_CODIGO->text();
    tecla(w, Qt::Key_F4);
    tecla(w, Qt::Key_F5);
    tecla(w, Qt::Key_F6);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Insert);
    QCOMPARE(w->EDIT_CODIGO->text(), chave);
    // Seven rows are counted here: the six stored accounts plus the row being inserted.
    QCOMPARE(w->Tb_conta->recordCount(), 7);
    QCOMPARE(m.quantas(), 0);
    // Cancels the pending insert so the window is browsing when the test ends.
    tecla(w, Qt::Key_F8);
}

// Cancelling an insert returns to the row that was current before it. The list is back to six rows
// with no pending changes, and the editors show that row again.
void TestCadastros::cancellingANewRowLeavesTheListAsBefore()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadConta>();
    w->Tb_conta->setRecNo(2);
    const QString atual = w->Tb_conta->text("DESCRICAO");
    tecla(w, Qt::Key_F4);
    testsupport::digita(w->EDIT_NUMCONTA, "9");
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->Tb_conta->recordCount(), 6);
    QCOMPARE(w->Tb_conta->text("DESCRICAO"), atual);
    QCOMPARE(w->EDIT_DESCRICAO->text(), atual);
    QCOMPARE(w->Tb_conta->changeCount(), 0);
    QCOMPARE(amb.conexao().execute("select count(*) as N from CONTA").value("N").toInt(), 6);
}

// FORMA_PAGAMENTO is emptied before the window opens, so the window starts on an empty table.
void TestCadastros::emptyTableProposesKeyOneAndRefusesAlterAndDelete()
{
    Ambiente amb(false);
    amb.conexao().execute("delete from FORMA_PAGAMENTO");
    auto *w = app::abreJanela<frmCadFormaPgto>();
    {
        Mensagens m;
        // On an empty table the alter is refused with a critical box.
        tecla(w, Qt::Key_F5); // the grid double-click action here
        QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        // DeletarClick is called directly and gives its own wording for the same empty-table case.
        w->DeletarClick();
        QCOMPARE(m.textos().last(), QString("O Banco de Dados está vazio !!!"));
    }
    tecla(w, Qt::Key_F4);
    // With no rows at all, the proposed key is 1.
    QCOMPARE(w->EDIT_CODIGO->text(), QString("1"));
    testsupport::digita(w->EDIT_TIPO, "pix");
    w->CB_LANCAMENTO->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it itself, as a user choice
    // would, for the form's handler to take the item.
    emit w->CB_LANCAMENTO->activated(1);
    tecla(w, Qt::Key_F7);
    tecla(w, Qt::Key_F4);
    // The second insert proposes 2, so the key follows the row recorded just before it.
    QCOMPARE(w->EDIT_CODIGO->text(), QString("2")); // the maximum read afresh
    tecla(w, Qt::Key_F8);
}

// F7 with a required field empty shows one notice naming the missing fields in parentheses. The
// dataset stays in Insert and focus goes back to the field. QTRY_VERIFY polls because the focus
// may move only after pending events run.
void TestCadastros::requiredFieldsNotice()
{
    Ambiente amb;
    auto *conta = app::abreJanela<FrmCadConta>();
    tecla(conta, Qt::Key_F4);
    testsupport::digita(conta->EDIT_DESCRICAO, "SEM NUMERO");
    {
        Mensagens m;
        tecla(conta, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({"Peencha os campos! ()"}));
    }
    QCOMPARE(conta->Tb_conta->state(), db::Dataset::State::Insert);
    QTRY_VERIFY(conta->EDIT_NUMCONTA->hasFocus());
    tecla(conta, Qt::Key_F8);
    // The account window is closed before the payment-method window is opened.
    conta->close();

    auto *forma = app::abreJanela<frmCadFormaPgto>();
    tecla(forma, Qt::Key_F4);
    testsupport::digita(forma->EDIT_TIPO, "VALE");
    Mensagens m;
    tecla(forma, Qt::Key_F7); // no TIPO chosen
    QCOMPARE(m.textos(), QStringList({"Peencha os campos! (Tipo )"}));
    QTRY_VERIFY(forma->EDIT_TIPO->hasFocus());
    QCOMPARE(forma->Tb_FORMAPAGAMENTO->state(), db::Dataset::State::Insert);
    tecla(forma, Qt::Key_F8);
}

// Another connection takes CD_CONTA 7, the key the window proposed, before F7. The failed apply
// shows textoRelacionamentos as a warning, drops the insert and returns the window to browsing the
// six rows it read. The other connection's row stays in the database.
void TestCadastros::refusedApplyWithdrawsEverything()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadConta>();
    tecla(w, Qt::Key_F4);
    testsupport::digita(w->EDIT_NUMCONTA, "50");
    testsupport::digita(w->EDIT_DESCRICAO, "MINHA");
    // another workstation records the same key first
    amb.outraConexao()->execute("insert into CONTA (CD_CONTA, NUM_CONTA, DESCRICAO) values (7, 70, 'DA OUTRA')");
    Mensagens m;
    tecla(w, Qt::Key_F7);
    QCOMPARE(m.textos(), QStringList({app::textoRelacionamentos()}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    QCOMPARE(w->Tb_conta->recordCount(), 6); // the list as last read
    QVERIFY(!w->Painel_Dados->isEnabled());
    QVERIFY(w->Inserir->isEnabled());
    QCOMPARE(amb.conexao().execute("select DESCRICAO from CONTA where CD_CONTA = 7").value("DESCRICAO").toString(),
             QString("DA OUTRA"));
}

// sim is the answer given to the question that appears when the tab is left during an alter.
void TestCadastros::tabGuardAndCloseQuestion_data()
{
    QTest::addColumn<bool>("sim");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Yes on the tab question cancels the alter and moves to Consulta. No keeps both the Cadastro tab
// and the edit. After a Yes, F5 starts a new alter so the closing checks below run with an edit in
// progress for both rows.
void TestCadastros::tabGuardAndCloseQuestion()
{
    QFETCH(bool, sim);
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadConta>();
    tecla(w, Qt::Key_F5);
    testsupport::digita(w->EDIT_DESCRICAO, "X");
    {
        Mensagens m;
        m.responde(sim ? QMessageBox::Yes : QMessageBox::No);
        w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
        QCOMPARE(m.textos(), QStringList({"Os dados estão sendo alterados no momento !\n"
                                          "Deseja realmente cancelar as alterações feitas ?"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(w->PageControl->currentWidget(), sim ? w->TabSheet_Consulta : w->TabSheet_Manutencao);
        QCOMPARE(w->Tb_conta->isEditing(), !sim);
    }
    if (sim)
        tecla(w, Qt::Key_F5);
    // closing while editing asks the same; No keeps the window and the edit
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        // close() returns false when the answer is No, and exactly one question is shown.
        QVERIFY(!w->close());
        QCOMPARE(m.quantas(), 1);
        QVERIFY(app::janela<FrmCadConta>());
        QVERIFY(w->Tb_conta->isEditing());
    }
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->close();
        QCOMPARE(m.quantas(), 1);
    }
    // Polled, because the window goes away only once events are processed after the close.
    QTRY_VERIFY(!app::janela<FrmCadConta>());
    // nothing was written
    QCOMPARE(amb.conexao().execute("select count(*) as N from CONTA where DESCRICAO like '%X'").value("N").toInt(), 0);
    // leaving "Consulta", or "Cadastro" while browsing, asks nothing
    auto *w2 = app::abreJanela<FrmCadConta>();
    // Browsing on a fresh window, switching tabs both ways shows no message.
    Mensagens m;
    w2->PageControl->setCurrentWidget(w2->TabSheet_Manutencao);
    w2->PageControl->setCurrentWidget(w2->TabSheet_Consulta);
    QCOMPARE(m.quantas(), 0);
}

// One posting on account 3 blocks deleting that account. Account 2 is refused with a message about
// automatic postings. Account 6 goes only when the question is answered Yes, and then leaves five
// accounts in both the dataset and the database.
void TestCadastros::accountDeletionRules()
{
    Ambiente amb;
    amb.conexao().execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
                          "values (1, 3, current_date, 'LUZ', 10, 'D')");
    auto *w = app::abreJanela<FrmCadConta>();
    // Locates the account, sets the answer in advance, presses F6 and returns every text shown, in
    // order. The Mensagens lives inside the lambda, so each call counts only its own boxes.
    auto apaga = [&](int conta, QMessageBox::StandardButton resposta) {
        w->Tb_conta->locate("CD_CONTA", conta);
        Mensagens m;
        m.responde(resposta);
        tecla(w, Qt::Key_F6);
        return m.textos();
    };
    const QString pergunta = "Deseja realmente deletar esta Conta ???";
    QCOMPARE(apaga(3, QMessageBox::Yes), QStringList({pergunta, "Impossivel Apagar!, Primeiro Apague as contas"}));
    // The refusal for account 2 comes after the question, so two texts are shown.
    QCOMPARE(apaga(2, QMessageBox::Yes).size(), 2); // automatic postings: refused with its own message
    QVERIFY(apaga(2, QMessageBox::Yes).last().contains("lançamentos automáticos"));
    QCOMPARE(apaga(6, QMessageBox::No), QStringList({pergunta}));
    QCOMPARE(w->Tb_conta->recordCount(), 6);
    QCOMPARE(apaga(6, QMessageBox::Yes), QStringList({pergunta}));
    QCOMPARE(w->Tb_conta->recordCount(), 5);
    QCOMPARE(amb.conexao().execute("select count(*) as N from CONTA").value("N").toInt(), 5);
    QCOMPARE(amb.conexao().execute("select count(*) as N from CONTA where CD_CONTA in (2, 3)").value("N").toInt(), 2);
}

// The combo shows items such as "DI  -  DINHEIRO", but LANCAMENTO stores only the two-character
// code. The new row gets key 10, and the grid's third column shows the stored code, not the item
// text.
void TestCadastros::paymentMethodStoresTwoCharacters()
{
    Ambiente amb;
    auto *w = app::abreJanela<frmCadFormaPgto>();
    QCOMPARE(w->CB_LANCAMENTO->count(), 9);
    QCOMPARE(w->CB_LANCAMENTO->itemText(1), QString("DI  -  DINHEIRO"));
    tecla(w, Qt::Key_F4);
    testsupport::digita(w->EDIT_TIPO, "especie");
    w->CB_LANCAMENTO->setCurrentIndex(1);
    emit w->CB_LANCAMENTO->activated(1);
    tecla(w, Qt::Key_F7);
    auto r = amb.conexao().execute("select TIPO, LANCAMENTO from FORMA_PAGAMENTO where CD_FORMAPAGAMENTO = 10");
    QCOMPARE(r.value("TIPO").toString(), QString("ESPECIE"));
    QCOMPARE(r.value("LANCAMENTO").toString(), QString("DI"));
    QCOMPARE(w->Tb_FORMAPAGAMENTO->model()->data(w->Tb_FORMAPAGAMENTO->model()->index(9, 2), Qt::DisplayRole).toString(),
             QString("DI"));
    // the list shows the item of a stored code
    w->Tb_FORMAPAGAMENTO->locate("LANCAMENTO", "CD");
    // Locating a row by its code makes the combo show the matching item.
    QCOMPARE(w->CB_LANCAMENTO->currentText(), QString("CD  - CHEQUE + DINHEIRO"));
    // F6 is not handled here
    Mensagens m;
    // F6 here shows nothing and deletes nothing, so the table keeps its ten rows.
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(w->Tb_FORMAPAGAMENTO->recordCount(), 10);
}

// The search starts from the last row, so a match has to move the cursor. The typed text is
// upper-cased. A prefix with no match, or an empty box, leaves the current row where it is. The
// grid's current row follows the dataset's recNo.
void TestCadastros::searchBoxLocatesByPrefix()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmBuscaTeste>();
    QVERIFY(w->Edit_consulta);
    QCOMPARE(w->Label_consulta->text(), QString("Consultar por Nome"));
    w->tb->last();
    testsupport::digita(w->Edit_consulta, "mar");
    QCOMPARE(w->Edit_consulta->text(), QString("MAR"));
    QCOMPARE(w->tb->value("CD_FORNECEDOR").toInt(), 2);
    QCOMPARE(w->Grid_Consulta->currentIndex().row(), w->tb->recNo());
    testsupport::digita(w->Edit_consulta, "x"); // "MARX": nothing, the row stays
    QCOMPARE(w->tb->value("CD_FORNECEDOR").toInt(), 2);
    w->Edit_consulta->clear();
    QCOMPARE(w->tb->value("CD_FORNECEDOR").toInt(), 2);
    testsupport::digita(w->Edit_consulta, "e");
    // A new one-letter prefix moves to the supplier whose name starts with E.
    QCOMPARE(w->tb->text("NOME"), QString("EMBALAGENS MINAS LTDA"));
}

// Return moves from EDIT_TIPO to the combo. A further Return moves focus off the combo but does
// not record, so the dataset stays in Insert until F8.
void TestCadastros::enterWrapsAroundWithoutRecording()
{
    Ambiente amb;
    auto *w = app::abreJanela<frmCadFormaPgto>();
    tecla(w, Qt::Key_F4);
    QVERIFY(w->EDIT_TIPO->hasFocus());
    tecla(w, Qt::Key_Return);
    QVERIFY(w->CB_LANCAMENTO->hasFocus());
    tecla(w, Qt::Key_Return); // past the last field: around again, never recording
    QVERIFY(!w->CB_LANCAMENTO->hasFocus());
    QCOMPARE(w->Tb_FORMAPAGAMENTO->state(), db::Dataset::State::Insert);
    tecla(w, Qt::Key_F8);
}

QTEST_MAIN(TestCadastros)
#include "test_cadastros.moc"
