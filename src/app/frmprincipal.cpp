/*
 * Implements the main window and the free functions other windows use to reach it. A file-level
 * pointer, set near the end of the constructor and cleared by the destructor, is what principal()
 * returns. The constructor builds the MDI area, status bar and menu, then takes or opens the
 * connection, opens the company and configuration datasets, and reads the open cash day. Child
 * windows enter through mostraFilha, which wraps each one in a subwindow sized and placed on the
 * area, while every menu action goes through abreItem by item name. Closing is refused while a
 * child window remains open, and destruction frees the children before the datasets and the
 * connection they use.
 */
#include "app/frmprincipal.h"

#include "app/configuracao_ini.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/mensagens.h"
#include "app/menu.h"
#include "app/programa.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace app {

namespace {
// Null before the main window is built and after it is destroyed; principal() returns it as it
// stands.
FrmPrincipal *g_principal = nullptr;

// The menu bar as on every desktop: Alt pressed and released alone puts
// the keyboard on it, whatever the style says.
class EstiloBarraDeMenu : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override
    {
        // A hint of 1 turns Alt navigation on; every other hint comes from the wrapped style.
        if (dica == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

// "Sair" closes the main window, which ends the program
void sair()
{
    if (principal())
        principal()->close();
}
// Ties the menu item Sair1 to sair as its opening action.
const RegistroItem registroSair(u"Sair1"_s, {.abre = sair});
} // namespace

FrmPrincipal *principal()
{
    return g_principal;
}

// With no main window, the widget is shown as a top-level window of its own and skips all the
// sizing below.
void mostraFilha(QWidget *janela, bool maximizada)
{
    FrmPrincipal *p = principal();
    if (!p) {
        janela->show();
        return;
    }
    // Only a size set explicitly (WA_Resized) counts as requested; otherwise the subwindow's own
    // size is the starting point.
    const QSize pedido = janela->testAttribute(Qt::WA_Resized) ? janela->size() : QSize();
    QMdiSubWindow *sub = p->areaJanelas()->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(janela->windowTitle());
    sub->setWindowIcon(iconePrograma());
    if (!maximizada && janela->sizeHint().isValid()) {
        // the size the window asked for, but never less than its contents
        // take (a grid shows all its columns), within the main window
        const QSize moldura = sub->sizeHint() - janela->sizeHint();
        // Example: a request of 800x600 with a 10x30 frame gives 810x630, then grows to at least
        // the subwindow's hint; a 1000x500 viewport cuts it to 810x500.
        QSize tamanho = (pedido.isValid() ? pedido + moldura : sub->size()).expandedTo(sub->sizeHint());
        const QSize area = p->areaJanelas()->viewport()->size();
        // A viewport of 200 pixels or less on either side is not used as a bound.
        if (area.width() > 200 && area.height() > 200)
            tamanho = tamanho.boundedTo(area);
        sub->resize(tamanho);
    }
    // a window that closes itself (its "Sair") takes its frame along
    QObject::connect(janela, &QObject::destroyed, sub, [sub] { sub->close(); });
    if (maximizada) {
        sub->showMaximized();
    } else {
        sub->show();
        auto *j = qobject_cast<Janela *>(janela);
        // Centring happens after show, using the viewport's rectangle and the subwindow's final
        // width and height.
        if (j && j->centrada()) {
            const QRect area = p->areaJanelas()->viewport()->rect();
            sub->move(area.center() - QPoint(sub->width() / 2, sub->height() / 2));
        }
    }
    focaAoAbrir(janela);
}

void trazParaFrente(QWidget *janela)
{
    FrmPrincipal *p = principal();
    if (p) {
        // Looks for the subwindow wrapping janela; a minimized one is restored before it is made
        // active.
        for (QMdiSubWindow *sub : p->areaJanelas()->subWindowList()) {
            if (sub->widget() == janela) {
                if (sub->isMinimized())
                    sub->showNormal();
                p->areaJanelas()->setActiveSubWindow(sub);
                return;
            }
        }
    }
    // Reached when there is no main window or janela is in no subwindow.
    janela->raise();
    janela->activateWindow();
}

bool fechaJanelaAtiva()
{
    FrmPrincipal *p = principal();
    // Returns false when there is no main window or no active subwindow.
    QMdiSubWindow *sub = p ? p->areaJanelas()->activeSubWindow() : nullptr;
    if (!sub)
        return false;
    sub->close();
    return true;
}

QString FrmPrincipal::DB_CorvenaBeforeConnect()
{
    return lerServidor();
}

// Delegates with no connection, so the other constructor opens one from the INI.
FrmPrincipal::FrmPrincipal(QWidget *pai) : FrmPrincipal(nullptr, pai)
{
}

FrmPrincipal::FrmPrincipal(std::unique_ptr<db::Connection> conexao, QWidget *pai) : QMainWindow(pai)
{
    setObjectName(u"FrmPrincipal"_s);
    setWindowTitle(u"Zuzoro da Revuzovod"_s);
    // every window of the program carries its icon (they take the
    // application's), whoever built the application
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(iconePrograma());
    setWindowIcon(iconePrograma());
    instalaPreviaTeclas();

    m_area = new QMdiArea(this);
    m_area->setObjectName(u"AreaJanelas"_s);
    QLinearGradient fundo(0, 0, 0, 900);
    fundo.setColorAt(0, QColor(0xe8, 0xf1, 0xf8));
    fundo.setColorAt(1, QColor(0x9c, 0xb9, 0xd3));
    m_area->setBackground(fundo);
    setCentralWidget(m_area);

    CB_Acesso = new QCheckBox(u"Utiliza Controle de Acesso (Verifica opções de Menu)"_s, this);
    CB_Acesso->setObjectName(u"CB_Acesso"_s);
    CB_Acesso->setChecked(true);
    CB_Acesso->setEnabled(false);
    CB_Acesso->setVisible(false);

    montaBarraDeStatus();
    montaMenu();

    // The connection: Corvena.INI names the database before every connect.
    m_conexao = std::move(conexao);
    // A connection passed in is used as it is; otherwise the database name is read afresh and a
    // new connection is opened. DB_Corvena is a plain pointer into m_conexao, which owns it.
    if (!m_conexao) {
        db::Connection::Options opcoes;
        opcoes.database = DB_CorvenaBeforeConnect();
        m_conexao = db::Connection::open(opcoes);
    }
    DB_Corvena = m_conexao.get();

    tb_empresa = new db::Dataset(DB_Corvena, u"SELECT * FROM EMPRESA"_s, this);
    tb_empresa->setObjectName(u"tb_empresa"_s);
    tb_empresa->open();
    q_configuracao = new db::Dataset(DB_Corvena, u"select * from configuracao"_s, this);
    q_configuracao->setObjectName(u"q_configuracao"_s);
    q_configuracao->open();
    // Built here but not opened; leCaixaAberto opens it.
    Q_MAXDATA = new db::Dataset(DB_Corvena, u"SELECT DATA AS DATA FROM CAIXA WHERE LANCADO = 'N'"_s, this);
    Q_MAXDATA->setObjectName(u"Q_MAXDATA"_s);

    // Published after the datasets exist; FormCreate then reads the open cash day.
    g_principal = this;
    FormCreate();
}

FrmPrincipal::~FrmPrincipal()
{
    // the task windows go first: they use the connection
    for (QMdiSubWindow *sub : m_area->subWindowList())
        delete sub;
    // The datasets are freed in the destructor body, and m_conexao, a member, is destroyed only
    // after the body ends, so the connection outlives them.
    delete tb_empresa;
    delete q_configuracao;
    delete Q_MAXDATA;
    tb_empresa = q_configuracao = Q_MAXDATA = nullptr;
    // Cleared only if it still points at this window.
    if (g_principal == this)
        g_principal = nullptr;
}

void FrmPrincipal::FormCreate()
{
    leCaixaAberto();
}

bool FrmPrincipal::leCaixaAberto()
{
    // Close then open re-runs the query, so a cash day opened or posted since the last read is
    // seen; with no row the result is false.
    Q_MAXDATA->close();
    Q_MAXDATA->open();
    DataCaixa = Q_MAXDATA->value(u"DATA"_s).toDate();
    return !Q_MAXDATA->isEmpty();
}

void FrmPrincipal::montaBarraDeStatus()
{
    // Each panel is a label added to the status bar in call order: the hint, five key panels, then
    // a blank 50-pixel one.
    auto painel = [this](const QString &texto, int largura, bool centrado) {
        auto *l = new QLabel(texto, this);
        l->setMinimumWidth(largura);
        l->setAlignment(centrado ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        statusBar()->addWidget(l);
        return l;
    };
    auto *primeiro = painel(u"Utilize as seguintes Teclas de Atalho p/ as operações"_s, 330, false);
    primeiro->setFrameShape(QFrame::NoFrame);
    for (const QString &t : {u"<F4> Inserir"_s, u"<F5> Alterar"_s, u"<F6> Deletar"_s, u"<F7> Gravar"_s,
                             u"<F8> Cancelar"_s}) {
        auto *l = painel(t, 90, true);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    painel(QString(), 50, false);
}

void FrmPrincipal::montaMenu()
{
    const QVector<ItemMenu> &itens = itensDoMenu();
    QMenu *nivel1 = nullptr;
    QMenu *nivel2 = nullptr;
    // the Alt letters taken in the menu bar and in each menu
    QHash<QMenu *, QSet<QChar>> tomadas;
    for (int i = 0; i < itens.size(); ++i) {
        const ItemMenu &it = itens[i];
        // The list is flat, and an item has children when the next item's level is deeper. For
        // example, A(1), B(2), C(3), D(2) makes A a bar menu, B a submenu of A holding C, and D an
        // action in A.
        const bool temFilhos = i + 1 < itens.size() && itens[i + 1].nivel > it.nivel;
        // A null owner stands for the menu bar itself, and it also keys the bar's set of taken Alt
        // letters.
        QMenu *dono = it.nivel == 1 ? nullptr : (it.nivel == 2 ? nivel1 : nivel2);
        const QString legenda = legendaComAtalho(it.legenda, tomadas[dono]);
        // Level-1 items always become menus, and deeper items do only when they have children; the
        // latest such menu owns the items that follow it.
        if (it.nivel == 1 || temFilhos) {
            QMenu *m = it.nivel == 1 ? menuBar()->addMenu(legenda) : dono->addMenu(legenda);
            m->setObjectName(it.nome);
            m->menuAction()->setObjectName(it.nome);
            if (it.nivel == 1)
                nivel1 = m;
            else
                nivel2 = m;
            continue;
        }
        // A caption of a single dash becomes a separator, named like any other item.
        if (it.legenda == u"-"_s) {
            QAction *sep = dono->addSeparator();
            sep->setObjectName(it.nome);
            continue;
        }
        QAction *a = dono->addAction(legenda);
        a->setObjectName(it.nome);
        // Every action opens through abreItem by name, so its rule and window are looked up at
        // click time.
        conecta(a, &QAction::triggered, this, [this, nome = it.nome] { abreItem(nome); });
    }
    // Alt alone and F10 reach the menu bar
    // (over the program's own style, whatever it is)
    auto *estilo = new EstiloBarraDeMenu(QStyleFactory::create(QApplication::style()->name()));
    estilo->setParent(menuBar());
    menuBar()->setStyle(estilo);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(u"AtalhoMenu"_s);
    connect(f10, &QShortcut::activated, this, &FrmPrincipal::abreBarraDeMenu);
}

void FrmPrincipal::abreBarraDeMenu()
{
    // the first menu the user's group sees, opened
    for (QAction *a : menuBar()->actions()) {
        // Hidden or disabled top menus are skipped; if none remain, nothing opens.
        if (a->isVisible() && a->isEnabled()) {
            menuBar()->setActiveAction(a);
            return;
        }
    }
}

QVector<FrmPrincipal::Item> FrmPrincipal::percorreMenu(bool comSeparadores) const
{
    QVector<Item> lista;
    // Follows the order of itensDoMenu; acao is null for an item whose action itemMenu cannot
    // find.
    for (const ItemMenu &it : itensDoMenu()) {
        if (!comSeparadores && it.legenda == u"-"_s)
            continue;
        lista.append({itemMenu(it.nome), it.nome, it.legenda, it.nivel});
    }
    return lista;
}

QAction *FrmPrincipal::itemMenu(const QString &nome) const
{
    // the menu's own, not an action of a window's list named after the item
    // it leads to (the supplier's statement on the registry's list); none
    // while the window is being taken down
    const auto *barra = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!barra)
        return nullptr;
    // findChildren searches all the menu bar's descendants, so actions inside submenus are found
    // too; the first exact name wins.
    for (QAction *a : barra->findChildren<QAction *>(nome)) {
        if (a->objectName() == nome)
            return a;
    }
    return nullptr;
}

QString FrmPrincipal::razaoSocial() const
{
    // Empty when the dataset is missing, closed or has no row.
    if (!tb_empresa || !tb_empresa->isActive() || tb_empresa->isEmpty())
        return {};
    return tb_empresa->text(u"RAZAOSOCIAL"_s);
}

void FrmPrincipal::AvisaCampos(const QString &texto)
{
    msg::informacao(u"Peencha os campos! ("_s + texto + u")"_s);
}

void FrmPrincipal::abreItem(const QString &nome)
{
    const AcaoMenu *acao = acaoDoItem(nome);
    // The rule is told whether existe reports true (false when there is no existe); if it answers
    // false, the item does not open.
    if (acao && acao->antes && !acao->antes(acao->existe && acao->existe()))
        return;
    if (acao && acao->abre) {
        acao->abre();
        return;
    }
    const ItemMenu *item = itemDoMenu(nome);
    // The message uses the item's title, or its name when the title is empty.
    const QString janela = item && !item->titulo.isEmpty() ? item->titulo : nome;
    msg::informacao(u"A janela \""_s + janela + u"\" ainda não está disponível."_s);
}

void FrmPrincipal::closeEvent(QCloseEvent *evento)
{
    // a window that closed a moment ago may still wait to be freed
    const auto abertas = m_area->subWindowList();
    // A subwindow counts as open while it holds a widget, unless that widget is a Janela reporting
    // fechada(); a widget that is not a Janela always counts.
    const bool algumaAberta = std::any_of(abertas.begin(), abertas.end(), [](QMdiSubWindow *sub) {
        auto *j = qobject_cast<Janela *>(sub->widget());
        return sub->widget() && !(j && j->fechada());
    });
    if (algumaAberta) {
        msg::informacao(u"ATENÇÃO : Existe(m) uma ou mais janelas abertas no momento !!!\n"
                        "Feche todas as janelas antes de encerrar a execução do Sistema ?"_s,
                        this);
        // Ignoring the event leaves the main window, and so the program, running.
        evento->ignore();
        return;
    }
    evento->accept();
}

} // namespace app
