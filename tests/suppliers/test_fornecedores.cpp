// The supplier registry driven by keys: codes, defaults, masks, the milk
// price taken from the configuration, the search, the debit that forbids
// deletion and the history that turns deletion into deactivation.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "suppliers/frmcadfornecedor.h"
#include "suppliers/frmentleite.h"
#include "support/gui.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using suppliers::FrmCadFornecedor;
using suppliers::FrmEntLeite;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// Runs a fresh select on the test connection rather than reading the window's dataset, so the
// checks see what was stored; when the supplier was deleted the result has no rows.
db::Result fornecedor(Ambiente &amb, int cd)
{
    return amb.conexao().execute("select * from FORNECEDOR where CD_FORNECEDOR = :C", {{"C", cd}});
}

// Gives the stored price as text with two decimals, or "NULL" when the column is null. This lets
// the data rows compare an empty price and a configured one as plain strings, such as "2.35" or
// "NULL".
QString preco(Ambiente &amb, int cd)
{
    const QVariant v = fornecedor(amb, cd).value("PRECO");
    return v.isNull() ? QString("NULL") : db::Decimal::fromVariant(v, 2).toString();
}

} // namespace

// Each slot builds its own Ambiente and drives the supplier window by keys: F4 inserts, F5 alters,
// F6 deletes, F7 records and F8 cancels. Apart from the empty one, the tests expect the
// environment's table to hold four suppliers, so the first new supplier gets code 5, then 6 and 7.
class TestFornecedores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSupplierOfAnEmptyTable();
    void fieldsInTabOrderAndRequiredName();
    void milkPriceFromTheConfiguration_data();
    void milkPriceFromTheConfiguration();
    void priceKeptWhenTheConfigurationChanges();
    void enterInThePriceAsksToRecord_data();
    void enterInThePriceAsksToRecord();
    void searchLocatesByName();
    void deletionRefusedWithADebit_data();
    void deletionRefusedWithADebit();
    void deletionWithHistoryDeactivates_data();
    void deletionWithHistoryDeactivates();
    void untickingActiveHidesTheSupplier();
};

// Built with Ambiente(false), which the test expects to leave Tb_Fornecedor empty. On that empty
// table, both Alter and Delete only show the empty-database message, and the first insert proposes
// code 1.
void TestFornecedores::firstSupplierOfAnEmptyTable()
{
    Ambiente amb(false);
    amb.menu("Cadastros_de_Fornecedores");
    auto *w = app::janela<FrmCadFornecedor>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção do Cadastro de Fornecedor"));
    QCOMPARE(w->PageControl->tabText(1), QString("Cadastro  "));
    QVERIFY(w->Tb_Fornecedor->isEmpty());
    {
        Mensagens m;
        // Both clicks fall inside one Mensagens scope, so the test expects exactly two identical
        // messages and no other dialog.
        w->AlterarClick();
        w->DeletarClick();
        QCOMPARE(m.textos(), QStringList({"O Banco de Dados está vazio !!!", "O Banco de Dados está vazio !!!"}));
    }
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("1"));
    QVERIFY(w->EDIT_NOME->hasFocus());
    QVERIFY(w->CB_ATIVO->isChecked());
    QCOMPARE(w->EDIT_DTCADASTRO->data(), QDate::currentDate());
    digita(w->EDIT_NOME, "joão da silva");
    // Two Returns move focus from name through the farm field to the CPF, following the order
    // checked in the next test.
    tecla(w, Qt::Key_Return);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_CPF->hasFocus());
    digita(w->EDIT_CPF, "12345678909");
    // Four Returns pass RG, address and city, leaving focus on the telephone.
    for (int i = 0; i < 4; ++i)
        tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_TELEFONE->hasFocus());
    digita(w->EDIT_TELEFONE, "3534211000");
    QCOMPARE(w->EDIT_CPF->text(), QString("123.456.789-09"));
    QCOMPARE(w->EDIT_TELEFONE->text(), QString("(35)3421-1000"));
    tecla(w, Qt::Key_F7);
    QCOMPARE(w->Tb_Fornecedor->state(), db::Dataset::State::Browse);
    const db::Result r = fornecedor(amb, 1);
    // The name is stored upper-cased, and CPF and telephone as digits only. The masks exist only
    // in the edits, as the check that follows shows.
    QCOMPARE(r.value("NOME").toString(), QString("JOÃO DA SILVA"));
    QCOMPARE(r.value("CPF").toString(), QString("12345678909"));
    QCOMPARE(r.value("TELEFONE").toString(), QString("3534211000"));
    QCOMPARE(r.value("ATIVO").toString(), QString("S"));
    QCOMPARE(r.value("DT_CADASTRO").toDate(), QDate::currentDate());
    QVERIFY(db::Decimal::fromVariant(r.value("TOTAL_DEBITO")).isZero());
    QVERIFY(db::Decimal::fromVariant(r.value("VALORVALE")).isZero());
    QVERIFY(r.value("MONTAVALE").isNull());
    // shown again with the masks
    QCOMPARE(w->EDIT_CPF->text(), QString("123.456.789-09"));
    // After a record, the next insert proposes the following code, 2. F8 then cancels it so
    // nothing more is stored.
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("2"));
    tecla(w, Qt::Key_F8);
}

