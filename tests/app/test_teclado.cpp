// At the keyboard all day: after every key action the next key works; a
// stray Enter destroys nothing; a chooser takes a typed code; the lists of
// the selection dialogs and of the small windows show their columns whole.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmcadconfiguracao.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "cashbook/frmcadconta.h"
#include "cashbook/frmchamacaixageral.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using cashbook::FrmCadConta;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// A key pressed where the focus is, as a user presses it; the focus must
// be on an enabled control of the window.
void pressiona(QWidget *janela, Qt::Key tecla)
{
    QWidget *foco = QApplication::focusWidget();
    QVERIFY2(foco && janela->isAncestorOf(foco) && foco->isEnabled(),
             qPrintable(QString("focus on %1").arg(foco ? foco->objectName() : QString("nothing"))));
    QTest::keyClick(foco, tecla);
}

int contas(Ambiente &amb)
{
    return amb.conexao().execute("select count(*) as N from CONTA").value("N").toInt();
}

} // namespace

class TestTeclado : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKeyActionLeavesTheFocusWhereTheNextKeyWorks();
    void strayEnterDestroysNothing();
    void chooserTakesATypedCode();
    void selectionDialogGivesTheNameTheFreeWidth();
    void smallWindowShowsItsWholeGrid();
};

void TestTeclado::everyKeyActionLeavesTheFocusWhereTheNextKeyWorks()
{
    Ambiente amb;
    amb.menu("Cadastro_de_Conta");
    auto *w = app::janela<FrmCadConta>();
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w);
    w->Grid_Consulta->setFocus();

    // F4, a row typed, F7: recorded; F4 works at once
    pressiona(w, Qt::Key_F4);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Insert);
    testsupport::digitaNoFoco("77");
    pressiona(w, Qt::Key_F7);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    QCOMPARE(contas(amb), 7);
    pressiona(w, Qt::Key_F4);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Insert);
    // F8, then F5 at once
    pressiona(w, Qt::Key_F8);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    pressiona(w, Qt::Key_F5);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Edit);
    pressiona(w, Qt::Key_F8);
    // F6 on the list, answered Yes, then F4 at once
    w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
    w->Grid_Consulta->setFocus();
    QVERIFY(w->Tb_conta->locate("NUM_CONTA", 77));
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        pressiona(w, Qt::Key_F6);
        QCOMPARE(m.quantas(), 1);
    }
    QCOMPARE(contas(amb), 6);
    pressiona(w, Qt::Key_F4);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Insert);
    pressiona(w, Qt::Key_F8);
    // a refused record (a required field empty) leaves the focus in the field
    pressiona(w, Qt::Key_F4);
    {
        Mensagens m;
        pressiona(w, Qt::Key_F7);
        QCOMPARE(m.quantas(), 1);
    }
    QTRY_VERIFY(w->EDIT_NUMCONTA->hasFocus());
    pressiona(w, Qt::Key_F8);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
}

void TestTeclado::strayEnterDestroysNothing()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadConta>();
    QVERIFY(w->Tb_conta->locate("CD_CONTA", 3));
    {
        // delete this row? Enter says No
        Mensagens m;
        m.respondeComEnter();
        testsupport::tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({"Deseja realmente deletar esta Conta ???"}));
    }
    QCOMPARE(contas(amb), 6);
    {
        // discard the changes? Enter says No: the row stays being edited
        testsupport::tecla(w, Qt::Key_F5);
        Mensagens m;
        m.respondeComEnter();
        QVERIFY(!w->close());
        QCOMPARE(m.textos(), QStringList({app::FormCadastro::perguntaCancelamento()}));
        QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Edit);
    }
    {
        // a question that destroys nothing still takes Enter as Yes
        Mensagens m;
        m.respondeComEnter().respondeComEnter().respondeComEnter();
        QVERIFY(app::msg::pergunta(" Gravar ?", QMessageBox::Information));
        QVERIFY(!app::msg::confirma("Deseja realmente deletar o registro ???"));
        QVERIFY(!app::msg::perguntaDestrutiva("Deseja realmente deletar esta Entrada?", QMessageBox::Warning));
    }
    testsupport::tecla(w, Qt::Key_F8);
}

