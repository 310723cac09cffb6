// At the keyboard all day: after every key action the next key works; a
// stray Enter destroys nothing; a chooser takes a typed code; the lists of
// the selection dialogs and of the small windows show their columns whole;
// context menus run by keyboard; Enter presses a focused button; the
// choosers' search boxes take Enter and the arrows; a window keeps the focus
// on the field a refusal names. (What every window of the menu does at the
// keyboard, each point over a table of windows: test_teclado_janelas.cpp.)

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmcadconfiguracao.h"
#include "app/frmcadempresa.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "cashbook/frmcadcaixageral.h"
#include "cashbook/frmcadconta.h"
#include "cashbook/frmchamacaixageral.h"
#include "db/dataset.h"
#include "production/frmescolheproduto.h"
#include "sales/dados.h"
#include "sales/frmchamapedido.h"
#include "sales/frmpedido.h"
#include "sales/tela.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmchamafpg.h"
#include "suppliers/frmentleite.h"
#include "suppliers/frmmontavale.h"
#include "support/gui.h"
#include "support/janelas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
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

int conta(Ambiente &amb, const QString &sql)
{
    return amb.conexao().execute(sql).value("N").toInt();
}

QAction *acaoDe(QWidget *lista, const QString &item)
{
    for (QAction *a : lista->actions()) {
        if (a->text() == item)
            return a;
    }
    return nullptr;
}

// Whether the focus is on the widget (or inside it: a date's own box).
bool focoEm(QWidget *w)
{
    QWidget *foco = QApplication::focusWidget();
    return foco && w && (foco == w || w->isAncestorOf(foco));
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
    void contextMenuItemsRunByKeyboard();
    void enterPressesTheFocusedButton();
    void choosersTakeEnterAndTheArrowsInTheirSearchBox();
    void customerPartOfANameTakesTheFirstMatch();
    void aRefusalKeepsTheFocusOnItsFieldAsOnADesktop();
    void irreversibleQuestionsDefaultToNo();
    void aDropDownListTakesItsOwnKeys();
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

void TestTeclado::contextMenuItemsRunByKeyboard()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    dados::dia(c, QDate::currentDate());
    c.execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
              "values (1, 3, 'TESTE', 10, CURRENT_DATE, 'C')");
    struct Caso
    {
        QString menu;                             // the menu item that opens the window
        QString item;                             // the context menu's item
        std::function<QWidget *()> lista;         // prepares the window, gives the list
        QList<QMessageBox::StandardButton> respostas;
        std::function<void()> confere;            // what the item did
    };
    const QList<Caso> casos = {
        {"Vendas_", "Deletar Este Lançamento",
         [] {
             sales::TelaVenda *t = app::janela<sales::Frmpedido>()->Venda;
             t->window()->activateWindow();
             tela::escolheCliente(t, QString());
             tela::linha(t, 4, "1"); // a product of the demo, in stock
             return t->Grid_Itens;
         },
         {QMessageBox::Yes},
         [] { QCOMPARE(app::janela<sales::Frmpedido>()->Venda->Tb_Itens->recordCount(), 0); }},
        {"Lancar_Haver_Fornecedores", "Lançar este vale",
         [] {
             auto *w = app::janela<suppliers::FrmMontaVale>();
             const int fornecedor = w->Tb_Fornecedor->value("CD_FORNECEDOR").toInt();
             w->EDIT_DATA->setData(QDate::currentDate());
             w->Grid_Fornecedor->setFocus();
             w->Grid_Fornecedor->vaiParaColuna("VALORVALE");
             testsupport::digitaNoFoco("150");
             testsupport::tecla(w, Qt::Key_Return);
             w->Tb_Fornecedor->locate("CD_FORNECEDOR", fornecedor);
             return w->Grid_Fornecedor;
         },
         {},
         [&] {
             QCOMPARE(conta(amb, "select count(*) as N from ADIANTAMENTO"), 1);
             // no question and no box: the window's status line says what was issued
             const QString nome = c.execute("select F.NOME from FORNECEDOR F join ADIANTAMENTO A "
                                            "on A.CD_FORNECEDOR = F.CD_FORNECEDOR").value("NOME").toString().trimmed();
             QCOMPARE(app::janela<suppliers::FrmMontaVale>()->lb_Status->text(),
                      "Vale lançado: " + nome + " - R$ 150,00");
         }},
        {"Lancar_Haver_Fornecedores", "Estornar este Vale",
         [] {
             auto *w = app::janela<suppliers::FrmMontaVale>();
             w->mostraAba(w->TabSheet_Estornar);
             return w->Grid_Vales;
         },
         {QMessageBox::Yes},
         [&] { QCOMPARE(conta(amb, "select count(*) as N from ADIANTAMENTO"), 0); }},
        {"Abrir_Encerrar_Caixa", "Encerrar Este Caixa",
         [] { return app::janela<sales::FrmChamaPedido>()->Grid_Caixa; },
         {QMessageBox::Yes},
         [&] { QCOMPARE(conta(amb, "select count(*) as N from CAIXA where LANCADO = 'N'"), 0); }},
        {"Movimento_Caixa", "Alterar Este Caixa",
         [] { return app::janela<cashbook::FrmChamacaixaGeral>()->Grid_Caixas; },
         {},
         [] { QTRY_VERIFY(app::janela<cashbook::FrmCadCaixaGeral>()); }},
        {"Cadastro_de_Conta", "Exportar para planilha (CSV)…",
         [] {
             testsupport::quandoAbrir<QFileDialog>([](QFileDialog *d) { d->reject(); });
             return app::janela<FrmCadConta>()->Grid_Consulta;
         },
         {},
         [] {}},
    };
    for (const Caso &caso : casos) {
        amb.menu(caso.menu);
        QWidget *lista = caso.lista();
        QVERIFY2(lista, qPrintable(caso.item));
        QAction *acao = acaoDe(lista, caso.item);
        QVERIFY2(acao && acao->isEnabled(), qPrintable(caso.item));
        QSignalSpy rodou(acao, &QAction::triggered);
        {
            Mensagens m;
            for (auto r : caso.respostas)
                m.responde(r);
            QVERIFY2(testsupport::rodaPeloTeclado(lista, caso.item), qPrintable(caso.item));
            QTRY_COMPARE(rodou.count(), 1);
            // Enter ran the item and nothing else (never the window's own Enter)
            QCOMPARE(m.quantas(), static_cast<int>(caso.respostas.size()));
        }
        caso.confere();
        testsupport::fechaJanelas(amb);
    }
}