// Return walks the nineteen fields in this order. No Return is pressed on the last one, because
// Enter in the price asks to record.
void TestFornecedores::fieldsInTabOrderAndRequiredName()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadFornecedor>();
    tecla(w, Qt::Key_F4);
    const QList<QWidget *> ordem = {w->EDIT_NOME,      w->EDIT_FAZENDA,   w->EDIT_CPF,      w->EDIT_RG,
                                    w->EDIT_ENDERECO,  w->EDIT_CIDADE,    w->EDIT_TELEFONE, w->EDIT_CONTATO,
                                    w->CB_ATIVO,       w->EDIT_BANCO,     w->EDIT_AG,       w->EDIT_AGDV,
                                    w->EDIT_CONTA,     w->EDIT_CONTADV,   w->EDIT_TIPOCONTA, w->EDIT_TITULAR,
                                    w->EDIT_TIPOPIX,   w->EDIT_CHAVEPIX,  w->EDIT_PRECO};
    for (int i = 0; i < ordem.size(); ++i) {
        QVERIFY2(ordem[i]->hasFocus(), qPrintable(ordem[i]->objectName()));
        if (i + 1 < ordem.size())
            tecla(w, Qt::Key_Return);
    }
    // The debit group stays disabled while inserting, so a debit cannot be typed on a new
    // supplier.
    QVERIFY(!w->GB_Debito->isEnabled());
    {
        Mensagens m;
        // Recording without a name is refused with this message. The dataset stays in Insert and
        // focus returns to the name; QTRY waits because the focus may move only after the message
        // closes.
        tecla(w, Qt::Key_F7); // no name
        QCOMPARE(m.textos(), QStringList({"Peencha os campos! (Digite o nome do Fornecedor !)"}));
    }
    QTRY_VERIFY(w->EDIT_NOME->hasFocus());
    QCOMPARE(w->Tb_Fornecedor->state(), db::Dataset::State::Insert);
    tecla(w, Qt::Key_F8);
    // Cancelling the refused insert leaves the table at its four suppliers.
    QCOMPARE(amb.conexao().execute("select count(*) as N from FORNECEDOR").value("N").toInt(), 4);
}

void TestFornecedores::milkPriceFromTheConfiguration_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");
    // An empty price is replaced by the configured one (2.35 here). A comma or a point both act as
    // the decimal separator, and zero counts as a typed price, so it is stored as 0.00 and not
    // replaced.
    QTest::newRow("empty takes the configured price") << "" << "2.35";
    QTest::newRow("typed price kept") << "2,5" << "2.50";
    QTest::newRow("typed with the point key") << "2.61" << "2.61";
    QTest::newRow("zero is a price") << "0" << "0.00";
}

void TestFornecedores::milkPriceFromTheConfiguration()
{
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    Ambiente amb;
    amb.menu("Cadastros_de_Fornecedores");
    auto *w = app::janela<FrmCadFornecedor>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "novo");
    w->EDIT_PRECO->setFocus();
    digita(w->EDIT_PRECO, digitado);
    tecla(w, Qt::Key_F7);
    QCOMPARE(preco(amb, 5), gravado);
    QCOMPARE(w->EDIT_PRECO->valor()->toString(), gravado);
    // altering an existing supplier and emptying the price does the same
    tecla(w, Qt::Key_F5);
    w->EDIT_PRECO->setFocus();
    w->EDIT_PRECO->selectAll();
    tecla(w, Qt::Key_Backspace);
    tecla(w, Qt::Key_F7);
    QCOMPARE(preco(amb, 5), QString("2.35"));
}

