#pragma once

#include <QString>

#include <functional>

namespace app {

// Whether the user may use the menu item: it and the submenus it lies in
// are visible (the login hides what the user's group may not see). With no
// main window (a window on its own), everything is.
bool itemLiberado(const QString &nome);

// The rule of a menu item whose window only a master user opens (a
// RegraAntes of app::RegistroJanela): the others are told `texto` and
// nothing opens.
std::function<bool(bool aberta)> somenteMaster(const QString &texto);

} // namespace app
