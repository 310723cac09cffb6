// The customer registry driven by keys: the first code, the fields in
// order with their masks, the required name, Enter in the term, the list
// and its search, the checks before deleting (and the special prices that
// go with a deleted customer), a code taken meanwhile by another
// workstation, and a balance changed elsewhere that an alteration keeps.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "sales/clientes.h"
#include "sales/frmcadcliente.h"
#include "support/gui.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QtTest>

using sales::FrmCadCliente;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// Fetches customer cd's CLIENTE row through the test's own connection; the result is empty when no
// such row exists, which the checks rely on through isEmpty and rowCount.
db::Result cliente(Ambiente &amb, int cd)
{
    return amb.conexao().execute("select * from CLIENTE where CD_CLIENTE = :C", {{"C", cd}});
}

// The customer's DEBITO as two decimals with a dot, for example 80 becomes "80.00", so the checks
// do not depend on the comma the window's field shows.
QString debito(Ambiente &amb, int cd)
{
    return db::Decimal::fromVariant(cliente(amb, cd).value("DEBITO"), 2).toString();
}

// Counts the special prices held for customer cd, so deletion checks can see that a deleted
// customer's prices go with it while another customer's prices stay.
int precos(Ambiente &amb, int cd)
{
    return amb.conexao()
        .execute("select count(*) as N from CLIENTE_PRODUTO_DESCONTO where CD_CLIENTE = :C", {{"C", cd}})
        .value("N")
        .toInt();
}

} // namespace

// Each slot builds its own Ambiente; with false, the customer table starts empty, as the first
// test's messages show, and otherwise it holds three customers, the first by name being code 1.
class TestCadastroClientes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstCustomerTypedByKeys();
    void listColumnsAndSearch();
    void deletionChecks_data();
    void deletionChecks();
    void codeTakenByAnotherWorkstation();
    void alterationKeepsABalanceChangedElsewhere();
    void noTabGuardButTheCloseQuestion();
};