// The configured price is read when the menu item runs. Opening the item again returns the same
// window, which then reads the price again.
void TestFornecedores::priceKeptWhenTheConfigurationChanges()
{
    Ambiente amb;
    amb.conexao().execute("update CONFIGURACAO set PRECO_LEITE = 2.80");
    // an open window shows the price the main window read last ...
    amb.menu("Cadastros_de_Fornecedores");
    auto *w = app::janela<FrmCadFornecedor>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "primeiro");
    tecla(w, Qt::Key_F7);
    QCOMPARE(preco(amb, 5), QString("2.80"));
    // ... the menu item reads it again, and earlier suppliers keep theirs
    amb.conexao().execute("update CONFIGURACAO set PRECO_LEITE = 3.10");
    amb.menu("Cadastros_de_Fornecedores");
    // The same pointer shows the menu reused the open window instead of creating a second one.
    QCOMPARE(app::janela<FrmCadFornecedor>(), w);
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "segundo");
    tecla(w, Qt::Key_F7);
    QCOMPARE(preco(amb, 6), QString("3.10"));
    // Supplier 5 keeps the 2.80 it was recorded with; changing the configuration does not rewrite
    // existing prices.
    QCOMPARE(preco(amb, 5), QString("2.80"));
    // with no configured price the price stays empty
    amb.conexao().execute("update CONFIGURACAO set PRECO_LEITE = NULL");
    amb.menu("Cadastros_de_Fornecedores");
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "terceiro");
    tecla(w, Qt::Key_F7);
    QCOMPARE(preco(amb, 7), QString("NULL"));
}

void TestFornecedores::enterInThePriceAsksToRecord_data()
{
    QTest::addColumn<bool>("sim");
    QTest::newRow("yes records") << true;
    QTest::newRow("no keeps editing") << false;
}

// Enter in the price field asks " Gravar ?" with an information icon and Yes/No buttons. Yes
// records supplier 5 at 2.45; No leaves the dataset editing and stores nothing, so the price reads
// "NULL".
void TestFornecedores::enterInThePriceAsksToRecord()
{
    QFETCH(bool, sim);
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadFornecedor>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "pelo enter");
    w->EDIT_PRECO->setFocus();
    digita(w->EDIT_PRECO, "2,45");
    Mensagens m;
    m.responde(sim ? QMessageBox::Yes : QMessageBox::No);
    tecla(w, Qt::Key_Return);
    QCOMPARE(m.textos(), QStringList({" Gravar ?"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(m.vistas()[0].botoes, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(w->Tb_Fornecedor->isEditing(), !sim);
    QCOMPARE(preco(amb, 5), sim ? QString("2.45") : QString("NULL"));
    if (!sim)
        tecla(w, Qt::Key_F8);
}

// The grid lists the active suppliers ordered by name, and the search edit upper-cases what is
// typed.
void TestFornecedores::searchLocatesByName()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadFornecedor>();
    QCOMPARE(w->Label_consulta->text(), QString("CONSULTA POR FORNECEDOR"));
    // active suppliers by name
    QStringList nomes;
    for (int i = 0; i < w->Tb_Fornecedor->recordCount(); ++i)
        nomes << w->Tb_Fornecedor->value(i, "NOME").toString();
    QCOMPARE(nomes, QStringList({"EMBALAGENS MINAS LTDA", "JOSE APARECIDO DA SILVA", "MARIA DAS GRAÇAS PEREIRA",
                                 "SEBASTIÃO RIBEIRO"}));
    digita(w->Edit_consulta, "ma");
    QCOMPARE(w->Edit_consulta->text(), QString("MA"));
    // "MA" locates MARIA DAS GRAÇAS PEREIRA, code 2.
    QCOMPARE(w->Tb_Fornecedor->value("CD_FORNECEDOR").toInt(), 2);
    // When no name starts with the text, the current row stays on code 2. The search only moves
    // the cursor, so the record count stays 4.
    digita(w->Edit_consulta, "z"); // nothing starts so: the row stays, nothing hidden
    QCOMPARE(w->Tb_Fornecedor->value("CD_FORNECEDOR").toInt(), 2);
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 4);
    QCOMPARE(w->Grid_Consulta->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("PREÇO"));
}

void TestFornecedores::deletionRefusedWithADebit_data()
{
    QTest::addColumn<QString>("debito");
    QTest::newRow("positive") << "150.00";
    QTest::newRow("negative") << "-0.50";
}

// The debit is spliced into the update as SQL text, so each data row must be a valid numeric
// literal; a positive and a negative debit are both refused.
void TestFornecedores::deletionRefusedWithADebit()
{
    QFETCH(QString, debito);
    Ambiente amb;
    amb.conexao().execute("update FORNECEDOR set TOTAL_DEBITO = " + debito + " where CD_FORNECEDOR = 3");
    auto *w = app::abreJanela<FrmCadFornecedor>();
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 3));
    Mensagens m;
    // Yes is prepared but never asked. The only message is the critical refusal, and the supplier
    // stays stored, active and listed.
    m.responde(QMessageBox::Yes);
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.textos(), QStringList({"Fornecedor com debito Impossivel apagar!"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    const db::Result r = fornecedor(amb, 3);
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.value("ATIVO").toString(), QString("S"));
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 4);
}

