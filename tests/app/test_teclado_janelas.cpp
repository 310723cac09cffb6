// The keyboard over the windows of the menu, each point a table of windows:
// a window's own Alt letters before the menu bar's, none twice in a window;
// a date box typed over whichever way the cursor came in; each window
// opening where its work starts; Escape closing a task window as Ctrl+F4
// does; F4 inserting in the line grids, as the status bar says.

#include "app/campos.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/gradelancamento.h"
#include "app/menu.h"
#include "cashbook/frmcadcaixageral.h"
#include "cashbook/frmchamacaixageral.h"
#include "cashbook/frmrelcaixageral.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "production/frmconcerta_prod.h"
#include "sales/dados.h"
#include "sales/frmentdevolucao.h"
#include "sales/tela.h"
#include "suppliers/frmchamafpg.h"
#include "suppliers/frmmontafpg.h"
#include "suppliers/frmmontavale.h"
#include "support/gui.h"
#include "support/janelas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

using testsupport::Ambiente;
using testsupport::fechaJanelas;
using testsupport::filha;
using testsupport::Mensagens;

namespace {

// Whether the focus is on the widget (or inside it: a date's own box).
bool focoEm(QWidget *w)
{
    QWidget *foco = QApplication::focusWidget();
    return foco && w && (foco == w || w->isAncestorOf(foco));
}

QString nomeDoFoco()
{
    QWidget *foco = QApplication::focusWidget();
    return foco ? foco->objectName() + " (" + foco->metaObject()->className() + ")" : QString("nothing");
}

// The Alt key of a control as Qt reads its caption (a button's, or a
// caption's that leads to a field); 0 when it has none.
int teclaAlt(const QWidget *w)
{
    QString texto;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        texto = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w); l && l->buddy())
        texto = l->text();
    const QKeySequence s = QKeySequence::mnemonic(texto);
    return s.isEmpty() ? 0 : s[0].key();
}

// The pages a control lies on: each stack of pages (tabs) above it, with
// the page it is on. Two controls are shown together unless some stack has
// them on different pages.
QList<QPair<const QWidget *, int>> paginas(const QWidget *w, const QWidget *janela)
{
    QList<QPair<const QWidget *, int>> lista;
    for (const QWidget *filho = w; filho && filho != janela; filho = filho->parentWidget()) {
        if (auto *pilha = qobject_cast<const QStackedWidget *>(filho->parentWidget()))
            lista.append({pilha, pilha->indexOf(const_cast<QWidget *>(filho))});
    }
    return lista;
}

bool juntos(const QWidget *a, const QWidget *b, const QWidget *janela)
{
    const auto pa = paginas(a, janela);
    for (const auto &[pilha, pagina] : paginas(b, janela)) {
        for (const auto &[outra, paginaOutra] : pa) {
            if (outra == pilha && paginaOutra != pagina)
                return false;
        }
    }
    return true;
}

// The controls of the window with an Alt letter, and the letters used
// twice among controls shown together.
QStringList letrasRepetidas(const QWidget *janela, QList<QWidget *> &comLetra)
{
    comLetra.clear();
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (teclaAlt(w))
            comLetra << w;
    }
    QStringList repetidas;
    for (int i = 0; i < comLetra.size(); ++i) {
        for (int j = i + 1; j < comLetra.size(); ++j) {
            if (teclaAlt(comLetra[i]) == teclaAlt(comLetra[j]) && juntos(comLetra[i], comLetra[j], janela))
                repetidas << QKeySequence(teclaAlt(comLetra[i])).toString() + ": " + comLetra[i]->objectName() + " "
                                 + comLetra[j]->objectName();
        }
    }
    return repetidas;
}

