// The modal product chooser as production and butter packaging call it:
// the products of one type, the prefix search, the optional filter over the
// codes, the chosen code in ProdutoEscolhido, and a fresh dialog each time.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "production/frmescolheproduto.h"
#include "support/gui.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using production::FrmEscolheProduto;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::quandoAbrir;
using testsupport::tecla;

namespace {

// Collects the NOME of each record by position, in the dataset's own order, so a test can compare
// the whole list the dialog shows.
QStringList nomes(FrmEscolheProduto *d)
{
    QStringList n;
    for (int i = 0; i < d->Q_Produto->recordCount(); ++i)
        n << d->Q_Produto->value(i, "NOME").toString();
    return n;
}

} // namespace

// In each test, the callback given to quandoAbrir acts on the dialog while escolhe is running, so
// the callback has to be registered before escolhe is called. Inside the callback the test drives
// the dialog and records what it sees; the checks come after escolhe returns.
class TestEscolheProduto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheTypeAndSearchesByPrefix();
    void leavingWithoutChoosingGivesZero_data();
    void leavingWithoutChoosingGivesZero();
    void emptyListGivesZero();
    void filterNarrowsTheListForOneUseOnly_data();
    void filterNarrowsTheListForOneUseOnly();
    void enterInTheSearchBoxPicks();
};

void TestEscolheProduto::listsTheTypeAndSearchesByPrefix()
{
    Ambiente amb;
    QStringList vistos;
    QString titulo, rotulo;
    QStringList colunas;
    QStringList achados;
    bool ativo = false;
    bool buscaComFoco = false;
    bool gradeAcompanha = false;
    int linhaAposX = -1;
    int linhas = 0;
    // Search trace: "man" shows as "MAN" and lands on MANTEIGA 200G, the first name with that
    // prefix. Adding "teiga g" makes "MANTEIGA G", which lands on MANTEIGA GRANEL. Adding "x"
    // matches nothing, so the row stays at position 3 and all 4 records remain listed.
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        ativo = QTest::qWaitForWindowActive(d);
        titulo = d->windowTitle();
        rotulo = d->Label_Titulo->text();
        for (const auto &c : d->Q_Produto->model()->columns())
            colunas << c.title;
        vistos = nomes(d);
        buscaComFoco = QTest::qWaitFor([&] { return d->Edit_Busca->hasFocus(); }, 3000);
        digita(d->Edit_Busca, "man");
        achados << d->Edit_Busca->text() << d->Q_Produto->text("NOME");
        // The grid's current row must follow the record the search moved to, not just the dataset
        // cursor.
        gradeAcompanha = d->Grid_Produto->currentIndex().row() == d->Q_Produto->recNo();
        digita(d->Edit_Busca, "teiga g");
        achados << d->Q_Produto->text("NOME");
        digita(d->Edit_Busca, "x"); // nothing starts so: the row stays
        achados << d->Q_Produto->text("NOME");
        linhaAposX = d->Q_Produto->recNo();
        linhas = d->Q_Produto->recordCount(); // the search does not filter
        d->Bt_OK->click();
    });
    // Type 1 lists the four products read back in vistos. OK takes the row the search left, code
    // 3, as both the return value and ProdutoEscolhido.
    const int escolhido = FrmEscolheProduto::escolhe(1);
    QCOMPARE(titulo, QString("Escolha de Produto"));
    QCOMPARE(rotulo, QString("Escolha o Produto"));
    QCOMPARE(colunas, QStringList({"PRODUTO", "UNIDADE", "ESTOQUE"}));
    QCOMPARE(vistos, QStringList({"CREME DE LEITE", "MANTEIGA 200G", "MANTEIGA 500G", "MANTEIGA GRANEL"}));
    QVERIFY(ativo);
    QVERIFY(buscaComFoco);
    QCOMPARE(achados, QStringList({"MAN", "MANTEIGA 200G", "MANTEIGA GRANEL", "MANTEIGA GRANEL"}));
    QVERIFY(gradeAcompanha);
    QCOMPARE(linhaAposX, 3);
    QCOMPARE(linhas, 4);
    QCOMPARE(escolhido, 3);
    QCOMPARE(app::ProdutoEscolhido, 3);
    // the dialog freed itself
    QTRY_VERIFY(!app::janela<FrmEscolheProduto>());
}

// Each row leaves the dialog a different way: the Sair button, the Escape key or closing the
// window.
void TestEscolheProduto::leavingWithoutChoosingGivesZero_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Sair") << "sair";
    QTest::newRow("Escape") << "esc";
    QTest::newRow("close box") << "fechar";
}

