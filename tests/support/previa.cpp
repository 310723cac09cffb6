#include "support/previa.h"

#include "reports/previewdialog.h"

#include <QApplication>
#include <QTimer>

namespace testsupport {

QString previaDe(const std::function<void()> &clique, const QString &pdf)
{
    QString dump;
    // watches only while the click runs: a later preview is not taken for
    // this one
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<reports::PreviewDialog *>(QApplication::activeModalWidget())) {
            vigia.stop();
            dump = d->document().dump();
            if (!pdf.isEmpty())
                d->saveAsPdf(pdf);
            d->reject();
        }
    });
    vigia.start();
    clique();
    return dump;
}

} // namespace testsupport
