// Purchases of products typed at the keyboard: the date and supplier, the
// product's list dropping down as the field is entered, kilograms and the
// amount to pay computed on Enter (and the amount again on "Gravar"),
// continuous entry, alterations moving stock between products, and refusals
// that keep what was typed and leave rows and stock alone. (The day without
// purchases, deletions and settled purchases: tests/app/test_janelas_entrada.)

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "compras_comum.h"
#include "db/dataset.h"
#include "production/compras.h"
#include "production/frmentradaprodutos.h"
#include "production/janela_compras.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using production::FrmEntradaProdutos;
using Modo = FrmEntradaProdutos::Modo;
using testsupport::Ambiente;
using testsupport::botoesLigados;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;
using namespace comprastest;

namespace {

const QDate kHoje = QDate::currentDate();

// Types into a field and presses Enter there.
void digitaEnter(FrmEntradaProdutos *w, QWidget *campo, const QString &texto)
{
    // Checks focus first, so a step that fails to move focus fails here instead of typing into the
    // wrong field; only line edits get select-all so typing replaces their text.
    QVERIFY(campo->hasFocus());
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        e->selectAll();
    digita(campo, texto);
    tecla(w, Qt::Key_Return);
}

// From the product chosen on: quantity, kilograms (empty: as proposed),
// price, each with Enter, then Enter on "Gravar"; the list of the next
// purchase is left without a choice.
void digitaCompra(FrmEntradaProdutos *w, const QString &quant, const QString &kg, const QString &valor)
{
    // Return accepts the product chosen in the list; an empty kg types nothing, so the selected
    // proposal stays.
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_Quantidade, quant);
    digitaEnter(w, w->Edit_TotalKg, kg);
    digitaEnter(w, w->Edit_ValorKg, valor);
    QVERIFY(w->Gravar->hasFocus());
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_Return); }, 0);
}

} // namespace

class TestEntradaProdutos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void examplesAndContinuousEntry();
    void amountRecomputedOnSave();
    void refusalsKeepWhatWasTyped_data();
    void refusalsKeepWhatWasTyped();
    void alterationMovesStockBetweenProducts();
    void failingSaveLeavesStock();
    void supplierFilterAndClosing();
};

