// Daily milk intake driven by keys: good and acid rows, continuous entry,
// the duplicate rule, alterations with the stock of milk following in the
// same transaction, and the totals of each date. (The day without
// deliveries, deletions and settled deliveries:
// tests/app/test_janelas_entrada.)

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/entrada_leite.h"
#include "suppliers/frmentleite.h"
#include "support/gui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using suppliers::FrmEntLeite;
using Modo = FrmEntLeite::Modo;
using testsupport::Ambiente;
using testsupport::botoesLigados;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;
using namespace leitetest;

namespace {

// Chooses the supplier in the lookup's dialog, opened with F2.
void escolhe(FrmEntLeite *w, int fornecedor)
{
    // Tab focus puts the lookup in the state that keyboard users reach it in, so the F2 below goes
    // to the lookup and not to another control.
    w->LKP_Fornecedor->setFocus(Qt::TabFocusReason);
    // The handler is registered before F2 is pressed, so it is waiting when the chooser appears.
    // It then acts inside the chooser, checking its title and picking the row.
    testsupport::quandoAbrir<app::DialogoEscolha>([fornecedor](app::DialogoEscolha *d) {
        QCOMPARE(d->windowTitle(), QString("Escolha o Fornecedor"));
        // Moving the chooser's current row to the supplier's code is what makes accept() return
        // that supplier. The check on the lookup's key, two lines down, proves it.
        d->grade()->dataset()->locate("CD_FORNECEDOR", fornecedor);
        d->accept();
    });
    tecla(w, Qt::Key_F2);
    QCOMPARE(w->LKP_Fornecedor->chave().toInt(), fornecedor);
    // the offscreen platform does not hand the focus back by itself
    w->window()->activateWindow();
    // QTRY_VERIFY polls until the lookup holds the focus again. The Enter walk in digitaEntrada
    // depends on this.
    QTRY_VERIFY(w->LKP_Fornecedor->hasFocus());
}

// Types one delivery into the entry panel (the window is inserting or
// altering) and records it with Enter on "Gravar".
void digitaEntrada(FrmEntLeite *w, int fornecedor, bool bom, const QString &quantidade)
{
    (bom ? w->RB_Bom : w->RB_Acido)->click();
    // Picking the supplier leaves the focus on the lookup. Each Enter then moves one step: to the
    // quantity, to "Gravar", and finally records the delivery.
    escolhe(w, fornecedor);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->Edit_Quantidade->hasFocus());
    // Selecting first makes the typed litres replace whatever an altered row showed, instead of
    // being appended to it.
    w->Edit_Quantidade->selectAll();
    digita(w->Edit_Quantidade, quantidade);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->Gravar->hasFocus());
    tecla(w, Qt::Key_Return);
}

} // namespace

// Each private slot is one QTest case. A slot ending in _data feeds rows to the slot of the same
// name, which runs once per row. Every case builds its own Ambiente, so no rows or stock carry
// over between cases.
class TestEntradaLeite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodAndAcidRowsAndContinuousEntry();
    void chooserOfActiveSuppliersByName();
    void emptyFieldsAndQuantities_data();
    void emptyFieldsAndQuantities();
    void notANumberIsReported();
    void secondGoodRowRefusedOnInsert_data();
    void secondGoodRowRefusedOnInsert();
    void secondGoodRowRefusedOnAlteration();
    void unchangedAlterationAndGoodToAcid();
    void alterationUsesWhatTheDatabaseHolds();
    void saveAndStockTogetherOrNeither();
    void totalsPerDate();
    void dateFieldCancelsAndCloseQuestion();
    void supplierCodeTyped();
};

