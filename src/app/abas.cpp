/*
 * Guards a tab widget's changes: the callback is asked only after currentChanged has fired, and a
 * refusal switches back to the tab left.
 */
#include "app/abas.h"

#include "app/janela.h"

#include <QTabWidget>

#include <memory>

namespace app {

void guardaTrocaDeAba(QTabWidget *abas, std::function<bool(int deAba, int paraAba)> podeSair)
{
    struct Estado
    {
        int aba;
        bool voltando = false;
    };
    // The tab left and the re-entry flag sit in shared state owned by the lambda, so they last as
    // long as the connection.
    auto estado = std::make_shared<Estado>(Estado{abas->currentIndex()});
    QObject::connect(abas, &QTabWidget::currentChanged, abas,
                     [abas, estado, podeSair = std::move(podeSair)](int nova) {
                         if (estado->voltando)
                             return;
                         bool pode = true;
                         protege([&] { pode = podeSair(estado->aba, nova); });
                         if (!pode) {
                             // Switching back emits currentChanged again; the flag makes that
                             // emission return at once, so podeSair is not asked about the way
                             // back.
                             estado->voltando = true;
                             abas->setCurrentIndex(estado->aba);
                             estado->voltando = false;
                             return;
                         }
                         estado->aba = nova;
                     });
}

} // namespace app
