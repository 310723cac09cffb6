/*
 * Installs one application-wide event filter that notices each modal top-level window as it is
 * shown, names it, and passes the name to verificaDialogo. verificaDialogo reports only while
 * db::openTransactions() is above zero, and it reports through a reaction that tests can replace.
 * The default reaction writes the report to stderr and then retries the error dialog every 100 ms
 * until no transaction is open.
 */
#include "app/guardadialogo.h"

#include "app/janela.h"
#include "db/database.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace app {

namespace {

ReacaoDialogoEmTransacao &reacao()
{
    // Set to the default reaction on the first call; defineReacaoDialogoEmTransacao swaps it
    // through this same reference.
    static ReacaoDialogoEmTransacao r = relataDialogoEmTransacao;
    return r;
}

// Sees every window that appears modal.
class GuardaDialogos : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && alvo->isWidgetType()) {
            auto *w = static_cast<QWidget *>(alvo);
            if (w->isWindow() && w->isModal()) {
                // Object name, else class name, plus the title in quotes: an unnamed QMessageBox
                // titled Aviso gives QMessageBox "Aviso".
                const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                               : w->objectName();
                verificaDialogo(w->windowTitle().isEmpty() ? nome : nome + QStringLiteral(" \"")
                                                                        + w->windowTitle() + u'"');
            }
        }
        // Always false, so the Show still reaches the window; the filter only observes.
        return false;
    }
};

// Shows the fault in the error dialog once no transaction is open.
void mostraQuandoLivre(const QString &falta)
{
    QTimer::singleShot(100, qApp, [falta] {
        // Showing the error box now would itself be a modal window inside a transaction and be
        // reported again.
        if (db::openTransactions() > 0)
            mostraQuandoLivre(falta);
        else
            mostraErro(falta);
    });
}

} // namespace

void instalaGuardaDeDialogos()
{
    // QPointer clears itself if the filter is destroyed, so a later call can install a new one.
    static QPointer<GuardaDialogos> guarda;
    if (guarda || !qApp)
        return;
    guarda = new GuardaDialogos(qApp);
    qApp->installEventFilter(guarda);
}

void verificaDialogo(const QString &qual)
{
    const int abertas = db::openTransactions();
    if (abertas == 0)
        return;
    // An empty std::function means the fault is ignored.
    if (const ReacaoDialogoEmTransacao &r = reacao())
        r(QStringLiteral("Falha do programa: diálogo aberto com %1 transação(ões) do banco de dados em andamento "
                         "(%2).")
              .arg(abertas)
              .arg(qual));
}

ReacaoDialogoEmTransacao defineReacaoDialogoEmTransacao(ReacaoDialogoEmTransacao nova)
{
    return std::exchange(reacao(), std::move(nova));
}

void relataDialogoEmTransacao(const QString &falta)
{
    std::fprintf(stderr, "corvena: %s\n", falta.toLocal8Bit().constData());
    std::fflush(stderr);
    if (qApp)
        mostraQuandoLivre(falta);
}

} // namespace app