void TestEntradaLeite::goodAndAcidRowsAndContinuousEntry()
{
    Ambiente amb;
    // The window is opened through the main menu's action of this name. Later cases open it
    // directly with abreJanela.
    amb.menu("Entrada_de_Leite");
    auto *w = app::janela<FrmEntLeite>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Entrada de Leite"));
    QCOMPARE(w->Edit_Data->data(), QDate::currentDate());
    QVERIFY(!w->Painel_Entrada->isEnabled());
    // While browsing, only these buttons are enabled. Cancelar stays off until an entry or
    // alteration starts.
    QCOMPARE(botoesLigados(w), QStringList({"Entrada", "Alterar", "Deletar", "Primeiro", "Anterior", "Proximo",
                                            "Ultimo", "Sair"}));
    // Totals are shown with the comma as the decimal sign and no trailing zeros, followed by "
    // LITROS". With no rows for the day, the total reads "0 LITROS".
    QCOMPARE(w->lb_TotalBom->text(), QString("0 LITROS"));
    QVERIFY(!w->Apagar_Entrada->isEnabled());

    tecla(w, Qt::Key_F4);
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->Painel_Entrada->isEnabled());
    // The list is disabled during insertion, so its current row cannot move under an entry being
    // typed.
    QVERIFY(!w->Grid_Entradas->isEnabled());
    QCOMPARE(botoesLigados(w), QStringList({"Cancelar", "Sair"}));
    QVERIFY(w->RB_Bom->hasFocus());
    // Enter walks the panel: the supplier, the quantity, "Gravar"
    tecla(w, Qt::Key_Return);
    QVERIFY(w->LKP_Fornecedor->hasFocus());

    // "120,5" is typed with the comma decimal. It is stored as 120.50 in the good-milk column.
    digitaEntrada(w, 1, true, "120,5");
    // recorded, and the next delivery starts at once with the kind kept
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->LKP_Fornecedor->texto().isEmpty());
    QVERIFY(w->Edit_Quantidade->text().isEmpty());
    QVERIFY(w->RB_Bom->isChecked());
    QVERIFY(w->RB_Bom->hasFocus());
    digitaEntrada(w, 1, false, "30");
    digitaEntrada(w, 2, true, "80");
    // Good litres go in the first column and acid litres in the second. For example, supplier 1's
    // acid 30 is stored as 0.00/30.00, so a supplier may hold one row of each kind on a day.
    QCOMPARE(entradas(amb), QStringList({"1:120.50/0.00", "1:0.00/30.00", "2:80.00/0.00"}));
    QCOMPARE(amb.conexao().execute("select count(*) as N from ENTRADA_PRODUTO where PAGO = 'N'").value("N").toInt(), 3);
    // Acid milk also enters the stock: 120.50 + 30 + 80 = 230.50.
    QCOMPARE(estoque(amb), QString("230.50"));
    // The totals split by kind: good is 120,5 + 80 = 200,5, and acid is 30.
    QCOMPARE(w->lb_TotalBom->text(), QString("200,5 LITROS"));
    QCOMPARE(w->lb_TotalAcido->text(), QString("30 LITROS"));
    QCOMPARE(w->Q_Entradas->recordCount(), 3);
    // The list carries the supplier's name beside its code, so the first row shows supplier 1's
    // name.
    QCOMPARE(w->Q_Entradas->value(0, "FORNECEDOR").toString(), QString("JOSE APARECIDO DA SILVA"));

    // F8: browsing, the list's current row shown in the fields
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QVERIFY(w->Apagar_Entrada->isEnabled());
    // Row numbers start at 0, so row 1 is the second delivery recorded: supplier 1's 30 acid
    // litres. The fields follow it, and the quantity is shown with two decimals.
    w->Q_Entradas->setRecNo(1);
    QCOMPARE(w->LKP_Fornecedor->chave().toInt(), 1);
    QCOMPARE(w->lb_NomeFornecedor->text(), QString("JOSE APARECIDO DA SILVA"));
    QVERIFY(w->RB_Acido->isChecked());
    QCOMPARE(w->Edit_Quantidade->text(), QString("30,00"));
}

void TestEntradaLeite::chooserOfActiveSuppliersByName()
{
    Ambiente amb;
    // Supplier 4 is made inactive before the window opens, so its row should be missing from the
    // chooser.
    amb.conexao().execute("update FORNECEDOR set ATIVO = 'N' where CD_FORNECEDOR = 4");
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->LKP_Fornecedor->hasFocus());
    QStringList vistos;
    // The chooser's three column headers are collected first, then the first cell of each row,
    // before anything is typed into its search.
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        auto *modelo = d->grade()->model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            vistos << modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (int r = 0; r < modelo->rowCount(); ++r)
            vistos << modelo->index(r, 0).data().toString();
        digita(d->busca(), "seb"); // the search goes by name
        tecla(d, Qt::Key_Return);      // Enter is the chooser's, not the window's
    });
    // Space on the lookup opens the chooser as well, not only F2.
    tecla(w, Qt::Key_Space);
    // The three headers are followed by the names of the active suppliers alone. Inactive supplier
    // 4 never appears.
    QCOMPARE(vistos, QStringList({"NOME", "FAZENDA", "PRECO", "JOSE APARECIDO DA SILVA", "MARIA DAS GRAÇAS PEREIRA",
                                  "SEBASTIÃO RIBEIRO"}));
    // Typing "seb" and pressing Enter picked SEBASTIÃO RIBEIRO, whose code is 3.
    QCOMPARE(w->LKP_Fornecedor->chave().toInt(), 3);
    QCOMPARE(w->lb_NomeFornecedor->text(), QString("SEBASTIÃO RIBEIRO"));
    // F8 ends the insertion so the case leaves the window browsing.
    tecla(w, Qt::Key_F8);
}

