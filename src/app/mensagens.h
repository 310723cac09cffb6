#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The system's message dialogs: one icon, fixed buttons, Portuguese button
// texts. Every window shows its messages through these, so tests can find
// and answer them as the active QMessageBox.
namespace app::msg {

// Information icon, OK.
void informacao(const QString &texto, QWidget *pai = nullptr);
// Warning icon, OK.
void aviso(const QString &texto, QWidget *pai = nullptr);
// Error icon, OK.
void erro(const QString &texto, QWidget *pai = nullptr);
// Error icon, OK, with the original text (a database's own words) kept
// in the box's details.
void erro(const QString &texto, const QString &detalhes, QWidget *pai = nullptr);
// Confirmation (question) icon, Yes and No; true on Yes. These are the
// questions before deleting: a stray Enter answers No.
bool confirma(const QString &texto, QWidget *pai = nullptr);
// Yes and No with another icon (some questions carry the information icon);
// Enter answers Yes.
bool pergunta(const QString &texto, QMessageBox::Icon icone, QWidget *pai = nullptr);
// The same for a question whose Yes destroys something (deletes a row,
// discards what was typed): Enter answers No, Yes is chosen on purpose.
bool perguntaDestrutiva(const QString &texto, QMessageBox::Icon icone = QMessageBox::Question,
                        QWidget *pai = nullptr);

// The dialog itself, for callers that need other buttons; Enter presses
// `padrao` (Yes when it is among the buttons, unless told otherwise).
int mostra(QMessageBox::Icon icone, const QString &texto, QMessageBox::StandardButtons botoes,
           QWidget *pai = nullptr, QMessageBox::StandardButton padrao = QMessageBox::NoButton,
           const QString &detalhes = {});

} // namespace app::msg
