#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QKeyEvent;
class QWidget;

// The Alt letters of a window's own controls: its buttons (push buttons,
// check boxes, options) and the captions that lead to a field. In a task
// window, a child of the main window, they win over the letters of the menu
// bar, which share the main window with it: Alt and the letter press the
// window's button (or put the cursor in the caption's field), and the menu
// of that letter opens only where the window has no control of its own
// with it. F10, or Alt alone, still reaches the menu bar.
namespace app {

// The plain upper-case letter or digit a character stands for on the
// keyboard, or a null character (an accented letter is no Alt letter: the
// key typed with Alt is the plain one).
QChar letraDoTeclado(QChar c);
// The letter a caption marks with "&" (upper case: the key typed with Alt),
// or a null character when it marks none.
QChar letraDaLegenda(const QString &legenda);
// The Alt letter of a control, or a null character.
QChar letraDe(const QWidget *controle);
// The controls of the window (shown or not) that carry an Alt letter.
QList<QWidget *> controlesComLetra(const QWidget *janela);

// A key on its way to the focused control of the main window (the
// shortcut's announcement, then the key itself): when it is Alt and a
// letter of the active task window's own, the window takes it, the
// announcement so that no menu answers it, the key by pressing the control
// (a control that is off takes it and does nothing). False for any other.
bool letraDaJanela(QKeyEvent *evento, QWidget *alvo);

} // namespace app
