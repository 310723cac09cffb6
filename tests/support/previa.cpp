/*
 * The handler is registered before the action runs so it catches the preview the action opens; it
 * copies the dump, saves the PDF when asked, and rejects the dialog.
 */
#include "support/previa.h"

#include "reports/document.h"
#include "reports/previewdialog.h"
#include "support/gui.h"

namespace testsupport {

QString previa(const std::function<void()> &acao, const QString &pdf)
{
    QString dump;
    quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        dump = d->document().dump();
        if (!pdf.isEmpty())
            d->saveAsPdf(pdf);
        d->reject();
    });
    acao();
    return dump;
}

} // namespace testsupport
