#pragma once

#include <QString>

namespace app {

// Whether the user may use the menu item: it and the submenus it lies in
// are visible (the login hides what the user's group may not see). With no
// main window (a window on its own), everything is.
bool itemLiberado(const QString &nome);

} // namespace app