void TestTeclado::chooserTakesATypedCode()
{
    Ambiente amb;
    amb.menu("Preco_de_Leite");
    auto *w = app::janela<app::FrmCadconfiguracao>();
    QVERIFY(w);
    app::CampoEscolha *creme = w->LKP_CDCREME;
    // the code and the name it stands for, and how to reach the list
    QTRY_COMPARE(creme->nome()->text(), QString("CREME DE LEITE"));
    QCOMPARE(creme->texto(), QString("2"));
    QVERIFY(creme->editor()->placeholderText().contains("F2"));
    QVERIFY(creme->editor()->toolTip().contains("F2"));

    // a code typed: looked up as it is typed, taken when the field is left
    QSignalSpy escolhido(creme, &app::CampoEscolha::escolhido);
    creme->editor()->setFocus();
    creme->editor()->selectAll();
    testsupport::digitaNoFoco("7");
    QCOMPARE(creme->chave().toInt(), 7);
    QCOMPARE(creme->nome()->text(), QString("QUEIJO MUSSARELA"));
    QCOMPARE(escolhido.count(), 0);
    testsupport::tecla(w, Qt::Key_Return);
    QCOMPARE(escolhido.count(), 1);
    QCOMPARE(w->TB_CONFIGURACAO->value("CDCREME").toInt(), 7);

    // a code the list does not hold: said, and the field keeps it to mend
    creme->editor()->setFocus();
    creme->editor()->selectAll();
    testsupport::digitaNoFoco("99");
    QVERIFY(!creme->chave().isValid() || creme->chave().isNull());
    QVERIFY(creme->nome()->text().isEmpty());
    {
        Mensagens m;
        testsupport::tecla(w, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList({"Código não cadastrado: 99\nTecle F2 para escolher na lista."}));
    }
    QTRY_VERIFY(creme->editor()->hasFocus());

    // F2 opens the list; the row chosen there is taken
    QString titulo;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        titulo = d->windowTitle();
        QVERIFY(w->TB_PRODUTO->locate("CD_PRODUTO", 5));
        d->accept();
    });
    QTest::keyClick(creme->editor(), Qt::Key_F2);
    QCOMPARE(titulo, QString("Escolha o produto referente ao creme"));
    QCOMPARE(creme->chave().toInt(), 5);
    QCOMPARE(creme->texto(), QString("5"));
    QCOMPARE(creme->nome()->text(), QString("MANTEIGA 500G"));
    QCOMPARE(w->TB_CONFIGURACAO->value("CDCREME").toInt(), 5);
}

void TestTeclado::selectionDialogGivesTheNameTheFreeWidth()
{
    Ambiente amb;
    db::Dataset ds(&amb.conexao(), "SELECT * FROM FORNECEDOR WHERE ATIVO = 'S' ORDER BY NOME");
    ds.open();
    app::DialogoEscolha d(&ds, "Escolha o Fornecedor", {{"NOME", "NOME"}, {"FAZENDA", "FAZENDA"}, {"PRECO", "PRECO"}});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    app::GradeDados *g = d.grade();
    const int nome = g->columnWidth(0), fazenda = g->columnWidth(1), preco = g->columnWidth(2);
    QVERIFY2(nome > fazenda && nome > preco, qPrintable(QString("%1 %2 %3").arg(nome).arg(fazenda).arg(preco)));
    QCOMPARE(nome + fazenda + preco, g->viewport()->width()); // the free width is the name's
    QVERIFY(g->fontMetrics().horizontalAdvance("MARIA DAS GRAÇAS PEREIRA") < nome);
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
}

void TestTeclado::smallWindowShowsItsWholeGrid()
{
    Ambiente amb;
    amb.conexao().execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                          "values (1, 3, 'TESTE', 1234567.89, CURRENT_DATE, 'C')");
    amb.menu("Movimento_Caixa");
    auto *w = app::janela<cashbook::FrmChamacaixaGeral>();
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    app::GradeDados *g = w->Grid_Caixas;
    int colunas = 0;
    for (int i = 0; i < g->model()->columnCount(); ++i) {
        colunas += g->columnWidth(i);
        // each column as wide as its title and its values
        QVERIFY(g->columnWidth(i)
                >= g->fontMetrics().horizontalAdvance(g->model()->headerData(i, Qt::Horizontal).toString()));
        QVERIFY(g->columnWidth(i) >= g->fontMetrics().horizontalAdvance(
                    g->model()->data(g->model()->index(0, i), Qt::DisplayRole).toString()));
    }
    QVERIFY2(colunas <= g->viewport()->width(), qPrintable(QString("%1 > %2").arg(colunas).arg(g->viewport()->width())));
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
