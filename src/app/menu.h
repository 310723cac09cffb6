#pragma once

#include <QSet>
#include <QString>
#include <QVector>

namespace app {

struct ItemMenu
{
    QString nome;    // component name, "N6" style for separators
    QString legenda; // caption exactly as shown; "-" for separators
    int nivel;       // 1 = menu bar, 2 = inside it, 3 = inside a level-2 submenu
    QString janela;  // class of the window it opens, empty for submenus and "Sair"
    QString titulo;  // that window's caption
    bool modal;
};

const QVector<ItemMenu> &itensDoMenu();
// The item of that name, or nullptr.
const ItemMenu *itemDoMenu(const QString &nome);

// The caption with its Alt letter marked ("&"), reading the same: the first
// letter that begins a word and is not yet taken in its menu, else any
// letter not taken, else none. `tomadas` holds the letters of the menu so
// far (upper case) and takes this one.
QString legendaComAtalho(const QString &legenda, QSet<QChar> &tomadas);

} // namespace app