// Alt and the letter of each control shown and on: the control's own
// handlers taken off first (nothing runs), the button is pressed (or the
// caption's field takes the cursor), and no menu opens. The failures, by
// control.
QStringList pressionaLetras(app::FrmPrincipal &p, QWidget *janela, const QList<QWidget *> &comLetra)
{
    QStringList falhas;
    for (QWidget *w : comLetra) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        auto *botao = qobject_cast<QAbstractButton *>(w);
        std::unique_ptr<QSignalSpy> clicado;
        if (botao) {
            for (auto sinal : {&QAbstractButton::clicked, &QAbstractButton::toggled})
                QObject::disconnect(botao, sinal, nullptr, nullptr);
            QObject::disconnect(botao, &QAbstractButton::pressed, nullptr, nullptr);
            QObject::disconnect(botao, &QAbstractButton::released, nullptr, nullptr);
            clicado = std::make_unique<QSignalSpy>(botao, &QAbstractButton::clicked);
        }
        // the keys go to the active window: a dialog over the main window
        // takes a moment to become it
        if (janela->isWindow())
            (void)QTest::qWaitFor([&] { return janela->isActiveWindow(); }, 2000);
        QWidget *foco = QApplication::focusWidget();
        QWidget *alvo = foco && (foco == janela || janela->isAncestorOf(foco)) ? foco : janela;
        QTest::keyClick(alvo, static_cast<Qt::Key>(teclaAlt(w)), Qt::AltModifier);
        const bool pressionado =
            botao ? QTest::qWaitFor([&] { return clicado->count() == 1; }, 1000)
                  : focoEm(qobject_cast<QLabel *>(w)->buddy());
        const bool menu = QApplication::activePopupWidget() || p.menuBar()->activeAction();
        if (!pressionado || menu)
            falhas << QKeySequence(teclaAlt(w)).toString() + " " + w->objectName()
                          + (menu ? " opened the menu" : " was not pressed") + " (keys to "
                          + alvo->objectName() + ", active: " + (QApplication::activeWindow()
                                                                    ? QApplication::activeWindow()->objectName()
                                                                    : QString("none"))
                          + ")";
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        p.menuBar()->setActiveAction(nullptr);
    }
    return falhas;
}

// The items of the menu that open a window, with the window's class.
QList<const app::ItemMenu *> itensComJanela()
{
    QList<const app::ItemMenu *> itens;
    for (const app::ItemMenu &it : app::itensDoMenu()) {
        if (!it.janela.isEmpty())
            itens << &it;
    }
    return itens;
}

} // namespace

class TestTecladoJanelas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void altLettersAreTheWindowsOwn();
    void aDateBoxIsTypedOverHoweverTheCursorCameIn();
    void windowsOpenWithTheFocusWhereWorkStarts();
    void aNewSheetOpensOnItsLines();
    void escapeAndCtrlF4CloseTheTaskWindow();
    void escapeClosesAnOpenCellFirstAndTheSalesChequeDialog();
    void f4InsertsInTheGridsThatTakeNewRows();
    void emptyDatesStartAtToday();
};

