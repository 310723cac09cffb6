#pragma once

#include <functional>

class QTabWidget;

namespace app {

// Asks before the user leaves the current tab of a tab widget:
// `podeSair(deAba, paraAba)` runs (under protege) whenever the tab is to
// change; false brings the tab left back, without asking again.
void guardaTrocaDeAba(QTabWidget *abas, std::function<bool(int deAba, int paraAba)> podeSair);

} // namespace app
