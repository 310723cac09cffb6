#include "app/janela.h"

#include "app/frmprincipal.h"
#include "app/guardadialogo.h"
#include "app/letras.h"
#include "app/mensagens.h"
#include "app/programa.h"
#include "db/dataset.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

namespace app {

namespace {

const QString kSuporte = QStringLiteral("Corvena Sistemas - (35) 3421-0000 - suporte@corvena.com.br");

// Enter (without Ctrl or Alt) on a push button (the key goes to the
// focused control) clicks it.
bool pressionaBotao(const QKeyEvent *tecla, QWidget *alvo)
{
    if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    auto *botao = qobject_cast<QPushButton *>(alvo);
    if (!botao || !botao->isEnabled() || !botao->isVisible())
        return false;
    botao->click();
    return true;
}

// After Enter chose in a field's drop-down list: once the list has given
// the focus back to its field (a moment after it closes), the focus moves
// on as Enter moves it everywhere; not when choosing took the focus
// elsewhere already.
void segueDaLista(QPointer<QComboBox> lista, QPointer<QWidget> janela, int tentativas)
{
    if (!lista || !janela || lista->view()->isVisible())
        return;
    QWidget *foco = QApplication::focusWidget();
    if (foco && (foco == lista || lista->isAncestorOf(foco)))
        proximoCampo(janela);
    else if (!foco && tentativas > 0)
        QTimer::singleShot(10, lista, [lista, janela, tentativas] { segueDaLista(lista, janela, tentativas - 1); });
}

// Enter in a field's drop-down list chooses the item (the list does that);
// in a window that previews keys the focus then moves on.
void depoisDaLista(const QKeyEvent *tecla, QComboBox *lista)
{
    if (!lista || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
        return;
    QWidget *janela = nullptr;
    for (QWidget *w = lista->parentWidget(); w && !janela; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (dynamic_cast<PreviaTeclas *>(w))
            janela = w;
    }
    if (!janela)
        return;
    QPointer<QComboBox> guarda(lista);
    QPointer<QWidget> dona(janela);
    QTimer::singleShot(0, lista, [guarda, dona] { segueDaLista(guarda, dona, 20); });
}

// Hands every key press to the nearest window that previews keys.
class FiltroTeclas : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (!alvo->isWidgetType())
            return false;
        // a task window's own Alt letters before the menu bar's, from the
        // shortcut's announcement on
        if ((evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress)
            && letraDaJanela(static_cast<QKeyEvent *>(evento), static_cast<QWidget *>(alvo)))
            return true;
        if (evento->type() != QEvent::KeyPress)
            return false;
        // A key the focused control ignores travels up its parents; the
        // window has seen it already, on its way in.
        auto *widget = static_cast<QWidget *>(alvo);
        auto *tecla = static_cast<QKeyEvent *>(evento);
        QWidget *foco = QApplication::focusWidget();
        if (foco && widget != foco && widget->isAncestorOf(foco))
            return false;
        // Ctrl+F4 closes the active child window, as in every desktop
        // program (it never reaches the window as F4)
        if (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::ControlModifier && !widget->isWindow()
            && principal() && widget->window() == principal())
            return fechaJanelaAtiva();
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (auto *p = dynamic_cast<PreviaTeclas *>(w)) {
                // Enter on a push button presses it; elsewhere it moves on
                if (pressionaBotao(tecla, widget))
                    return true;
                bool tratada = false;
                // a key whose handler stopped with an error is spent: the
                // control it was meant for may be gone by now
                if (!protege([&] { tratada = p->FormKeyDown(tecla); }))
                    return true;
                return tratada;
            }
            // a dialog keeps its keys: they never reach the window behind
            // it; so does a popup (a context menu, a drop-down list), whose
            // Enter runs its own item
            if (w->isWindow()) {
                if (w->windowType() == Qt::Popup)
                    depoisDaLista(tecla, qobject_cast<QComboBox *>(w->parentWidget()));
                break;
            }
        }
        return false;
    }
};

QHash<QString, AcaoMenu> &acoes()
{
    static QHash<QString, AcaoMenu> mapa;
    return mapa;
}

} // namespace

void instalaPreviaTeclas()
{
    instalaGuardaDeDialogos();
    static QPointer<FiltroTeclas> filtro;
    if (filtro || !qApp)
        return;
    filtro = new FiltroTeclas(qApp);
    qApp->installEventFilter(filtro);
}

QString textoErro(const QString &mensagem)
{
    return mensagem + QStringLiteral("\n\n   Suporte técnico: \n   ") + kSuporte + u' ';
}