void TestEntradaProdutos::examplesAndContinuousEntry()
{
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    amb.menu("Compra_de_Produtos");
    auto *w = app::janela<FrmEntradaProdutos>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("COMPRA DE PRODUTOS"));
    QVERIFY(w->Edit_Data->vazia());
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QVERIFY(!w->Q_Compras->isActive()); // nothing until "Localizar"
    QCOMPARE(w->lb_Total->text(), QString("R$ 0,00"));
    QCOMPARE(botoesLigados(w), QStringList({"Entrada", "Alterar", "Deletar", "Primeiro", "Anterior", "Proximo",
                                            "Ultimo", "Sair"}));
    {
        Mensagens m;
        // F4 with no date and supplier chosen is refused with an information message and the
        // window keeps browsing.
        tecla(w, Qt::Key_F4);
        QCOMPARE(m.textos(), QStringList({"ESCOLHA A DATA E O FORNECEDOR "}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(w->modo(), Modo::Navegando);
    }
    w->close();
    QTRY_VERIFY(!app::janela<FrmEntradaProdutos>());

    // Opens directly on supplier 4, whose name the label then shows.
    w = abre(amb, 4);
    QCOMPARE(w->lb_NomeFornecedor->text(), QString("EMBALAGENS MINAS LTDA"));
    // F4 starts entry with the product list dropped down and product 50 taken, shown as EMBALAGEM
    // 500G.
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 50);
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->Painel_Entrada->isEnabled());
    QVERIFY(!w->Painel_Selecao->isEnabled());
    QVERIFY(!w->Grid_Compras->isEnabled());
    QCOMPARE(botoesLigados(w), QStringList({"Cancelar", "Sair"}));
    QCOMPARE(w->lb_NomeProduto->text(), QString("EMBALAGEM 500G"));

    // 10 units of 0,5 kg at 8,00: 5 kg, 40,00, stock +10
    tecla(w, Qt::Key_Return);
    // Enter on quantity proposes kilograms from the unit weight, 10 × 0.5 = 5,00; the amount stays
    // empty until the price is entered.
    digitaEnter(w, w->Edit_Quantidade, "10");
    QCOMPARE(w->Edit_TotalKg->text(), QString("5,00"));
    QVERIFY(w->Edit_TotalPagar->text().isEmpty());
    // Return accepts the proposed 5,00.
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_ValorKg, "8");
    // 5 kg × 8,00 = 40, and focus moves past the amount.
    QCOMPARE(w->Edit_TotalPagar->text(), QString("40"));
    QVERIFY(w->Gravar->hasFocus()); // the amount is never typed
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_Return); }, 52);
    // The row stores supplier 4, product 50, 10 units, 5 kg, 8 per kg and 40; the stock of 50
    // rises by units, not kilograms.
    QCOMPARE(compras(amb.conexao()), QStringList({"4 50 10.00 5.00 8.00 40.00 N"}));
    QCOMPARE(estoques(amb.conexao()), QString("50:10.00 51:0.00 52:0.00 53:0.00"));
    QCOMPARE(w->lb_Total->text(), QString("R$ 40,00"));
    QCOMPARE(w->Q_Compras->recordCount(), 1);
    QCOMPARE(w->Q_Compras->value(0, "PRODUTO").toString(), QString("EMBALAGEM 500G"));
    QCOMPARE(w->Q_Compras->value(0, "FORNECEDOR").toString(), QString("EMBALAGENS MINAS LTDA"));

    // the next purchase at once, on the same date and supplier; a product
    // without a unit weight leaves the kilograms to the user
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->Edit_Quantidade->text().isEmpty());
    tecla(w, Qt::Key_Return);
    // Product 52 has no unit weight, so kg stays empty with focus waiting there; 3,5 × 12,5 =
    // 43,75 and the total becomes 40 + 43,75 = 83,75, with stock of 52 up 200 units.
    digitaEnter(w, w->Edit_Quantidade, "200");
    QVERIFY(w->Edit_TotalKg->text().isEmpty());
    QVERIFY(w->Edit_TotalKg->hasFocus());
    digitaEnter(w, w->Edit_TotalKg, "3,5");
    digitaEnter(w, w->Edit_ValorKg, "12,5");
    QCOMPARE(w->Edit_TotalPagar->text(), QString("43,75"));
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_Return); }, 0);
    QCOMPARE(compras(amb.conexao()).last(), QString("4 52 200.00 3.50 12.50 43.75 N"));
    QCOMPARE(w->lb_Total->text(), QString("R$ 83,75"));
    QCOMPARE(estoques(amb.conexao()), QString("50:10.00 51:0.00 52:200.00 53:0.00"));

    // F8: browsing, the current row in the fields
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QVERIFY(w->Painel_Selecao->isEnabled());
    QVERIFY(w->Apagar_Entrada->isEnabled());
    // Moving to the first row fills the fields from it: product 50, quantity 10,00, amount 40.
    w->Q_Compras->setRecNo(0);
    QCOMPARE(w->LKP_Produto->chave().toInt(), 50);
    QCOMPARE(w->Edit_Quantidade->text(), QString("10,00"));
    QCOMPARE(w->Edit_TotalPagar->text(), QString("40"));
}

void TestEntradaProdutos::amountRecomputedOnSave()
{
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    auto *w = abre(amb, 2);
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 50);
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_Quantidade, "10");
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_ValorKg, "8");
    QCOMPARE(w->Edit_TotalPagar->text(), QString("40"));
    // the kilograms overtyped without Enter: the amount stored follows them
    // (a third decimal is refused as typed: the column keeps two)
    w->Edit_TotalKg->setFocus(Qt::MouseFocusReason);
    w->Edit_TotalKg->selectAll();
    // Typed without Enter, so no amount is recomputed while typing; only 6,12 is kept.
    digita(w->Edit_TotalKg, "6,125");
    naListaDeProdutos(w, [w] { w->Gravar->click(); }, 0);
    // Gravar recomputes the amount from the kilograms: 6,12 × 8 = 48,96, not the 40 shown before.
    QCOMPARE(compras(amb.conexao()), QStringList({"2 50 10.00 6.12 8.00 48.96 N"}));
    QCOMPARE(w->lb_Total->text(), QString("R$ 48,96"));
}

void TestEntradaProdutos::refusalsKeepWhatWasTyped_data()
{
    QTest::addColumn<QString>("quant");
    QTest::addColumn<QString>("kg");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    // Missing, zero or negative quantity gives textoCampos; negative kg or price gives
    // textoNegativo; missing price or kg gives textoSemTotal.
    QTest::newRow("no quantity") << "" << "5" << "8" << production::textoCampos();
    QTest::newRow("quantity 0") << "0" << "5" << "8" << production::textoCampos();
    QTest::newRow("negative quantity") << "-2" << "5" << "8" << production::textoCampos();
    QTest::newRow("negative kg") << "10" << "-5" << "8" << production::textoNegativo();
    QTest::newRow("negative price") << "10" << "5" << "-8" << production::textoNegativo();
    QTest::newRow("no price") << "10" << "5" << "" << production::textoSemTotal();
    QTest::newRow("no kg") << "10" << "" << "8" << production::textoSemTotal();
}