// On an empty table, F5 and F6 each give a message, and F4 starts an insert with code 1.
void TestCadastroClientes::firstCustomerTypedByKeys()
{
    Ambiente amb(false);
    amb.menu("Cadastro_de_Clientes");
    auto *w = app::janela<FrmCadCliente>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Cadastro de Cliente"));
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Consulta);
    QCOMPARE(w->PageControl->tabText(1), QString("Cadastro  "));
    QCOMPARE(w->Label_consulta->text(), QString("Consultar por Nome"));
    QVERIFY(!w->Painel_Dados->isEnabled());
    {
        Mensagens m;
        tecla(w, Qt::Key_F5);
        tecla(w, Qt::Key_F6);
        // The two messages come in key order, the alteration's first and then the deletion's,
        // which is the critical one.
        QCOMPARE(m.textos(), QStringList({"O Banco de Dados está vazio !!!", "O Banco de Dados está vazio! "}));
        QCOMPARE(m.vistas()[1].icone, QMessageBox::Critical);
    }
    // F4 moves to the maintenance tab and proposes the first code; the debit shows as zero and
    // cannot be typed.
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("1"));
    QCOMPARE(w->EDIT_DEBITO->text(), QString("0,00"));
    QVERIFY(w->EDIT_DEBITO->isReadOnly());
    QVERIFY(w->EDIT_NOME->hasFocus());
    {
        Mensagens m;
        // Recording with an empty name is refused, and the record stays in Insert so typing can go
        // on.
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({"Peencha os campos! (O campo nome não pode ser vazio!)"}));
        QCOMPARE(w->Tb_Cliente->state(), db::Dataset::State::Insert);
    }
    // every field in tab order, Enter moving on
    const QList<QPair<QWidget *, QString>> campos = {
        {w->EDIT_NOME, "mercearia são josé"}, {w->EDIT_FAZENDA, ""},
        {w->EDIT_ENDERECO, "rua direita, 45"}, {w->EDIT_BAIRRO, "centro"},
        {w->EDIT_PONTOREFERENCIA, "ao lado da igreja"}, {w->EDIT_CIDADE, "revuzovod"},
        {w->EDIT_UF, "mg"}, {w->EDIT_CEP, "37500000"},
        {w->EDIT_CPFCGC, "04.252.011/0001-10"}, {w->EDIT_RG, "mg998877"},
        {w->EDIT_TELEFONE, "3534215000"}, {w->EDIT_AUTORIZACAO, "joão e marta"},
        {w->EDIT_PRAZO, "30"}};
    // The loop checks that Enter carries the focus through the fields in this order; it skips
    // Enter after the term because Enter there starts the recording question.
    w->EDIT_NOME->setFocus();
    for (const auto &[campo, texto] : campos) {
        QVERIFY2(campo->hasFocus(), qPrintable(campo->objectName()));
        digita(campo, texto);
        if (campo != w->EDIT_PRAZO)
            tecla(w, Qt::Key_Return);
    }
    // The masks show the typed digits formatted, while the stored CEP and TELEFONE keep the bare
    // digits.
    QCOMPARE(w->EDIT_CEP->text(), QString("37500-000"));
    QCOMPARE(w->EDIT_TELEFONE->text(), QString("(35)3421-5000"));
    // Enter in the term asks before recording
    {
        Mensagens m;
        // Answering No leaves the record in editing and writes nothing to the database.
        m.responde(QMessageBox::No);
        tecla(w, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList({"Gravar? "}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
        QCOMPARE(m.vistas()[0].botoes, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(w->Tb_Cliente->isEditing());
        QVERIFY(cliente(amb, 1).isEmpty());
    }
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_Return);
        QCOMPARE(m.quantas(), 1);
    }
    QCOMPARE(w->Tb_Cliente->state(), db::Dataset::State::Browse);
    QVERIFY(!w->Painel_Dados->isEnabled());
    const db::Result r = cliente(amb, 1);
    // Text is stored in upper case, accents included, and the CPF/CGC keeps only its 14 digits.
    QCOMPARE(r.value("NOME").toString(), QString("MERCEARIA SÃO JOSÉ"));
    QVERIFY(r.value("FAZENDA").isNull() || r.value("FAZENDA").toString().isEmpty());
    QCOMPARE(r.value("ENDERECO").toString(), QString("RUA DIREITA, 45"));
    QCOMPARE(r.value("BAIRRO_ZONA").toString(), QString("CENTRO"));
    QCOMPARE(r.value("PONTO_REFERENCIA").toString(), QString("AO LADO DA IGREJA"));
    QCOMPARE(r.value("MUNICIPIO").toString(), QString("REVUZOVOD"));
    QCOMPARE(r.value("UF").toString(), QString("MG"));
    QCOMPARE(r.value("CEP").toString(), QString("37500000"));
    QCOMPARE(r.value("CPF_CGC").toString(), QString("04252011000110"));
    QCOMPARE(r.value("RG").toString(), QString("MG998877"));
    QCOMPARE(r.value("TELEFONE").toString(), QString("3534215000"));
    QCOMPARE(r.value("AUTORIZACAO").toString(), QString("JOÃO E MARTA"));
    QCOMPARE(r.value("PRAZO").toInt(), 30);
    QCOMPARE(debito(amb, 1), QString("0.00"));
    // the next one
    tecla(w, Qt::Key_F4);
    // After recording code 1, the next insert proposes 2 with the fields cleared; F8 then cancels
    // it, leaving one record.
    QCOMPARE(w->EDIT_CODIGO->text(), QString("2"));
    QVERIFY(w->EDIT_CPFCGC->text().isEmpty());
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->Tb_Cliente->recordCount(), 1);
}

