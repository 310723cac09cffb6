#pragma once

// The click that prints, timed by the benchmarks up to the print preview on
// screen with its first page drawn.

#include "reports/previewdialog.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace bench {

// Runs the click; when its preview has drawn its first page, hands it to
// `desenhada` and closes it. False when no preview opened.
inline bool primeiraPaginaDaPrevia(const std::function<void()> &clique,
                                   const std::function<void(reports::PreviewDialog *)> &desenhada)
{
    bool aberta = false;
    QTimer vigia;
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *d = qobject_cast<reports::PreviewDialog *>(QApplication::activeModalWidget());
        if (d && d->pagesDrawn() > 0) {
            vigia.stop();
            aberta = true;
            desenhada(d);
            d->reject();
        }
    });
    vigia.start();
    clique();
    return aberta;
}

} // namespace bench
