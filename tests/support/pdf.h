#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// The text of a PDF file as pdftotext lays it out, with the fonts'
// ligatures (ﬁ, ﬂ, ...) spelled out again; empty when it cannot be read.
QString textoDoPdf(const QString &caminho);

// The words of a PDF file's pages with their boxes, in points from the
// page's top-left corner, as pdftotext finds them (in the order it reads
// them); empty when it cannot be read.
struct PalavraDoPdf
{
    double x0, y0, x1, y1;
    QString texto;
};
QList<PalavraDoPdf> palavrasDoPdf(const QString &caminho);

} // namespace testsupport