void TestEscolheProduto::leavingWithoutChoosingGivesZero()
{
    QFETCH(QString, como);
    Ambiente amb;
    // A leftover nonzero code lets the test prove that leaving resets ProdutoEscolhido to 0
    // instead of keeping the old choice.
    app::ProdutoEscolhido = 7; // left by an earlier choice
    QStringList vistos;
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        vistos = nomes(d);
        // Moving to the last row means a current row exists, so a result of 0 comes from how the
        // dialog was left, not from having no selection.
        d->Q_Produto->last();
        if (como == "sair")
            d->Bt_Sair->click();
        else if (como == "esc")
            tecla(d, Qt::Key_Escape);
        else
            d->close();
    });
    QCOMPARE(FrmEscolheProduto::escolhe(2), 0);
    QCOMPARE(vistos, QStringList({"COALHO", "QUEIJO MINAS FRESCAL", "QUEIJO MUSSARELA", "SAL REFINADO"}));
    QCOMPARE(app::ProdutoEscolhido, 0);
    QTRY_VERIFY(!app::janela<FrmEscolheProduto>());
}

void TestEscolheProduto::emptyListGivesZero()
{
    Ambiente amb;
    app::ProdutoEscolhido = 5;
    int linhas = -1;
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        linhas = d->Q_Produto->recordCount();
        d->Bt_OK->click();
    });
    // Type 99 has no products, so OK on an empty list still gives 0 and clears the 5 set above.
    QCOMPARE(FrmEscolheProduto::escolhe(99), 0);
    QCOMPARE(linhas, 0);
    QCOMPARE(app::ProdutoEscolhido, 0);
}

// The filter is a condition over cd_produto. OK picks the first remaining row, so the expected
// result is that row's code, or 0 when nothing is left. Example: excluding 3 and 2 leaves MANTEIGA
// 200G and 500G, and OK returns 4.
void TestEscolheProduto::filterNarrowsTheListForOneUseOnly_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<int>("escolhido");
    // butter packaging: neither bulk butter nor cream
    QTest::newRow("packaging") << "cd_produto <>3 and cd_produto <> 2"
                               << QStringList{"MANTEIGA 200G", "MANTEIGA 500G"} << 4;
    // a butter production run yields bulk butter only
    QTest::newRow("butter run") << "cd_produto = 3" << QStringList{"MANTEIGA GRANEL"} << 3;
    QTest::newRow("nothing left") << "cd_produto = 9" << QStringList{} << 0;
}

void TestEscolheProduto::filterNarrowsTheListForOneUseOnly()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, esperados);
    QFETCH(int, escolhido);
    Ambiente amb;
    QStringList vistos;
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        vistos = nomes(d);
        d->Bt_OK->click();
    });
    QCOMPARE(FrmEscolheProduto::escolhe(1, filtro), escolhido);
    QCOMPARE(vistos, esperados);
    QCOMPARE(app::ProdutoEscolhido, escolhido);
    // the next use starts with a fresh dialog: no filter left over
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        vistos = nomes(d);
        d->Bt_Sair->click();
    });
    // A second call without a filter must list all 4 type-1 products again, showing that the
    // earlier filter did not stay with a reused dialog.
    QCOMPARE(FrmEscolheProduto::escolhe(1), 0);
    QCOMPARE(vistos.size(), 4);
}

void TestEscolheProduto::enterInTheSearchBoxPicks()
{
    // as in every chooser: Down moves the list while the typing goes on,
    // Enter takes the row shown
    Ambiente amb;
    bool buscaComFoco = false;
    int primeiro = -1, atual = -1;
    // Focus is checked again after Down: the key must move the list while the search box keeps the
    // focus. The chosen code must then differ from the first row's code, showing that Return took
    // the row Down moved to.
    quandoAbrir<FrmEscolheProduto>([&](FrmEscolheProduto *d) {
        buscaComFoco = QTest::qWaitForWindowActive(d);
        buscaComFoco = buscaComFoco && QTest::qWaitFor([&] { return d->Edit_Busca->hasFocus(); }, 3000);
        primeiro = d->Q_Produto->value("CD_PRODUTO").toInt();
        tecla(d, Qt::Key_Down);
        buscaComFoco = buscaComFoco && d->Edit_Busca->hasFocus();
        atual = d->Q_Produto->value("CD_PRODUTO").toInt();
        tecla(d, Qt::Key_Return);
    });
    const int escolhido = FrmEscolheProduto::escolhe(1); // a type of several products
    QVERIFY(buscaComFoco);
    QVERIFY(atual > 0 && atual != primeiro);
    QCOMPARE(escolhido, atual);
}

QTEST_MAIN(TestEscolheProduto)
#include "test_escolhe_produto.moc"