// Each row spoils one required input. A supplier of 0 means the chooser is never used, "0" and
// "-5" litres count as missing, and semData clears the date.
void TestEntradaLeite::emptyFieldsAndQuantities_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<bool>("semData");
    QTest::newRow("no supplier") << 0 << "10" << false;
    QTest::newRow("no quantity") << 1 << "" << false;
    QTest::newRow("zero litres") << 1 << "0" << false;
    QTest::newRow("negative litres") << 1 << "-5" << false;
    QTest::newRow("no date") << 1 << "10" << true;
}

void TestEntradaLeite::emptyFieldsAndQuantities()
{
    QFETCH(int, fornecedor);
    QFETCH(QString, quantidade);
    QFETCH(bool, semData);
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    if (semData)
        w->Edit_Data->setTexto(QString());
    if (fornecedor)
        escolhe(w, fornecedor);
    // Tab focus selects the line edit's text, and no Enter walk is used here, since a field may be
    // missing.
    w->Edit_Quantidade->setFocus(Qt::TabFocusReason);
    digita(w->Edit_Quantidade, quantidade);
    Mensagens m;
    w->Gravar->click();
    // Every row gets the same message, whichever input is at fault.
    QCOMPARE(m.textos(), QStringList({"Preencha os campos, Data, Quantidade, Valor e Fornecedor"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(m.vistas()[0].botoes, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(w->modo(), Modo::Inserindo);
    // The refused entry is left as typed, and the window stays inserting, so the user only
    // corrects the faulty field.
    QCOMPARE(w->Edit_Quantidade->text(), quantidade); // as typed
    QCOMPARE(entradas(amb), QStringList());
    // Nothing was written, so the stock keeps its starting 0.00.
    QCOMPARE(estoque(amb), QString("0.00"));
}

void TestEntradaLeite::notANumberIsReported()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    escolhe(w, 3);
    // Enter after the supplier moves the focus into the quantity field. The next Enter then leaves
    // it.
    tecla(w, Qt::Key_Return);
    // the box takes no such text from the keys any more ("1,23"); one put
    // in by other means is still reported
    w->Edit_Quantidade->setText("1,2-3");
    {
        Mensagens m;
        tecla(w, Qt::Key_Return); // leaving the field converts it
        QCOMPARE(m.quantas(), 1);
        QVERIFY(m.ultimo().startsWith("'1,2-3' não é um valor numérico válido"));
        // An unconvertible quantity is reported with the Critical icon. Missing fields use
        // Information.
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    {
        Mensagens m;
        // Saving converts the field again and shows the same report, once, with no row written.
        w->Gravar->click();
        QCOMPARE(m.quantas(), 1);
        QVERIFY(m.ultimo().startsWith("'1,2-3' não é um valor numérico válido"));
    }
    QCOMPARE(w->modo(), Modo::Inserindo);
    QCOMPARE(entradas(amb), QStringList());
}

void TestEntradaLeite::secondGoodRowRefusedOnInsert_data()
{
    // The duplicate question's answer decides the outcome: Yes ends the insertion, and No keeps
    // it, returning to the supplier.
    QTest::addColumn<bool>("cancela");
    QTest::newRow("yes cancels") << true;
    QTest::newRow("no goes back to the supplier") << false;
}

void TestEntradaLeite::secondGoodRowRefusedOnInsert()
{
    QFETCH(bool, cancela);
    Ambiente amb;
    // Supplier 2 already has good milk today and also yesterday. Only today's row makes the new
    // good delivery a duplicate, as the list of today shows only one row.
    insereNoBanco(amb, 2, "100", "0", QDate::currentDate());
    insereNoBanco(amb, 2, "100", "0", QDate::currentDate().addDays(-1)); // another day
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    Mensagens m;
    // The answer is set before the question is asked. The box offers Yes and No with the Critical
    // icon.
    m.responde(cancela ? QMessageBox::Yes : QMessageBox::No);
    digitaEntrada(w, 2, true, "50");
    QCOMPARE(m.textos(), QStringList({"Já Existe entrada de Leite Nesta data para este fornecedor! , Cancela entrada ? ! "}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(m.vistas()[0].botoes, QMessageBox::Yes | QMessageBox::No);
    // Whatever the answer, the second good row is not written.
    QCOMPARE(entradas(amb), QStringList({"2:100.00/0.00"}));
    if (cancela) {
        QCOMPARE(w->modo(), Modo::Navegando);
    } else {
        QCOMPARE(w->modo(), Modo::Inserindo);
        QTRY_VERIFY(w->LKP_Fornecedor->hasFocus());
        QVERIFY(!w->Cancelar->isEnabled());
        // the acid milk of the same supplier is no duplicate
        m.limpa();
        // The 50 litres typed are still in the field. Switching to acid and saving records them as
        // 0.00/50.00 without a question.
        w->RB_Acido->click();
        w->Gravar->click();
        QCOMPARE(m.quantas(), 0);
        QCOMPARE(entradas(amb), QStringList({"2:100.00/0.00", "2:0.00/50.00"}));
        // F8 still cancels
        tecla(w, Qt::Key_F8);
        QCOMPARE(w->modo(), Modo::Navegando);
    }
}

void TestEntradaLeite::secondGoodRowRefusedOnAlteration()
{
    Ambiente amb;
    insereNoBanco(amb, 2, "100", "0", QDate::currentDate());
    insereNoBanco(amb, 2, "0", "40", QDate::currentDate());
    insereNoBanco(amb, 3, "60", "0", QDate::currentDate());
    // A known stock of 200 shows that neither refused alteration below moves it.
    amb.conexao().execute("update PRODUTO set ESTOQUE_ATUAL = 200 where CD_PRODUTO = 1");
    auto *w = app::abreJanela<FrmEntLeite>();
    // the acid row turned into good milk: supplier 2 has good milk already
    w->Q_Entradas->setRecNo(1);
    w->Alterar->click();
    QCOMPARE(w->modo(), Modo::Alterando);
    QVERIFY(w->LKP_Fornecedor->hasFocus());
    Mensagens m;
    // Two answers are queued in order: No on the first question keeps the alteration open, and Yes
    // on the second cancels it.
    m.responde({QMessageBox::No, QMessageBox::Yes});
    w->RB_Bom->click();
    w->Gravar->click();
    QCOMPARE(m.textos(), QStringList({FrmEntLeite::textoDuplicada()}));
    QCOMPARE(w->modo(), Modo::Alterando);
    // The duplicate check runs again on each save, so the second click asks again.
    w->Gravar->click(); // asked again; Yes cancels
    QCOMPARE(m.quantas(), 2);
    QCOMPARE(w->modo(), Modo::Navegando);
    // supplier 3's good row given to supplier 2: a duplicate as well
    w->Q_Entradas->setRecNo(2);
    w->Alterar->click();
    escolhe(w, 2);
    m.responde(QMessageBox::Yes);
    w->Gravar->click();
    QCOMPARE(m.quantas(), 3);
    // After three refusals, the rows and the stock of 200.00 are exactly as set up.
    QCOMPARE(entradas(amb), QStringList({"2:100.00/0.00", "2:0.00/40.00", "3:60.00/0.00"}));
    QCOMPARE(estoque(amb), QString("200.00"));
}

void TestEntradaLeite::unchangedAlterationAndGoodToAcid()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    digitaEntrada(w, 1, true, "100");
    digitaEntrada(w, 3, true, "70");
    tecla(w, Qt::Key_F8);
    // The stock after the two good deliveries is 100 + 70 = 170.
    QCOMPARE(estoque(amb), QString("170.00"));

    // unchanged: not a duplicate of itself; stock out and in again
    Mensagens m;
    w->Q_Entradas->setRecNo(0);
    w->Alterar->click();
    // Saving an unaltered row asks nothing, because the row is not compared with itself. Its
    // litres leave the stock and come back: 170 − 100 + 100 = 170.
    w->Gravar->click();
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QCOMPARE(entradas(amb), QStringList({"1:100.00/0.00", "3:70.00/0.00"}));
    QCOMPARE(estoque(amb), QString("170.00"));

    // good into acid milk, same litres: the row rewritten, the stock as it was
    w->Q_Entradas->setRecNo(1);
    w->Alterar->click();
    // Changing 70 good litres to 70 acid litres rewrites the columns, but the stock ignores the
    // kind, so it stays 170.
    w->RB_Acido->click();
    w->Gravar->click();
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(entradas(amb), QStringList({"1:100.00/0.00", "3:0.00/70.00"}));
    QCOMPARE(estoque(amb), QString("170.00"));
    QCOMPARE(w->lb_TotalBom->text(), QString("100 LITROS"));
    QCOMPARE(w->lb_TotalAcido->text(), QString("70 LITROS"));
    // the list stands on the supplier just altered
    QCOMPARE(w->Q_Entradas->value("CD_FORNECEDOR").toInt(), 3);

    // another supplier and more litres: the stock follows the difference
    w->Alterar->click();
    escolhe(w, 4);
    w->Edit_Quantidade->setFocus(Qt::TabFocusReason);
    // Supplier 4 with 75,25 litres: 170 − 70 + 75.25 = 175.25.
    digita(w->Edit_Quantidade, "75,25");
    w->Gravar->click();
    QCOMPARE(entradas(amb), QStringList({"1:100.00/0.00", "4:0.00/75.25"}));
    QCOMPARE(estoque(amb), QString("175.25"));
    QCOMPARE(w->Q_Entradas->value("CD_FORNECEDOR").toInt(), 4);
}

void TestEntradaLeite::alterationUsesWhatTheDatabaseHolds()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    digitaEntrada(w, 1, true, "100");
    tecla(w, Qt::Key_F8);
    // another workstation corrects the row to 150 litres meanwhile
    auto outra = amb.outraConexao();
    outra->transaction([](db::Transaction &tx) {
        tx.execute("update ENTRADA_PRODUTO set QUANTLTBOM = 150 where CD_FORNECEDOR = 1");
        tx.execute("EXECUTE PROCEDURE ATUAL_PROD_FORN_INS_LEITE 50, 1");
    });
    // The other workstation moved the stock along with the row, so it now reads 150.
    QCOMPARE(estoque(amb), QString("150.00"));
    // this list still shows 100; altered to 80, the stock holds 80
    w->Alterar->click();
    // The list was read before the other workstation's change, so it still shows 100,00.
    QCOMPARE(w->Edit_Quantidade->text(), QString("100,00"));
    w->Edit_Quantidade->setFocus(Qt::TabFocusReason);
    digita(w->Edit_Quantidade, "80");
    // The stock loses the 150 held in the database, not the 100 shown: 150 − 150 + 80 = 80. Using
    // the shown value would have left 130.
    w->Gravar->click();
    QCOMPARE(entradas(amb), QStringList({"1:80.00/0.00"}));
    QCOMPARE(estoque(amb), QString("80.00"));

    // a row deleted elsewhere: nothing changes here, the list is read again
    w->Alterar->click();
    outra->transaction([](db::Transaction &tx) {
        tx.execute("delete from ENTRADA_PRODUTO where CD_FORNECEDOR = 1");
        tx.execute("EXECUTE PROCEDURE ATUAL_PROD_FORN_DEL_LEITE 80, 1");
    });
    Mensagens m;
    w->Gravar->click();
    QCOMPARE(m.textos(), QStringList({app::textoAlteradoEmOutraEstacao()}));
    QCOMPARE(w->modo(), Modo::Navegando);
    // After the refusal the list is read again. It comes back empty, and the stock 80 − 80 = 0.00
    // matches.
    QCOMPARE(w->Q_Entradas->recordCount(), 0);
    QCOMPARE(entradas(amb), QStringList());
    QCOMPARE(estoque(amb), QString("0.00"));
}

void TestEntradaLeite::saveAndStockTogetherOrNeither()
{
    Ambiente amb;
    insereNoBanco(amb, 1, "100", "0", QDate::currentDate());
    auto *w = app::abreJanela<FrmEntLeite>();
    // without the milk product the stock cannot move: neither can the rows
    amb.conexao().execute("update PRODUTO set CD_PRODUTO = 99 where CD_PRODUTO = 1");
    tecla(w, Qt::Key_F4);
    {
        Mensagens m;
        // The insertion fails as a whole: one message, and no new row beside the existing 100.
        digitaEntrada(w, 2, true, "40");
        QCOMPARE(m.quantas(), 1);
        QVERIFY(m.ultimo().startsWith("Produto não cadastrado: o estoque não foi alterado."));
    }
    QCOMPARE(w->modo(), Modo::Inserindo); // the entry stays as typed
    QCOMPARE(w->Edit_Quantidade->text(), QString("40"));
    tecla(w, Qt::Key_F8);
    w->Q_Entradas->setRecNo(0);
    // Altering the stored row to 10 litres is refused in the same way, with one message.
    w->Alterar->click();
    w->Edit_Quantidade->setFocus(Qt::TabFocusReason);
    digita(w->Edit_Quantidade, "10");
    {
        Mensagens m;
        w->Gravar->click();
        QCOMPARE(m.quantas(), 1);
    }
    tecla(w, Qt::Key_F8);
    {
        Mensagens m;
        m.responde({QMessageBox::Yes, QMessageBox::Yes});
        // F6 acts on the current row. Both queued questions are answered Yes, and the last box
        // shown is the stock refusal.
        tecla(w, Qt::Key_F6);
        QVERIFY(m.textos().last().startsWith("Produto não cadastrado: o estoque não foi alterado."));
    }
    // After the three failures, only the original row with 100 litres remains.
    QCOMPARE(entradas(amb), QStringList({"1:100.00/0.00"}));
    QCOMPARE(w->Q_Entradas->recordCount(), 1);
}

void TestEntradaLeite::totalsPerDate()
{
    Ambiente amb;
    const QDate ontem = QDate::currentDate().addDays(-1);
    // The rows from yesterday give good = 100.5 + 1000 = 1100,5 and acid = 12. Today holds only
    // supplier 3's 50.
    insereNoBanco(amb, 1, "100.5", "0", ontem);
    insereNoBanco(amb, 1, "0", "12", ontem);
    insereNoBanco(amb, 2, "1000", "0", ontem);
    insereNoBanco(amb, 3, "50", "0", QDate::currentDate());
    // a purchase of another product on the same day is not milk
    amb.conexao().execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANT, VLRTOTAL, "
                          "DTENTRADA, PAGO) values (1, 4, 8, 10, 25, current_date, 'N')");
    // Today's list counts only the milk row. The purchase of product 8 is left out of the list and
    // out of the totals.
    auto *w = app::abreJanela<FrmEntLeite>();
    QCOMPARE(w->Q_Entradas->recordCount(), 1);
    QCOMPARE(w->lb_TotalBom->text(), QString("50 LITROS"));
    QCOMPARE(w->lb_TotalAcido->text(), QString("0 LITROS"));

    // The date is typed as six digits, day month year, over a full selection, and Enter applies
    // it.
    auto trocaData = [&](const QDate &d) {
        w->Edit_Data->editor()->setFocus(Qt::MouseFocusReason);
        w->Edit_Data->editor()->selectAll();
        digita(w->Edit_Data->editor(), d.toString("ddMMyy"));
        tecla(w, Qt::Key_Return);
    };
    trocaData(ontem);
    QVERIFY(w->Grid_Entradas->hasFocus()); // Enter left the date for the list
    QCOMPARE(w->dataAtual(), ontem);
    QCOMPARE(w->Q_Entradas->recordCount(), 3);
    QCOMPARE(w->lb_TotalBom->text(), QString("1100,5 LITROS"));
    QCOMPARE(w->lb_TotalAcido->text(), QString("12 LITROS"));
    // After a date change, the fields show the first row of the new list: supplier 1.
    QCOMPARE(w->LKP_Fornecedor->chave().toInt(), 1); // the first row shown

    // a delivery typed on that date goes into that date
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->RB_Bom->hasFocus());
    // Supplier 3's good row is on today, so 5 good litres yesterday is no duplicate.
    digitaEntrada(w, 3, true, "5");
    tecla(w, Qt::Key_F8);
    QCOMPARE(entradas(amb, ontem).last(), QString("3:5.00/0.00"));
    // The new row counts in that date's total: 1100,5 + 5 = 1105,5.
    QCOMPARE(w->lb_TotalBom->text(), QString("1105,5 LITROS"));

    // Thirty-one days back there are no rows, so the totals read zero, delete is off and the
    // lookup is empty.
    trocaData(ontem.addDays(-30));
    QCOMPARE(w->Q_Entradas->recordCount(), 0);
    QCOMPARE(w->lb_TotalBom->text(), QString("0 LITROS"));
    QCOMPARE(w->lb_TotalAcido->text(), QString("0 LITROS"));
    QVERIFY(!w->Apagar_Entrada->isEnabled());
    QVERIFY(w->LKP_Fornecedor->texto().isEmpty());
    Mensagens m;
    // Alterar on an empty list refuses with a message and does not enter alteration.
    w->Alterar->click();
    QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!"}));
}

void TestEntradaLeite::dateFieldCancelsAndCloseQuestion()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    escolhe(w, 2);
    // Putting the focus in the date while inserting cancels the insertion. The window returns to
    // browsing, and the chosen supplier is cleared.
    w->Edit_Data->editor()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(w->LKP_Fornecedor->texto().isEmpty());
    QVERIFY(!w->Painel_Entrada->isEnabled());

    tecla(w, Qt::Key_F4);
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        // During insertion, close() asks the cancellation question. No makes close() return false,
        // and the insertion stays as it was.
        QVERIFY(!w->close());
        QCOMPARE(m.textos(), QStringList({app::FormCadastro::perguntaCancelamento()}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(w->modo(), Modo::Inserindo);
    }
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->close();
    }
    // QTRY_VERIFY waits until app::janela no longer finds the window.
    QTRY_VERIFY(!app::janela<FrmEntLeite>());
    // browsing, it closes without a question
    auto *w2 = app::abreJanela<FrmEntLeite>();
    Mensagens m;
    w2->Sair->click();
    QCOMPARE(m.quantas(), 0);
    QTRY_VERIFY(!app::janela<FrmEntLeite>());
}

void TestEntradaLeite::supplierCodeTyped()
{
    // at the keyboard: the supplier's code typed, its name shown, the
    // delivery recorded without the list ever opening
    Ambiente amb;
    auto *w = app::abreJanela<FrmEntLeite>();
    tecla(w, Qt::Key_F4);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->LKP_Fornecedor->hasFocus());
    // The lookup's placeholder text names F2 as the way to the chooser.
    QVERIFY(w->LKP_Fornecedor->editor()->placeholderText().contains("F2")); // how to reach the list
    testsupport::digitaNoFoco("3");
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->lb_NomeFornecedor->text(), QString("SEBASTIÃO RIBEIRO"));
    QVERIFY(w->Edit_Quantidade->hasFocus());
    // "1.250,5" uses the dot for thousands and the comma for decimals, and is stored as 1250.50.
    testsupport::digitaNoFoco("1.250,5");
    // The first Enter leaves the quantity for "Gravar", and the second records the delivery.
    tecla(w, Qt::Key_Return);
    tecla(w, Qt::Key_Return);
    QCOMPARE(entradas(amb), QStringList({"3:1250.50/0.00"}));
    // an inactive supplier's code is no code of the list
    amb.conexao().execute("update FORNECEDOR set ATIVO = 'N' where CD_FORNECEDOR = 2");
    // The suppliers table is reopened, so the lookup sees supplier 2's deactivation.
    w->Tb_Fornecedor->close();
    w->Tb_Fornecedor->open();
    // Reopening may move the focus; either place is accepted before the focus is set back on the
    // lookup.
    QTRY_VERIFY(w->LKP_Fornecedor->hasFocus() || w->RB_Bom->hasFocus());
    w->LKP_Fornecedor->setFocus(Qt::TabFocusReason);
    testsupport::digitaNoFoco("2");
    Mensagens m;
    tecla(w, Qt::Key_Return);
    // An inactive supplier's typed code is refused as unknown. The message points to F2.
    QCOMPARE(m.textos(), QStringList({"Código não cadastrado: 2\nTecle F2 para escolher na lista."}));
}

// QTEST_MAIN creates the application the windows need and runs every slot in declaration order.
QTEST_MAIN(TestEntradaLeite)
#include "test_entrada_leite.moc"