void TestTeclado::enterPressesTheFocusedButton()
{
    Ambiente amb;
    // "Criar Nova Folha" without a date: its own message, not the next field
    amb.menu("Pagar_Fornecedores");
    auto *folhas = app::janela<suppliers::FrmChamaFPG>();
    QVERIFY(folhas);
    folhas->EDIT_DATA->setTexto(QString());
    folhas->Bt_CriarFolha->setFocus();
    {
        Mensagens m;
        QSignalSpy clicado(folhas->Bt_CriarFolha, &QPushButton::clicked);
        testsupport::tecla(folhas, Qt::Key_Return);
        QCOMPARE(clicado.count(), 1);
        QCOMPARE(m.textos(), QStringList{suppliers::textoEscolhaData()});
    }
    folhas->close();
    // "INICIAR NOVO CAIXA": the day opens
    amb.menu("Abrir_Encerrar_Caixa");
    auto *caixa = app::janela<sales::FrmChamaPedido>();
    QVERIFY(caixa);
    caixa->EDIT_DATA->setFocus();
    testsupport::digitaNoFoco(QDate::currentDate().toString("dd/MM/yyyy"));
    caixa->bt_Iniciar->setFocus();
    {
        Mensagens m;
        testsupport::tecla(caixa, Qt::Key_Return);
    }
    QCOMPARE(conta(amb, "select count(*) as N from CAIXA where LANCADO = 'N'"), 1);
    // a check box is no button: Enter moves on from it
    auto *marca = new QCheckBox(caixa);
    marca->show();
    marca->setFocus();
    testsupport::tecla(caixa, Qt::Key_Return);
    QVERIFY(!marca->isChecked());
    QVERIFY(!marca->hasFocus());
}