void TestEntradaProdutos::refusalsKeepWhatWasTyped()
{
    QFETCH(QString, quant);
    QFETCH(QString, kg);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    // A stored purchase of supplier 3 for product 51, with stock 4 to match, gives the alteration
    // half a row and a nonzero stock that must not change.
    const int antiga = insereCompra(amb.conexao(), 3, 51, "4", "4", "2", "8", kHoje);
    amb.conexao().execute("update PRODUTO set ESTOQUE_ATUAL = 4 where CD_PRODUTO = 51");
    auto *w = abre(amb, 3);
    const QStringList antes = compras(amb.conexao());
    const QString estoqueAntes = estoques(amb.conexao());
    // setText rather than keys, so no Enter recomputes kg or amount before Gravar.
    auto preenche = [&] {
        for (auto [campo, valorCampo] : {std::pair{w->Edit_Quantidade, quant}, {w->Edit_TotalKg, kg},
                                         {w->Edit_ValorKg, valor}})
            campo->setText(valorCampo);
    };
    auto confere = [&](Modo modo) {
        Mensagens m;
        w->Gravar->click();
        QCOMPARE(m.textos(), QStringList({texto}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        // Only textoCampos is shown with a Yes button; the other refusals use Ok.
        QCOMPARE(m.vistas()[0].botoes, texto == production::textoCampos()
                                           ? QMessageBox::StandardButtons(QMessageBox::Yes)
                                           : QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(w->modo(), modo);
        // Each field keeps exactly the text put there.
        QCOMPARE(w->Edit_Quantidade->text(), quant);
        QCOMPARE(w->Edit_TotalKg->text(), kg);
        QCOMPARE(w->Edit_ValorKg->text(), valor);
        QCOMPARE(compras(amb.conexao()), antes);
        QCOMPARE(estoques(amb.conexao()), estoqueAntes);
    };
    // a new purchase
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 50);
    preenche();
    confere(Modo::Inserindo);
    tecla(w, Qt::Key_F8);
    // the stored one altered: neither changed nor deleted
    QCOMPARE(w->Q_Compras->value("CD_ENTRADA").toInt(), antiga);
    naListaDeProdutos(w, [w] { w->Alterar->click(); }, 0);
    QCOMPARE(w->modo(), Modo::Alterando);
    QCOMPARE(w->LKP_Produto->chave().toInt(), 51);
    preenche();
    confere(Modo::Alterando);
}

void TestEntradaProdutos::alterationMovesStockBetweenProducts()
{
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    auto *w = abre(amb, 4);
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 50);
    // 10 units of product 50 with the proposed 5 kg at 8.
    digitaCompra(w, "10", "", "8");
    tecla(w, Qt::Key_F8);
    QCOMPARE(estoques(amb.conexao()), QString("50:10.00 51:0.00 52:0.00 53:0.00"));

    // product A (10 units) altered into product B (12 units)
    naListaDeProdutos(w, [w] { w->Alterar->click(); }, 53);
    QCOMPARE(w->modo(), Modo::Alterando);
    QCOMPARE(botoesLigados(w), QStringList({"Cancelar", "Sair"}));
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_Quantidade, "12");
    QCOMPARE(w->Edit_TotalKg->text(), QString("3,00"));
    w->Gravar->click();
    QCOMPARE(w->modo(), Modo::Navegando);
    QCOMPARE(compras(amb.conexao()), QStringList({"4 53 12.00 3.00 8.00 24.00 N"}));
    QCOMPARE(estoques(amb.conexao()), QString("50:0.00 51:0.00 52:0.00 53:12.00"));
    QCOMPARE(w->lb_Total->text(), QString("R$ 24,00"));
    QCOMPARE(w->Edit_TotalPagar->text(), QString("24"));

    // altered again after another workstation corrected the row to 20
    amb.outraConexao()->transaction([](db::Transaction &tx) {
        // Another connection sets the stored quantity to 20 and runs the procedure, so the row no
        // longer matches the 12 the window read.
        tx.execute("update ENTRADA_PRODUTO set QUANT = 20 where CD_PRODUTO = 53");
        tx.execute("EXECUTE PROCEDURE ATUAL_PROD_FORN_INS_LEITE 8, 53");
    });
    naListaDeProdutos(w, [w] { w->Alterar->click(); }, 0);
    QCOMPARE(w->Edit_Quantidade->text(), QString("12,00")); // the list as read
    w->Edit_Quantidade->setFocus(Qt::TabFocusReason);
    // 5 units give 1,25 kg and 10,00; the stock of 53 is expected at 5 after the other
    // workstation's change.
    digitaEnter(w, w->Edit_Quantidade, "5");
    w->Gravar->click();
    QCOMPARE(compras(amb.conexao()), QStringList({"4 53 5.00 1.25 8.00 10.00 N"}));
    QCOMPARE(estoques(amb.conexao()), QString("50:0.00 51:0.00 52:0.00 53:5.00"));
}

