/*
 * Wraps QMessageBox for the whole program. mostra builds each box with a title chosen from its
 * icon, the program icon, Portuguese button texts and a default button, then runs it modally. The
 * other functions are fixed pairs of icon and buttons that call mostra. Those with Yes and No
 * return true only when Yes was pressed.
 */
#include "app/mensagens.h"

#include "app/guardadialogo.h"
#include "app/programa.h"

#include <QAbstractButton>
#include <QApplication>

namespace app::msg {

namespace {

QString titulo(QMessageBox::Icon icone)
{
    switch (icone) {
    case QMessageBox::Information:
        return QStringLiteral("Informação");
    case QMessageBox::Warning:
        return QStringLiteral("Aviso");
    case QMessageBox::Critical:
        return QStringLiteral("Erro");
    case QMessageBox::Question:
        return QStringLiteral("Confirmação");
    // NoIcon, and any icon not listed, gets the application name as its title.
    default:
        return QApplication::applicationName();
    }
}

} // namespace

int mostra(QMessageBox::Icon icone, const QString &texto, QMessageBox::StandardButtons botoes, QWidget *pai,
           QMessageBox::StandardButton padrao, const QString &detalhes)
{
    // Runs before every box is built, whichever function asked for it.
    instalaGuardaDeDialogos();
    // Without a parent, the box is parented to the active window; if none is active, it has no
    // parent.
    if (!pai)
        pai = QApplication::activeWindow();
    QMessageBox caixa(icone, titulo(icone), texto, botoes, pai);
    // The fixed object name lets code find the box by name.
    caixa.setObjectName(QStringLiteral("Mensagem"));
    caixa.setWindowIcon(iconePrograma());
    if (!detalhes.isEmpty())
        caixa.setDetailedText(detalhes);
    if (auto *b = caixa.button(QMessageBox::Ok))
        b->setText(QStringLiteral("&OK"));
    if (auto *b = caixa.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Sim"));
    if (auto *b = caixa.button(QMessageBox::No))
        b->setText(QStringLiteral("&Não"));
    if (auto *b = caixa.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Cancela"));
    // padrao counts only when it is among the buttons; otherwise Yes is the default when present,
    // and otherwise QMessageBox picks its own. perguntaDestrutiva passes No here, so a stray Enter
    // answers No.
    if (padrao != QMessageBox::NoButton && botoes.testFlag(padrao))
        caixa.setDefaultButton(padrao);
    else if (botoes.testFlag(QMessageBox::Yes))
        caixa.setDefaultButton(QMessageBox::Yes);
    // With standard buttons, exec returns the StandardButton that was pressed, which the callers
    // compare with QMessageBox::Yes.
    return caixa.exec();
}

void informacao(const QString &texto, QWidget *pai)
{
    mostra(QMessageBox::Information, texto, QMessageBox::Ok, pai);
}

void aviso(const QString &texto, QWidget *pai)
{
    mostra(QMessageBox::Warning, texto, QMessageBox::Ok, pai);
}

void erro(const QString &texto, QWidget *pai)
{
    mostra(QMessageBox::Critical, texto, QMessageBox::Ok, pai);
}

void erro(const QString &texto, const QString &detalhes, QWidget *pai)
{
    // Ok is passed as padrao only because detalhes comes after it in the parameter list.
    mostra(QMessageBox::Critical, texto, QMessageBox::Ok, pai, QMessageBox::Ok, detalhes);
}

bool confirma(const QString &texto, QWidget *pai)
{
    return perguntaDestrutiva(texto, QMessageBox::Question, pai);
}

bool perguntaDestrutiva(const QString &texto, QMessageBox::Icon icone, QWidget *pai)
{
    return mostra(icone, texto, QMessageBox::Yes | QMessageBox::No, pai, QMessageBox::No) == QMessageBox::Yes;
}

bool pergunta(const QString &texto, QMessageBox::Icon icone, QWidget *pai)
{
    // No padrao is passed, so Yes becomes the default through the fallback in mostra.
    return mostra(icone, texto, QMessageBox::Yes | QMessageBox::No, pai) == QMessageBox::Yes;
}

} // namespace app::msg
