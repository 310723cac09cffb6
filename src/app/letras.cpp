#include "app/letras.h"

#include "app/frmprincipal.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace app {

QChar letraDoTeclado(QChar c)
{
    const QChar u = c.toUpper();
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return u;
    return {};
}

QChar letraDaLegenda(const QString &legenda)
{
    for (int i = 0; i + 1 < legenda.size(); ++i) {
        if (legenda[i] != u'&')
            continue;
        if (legenda[i + 1] == u'&') {
            ++i; // "&&" is an ampersand shown
            continue;
        }
        return letraDoTeclado(legenda[i + 1]);
    }
    return {};
}

QChar letraDe(const QWidget *controle)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(controle))
        return letraDaLegenda(b->text());
    if (const auto *l = qobject_cast<const QLabel *>(controle); l && l->buddy())
        return letraDaLegenda(l->text());
    return {};
}

QList<QWidget *> controlesComLetra(const QWidget *janela)
{
    QList<QWidget *> lista;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!letraDe(w).isNull())
            lista << w;
    }
    return lista;
}

namespace {

// The task window the key is aimed at: the child window that holds the
// focused control, or the active one when the focus is on the main window
// itself. None for a key of another top-level window (a dialog keeps its
// own letters, with no menu bar to contend with).
QWidget *janelaDoAlvo(QWidget *alvo)
{
    FrmPrincipal *p = principal();
    if (!p || !alvo || alvo->window() != p)
        return nullptr;
    for (QWidget *w = alvo; w && w != p; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub->widget();
    }
    QMdiSubWindow *ativa = p->areaJanelas()->activeSubWindow();
    return ativa ? ativa->widget() : nullptr;
}

// The window's control, shown, that the letter works; nullptr when none.
QWidget *controleDaLetra(const QWidget *janela, QChar letra)
{
    for (QWidget *w : controlesComLetra(janela)) {
        if (letraDe(w) == letra && w->isVisible())
            return w;
    }
    return nullptr;
}

// What the letter does to its control, as a desktop does it: a button is
// pressed (and takes the cursor, when it takes the cursor at all); a
// caption puts the cursor in its field.
void usa(QWidget *controle)
{
    if (!controle->isEnabled())
        return;
    if (auto *b = qobject_cast<QAbstractButton *>(controle)) {
        if (b->focusPolicy() & Qt::TabFocus)
            b->setFocus(Qt::ShortcutFocusReason);
        b->animateClick();
        return;
    }
    if (auto *l = qobject_cast<QLabel *>(controle); l && l->buddy() && l->buddy()->isEnabled())
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
}

} // namespace

bool letraDaJanela(QKeyEvent *evento, QWidget *alvo)
{
    if (evento->modifiers() != Qt::AltModifier)
        return false;
    const int tecla = evento->key();
    if (!((tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)))
        return false;
    QWidget *janela = janelaDoAlvo(alvo);
    QWidget *controle = janela ? controleDaLetra(janela, QChar(tecla)) : nullptr;
    if (!controle)
        return false;
    if (evento->type() == QEvent::ShortcutOverride) {
        evento->accept(); // the key comes to the window, not to the menu bar
        return true;
    }
    usa(controle);
    return true;
}

} // namespace app
