// The menu opens windows through their registrations: every item opens the
// window the menu names, an item whose window is still to be built says so,
// and the rules some items check before opening.

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/letras.h"
#include "app/menu.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// Items whose windows are still to be built. The list shrinks to empty as
// the windows land: whoever registers one of these windows takes its item
// off the list (the walk fails while a registered item is still on it).
const QStringList aConstruir = {
};

// Whether a window is registered under the item.
bool temJanela(const QString &item)
{
    const app::AcaoMenu *acao = app::acaoDoItem(item);
    return acao && acao->abre;
}

QString naoDisponivel(const QString &titulo)
{
    return "A janela \"" + titulo + "\" ainda não está disponível.";
}

// The child window of that object name in the main window, or nullptr.
QWidget *filha(app::FrmPrincipal &p, const QString &nome)
{
    for (QMdiSubWindow *sub : p.areaJanelas()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == nome)
            return sub->widget();
    }
    return nullptr;
}

// Closes every modal window other than a message box as soon as it comes
// up, and keeps the object names of those it closed.
class FechaModais : public QObject
{
public:
    FechaModais()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || qobject_cast<QMessageBox *>(w))
                return;
            fechadas << w->objectName();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
        m_timer.start();
    }
    QStringList fechadas;

private:
    QTimer m_timer;
};

// A window for the registration tests.
class JanelaTeste : public app::Janela
{
    Q_OBJECT

public:
    JanelaTeste() { setObjectName("JanelaTeste"); }
};

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyItemOpensItsWindowOrIsStillToBeBuilt();
    void everyRegistrationIsAMenuItem();
    void aRuleRunsBeforeOpeningAndMayRefuse();
    void salesNeedAnOpenCashDayReadAfresh();
    void chequeValuesStartAfreshOnlyForANewWindow();
    void altLettersAreUniquePerMenuAndOpenIt();
    void f10AndAltAloneReachTheMenuBar();
    void theAltLetterOfACaption();
    void anItemIsTheMenusOwnNotAWindowsActionOfItsName();
};

void TestMenu::everyItemOpensItsWindowOrIsStillToBeBuilt()
{
    Ambiente amb;
    // what the windows need to open: an open sales cash day
    amb.conexao().execute("insert into CAIXA (DATA, LANCADO) values (:D, 'N')", {{"D", QDate(2026, 3, 2)}});
    // and a master user (the record of operations opens for no other)
    app::UsuarioMaster = "S";
    app::FrmPrincipal &p = amb.principal();
    int abertas = 0;
    for (const app::ItemMenu &it : app::itensDoMenu()) {
        if (it.legenda == "-" || it.nome == "Sair1" || it.nome == "Painel")
            continue; // "Painel" shows the dashboard (tests/app/test_painel.cpp)
        QAction *acao = p.itemMenu(it.nome);
        QVERIFY2(acao, qPrintable(it.nome));
        if (acao->menu())
            continue; // a submenu
        QVERIFY2(!it.janela.isEmpty(), qPrintable(it.nome));
        Mensagens m;
        FechaModais modais;
        acao->trigger(); // as a click does
        if (aConstruir.contains(it.nome)) {
            QVERIFY2(!temJanela(it.nome),
                     qPrintable(it.nome + " has its window now: take it off the list of items to be built"));
            QCOMPARE(m.textos(), QStringList{naoDisponivel(it.titulo)});
            QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
            QVERIFY(p.areaJanelas()->subWindowList().isEmpty());
            QVERIFY(modais.fechadas.isEmpty());
            continue;
        }
        QVERIFY2(temJanela(it.nome), qPrintable(it.nome + " has no window registered"));
        QCOMPARE(m.textos(), QStringList());
        if (it.modal) {
            QCOMPARE(modais.fechadas, QStringList{it.janela});
        } else {
            QWidget *w = filha(p, it.janela);
            QVERIFY2(w, qPrintable(it.nome + " did not open " + it.janela));
            QVERIFY(w->isVisible());
            QCOMPARE(w->windowTitle(), it.titulo);
            w->close();
            QTRY_VERIFY(!filha(p, it.janela));
        }
        ++abertas;
    }
    QCOMPARE(abertas + aConstruir.size(), 48);
}

void TestMenu::everyRegistrationIsAMenuItem()
{
    Ambiente amb;
    // a registration under a misspelt name would never be clicked
    QStringList itens;
    for (const app::ItemMenu &it : app::itensDoMenu()) {
        if (!it.janela.isEmpty() || it.nome == "Sair1" || it.nome == "Painel")
            itens << it.nome;
    }
    for (const QString &nome : app::itensRegistrados())
        QVERIFY2(itens.contains(nome), qPrintable(nome + " is registered but is no menu item"));
    for (const QString &nome : aConstruir)
        QVERIFY2(itens.contains(nome), qPrintable(nome + " is on the list of items to be built but is no menu item"));
    QCOMPARE(aConstruir.size(), QSet<QString>(aConstruir.begin(), aConstruir.end()).size());
}