void TestEntradaProdutos::failingSaveLeavesStock()
{
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    // Makes the save fail with a message starting "falha de teste".
    instalaFalhaDeTeste(amb.conexao());
    auto *w = abre(amb, 1);
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 50);
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_Quantidade, "13");
    tecla(w, Qt::Key_Return);
    digitaEnter(w, w->Edit_ValorKg, "8");
    {
        Mensagens m;
        tecla(w, Qt::Key_Return); // on "Gravar"
        QCOMPARE(m.quantas(), 1);
        QVERIFY2(m.ultimo().startsWith("falha de teste"), qPrintable(m.ultimo()));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    // Nothing written, stock untouched, and the quantity keeps "13" as typed rather than "13,00".
    QCOMPARE(w->modo(), Modo::Inserindo); // as typed
    QCOMPARE(w->Edit_Quantidade->text(), QString("13"));
    QCOMPARE(compras(amb.conexao()), QStringList());
    QCOMPARE(estoques(amb.conexao()), QString("50:0.00 51:0.00 52:0.00 53:0.00"));
}

void TestEntradaProdutos::supplierFilterAndClosing()
{
    Ambiente amb;
    cadastraProdutos(amb.conexao());
    const QDate ontem = kHoje.addDays(-1);
    // Yesterday supplier 1 has purchases of 5 and 10, supplier 2 one of 20; one more of supplier 1
    // is today.
    insereCompra(amb.conexao(), 1, 50, "1", "0.5", "10", "5", ontem);
    insereCompra(amb.conexao(), 2, 51, "2", "2", "10", "20", ontem);
    insereCompra(amb.conexao(), 1, 53, "4", "1", "10", "10", ontem);
    insereCompra(amb.conexao(), 1, 50, "8", "4", "10", "40", kHoje);
    // milk deliveries of the same day are no purchases
    amb.conexao().execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, "
                          "QUANTLTACIDO, DTENTRADA, PAGO) values (1, 1, 1, 100, 0, :D, 'N')",
                          {{"D", ontem}});
    // Opens on supplier 1 yesterday: two purchases, 5 + 10 = 15, and the milk delivery of that
    // date is not listed.
    auto *w = abre(amb, 1, ontem);
    QCOMPARE(w->Q_Compras->recordCount(), 2);
    QCOMPARE(w->lb_Total->text(), QString("R$ 15,00"));
    // the supplier taken away: every supplier of the date
    w->LKP_Fornecedor->setFocus(Qt::TabFocusReason);
    // Delete clears the supplier; Localizar then lists all three purchases of the date, 15 + 20 =
    // 35.
    tecla(w, Qt::Key_Delete);
    QVERIFY(!w->LKP_Fornecedor->chave().isValid());
    QVERIFY(w->lb_NomeFornecedor->text().isEmpty());
    w->Localizar->click();
    QCOMPARE(w->Q_Compras->recordCount(), 3);
    QCOMPARE(w->lb_Total->text(), QString("R$ 35,00"));
    {
        Mensagens m;
        tecla(w, Qt::Key_F4); // a purchase needs its supplier
        QCOMPARE(m.textos(), QStringList({"ESCOLHA A DATA E O FORNECEDOR "}));
    }

    // Supplier 2 set in code before entry starts.
    w->LKP_Fornecedor->setChave(2);
    naListaDeProdutos(w, [w] { tecla(w, Qt::Key_F4); }, 0);
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        // Answering No makes close return false and keeps the entry being typed.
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
    QTRY_VERIFY(!app::janela<FrmEntradaProdutos>());
    // The four inserted purchases remain; the cancelled entry added none.
    QCOMPARE(compras(amb.conexao()).size(), 4);
}

QTEST_MAIN(TestEntradaProdutos)
#include "test_entrada_produtos.moc"