void TestTeclado::choosersTakeEnterAndTheArrowsInTheirSearchBox()
{
    Ambiente amb;
    // the product chooser: Down moves the list while typing, Enter picks
    int escolhido = -1;
    bool buscaComFoco = false;
    QStringList nomes;
    testsupport::quandoAbrir<production::FrmEscolheProduto>([&](production::FrmEscolheProduto *d) {
        QPointer<production::FrmEscolheProduto> guarda(d);
        buscaComFoco = QTest::qWaitFor([&] { return d->Edit_Busca->hasFocus(); }, 3000);
        db::Dataset *q = d->Q_Produto;
        nomes << q->value("NOME").toString().trimmed();
        QTest::keyClick(d->Edit_Busca, Qt::Key_Down);
        buscaComFoco = buscaComFoco && d->Edit_Busca->hasFocus();
        nomes << q->value("NOME").toString().trimmed();
        QTest::keyClick(d->Edit_Busca, Qt::Key_Up);
        QTest::keyClick(d->Edit_Busca, Qt::Key_Down);
        escolhido = q->value("CD_PRODUTO").toInt();
        QTest::keyClick(d->Edit_Busca, Qt::Key_Return);
        if (guarda && guarda->isVisible())
            guarda->close(); // Enter did not pick: the test fails below, the chooser goes
    });
    const int tipo = amb.conexao()
                         .execute("select first 1 CD_TIPO_FABRICADOS as N from PRODUTO group by CD_TIPO_FABRICADOS "
                                  "having count(*) >= 2")
                         .value("N")
                         .toInt();
    const int retornado = production::FrmEscolheProduto::escolhe(tipo, QString(), &amb.principal());
    QCOMPARE(retornado, escolhido);
    QVERIFY(buscaComFoco);
    QVERIFY(escolhido > 0);
    QCOMPARE(nomes.size(), 2);
    QVERIFY(nomes[0] != nomes[1]);

    // the selection dialog does the same
    db::Dataset ds(&amb.conexao(), "SELECT * FROM FORNECEDOR WHERE ATIVO = 'S' ORDER BY NOME");
    ds.open();
    QVERIFY(ds.recordCount() >= 2);
    app::DialogoEscolha d(&ds, "Escolha o Fornecedor", {{"NOME", "NOME"}, {"FAZENDA", "FAZENDA"}});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.busca()->setFocus();
    ds.first();
    QTest::keyClick(d.busca(), Qt::Key_Down);
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(d.busca()->hasFocus());
    QTest::keyClick(d.busca(), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(ds.recNo(), 1);
}

void TestTeclado::customerPartOfANameTakesTheFirstMatch()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    dados::cliente(c, 1, "ANA");
    dados::cliente(c, 2, "PADARIA CENTRAL");
    dados::cliente(c, 3, "PADARIA ZE");
    dados::produto(c, 10, "QUEIJO", "0.5", "10", "20");
    dados::dia(c, QDate::currentDate());
    sales::TelaVenda *t = tela::abreVenda(amb);
    QVERIFY(t);
    // typed in part, the list of names showing: Enter takes the first shown
    QLineEdit *nome = t->LKP_CLIENTE->lineEdit();
    testsupport::digita(nome, "padaria");
    QAbstractItemView *sugestoes = t->LKP_CLIENTE->completer()->popup();
    QTRY_VERIFY(sugestoes->isVisible());
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : sugestoes, Qt::Key_Return);
    QTRY_VERIFY(!sugestoes->isVisible());
    QCOMPARE(t->LKP_CLIENTE->currentText(), QString("PADARIA CENTRAL"));
    QCOMPARE(t->LKP_CLIENTE->chave().toInt(), 2);
    testsupport::tecla(t, Qt::Key_Return);
    QVERIFY(t->LKP_PRODUTO->hasFocus());

    // a part without the list showing: the first name it begins
    t->LKP_CLIENTE->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
    t->LKP_CLIENTE->setCurrentText("padaria z");
    testsupport::tecla(t, Qt::Key_Return);
    QCOMPARE(t->LKP_CLIENTE->chave().toInt(), 3);
    QVERIFY(t->LKP_PRODUTO->hasFocus());

    // nobody by that name: said, and the field keeps what was typed
    t->LKP_CLIENTE->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
    t->LKP_CLIENTE->setCurrentText("XAVIER");
    {
        Mensagens m;
        testsupport::tecla(t, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList{"Cliente não cadastrado: XAVIER"});
    }
    QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
    QCOMPARE(t->LKP_CLIENTE->currentText(), QString("XAVIER"));
    QVERIFY(!t->LKP_CLIENTE->chave().isValid());
}

