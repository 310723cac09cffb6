#pragma once

#include <QString>

#include <functional>

// No dialog waits for the user while a database transaction is open: a
// user action writes, commits, and only then shows what happened or asks
// the next question. A message box or modal window shown while one of the
// program's transactions is open (db::openTransactions) is a fault of the
// program, caught here as the dialog appears.

namespace app {

// Watches every modal window the application shows (message boxes,
// choosers, dialogs, previews). Installed once, by the first window or
// message box; idempotent.
void instalaGuardaDeDialogos();

// Checks one dialog as it appears; `qual` names it in the report.
void verificaDialogo(const QString &qual);

// What a fault found does: receives the report of the fault.
using ReacaoDialogoEmTransacao = std::function<void(const QString &falta)>;
// Replaces the reaction and returns the one it replaced. Tests make the
// fault fail at once.
ReacaoDialogoEmTransacao defineReacaoDialogoEmTransacao(ReacaoDialogoEmTransacao reacao);
// The program's reaction: the fault is written to stderr and, once no
// transaction is open any more, shown in the application's error dialog;
// the user's work goes on.
void relataDialogoEmTransacao(const QString &falta);

} // namespace app