// With three customers, the list is ordered by name and shows these ten columns in this order.
void TestCadastroClientes::listColumnsAndSearch()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadCliente>();
    QStringList titulos;
    for (int i = 0; i < w->Grid_Consulta->model()->columnCount(); ++i)
        titulos << w->Grid_Consulta->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titulos, QStringList({"CLIENTE", "DEBITO", "ENDEREÇO", "BAIRRO", "MUNICIPIO", "PRAZO", "CEP", "FAZENDA",
                                   "PONTO REFERENCIA", "TELEFONE"}));
    // by name
    QCOMPARE(w->Tb_Cliente->value(0, "NOME").toString(), QString("ANTONIO CARLOS NUNES"));
    // The search is typed in upper case and moves the cursor to the first name starting with "PA",
    // which is customer 2.
    digita(w->Edit_consulta, "pa");
    QCOMPARE(w->Edit_consulta->text(), QString("PA"));
    QCOMPARE(w->Tb_Cliente->value("CD_CLIENTE").toInt(), 2);
    // "PAX" matches no name, so the cursor keeps its row and no record is filtered out.
    digita(w->Edit_consulta, "x"); // nothing starts so: the row stays
    QCOMPARE(w->Tb_Cliente->value("CD_CLIENTE").toInt(), 2);
    QCOMPARE(w->Tb_Cliente->recordCount(), 3);
    // a double click alters the row on "Cadastro"
    w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
    // The double-click signal is emitted directly, with the list tab current, to open the row for
    // alteration.
    Q_EMIT w->Grid_Consulta->duploClique();
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->Tb_Cliente->state(), db::Dataset::State::Edit);
    QVERIFY(w->EDIT_NOME->hasFocus());
    // F8 cancels the alteration so the window is left unchanged.
    tecla(w, Qt::Key_F8);
}

// antes is SQL run before the window opens, pergunta tells whether the confirmation question is
// shown, and recusa is the refusal text, empty when the deletion goes through.
void TestCadastroClientes::deletionChecks_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("nothing: deleted with its prices") << QString() << true << QString();
    // A balance below zero is refused before the confirmation is asked, so in both passes only the
    // refusal appears.
    QTest::newRow("overpaid by a cent: before the question")
        << "update CLIENTE set DEBITO = -0.01 where CD_CLIENTE = 1" << false << sales::textoClienteComDebito();
    QTest::newRow("a sale") << "insert into PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, TIPO, PAGO) "
                               "values (1, current_date, 1, 10, 'DI', 'S')"
                            << true << "Impossivel Apagar Cliente!, Primeiro Apague os Pedidos e os Pagamentos";
    QTest::newRow("a payment") << "insert into PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, VALORTOTAL, PEDIDO) "
                                  "values (1, current_date, 1, 10, 'N')"
                               << true << "Impossivel Apagar Cliente!, Primeiro Apague os Pedidos e os Pagamentos";
    QTest::newRow("a cheque") << "insert into CHEQUE (CD_CHEQUE, CD_CLIENTE, NUM_CHEQUE, VALOR, DT_RECEBIMENTO) "
                                 "values (1, 1, 123, 50, current_date)"
                              << true << "Impossivel apagar cliente com cheques lançados!";
}

// The first pass answers No to whatever is asked first; the second answers Yes and collects the
// whole sequence.
void TestCadastroClientes::deletionChecks()
{
    QFETCH(QString, antes);
    QFETCH(bool, pergunta);
    QFETCH(QString, recusa);
    Ambiente amb;
    if (!antes.isEmpty())
        amb.conexao().execute(antes);
    auto *w = app::abreJanela<FrmCadCliente>();
    QVERIFY(w->Tb_Cliente->locate("CD_CLIENTE", 1));
    {
        // No keeps the customer
        Mensagens m;
        m.responde(QMessageBox::No);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.quantas(), 1);
        // With a question, No stops at it; without one, the refusal is the only message.
        QCOMPARE(m.ultimo(), pergunta ? QString("Deseja realmente deletar o registro ???") : recusa);
    }
    Mensagens m;
    m.responde(QMessageBox::Yes);
    tecla(w, Qt::Key_F6);
    QStringList esperado;
    if (pergunta)
        esperado << "Deseja realmente deletar o registro ???";
    if (!recusa.isEmpty())
        esperado << recusa;
    QCOMPARE(m.textos(), esperado);
    if (!recusa.isEmpty())
        QCOMPARE(m.vistas().last().icone, QMessageBox::Critical);
    // A deletion removes customer 1 and its single price, keeps customer 2's price, and takes the
    // list from 3 records to 2.
    const bool apagado = recusa.isEmpty();
    QCOMPARE(cliente(amb, 1).rowCount(), apagado ? 0 : 1);
    QCOMPARE(precos(amb, 1), apagado ? 0 : 1);
    QCOMPARE(precos(amb, 2), 1);
    QCOMPARE(w->Tb_Cliente->recordCount(), apagado ? 2 : 3);
    QCOMPARE(w->Tb_Cliente->locate("CD_CLIENTE", 1), !apagado);
    // Whether refused or done, the dataset is left with nothing pending.
    QVERIFY(!w->Tb_Cliente->hasPendingChanges());
}