// Each history row inserts one record that refers to supplier 3, in the table named by that row.
// An empty string means no history, and then the deletion removes the row.
void TestFornecedores::deletionWithHistoryDeactivates_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<bool>("desativa");
    QTest::newRow("no history: deleted") << QString() << false;
    QTest::newRow("milk delivery")
        << "insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, QUANTLTACIDO, DTENTRADA, "
           "PAGO) values (1, 3, 1, 120, 0, current_date, 'N')"
        << true;
    QTest::newRow("purchase of a product")
        << "insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANT, VLRTOTAL, DTENTRADA, PAGO) "
           "values (1, 3, 8, 10, 25, current_date, 'N')"
        << true;
    QTest::newRow("settled voucher")
        << "insert into ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, ACAO, LANCADO, "
           "IMPRESSO, PAGO) values (1, 3, 50, current_date, 'VALE', 'S', 'S', 'N', 'S')"
        << true;
    QTest::newRow("payment sheet line")
        << "insert into PAGAMENTO_FORNECEDOR (CD_PAG_FORNECEDOR, DATAFOLHA, CD_FORNECEDOR, NOME) "
           "values (1, current_date, 3, 'SEBASTIÃO RIBEIRO')"
        << true;
}

void TestFornecedores::deletionWithHistoryDeactivates()
{
    QFETCH(QString, historico);
    QFETCH(bool, desativa);
    Ambiente amb;
    if (!historico.isEmpty())
        amb.conexao().execute(historico);
    auto *w = app::abreJanela<FrmCadFornecedor>();
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 3));
    {
        Mensagens m;
        // Answering No to the confirmation leaves supplier 3 active.
        m.responde(QMessageBox::No);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({"Deseja realmente deletar o registro ???"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
        QCOMPARE(fornecedor(amb, 3).value("ATIVO").toString(), QString("S"));
    }
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        // With Yes, no second dialog follows, whether the supplier is deleted or deactivated.
        QCOMPARE(m.quantas(), 1);
    }
    const db::Result r = fornecedor(amb, 3);
    // With history the row stays, marked ATIVO = N; without history it is gone.
    QCOMPARE(r.rowCount(), desativa ? 1 : 0);
    if (desativa)
        QCOMPARE(r.value("ATIVO").toString(), QString("N"));
    // gone from the list either way
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 3);
    QVERIFY(!w->Tb_Fornecedor->locate("CD_FORNECEDOR", 3));
    // and from the milk intake's supplier lookup
    auto *leite = app::abreJanela<FrmEntLeite>();
    QVERIFY(!leite->Tb_Fornecedor->lookup("CD_FORNECEDOR", 3, "NOME").isValid());
    QCOMPARE(leite->Tb_Fornecedor->recordCount(), 3);
    // Only the milk delivery row creates an entry that the intake window lists. That entry stays,
    // with an empty supplier name, since the lookup no longer finds supplier 3.
    if (historico.contains("CD_PRODUTO, QUANTLTBOM")) {
        // its delivery stays, listed without a name
        QCOMPARE(leite->Q_Entradas->recordCount(), 1);
        QCOMPARE(leite->Q_Entradas->text("FORNECEDOR"), QString());
    }
}

void TestFornecedores::untickingActiveHidesTheSupplier()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadFornecedor>();
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
    tecla(w, Qt::Key_F5);
    // Unticking Ativo while altering and then recording stores N, and the supplier leaves the list
    // just as a deactivating deletion does.
    w->CB_ATIVO->click();
    tecla(w, Qt::Key_F7);
    QCOMPARE(fornecedor(amb, 2).value("ATIVO").toString(), QString("N"));
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 3);
    QVERIFY(!w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
}

// QTEST_MAIN is used here rather than the GUI-less main of the sheet tests, because these tests
// create windows and send them key presses.
QTEST_MAIN(TestFornecedores)
#include "test_fornecedores.moc"
