#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace db {
class Dataset;
}

// The button bars of the task windows (Entrada, Alterar, ..., Sair): the
// keys work the window, so its buttons never take the focus.
namespace app {

// A button added at the end of the bar (a widget laid out in a row), with
// its name and caption.
QPushButton *botaoDaBarra(QWidget *barra, const QString &nome, const QString &legenda);

// How a button of a row stands apart from the task window's bar.
struct OpcoesBotao
{
    // A dialog's buttons take the focus with Tab; a task window's never do.
    bool tomaFoco = false;
    QString dica = {}; // the tooltip
};
// A button of the window `pai` added at the end of a row laid out by
// `barra`, with its name and caption.
QPushButton *botaoDaBarra(QWidget *pai, QBoxLayout *barra, const QString &nome, const QString &legenda,
                          const OpcoesBotao &opcoes = {});

// The four buttons that move through the rows of a dataset, added to the
// bar and tied to it: "Primeiro", "Anterior", "Próximo", "Último".
struct BotoesRegistro
{
    QPushButton *Primeiro;
    QPushButton *Anterior;
    QPushButton *Proximo;
    QPushButton *Ultimo;
};
BotoesRegistro botoesRegistro(QWidget *barra, db::Dataset *dataset);

} // namespace app