// With three customers, F4 proposes code 4, which another connection then takes before the
// recording.
void TestCadastroClientes::codeTakenByAnotherWorkstation()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadCliente>();
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("4"));
    // meanwhile another workstation records its own customer 4
    amb.outraConexao()->execute("insert into CLIENTE (CD_CLIENTE, NOME, DEBITO) values (4, 'DA OUTRA ESTACAO', 0)");
    digita(w->EDIT_NOME, "laticinios serrania");
    w->EDIT_PRAZO->setFocus();
    digita(w->EDIT_PRAZO, "15");
    Mensagens m;
    // The recording shows no message and lands on code 5, the field now showing 5, while the other
    // workstation's customer 4 stays as it was.
    tecla(w, Qt::Key_F7);
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(w->Tb_Cliente->state(), db::Dataset::State::Browse);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("5"));
    const db::Result r = cliente(amb, 5);
    QCOMPARE(r.value("NOME").toString(), QString("LATICINIOS SERRANIA"));
    QCOMPARE(r.value("PRAZO").toInt(), 15);
    QCOMPARE(cliente(amb, 4).value("NOME").toString(), QString("DA OUTRA ESTACAO"));
    // the list holds the customer as stored: altering it reaches code 5
    tecla(w, Qt::Key_F5);
    w->EDIT_PRAZO->setFocus();
    w->EDIT_PRAZO->selectAll();
    digita(w->EDIT_PRAZO, "20");
    tecla(w, Qt::Key_F7);
    QCOMPARE(cliente(amb, 5).value("PRAZO").toInt(), 20);
    QCOMPARE(cliente(amb, 4).value("PRAZO").isNull(), true);
}

// Another connection adds 80 to customer 2's debit after the list was read.
void TestCadastroClientes::alterationKeepsABalanceChangedElsewhere()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadCliente>();
    QVERIFY(w->Tb_Cliente->locate("CD_CLIENTE", 2));
    // a sale on account at another workstation after the list was read
    amb.outraConexao()->execute("update CLIENTE set DEBITO = DEBITO + 80 where CD_CLIENTE = 2");
    tecla(w, Qt::Key_F5);
    w->EDIT_RG->setFocus();
    digita(w->EDIT_RG, "mg123");
    // Recording an alteration of RG leaves the debit at 80.00, so the value read with the list is
    // not written back over it.
    tecla(w, Qt::Key_F7);
    QCOMPARE(cliente(amb, 2).value("RG").toString(), QString("MG123"));
    QCOMPARE(debito(amb, 2), QString("80.00"));
}

// Switching tabs while editing asks nothing and keeps the edit, and only closing the window asks
// the cancellation question.
void TestCadastroClientes::noTabGuardButTheCloseQuestion()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadCliente>();
    tecla(w, Qt::Key_F5);
    Mensagens m;
    w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Consulta);
    QVERIFY(w->Tb_Cliente->isEditing());
    m.responde(QMessageBox::No);
    // No keeps the window open with its record still in editing.
    w->close();
    QCOMPARE(m.textos(), QStringList({app::FormCadastro::perguntaCancelamento()}));
    QCOMPARE(app::janela<FrmCadCliente>(), w);
    QVERIFY(w->Tb_Cliente->isEditing());
    m.responde(QMessageBox::Yes);
    w->close();
    // After Yes, the window is waited for until it is gone, with events processed in between.
    QTRY_VERIFY(!app::janela<FrmCadCliente>());
}

QTEST_MAIN(TestCadastroClientes)
#include "test_cadastro_clientes.moc"
