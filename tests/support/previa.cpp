#include "support/previa.h"

#include "reports/previewdialog.h"

#include <QAbstractItemModel>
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

QStringList linhasDaPrevia(const QString &dump)
{
    QStringList linhas = dump.split(u'\n', Qt::SkipEmptyParts);
    linhas.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("=== página")); });
    return linhas;
}

QStringList linhasDaGrade(const QAbstractItemModel *modelo)
{
    QStringList linhas;
    for (int r = 0; r < modelo->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < modelo->columnCount(); ++c)
            celulas << modelo->index(r, c).data().toString();
        linhas << celulas.join(QStringLiteral(" | "));
    }
    return linhas;
}

} // namespace testsupport