void TestMenu::aRuleRunsBeforeOpeningAndMayRefuse()
{
    Ambiente amb;
    QList<bool> vistas; // what the rule was told on each click
    bool deixa = false;
    {
        app::RegistroJanela<JanelaTeste> registro("ItemDeTeste", [&](bool aberta) {
            vistas << aberta;
            return deixa;
        });
        amb.principal().abreItem("ItemDeTeste"); // refused: nothing opens
        QVERIFY(!app::janela<JanelaTeste>());
        deixa = true;
        amb.principal().abreItem("ItemDeTeste");
        QVERIFY(app::janela<JanelaTeste>());
        amb.principal().abreItem("ItemDeTeste"); // open already: to the front
        QCOMPARE(vistas, QList<bool>({false, false, true}));
        QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 1);
        app::janela<JanelaTeste>()->close();
    }
    QVERIFY(!app::acaoDoItem("ItemDeTeste")); // the registration ended with its object
}

void TestMenu::salesNeedAnOpenCashDayReadAfresh()
{
    Ambiente amb;
    QVERIFY(!app::DataCaixa.isValid());
    // a day opened after start-up (by another workstation) is seen at the click
    amb.outraConexao()->execute("insert into CAIXA (DATA, LANCADO) values ('2026-03-02', 'N')");
    {
        Mensagens m;
        amb.menu("Vendas_");
        QVERIFY(!m.textos().contains("Não Existe Caixa Aberto"));
        QCOMPARE(app::DataCaixa, QDate(2026, 3, 2));
    }
    amb.principal().areaJanelas()->closeAllSubWindows();
    // once it is closed, nothing opens
    amb.outraConexao()->execute("update CAIXA set LANCADO = 'S'");
    Mensagens m;
    amb.menu("Vendas_");
    QCOMPARE(m.textos(), QStringList({"Não Existe Caixa Aberto"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 0);
    QVERIFY(!app::DataCaixa.isValid());
}

void TestMenu::chequeValuesStartAfreshOnlyForANewWindow()
{
    Ambiente amb;
    // clicked while the window is closed: a free entry
    app::ChequePagamento = 7;
    app::ChequeCliente = 3;
    app::ChequeValor = db::Decimal(1000, 2);
    app::ChequeData = QDate(2026, 1, 5);
    {
        Mensagens m;
        amb.menu("Lancar_Cheque");
    }
    QCOMPARE(app::ChequePagamento, 0);
    QCOMPARE(app::ChequeCliente, 0);
    QCOMPARE(app::ChequeValor, db::Decimal(0, 2));
    QCOMPARE(app::ChequeData, QDate::currentDate());
    QWidget *janela = filha(amb.principal(), "FrmCadCheque");
    QVERIFY(janela);
    // clicked while it is open: what a sale handed it stays, and the window
    // is only brought to the front
    app::ChequePagamento = 9;
    app::ChequeValor = db::Decimal(250, 2);
    amb.menu("Lancar_Cheque");
    QCOMPARE(app::ChequePagamento, 9);
    QCOMPARE(app::ChequeValor, db::Decimal(250, 2));
    QCOMPARE(filha(amb.principal(), "FrmCadCheque"), janela);
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 1);
    janela->close();
}

namespace {

// The Alt letter of a caption (upper case), or a null character.
QChar letraAlt(const QString &texto)
{
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != '&')
            continue;
        if (texto[i + 1] == '&') {
            ++i;
            continue;
        }
        return texto[i + 1].toUpper();
    }
    return {};
}

// Every menu of the bar, the bar itself first (as nullptr).
QList<QMenu *> menus(app::FrmPrincipal &p)
{
    QList<QMenu *> lista{nullptr};
    std::function<void(QMenu *)> anda = [&](QMenu *m) {
        lista << m;
        for (QAction *a : m->actions()) {
            if (a->menu())
                anda(a->menu());
        }
    };
    for (QAction *a : p.menuBar()->actions())
        anda(a->menu());
    return lista;
}

} // namespace

