#pragma once

#include <QIcon>

// What the program sets up once for all its windows: its name and icon, and
// Brazilian Portuguese whatever the machine's language (dates, numbers and
// month names, and Qt's own dialogs and tool tips).
namespace app {

// The milk can, on the main window, every child window and dialog and on
// the desktop.
QIcon iconePrograma();

// Brazilian Portuguese for everything Qt itself writes: the locale and
// Qt's translations (Debian's qt6-translations-l10n). False when the
// translations were not found (the program still runs, partly in English).
bool usaPortugues();

// Name, icon, desktop entry and language of the application; run once
// after the QApplication exists.
void preparaPrograma();

} // namespace app
