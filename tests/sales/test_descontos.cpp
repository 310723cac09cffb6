// The special prices driven by keys: the choosers that open as soon as
// their field is entered, the required fields, one price per customer and
// product (an alteration may keep its own pair; no other pair that has a
// price may be saved again), and the deletion.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "sales/frmcadclientedesconto.h"
#include "support/gui.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using sales::FrmCadClienteDesconto;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// "customer/product price" of every special price.
QStringList precos(Ambiente &amb)
{
    // Ordered by customer and product, with prices at three decimals, so each comparison sees the
    // whole table in a fixed order.
    const db::Result r = amb.conexao().execute(
        "select * from CLIENTE_PRODUTO_DESCONTO order by CD_CLIENTE, CD_PRODUTO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1/%2 %3")
                      .arg(r.value(i, "CD_CLIENTE").toInt())
                      .arg(r.value(i, "CD_PRODUTO").toInt())
                      .arg(db::Decimal::fromVariant(r.value(i, "PRECO"), 3).toString());
    return linhas;
}

// Presses the key; the chooser it opens picks the row whose key is
// `codigo`, or is closed without a choice when `codigo` is 0. Returns the
// chooser's title and column titles.
QStringList escolhe(QWidget *w, int key, int codigo)
{
    QStringList visto;
    bool feito = false;
    // The handler is put in place before the key is pressed, because the key itself opens the
    // chooser that the handler has to answer.
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        visto << d->windowTitle();
        db::DatasetModel *m = d->grade()->modelo();
        for (int i = 0; i < m->columnCount(); ++i)
            visto << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (codigo) {
            db::Dataset *lista = d->grade()->dataset();
            // One routine serves both choosers. The key field is whichever of the two the
            // chooser's list holds.
            lista->locate(lista->hasField("CD_CLIENTE") ? "CD_CLIENTE" : "CD_PRODUTO", codigo);
            d->accept();
        } else {
            d->reject();
        }
        feito = true;
    });
    tecla(w, key);
    // A chooser that never opens only gives a warning. The caller's own comparisons then report
    // the failure.
    if (!QTest::qWaitFor([&] { return feito; }))
        qWarning("no chooser opened");
    // the offscreen platform does not hand the focus back by itself
    w->window()->activateWindow();
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
        qWarning("the focus did not come back");
    return visto;
}

} // namespace

class TestDescontos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newPriceThroughTheChoosers();
    void requiredFields();
    void onePricePerPair_data();
    void onePricePerPair();
    void deletion();
};

void TestDescontos::newPriceThroughTheChoosers()
{
    Ambiente amb;
    amb.menu("Cadastro_Descontos_Clientes");
    auto *w = app::janela<FrmCadClienteDesconto>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de  Desconto Clientes"));
    QCOMPARE(w->PageControl->tabText(1), QString("Cadastro"));
    // the list: names looked up, prices with up to three decimals
    QAbstractItemModel *lista = w->Grid_Consulta->model();
    QStringList vistos;
    for (int c = 0; c < lista->columnCount(); ++c)
        vistos << lista->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < lista->rowCount(); ++r) {
        for (int c = 0; c < lista->columnCount(); ++c)
            vistos << lista->index(r, c).data().toString();
    }
    // The list drops trailing zeros from prices stored with three decimals: 32.500 shows as
    // "32,5". Names are looked up from the keys.
    QCOMPARE(vistos, QStringList({"CLIENTE", "PRODUTO", "PREÇO", "MERCEARIA CENTRAL", "MANTEIGA 200G", "32,5",
                                  "PADARIA PÃO DOURADO", "QUEIJO MUSSARELA", "30,9"}));

    // F4 opens the customers at once, Enter the products
    QCOMPARE(escolhe(w, Qt::Key_F4, 3), QStringList({"Escolha o Cliente", "CLIENTE", "PRAZO"}));
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->lb_Cliente->text(), QString("ANTONIO CARLOS NUNES"));
    QVERIFY(w->LKP_Cliente->hasFocus());
    QCOMPARE(escolhe(w, Qt::Key_Return, 6), QStringList({"Escolha o Produto", "PRODUTO", "UNIDADE"}));
    QCOMPARE(w->lb_Produto->text(), QString("QUEIJO MINAS FRESCAL"));
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_PRECO->hasFocus());
    digita(w->EDIT_PRECO, "22,345");
    Mensagens m;
    tecla(w, Qt::Key_F7);
    QCOMPARE(m.textos(), QStringList());
    // The typed "22,345" is stored as 22.345 next to the two seeded prices.
    QCOMPARE(precos(amb), QStringList({"1/4 32.500", "2/7 30.900", "3/6 22.345"}));
    QCOMPARE(w->Tb_ClienteDesconto->state(), db::Dataset::State::Browse);
    // a chooser closed without a choice keeps what the field held
    escolhe(w, Qt::Key_F5, 0);
    QCOMPARE(w->Tb_ClienteDesconto->value("CD_CLIENTE").toInt(), 3);
    QCOMPARE(w->lb_Cliente->text(), QString("ANTONIO CARLOS NUNES"));
    tecla(w, Qt::Key_F8);
}

