/*
 * Decides whether the user may reach a menu item, by checking the visibility of the main window's
 * QActions. It also builds a rule that lets only master users open a window.
 */
#include "app/alcance.h"

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/menu.h"

#include <QAction>

namespace app {

bool itemLiberado(const QString &nome)
{
    const FrmPrincipal *p = principal();
    if (!p)
        return true;
    const QVector<ItemMenu> &itens = itensDoMenu();
    int i = 0;
    while (i < itens.size() && itens[i].nome != nome)
        ++i;
    // An unknown name counts as hidden.
    if (i == itens.size())
        return false;
    // the item, then the submenu above it, level by level
    for (int nivel = itens[i].nivel; i >= 0 && nivel >= 1; --i) {
        if (itens[i].nivel != nivel)
            continue;
        const QAction *a = p->itemMenu(itens[i].nome);
        if (!a || !a->isVisible())
            return false;
        --nivel;
    }
    return true;
}

std::function<bool(bool aberta)> somenteMaster(const QString &texto)
{
    return [texto](bool) {
        // trimmed() accepts a padded "S"; the window's open state passed in is ignored.
        if (UsuarioMaster.trimmed() == QStringLiteral("S"))
            return true;
        msg::informacao(texto);
        return false;
    };
}

} // namespace app
