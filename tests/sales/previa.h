#pragma once

// What a printout shows in its preview.

#include "reports/previewdialog.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace previa {

struct Previa
{
    QString titulo;
    QString dump; // the pages as text (reports::Document::dump)
};

// Runs the action (a click on "Imprimir"); the preview it opens is read and
// closed. Empty when it opened none.
inline Previa de(const std::function<void()> &acao)
{
    Previa p;
    QTimer olho;
    olho.setInterval(10);
    QObject::connect(&olho, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<reports::PreviewDialog *>(QApplication::activeModalWidget())) {
            p.titulo = d->windowTitle();
            p.dump = d->document().dump();
            d->reject();
        }
    });
    olho.start();
    acao();
    return p;
}

} // namespace previa