void TestMenu::altLettersAreUniquePerMenuAndOpenIt()
{
    Ambiente amb;
    app::FrmPrincipal &p = amb.principal();
    for (QMenu *m : menus(p)) {
        const QList<QAction *> acoes = m ? m->actions() : p.menuBar()->actions();
        QSet<QChar> letras;
        for (QAction *a : acoes) {
            if (a->isSeparator())
                continue;
            const QChar letra = letraAlt(a->text());
            QVERIFY2(!letra.isNull(), qPrintable(a->objectName() + " has no Alt letter"));
            QVERIFY2(letra.isLetterOrNumber() && letra.unicode() < 128, qPrintable(a->text()));
            QVERIFY2(!letras.contains(letra), qPrintable(a->objectName() + ": " + letra + " taken twice"));
            letras.insert(letra);
            // the item's name, the stored key of its visibility, never changes
            QVERIFY(app::itemDoMenu(a->objectName()));
        }
    }
    // Alt and the letter open each menu of the bar
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    for (QAction *a : p.menuBar()->actions()) {
        const QChar letra = letraAlt(a->text());
        QTest::keyClick(&p, static_cast<Qt::Key>(letra.unicode()), Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(a->menu()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(p.menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        p.activateWindow();
    }
    // and inside an open menu, the item's letter runs it
    Mensagens m;
    FechaModais modais;
    QAction *sobre = p.itemMenu("Sobre");
    QMenu *equipe = p.itemMenu("Equipe")->menu();
    QSignalSpy rodou(sobre, &QAction::triggered);
    QTest::keyClick(&p, static_cast<Qt::Key>(letraAlt(equipe->menuAction()->text()).unicode()), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(equipe));
    QTest::keyClick(equipe, static_cast<Qt::Key>(letraAlt(sobre->text()).unicode()));
    QTRY_COMPARE(rodou.count(), 1);
}

void TestMenu::f10AndAltAloneReachTheMenuBar()
{
    Ambiente amb;
    app::FrmPrincipal &p = amb.principal();
    amb.menu("Cadastro_de_Conta");
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *foco = QApplication::focusWidget();
    // F10 opens the first menu, to walk with the arrows
    QTest::keyClick(foco, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(p.menuBar()->actions().first()->menu()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(p.menuBar()->actions().at(1)->menu()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(p.menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    p.activateWindow();
    QTRY_VERIFY(QApplication::focusWidget());
    // Alt pressed and let go alone: the keyboard is on the menu bar
    foco = QApplication::focusWidget();
    QTest::keyPress(foco, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(foco, Qt::Key_Alt, Qt::NoModifier);
    QTRY_VERIFY(p.menuBar()->hasFocus());
    QCOMPARE(p.menuBar()->activeAction(), p.menuBar()->actions().first());
    QTest::keyClick(p.menuBar(), Qt::Key_Escape);
}

void TestMenu::theAltLetterOfACaption()
{
    struct Caso
    {
        const char *legenda;
        const char *tomadas;
        const char *esperado;
        char letra; // the key typed with Alt; 0: none
    };
    const Caso casos[] = {
        {"Clientes ", "", "&Clientes ", 'C'},
        {"Clientes ", "C", "C&lientes ", 'L'},             // the first taken: the next free letter
        {"Cadastro de Clientes", "C", "Cadastro &de Clientes", 'D'}, // a word's first letter first
        {"Saída Produção", "SP", "S&aída Produção", 'A'},   // an accented letter is no Alt letter
        {"Abrir / Encerrar", "AE", "A&brir / Encerrar", 'B'},
        {"-", "", "-", 0},
    };
    for (const Caso &c : casos) {
        QSet<QChar> tomadas;
        for (QChar l : QString::fromUtf8(c.tomadas))
            tomadas.insert(l);
        const QString legenda = QString::fromUtf8(c.legenda);
        const QString com = app::legendaComAtalho(legenda, tomadas);
        QCOMPARE(com, QString::fromUtf8(c.esperado));
        QString lida = com;
        QCOMPARE(lida.remove('&'), legenda);
        // the letter a window's button or caption answers to, read back
        QCOMPARE(app::letraDaLegenda(com), c.letra ? QChar(c.letra) : QChar());
    }
    // "&&" shows an ampersand, and marks no letter
    QCOMPARE(app::letraDaLegenda("Contas && Caixa"), QChar());
    QCOMPARE(app::letraDaLegenda("Contas && &caixa"), QChar('C'));
}

void TestMenu::anItemIsTheMenusOwnNotAWindowsActionOfItsName()
{
    Ambiente amb;
    app::FrmPrincipal &p = amb.principal();
    // the suppliers' registry offers the statement on its list, under the
    // item's name: the menu item is still the menu's, and opens the window
    amb.menu("Cadastros_de_Fornecedores");
    QWidget *registro = filha(p, "FrmCadFornecedor");
    QVERIFY(registro);
    QAction *daLista = registro->findChild<QAction *>("Extrato_do_Fornecedor");
    QVERIFY(daLista);
    QAction *item = p.itemMenu("Extrato_do_Fornecedor");
    QVERIFY(item && item != daLista);
    QVERIFY(qobject_cast<QMenu *>(item->parent()));
    amb.menu("Extrato_do_Fornecedor");
    QTRY_VERIFY(filha(p, "FrmExtratoFornecedor"));
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
