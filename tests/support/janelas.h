#pragma once

#include <QString>

class QWidget;

namespace testsupport {

class Ambiente;

// The main window's child window of that object name, or nullptr.
QWidget *filha(Ambiente &amb, const QString &nome);

// Closes every task window of the main window as its close box does,
// answering Yes to what each asks, and waits until they are gone.
void fechaJanelas(Ambiente &amb);

} // namespace testsupport