void TestTeclado::aRefusalKeepsTheFocusOnItsFieldAsOnADesktop()
{
    Ambiente amb;
    // right after a box closes no window is active for a moment: the field
    // the refusal named must still be the one that gets the focus back
    amb.menu("Cadastro_de_Empresa");
    auto *empresa = app::janela<app::FrmCadEmpresa>();
    QVERIFY(empresa);
    testsupport::tecla(empresa, Qt::Key_F5);
    empresa->EDIT_CNPJ->setFocus();
    empresa->EDIT_CNPJ->selectAll();
    testsupport::digitaNoFoco("11111111111112");
    {
        Mensagens m;
        m.comoNoDesktop();
        testsupport::tecla(empresa, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"CNPJ INVÁLIDO"});
        QTRY_VERIFY(amb.principal().isActiveWindow());
        QTRY_VERIFY(focoEm(empresa->EDIT_CNPJ));
        QTest::qWait(50);
        QVERIFY(focoEm(empresa->EDIT_CNPJ));
    }
    testsupport::tecla(empresa, Qt::Key_F8);
    empresa->close();

    amb.menu("Cadastro_de_Conta");
    auto *w = app::janela<FrmCadConta>();
    testsupport::tecla(w, Qt::Key_F4);
    {
        Mensagens m;
        m.comoNoDesktop();
        testsupport::tecla(w, Qt::Key_F7);
        QCOMPARE(m.quantas(), 1);
        QTRY_VERIFY(amb.principal().isActiveWindow());
        QTRY_VERIFY(focoEm(w->EDIT_NUMCONTA));
    }
    // and after a record the next key works at once
    testsupport::digitaNoFoco("77");
    testsupport::tecla(w, Qt::Key_F7);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Browse);
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco && w->isAncestorOf(foco) && foco->isEnabled() && foco->isVisible());
    testsupport::tecla(w, Qt::Key_F4);
    QCOMPARE(w->Tb_conta->state(), db::Dataset::State::Insert);
    testsupport::tecla(w, Qt::Key_F8);
}

void TestTeclado::irreversibleQuestionsDefaultToNo()
{
    Ambiente amb;
    dados::dia(amb.conexao(), QDate::currentDate());
    amb.menu("Abrir_Encerrar_Caixa");
    auto *w = app::janela<sales::FrmChamaPedido>();
    QVERIFY(w);
    // closing a day is final: Enter keeps it open
    Mensagens m;
    m.respondeComEnter();
    w->Encerrar_Este_Caixa->trigger();
    QCOMPARE(m.quantas(), 1);
    QVERIFY(m.ultimo().startsWith("Deseja Realmente Encerrar o caixa do dia "));
    QCOMPARE(conta(amb, "select count(*) as N from CAIXA where LANCADO = 'N'"), 1);
}

void TestTeclado::aDropDownListTakesItsOwnKeys()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    dados::produto(c, 10, "QUEIJO", "0.5", "10", "20");
    dados::dia(c, QDate::currentDate());
    sales::TelaVenda *t = tela::abreVenda(amb);
    QVERIFY(t);
    tela::escolheCliente(t, QString());
    tela::linha(t, 10, "1");
    // the payment methods' list, dropped down by F12 from another method:
    // the arrows and Enter choose cash there, and the sale goes on to the
    // discount (never "FECHAR VENDA ?" nor the next field from the list)
    app::ComboLookup *formas = t->LKP_FORMAPGTO;
    formas->setChave(t->Tb_Formas->lookup("LANCAMENTO", "DI", "CD_FORMAPAGAMENTO"));
    const int dinheiro = formas->currentIndex();
    QVERIFY(dinheiro >= 0 && formas->count() > 1);
    const int outra = dinheiro == 0 ? 1 : dinheiro - 1;
    formas->setCurrentIndex(outra);
    Mensagens m;
    testsupport::tecla(t, Qt::Key_F12);
    QTRY_VERIFY(formas->view()->isVisible());
    QTest::keyClick(formas->view(), outra < dinheiro ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(formas->view(), Qt::Key_Return);
    QTRY_VERIFY(!formas->view()->isVisible());
    QCOMPARE(t->metodo(), QString("DI"));
    QTRY_VERIFY(focoEm(t->EDIT_DESCONTO));
    // and stays there (the window's own focus: the offscreen platform
    // leaves no window active a moment after a list closes)
    QTest::qWait(50);
    QWidget *foco = t->window()->focusWidget();
    QVERIFY(foco && (foco == t->EDIT_DESCONTO || t->EDIT_DESCONTO->isAncestorOf(foco)));
    QCOMPARE(m.quantas(), 0);
}

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