void mostraErro(const QString &mensagem)
{
    msg::erro(textoErro(mensagem));
}

bool protege(const std::function<void()> &acao)
{
    try {
        acao();
        return true;
    } catch (const db::Abort &) {
    } catch (const db::Error &e) {
        mostraErro(e.userText());
    } catch (const std::exception &e) {
        mostraErro(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void proximoCampo(QWidget *janela)
{
    QWidget *atual = QApplication::focusWidget();
    if (!atual || !janela->isAncestorOf(atual))
        atual = janela;
    // the next control in tab order that can take the focus, inside the window
    QWidget *w = atual->nextInFocusChain();
    for (int guarda = 0; w && w != atual && guarda < 10000; ++guarda) {
        if (janela->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(janela)
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

void focaAoAbrir(QWidget *janela)
{
    // A field: never a button, which a stray Enter would press, nor the
    // window's tabs, where nothing is typed.
    auto campo = [](const QWidget *w) {
        return !qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QTabBar *>(w);
    };
    // the field the window named while it was built (or else a field that
    // took the focus meanwhile), if it can take the focus
    auto *j = qobject_cast<Janela *>(janela);
    const bool nomeado = j && j->focoInicial();
    QWidget *escolhido = nomeado ? j->focoInicial() : janela->focusWidget();
    if (escolhido && escolhido != janela && janela->isAncestorOf(escolhido) && escolhido->isEnabled()
        && escolhido->isVisibleTo(janela) && (nomeado || campo(escolhido))) {
        escolhido->setFocus(Qt::OtherFocusReason);
        return;
    }
    // otherwise the first field in tab order
    for (QWidget *w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain()) {
        if (!janela->isAncestorOf(w))
            break;
        if (w->isEnabled() && w->isVisibleTo(janela) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && campo(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    janela->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------

Janela::Janela(QWidget *pai) : QWidget(pai)
{
    setAttribute(Qt::WA_DeleteOnClose);
    instalaPreviaTeclas();
}

bool Janela::FormKeyDown(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        proximoCampo(this);
        return true;
    }
    return false;
}

void Janela::keyPressEvent(QKeyEvent *evento)
{
    // Escape that no control of the window took for itself (an open cell
    // or list takes it first) closes the window, with the window's own
    // question, as Ctrl+F4 and the close box do
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
            moldura->close();
        else
            close(); // a window of its own (a dialog over the main window)
        return;
    }
    QWidget::keyPressEvent(evento);
}

void Janela::closeEvent(QCloseEvent *evento)
{
    bool fecha = false;
    protege([&] { fecha = FormClose(); });
    if (fecha) {
        m_fechada = true; // the global reference is empty from now on
        evento->accept();
    } else {
        evento->ignore();
    }
}

Dialogo::Dialogo(QWidget *pai) : QDialog(pai ? pai : QApplication::activeWindow())
{
    instalaPreviaTeclas();
    setWindowIcon(iconePrograma());
    setSizeGripEnabled(false);
}

void Dialogo::showEvent(QShowEvent *evento)
{
    if (!m_mostrado) {
        m_mostrado = true;
        // never smaller than its contents (a grid shows all its columns),
        // within the screen
        QSize tamanho = size().expandedTo(sizeHint());
        if (const QScreen *tela = screen())
            tamanho = tamanho.boundedTo(tela->availableGeometry().size());
        if (tamanho != size())
            resize(tamanho);
    }
    QDialog::showEvent(evento);
}

bool Dialogo::FormKeyDown(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        proximoCampo(this);
        return true;
    }
    return false;
}

void Dialogo::closeEvent(QCloseEvent *evento)
{
    bool fecha = false;
    protege([&] { fecha = FormClose(); });
    if (fecha)
        evento->accept();
    else
        evento->ignore();
}

void Dialogo::reject()
{
    // Escape and the close box both come here: the same closing rule.
    bool fecha = false;
    protege([&] { fecha = FormClose(); });
    if (fecha)
        QDialog::reject();
}

// ---------------------------------------------------------------------------

RegistroItem::RegistroItem(const QString &item, AcaoMenu acao) : m_item(item)
{
    if (acoes().contains(item))
        qFatal("menu item %s registered twice", qPrintable(item));
    acoes().insert(item, std::move(acao));
}

RegistroItem::~RegistroItem()
{
    acoes().remove(m_item);
}

const AcaoMenu *acaoDoItem(const QString &item)
{
    auto it = acoes().constFind(item);
    return it == acoes().constEnd() ? nullptr : &it.value();
}

QStringList itensRegistrados()
{
    return acoes().keys();
}

} // namespace app