void TestTecladoJanelas::altLettersAreTheWindowsOwn()
{
    Ambiente amb;
    // what the windows need to open: an open sales cash day, a master user
    dados::dia(amb.conexao(), QDate::currentDate());
    app::UsuarioMaster = "S";
    app::FrmPrincipal &p = amb.principal();
    int comLetras = 0;
    for (const app::ItemMenu *it : itensComJanela()) {
        QStringList repetidas, falhas;
        QList<QWidget *> comLetra;
        auto confere = [&](QWidget *janela) {
            repetidas = letrasRepetidas(janela, comLetra);
            falhas = pressionaLetras(p, janela, comLetra);
        };
        if (it->modal) {
            // a window of its own: no menu bar shares its letters
            bool visto = false;
            testsupport::quandoAbrir<QWidget>([&](QWidget *janela) {
                visto = true;
                janela->activateWindow(); // as a desktop makes it
                (void)QTest::qWaitForWindowActive(janela);
                confere(janela);
                janela->close();
            });
            amb.menu(it->nome);
            QVERIFY2(visto, qPrintable(it->janela));
        } else {
            {
                Mensagens m;
                amb.menu(it->nome);
                QWidget *janela = filha(amb, it->janela);
                QVERIFY2(janela, qPrintable(it->janela + " " + m.textos().join(" / ")));
                QTRY_VERIFY(p.areaJanelas()->activeSubWindow());
                confere(janela);
            }
            fechaJanelas(amb);
        }
        QVERIFY2(repetidas.isEmpty(), qPrintable(it->janela + ": " + repetidas.join(", ")));
        QVERIFY2(falhas.isEmpty(), qPrintable(it->janela + ": " + falhas.join(", ")));
        comLetras += comLetra.isEmpty() ? 0 : 1;
    }
    QVERIFY(comLetras >= 10);

    // where the window has no control of that letter, the menu's opens
    amb.menu("Extrato_do_Fornecedor");
    QWidget *extrato = filha(amb, "FrmExtratoFornecedor");
    QVERIFY(extrato);
    p.activateWindow(); // the last dialog gone
    QTRY_VERIFY(focoEm(extrato));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(p.menuBar()->activeAction());
    QCOMPARE(p.menuBar()->activeAction(), p.itemMenu("Fornecedores"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

void TestTecladoJanelas::aDateBoxIsTypedOverHoweverTheCursorCameIn()
{
    Ambiente amb;
    // a date box selects its date as the cursor comes in, and what is typed
    // goes over it: after its end a new date, inside it digit by digit
    struct Caso
    {
        QString nome;
        QString menu;
        QString janela;
        QString data;
        std::function<void(app::EditData *)> entra; // puts the cursor in, as a user does
        QString digitado;
        QDate esperada;
    };
    const QDate natal(2026, 12, 7);
    const QList<Caso> casos = {
        {"as the window opens", "Entrada_de_Leite", "FrmEntLeite", "Edit_Data", [](app::EditData *) {}, "07122026",
         natal},
        {"Enter from the field before", "Relatorio_Entrada_Leite", "FrmRelEntradaProducao", "Edit_DataFinal",
         [](app::EditData *d) {
             auto *inicial = d->window()->findChild<app::EditData *>("Edit_DataInicial");
             inicial->setFocus(Qt::TabFocusReason);
             testsupport::tecla(d->window(), Qt::Key_Return);
         },
         "07/12/2026", natal},
        {"a click at its end", "Extrato_do_Fornecedor", "FrmExtratoFornecedor", "Edit_DataFinal",
         [](app::EditData *d) {
             QLineEdit *e = d->editor();
             QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
             QApplication::processEvents();
         },
         "07122026", natal},
        {"the cursor after the date", "Relatorio_Entrada_Leite", "FrmRelEntradaProducao", "Edit_DataInicial",
         [](app::EditData *d) { QTest::keyClick(d->editor(), Qt::Key_End); }, "071226", natal},
        {"the cursor inside it", "Relatorio_Entrada_Leite", "FrmRelEntradaProducao", "Edit_DataInicial",
         [](app::EditData *d) {
             d->setData(QDate(2026, 3, 14));
             QTest::keyClick(d->editor(), Qt::Key_Home);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(d->editor(), Qt::Key_Right);
         },
         "12", QDate(2026, 12, 14)},
    };
    for (const Caso &caso : casos) {
        amb.menu(caso.menu);
        QWidget *janela = filha(amb, caso.janela);
        QVERIFY2(janela, qPrintable(caso.janela));
        auto *d = janela->findChild<app::EditData *>(caso.data);
        QVERIFY2(d, qPrintable(caso.data));
        if (!focoEm(d))
            d->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY2(focoEm(d), qPrintable(caso.nome + ": " + nomeDoFoco()));
        caso.entra(d);
        QVERIFY2(focoEm(d), qPrintable(caso.nome + ": " + nomeDoFoco()));
        testsupport::digitaNoFoco(caso.digitado);
        QVERIFY2(d->data() == caso.esperada, qPrintable(caso.nome + ": " + d->texto()));
        fechaJanelas(amb);
    }
}

void TestTecladoJanelas::windowsOpenWithTheFocusWhereWorkStarts()
{
    Ambiente amb;
    struct Caso
    {
        QString menu;
        QString janela;
        QString campo;
    };
    const QList<Caso> casos = {
        {"Entrada_de_Leite", "FrmEntLeite", "Edit_Data"},
        {"Pagar_Fornecedores", "FrmChamaFPG", "EDIT_DATA"},
        {"Cadastros_de_Fornecedores", "FrmCadFornecedor", "Edit_consulta"},
        {"Cadastro_de_Conta", "FrmCadConta", "Grid_Consulta"},
        {"Preco_de_Leite", "FrmCadconfiguracao", "EDIT_PRECO_LEITE"},
        // the vouchers' date, empty until typed, before the list
        {"Lancar_Haver_Fornecedores", "FrmMontaVale", "EDIT_DATA"},
        // no cash day open: the date of a new one
        {"Abrir_Encerrar_Caixa", "FrmChamaPedido", "EDIT_DATA"},
        // a report on its first criterion, not on its tab
        {"Relatorio_Entrada_Leite", "FrmRelEntradaProducao", "LKP_Fornecedor"},
        {"Relatorio_Compra_Produtos", "FrmRelcompra", "LKP_Produto"},
    };
    for (const Caso &caso : casos) {
        amb.menu(caso.menu);
        QWidget *janela = filha(amb, caso.janela);
        QVERIFY2(janela, qPrintable(caso.janela));
        QWidget *campo = janela->findChild<QWidget *>(caso.campo);
        QVERIFY2(campo, qPrintable(caso.campo));
        QTRY_VERIFY2(focoEm(campo), qPrintable(caso.janela + " " + nomeDoFoco()));
        janela->close();
        QTRY_VERIFY(amb.principal().areaJanelas()->subWindowList().isEmpty());
    }
    // a date typed as the sheets' window opens is the new sheet's date
    amb.menu("Pagar_Fornecedores");
    auto *folhas = app::janela<suppliers::FrmChamaFPG>();
    QTRY_VERIFY(focoEm(folhas->EDIT_DATA));
    testsupport::digitaNoFoco("15/03/2026");
    QCOMPARE(folhas->EDIT_DATA->data(), QDate(2026, 3, 15));
    folhas->close();
    // with a cash day open, its closing is the work: the list, on that day
    dados::dia(amb.conexao(), QDate::currentDate().addDays(-3), "S");
    dados::dia(amb.conexao(), QDate::currentDate().addDays(-1));
    amb.menu("Abrir_Encerrar_Caixa");
    QWidget *caixa = filha(amb, "FrmChamaPedido");
    QVERIFY(caixa);
    QTRY_VERIFY2(focoEm(caixa->findChild<QWidget *>("Grid_Caixa")), qPrintable(nomeDoFoco()));
    auto *dias = caixa->findChild<db::Dataset *>("Tb_Caixa");
    QCOMPARE(dias->value("DATA").toDate(), QDate::currentDate().addDays(-1));
}

void TestTecladoJanelas::aNewSheetOpensOnItsLines()
{
    Ambiente amb;
    // a new sheet made at the keyboard: its date, Enter to "Criar Nova
    // Folha", Enter on it; the sheet opens on its lines, and the next Enter
    // closes nothing
    amb.menu("Pagar_Fornecedores");
    auto *folhas = app::janela<suppliers::FrmChamaFPG>();
    QTRY_VERIFY(focoEm(folhas->EDIT_DATA));
    testsupport::digitaNoFoco(QDate::currentDate().toString("dd/MM/yyyy"));
    testsupport::tecla(folhas, Qt::Key_Return);
    QVERIFY(folhas->Bt_CriarFolha->hasFocus());
    testsupport::tecla(folhas, Qt::Key_Return);
    QTRY_VERIFY(!app::janela<suppliers::FrmChamaFPG>());
    QPointer<suppliers::FrmMontaFPG> folha = app::janela<suppliers::FrmMontaFPG>();
    QVERIFY(folha);
    QTRY_VERIFY2(focoEm(folha->Grid_Fornecedores), qPrintable(nomeDoFoco()));
    QTest::qWait(50);
    QVERIFY2(focoEm(folha->Grid_Fornecedores), qPrintable(nomeDoFoco()));
    {
        Mensagens m;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m.quantas(), 0);
    }
    QApplication::processEvents();
    QVERIFY(folha);
    QVERIFY(folha->isVisible());
}

void TestTecladoJanelas::escapeAndCtrlF4CloseTheTaskWindow()
{
    Ambiente amb;
    // each key closes the active task window as its close box does: with
    // the window's own question, whose No keeps it open
    struct Caso
    {
        QString menu;
        QString janela;
        std::function<void(QWidget *)> prepara;
        QString pergunta; // empty: none
    };
    const auto nada = [](QWidget *) {};
    const QList<Caso> casos = {
        {"Cadastro_de_Conta", "FrmCadConta", [](QWidget *w) { testsupport::tecla(w, Qt::Key_F5); },
         app::FormCadastro::perguntaCancelamento()},
        {"Entrada_de_Leite", "FrmEntLeite", [](QWidget *w) { testsupport::tecla(w, Qt::Key_F4); },
         app::FormCadastro::perguntaCancelamento()},
        {"Extrato_do_Fornecedor", "FrmExtratoFornecedor", nada, {}},
        {"Relatorio_Clientes", "FrmRelCliente", nada, {}},
        {"Lancar_Haver_Fornecedores", "FrmMontaVale", nada, {}},
        {"Preco_de_Leite", "FrmCadconfiguracao", nada, {}},
        {"Pagar_Fornecedores", "FrmChamaFPG", nada, {}},
    };
    const QList<QPair<QString, QKeyCombination>> teclas = {{"Escape", QKeyCombination(Qt::Key_Escape)},
                                                           {"Ctrl+F4", Qt::ControlModifier | Qt::Key_F4}};
    for (const auto &[nomeTecla, tecla] : teclas) {
        for (const Caso &caso : casos) {
            const QString onde = nomeTecla + " " + caso.janela;
            amb.menu(caso.menu);
            QPointer<QWidget> janela = filha(amb, caso.janela);
            QVERIFY2(janela, qPrintable(onde));
            QTRY_VERIFY2(focoEm(janela), qPrintable(onde + ": " + nomeDoFoco()));
            caso.prepara(janela);
            if (!caso.pergunta.isEmpty()) {
                Mensagens m;
                m.responde(QMessageBox::No);
                testsupport::tecla(janela, tecla.key(), tecla.keyboardModifiers());
                QCOMPARE(m.textos(), QStringList{caso.pergunta});
                QApplication::processEvents();
                QVERIFY2(janela, qPrintable(onde));
            }
            Mensagens m;
            m.responde(QMessageBox::Yes);
            testsupport::tecla(janela, tecla.key(), tecla.keyboardModifiers());
            QTRY_VERIFY2(!janela, qPrintable(onde));
            QTRY_VERIFY(amb.principal().areaJanelas()->subWindowList().isEmpty());
        }
    }
}

void TestTecladoJanelas::escapeClosesAnOpenCellFirstAndTheSalesChequeDialog()
{
    Ambiente amb;
    // in a grid's open cell Escape gives up the cell; the next one closes
    // the window
    amb.menu("Lancar_Haver_Fornecedores");
    QPointer<suppliers::FrmMontaVale> vales = app::janela<suppliers::FrmMontaVale>();
    QVERIFY(vales);
    vales->Grid_Fornecedor->setFocus();
    vales->Grid_Fornecedor->vaiParaColuna("VALORVALE");
    testsupport::digitaNoFoco("150");
    QVERIFY(vales->Grid_Fornecedor->indexWidget(vales->Grid_Fornecedor->currentIndex())
            || QApplication::focusWidget() != vales->Grid_Fornecedor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(vales);
    QTRY_VERIFY(vales->Grid_Fornecedor->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!vales);

    // the sale's cheque dialog, over the main window: Escape closes it with
    // nothing typed, and the sale goes on to its last questions
    db::Connection &c = amb.conexao();
    dados::dia(c, QDate::currentDate());
    sales::TelaVenda *t = tela::abreVenda(amb);
    QVERIFY(t);
    tela::escolheCliente(t, QString());
    tela::linha(t, 4, "1"); // a product of the demo, in stock
    tela::forma(t, "CH");
    bool fechou = false;
    testsupport::quandoAbrir<cheques::FrmCadCheque>([&](cheques::FrmCadCheque *w) {
        QPointer<cheques::FrmCadCheque> dialogo(w);
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fechou = QTest::qWaitFor([&] { return !dialogo || !dialogo->isVisible(); }, 2000);
        if (dialogo && dialogo->isVisible())
            dialogo->close();
    });
    Mensagens m;
    m.responde({QMessageBox::No, QMessageBox::No});
    testsupport::tecla(t, Qt::Key_F7);
    QVERIFY(fechou);
    QCOMPARE(m.textos(), QStringList({"IMPRIMIR ?", "Nova Venda  ?"}));
    QCOMPARE(c.execute("select count(*) as N from PEDIDO").value("N").toInt(), 1);
}

void TestTecladoJanelas::f4InsertsInTheGridsThatTakeNewRows()
{
    Ambiente amb;
    // "F4 Inserir", as the status bar says: a new row where the grid takes
    // new rows; a grid of corrections takes none
    struct Caso
    {
        QString nome;
        std::function<app::GradeLancamento *()> abre;
        bool acrescenta;
    };
    const QList<Caso> casos = {
        {"cash book's credits",
         [&] {
             amb.menu("Movimento_Caixa");
             auto *chama = app::janela<cashbook::FrmChamacaixaGeral>();
             chama->EDIT_DATA->setData(QDate::currentDate());
             chama->bt_criar->click();
             auto *w = app::janela<cashbook::FrmCadCaixaGeral>();
             return w ? w->Grid_Credito : nullptr;
         },
         true},
        {"stock corrections",
         [&] {
             amb.menu("Alteracao_de_estoque");
             auto *w = app::janela<production::FrmConcerta_Prod>();
             return w ? w->findChild<app::GradeLancamento *>() : nullptr;
         },
         false},
    };
    for (const Caso &caso : casos) {
        app::GradeLancamento *grade = caso.abre();
        QVERIFY2(grade, qPrintable(caso.nome));
        grade->setFocus();
        QTRY_VERIFY(grade->hasFocus());
        db::Dataset *ds = grade->dataset();
        const int linhas = ds->recordCount();
        testsupport::tecla(grade->window(), Qt::Key_F4);
        QCOMPARE(ds->state() == db::Dataset::State::Insert, caso.acrescenta);
        QCOMPARE(ds->recordCount(), linhas + (caso.acrescenta ? 1 : 0));
        ds->cancel();
        fechaJanelas(amb);
    }
}

void TestTecladoJanelas::emptyDatesStartAtToday()
{
    Ambiente amb;
    const QDate hoje = QDate::currentDate();
    // the report windows' periods
    struct Caso
    {
        QString menu;
        QString janela;
        QStringList datas;
    };
    const QList<Caso> casos = {
        {"Relatorio_Entrada_Leite", "FrmRelEntradaProducao", {"Edit_DataInicial", "Edit_DataFinal"}},
        {"Relatorio_Sadia_Producao", "FrmRelSaidaProducao", {"Edit_DataInicial", "Edit_DataFinal"}},
        {"Relatorio_Devolucao", "FrmConsultaDevolucao", {"EDIT_DTINICIAL", "EDIT_DTFINAL"}},
        {"Relatorio_Despesas", "FrmrelCaixaGeral", {"edit_INICIAL", "EDIT_FINAL", "edit_datainicial", "edit_datafinal"}},
        // without an open cash day
        {"Relatorio_Vendas_por_Tipo", "FrmConsultaVendas", {"EDIT_DTINICIAL", "EDIT_DTFINAL"}},
    };
    for (const Caso &caso : casos) {
        Mensagens m;
        amb.menu(caso.menu);
        QWidget *janela = filha(amb, caso.janela);
        QVERIFY2(janela, qPrintable(caso.janela));
        for (const QString &nome : caso.datas) {
            auto *d = janela->findChild<app::EditData *>(nome);
            QVERIFY2(d, qPrintable(nome));
            QCOMPARE(d->data(), hoje);
        }
        if (caso.menu == "Relatorio_Despesas") {
            // the second tab takes the period of the first
            auto *w = qobject_cast<cashbook::FrmrelCaixaGeral *>(janela);
            w->edit_INICIAL->setData(QDate(2026, 1, 1));
            w->EDIT_FINAL->setData(QDate(2026, 1, 31));
            w->PageControl->setCurrentWidget(w->TabSheet_despesa);
            QCOMPARE(w->edit_datainicial->data(), QDate(2026, 1, 1));
            QCOMPARE(w->edit_datafinal->data(), QDate(2026, 1, 31));
        }
        janela->close();
        QTRY_VERIFY(amb.principal().areaJanelas()->subWindowList().isEmpty());
    }
    // a new return is dated today
    amb.menu("Devolucao");
    auto *devolucao = app::janela<sales::FrmEntDevolucao>();
    QVERIFY(devolucao);
    testsupport::tecla(devolucao, Qt::Key_F4);
    QCOMPARE(devolucao->EDIT_DTDEVOLUCAO->data(), hoje);
    testsupport::tecla(devolucao, Qt::Key_F8);
}

QTEST_MAIN(TestTecladoJanelas)
#include "test_teclado_janelas.moc"