void TestDescontos::requiredFields()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadClienteDesconto>();
    escolhe(w, Qt::Key_F4, 2);
    w->EDIT_PRECO->setFocus();
    digita(w->EDIT_PRECO, "5");
    Mensagens m;
    // no product: the notice, and the cursor back in CLIENTE opens its list
    QCOMPARE(escolhe(w, Qt::Key_F7, 0).value(0), QString("Escolha o Cliente"));
    QCOMPARE(m.textos(), QStringList({"Peencha os campos! (Cliente; Produto; Preço)"}));
    QVERIFY(w->LKP_Cliente->hasFocus());
    QCOMPARE(w->Tb_ClienteDesconto->state(), db::Dataset::State::Insert);
    tecla(w, Qt::Key_F8);
    // Nothing was saved: only the two seeded prices remain.
    QCOMPARE(precos(amb).size(), 2);
}

void TestDescontos::onePricePerPair_data()
{
    QTest::addColumn<bool>("altera");     // F5 on 1/4, otherwise F4
    QTest::addColumn<bool>("cancelaAntes"); // an alteration of 1/4 cancelled first
    QTest::addColumn<int>("cliente");     // chosen; 0 keeps the field
    QTest::addColumn<int>("produto");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QStringList>("depois");
    // An alteration with both choosers closed keeps its own pair 1/4 and may be saved with the new
    // price.
    QTest::newRow("alteration keeping its pair") << true << false << 0 << 0 << false
                                                 << QStringList({"1/4 7.250", "2/7 30.900"});
    QTest::newRow("alteration to a new pair") << true << false << 0 << 5 << false
                                              << QStringList({"1/5 7.250", "2/7 30.900"});
    // Altering 1/4 into 2/7, which already has a price, is refused, and both prices stay as they
    // were.
    QTest::newRow("alteration to another pair that has a price") << true << false << 2 << 7 << true
                                                                  << QStringList({"1/4 32.500", "2/7 30.900"});
    QTest::newRow("new pair") << false << false << 2 << 4 << false
                              << QStringList({"1/4 32.500", "2/4 7.250", "2/7 30.900"});
    QTest::newRow("insert of a pair that has a price") << false << false << 2 << 7 << true
                                                       << QStringList({"1/4 32.500", "2/7 30.900"});
    // An alteration of 1/4 is cancelled first. Its pair must still count as taken when a new 1/4
    // is then inserted.
    QTest::newRow("insert after a cancelled alteration of that pair")
        << false << true << 1 << 4 << true << QStringList({"1/4 32.500", "2/7 30.900"});
}

void TestDescontos::onePricePerPair()
{
    QFETCH(bool, altera);
    QFETCH(bool, cancelaAntes);
    QFETCH(int, cliente);
    QFETCH(int, produto);
    QFETCH(bool, recusado);
    QFETCH(QStringList, depois);
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadClienteDesconto>();
    // Product 4 appears only in the seeded price 1/4, so this places the cursor on that row.
    QVERIFY(w->Tb_ClienteDesconto->locate("CD_PRODUTO", 4));
    if (cancelaAntes) {
        escolhe(w, Qt::Key_F5, 0);
        tecla(w, Qt::Key_F8);
    }
    escolhe(w, altera ? Qt::Key_F5 : Qt::Key_F4, cliente);
    escolhe(w, Qt::Key_Return, produto);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_PRECO->hasFocus());
    // Selecting all first makes the typed 7,25 replace the price an alteration starts with.
    w->EDIT_PRECO->selectAll();
    digita(w->EDIT_PRECO, "7,25");
    Mensagens m;
    tecla(w, Qt::Key_F7);
    QCOMPARE(m.textos(), recusado ? QStringList({"Já existe este desconto, Verifique!"}) : QStringList());
    // On a refusal the error box is critical and the record stays in editing. F8 then cancels it,
    // leaving the table as before.
    if (recusado) {
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        QVERIFY(w->Tb_ClienteDesconto->isEditing());
        tecla(w, Qt::Key_F8);
    }
    QCOMPARE(precos(amb), depois);
    QCOMPARE(w->Tb_ClienteDesconto->isEditing(), false);
    // The window's dataset must end with as many rows as the table holds.
    QCOMPARE(w->Tb_ClienteDesconto->recordCount(), depois.size());
}

void TestDescontos::deletion()
{
    {
        // On an empty database both F5 and F6 are refused, each with its own notice text.
        Ambiente vazio(false);
        auto *w = app::abreJanela<FrmCadClienteDesconto>();
        Mensagens m;
        tecla(w, Qt::Key_F5);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!", "O Banco de Dados está vazio !!!"}));
    }
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadClienteDesconto>();
    QVERIFY(w->Tb_ClienteDesconto->locate("CD_CLIENTE", 2));
    Mensagens m;
    // The first confirmation is answered No, so nothing is deleted. The second is answered Yes.
    m.responde({QMessageBox::No, QMessageBox::Yes});
    tecla(w, Qt::Key_F6);
    QCOMPARE(precos(amb).size(), 2);
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.textos(), QStringList({"Deseja realmente deletar este Desconto? ",
                                      "Deseja realmente deletar este Desconto? "}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    // Customer 2's only price, 2/7, is the one gone.
    QCOMPARE(precos(amb), QStringList({"1/4 32.500"}));
    QCOMPARE(w->Tb_ClienteDesconto->recordCount(), 1);
}

QTEST_MAIN(TestDescontos)
#include "test_descontos.moc"
