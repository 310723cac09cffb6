// The dot-matrix text pages of the supplier sheets (see dotmatrix.h).

#include "reports/dotmatrix.h"

#include "reports/dotmatrixfont.h"
#include "reports/format.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace reports {

DotMatrixDocument::DotMatrixDocument(int rows, int columns) : m_rows(std::max(1, rows)), m_columns(std::max(1, columns))
{
    m_pages.append(PageCells(m_rows * m_columns));
}

void DotMatrixDocument::setOffset(double leftMm, double topMm)
{
    m_left = leftMm;
    m_top = topMm;
}

void DotMatrixDocument::setCurrentPage(int page)
{
    if (page < 0 || page >= pageCount())
        throw std::out_of_range("página inexistente");
    m_current = page;
}

void DotMatrixDocument::newPage()
{
    m_pages.append(PageCells(m_rows * m_columns));
    m_current = pageCount() - 1;
}

void DotMatrixDocument::checkRow(int row) const
{
    if (row < 1 || row > m_rows)
        throw std::out_of_range(QStringLiteral("linha %1 fora da página de %2 linhas").arg(row).arg(m_rows).toStdString());
}

DotMatrixDocument::Cell *DotMatrixDocument::cell(int row, int column)
{
    if (column < 1 || column > m_columns)
        return nullptr;
    return &m_pages[m_current][(row - 1) * m_columns + (column - 1)];
}

const DotMatrixDocument::Cell *DotMatrixDocument::cell(int page, int row, int column) const
{
    if (page < 0 || page >= pageCount() || row < 1 || row > m_rows || column < 1 || column > m_columns)
        return nullptr;
    return &m_pages[page][(row - 1) * m_columns + (column - 1)];
}

namespace {

// What the printer's text mode prints for a letter already made plain:
// printable ASCII as it is, a control character as a blank, anything else
// as its compatibility form when that starts with printable ASCII ("º" is
// "o", a non-breaking space a blank), else "?".
QChar printable(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= 0x20 && u < 0x7f)
        return ch;
    if (u < 0xa0)
        return u' ';
    const QString compatible = QString(ch).normalized(QString::NormalizationForm_KD);
    if (!compatible.isEmpty() && compatible[0].unicode() >= 0x20 && compatible[0].unicode() < 0x7f)
        return compatible[0];
    return u'?';
}

} // namespace

void DotMatrixDocument::text(int row, int column, const QString &text, Styles style)
{
    checkRow(row);
    // most texts are plain already: they are not taken apart and put
    // together again
    const bool ascii = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    const QString plain = ascii ? text : plainLetters(text);
    // an expanded letter covers its column and the next
    const qsizetype fits = style.testFlag(Expanded) ? (m_columns - column + 1) / 2 : plain.size();
    for (qsizetype i = 0; i < std::min(plain.size(), fits); ++i) {
        if (Cell *c = cell(row, column + static_cast<int>(i))) {
            c->c = printable(plain[i]);
            c->style = style;
        }
    }
}

void DotMatrixDocument::number(int row, int column, const QVariant &value, const QString &mask, Styles style)
{
    checkRow(row);
    const QString digits = formatValue(value, mask);
    if (digits.isEmpty())
        return;
    // The field is as wide as the mask (its first section).
    const qsizetype width = mask.section(u';', 0, 0).size();
    text(row, column, digits.rightJustified(width, u' '), style);
}

void DotMatrixDocument::rule(int row, int column, int length, QChar character, Styles style)
{
    checkRow(row);
    for (int i = 0; i < length; ++i) {
        Cell *c = cell(row, column + i);
        if (c && c->c == u' ') {
            c->c = printable(character);
            c->style = style;
        }
    }
}

QChar DotMatrixDocument::charAt(int page, int row, int column) const
{
    const Cell *c = cell(page, row, column);
    return c ? c->c : QChar(u' ');
}

DotMatrixDocument::Styles DotMatrixDocument::styleAt(int page, int row, int column) const
{
    const Cell *c = cell(page, row, column);
    return c ? c->style : Styles();
}

QString DotMatrixDocument::line(int page, int row) const
{
    QString s;
    if (page < 0 || page >= pageCount() || row < 1 || row > m_rows)
        return s;
    s.reserve(m_columns);
    for (int col = 1; col <= m_columns; ++col)
        s += charAt(page, row, col);
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return s;
}

QString DotMatrixDocument::pageText(int page) const
{
    QStringList lines;
    for (int row = 1; row <= m_rows; ++row)
        lines.append(line(page, row));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

QString DotMatrixDocument::dump() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        out += QStringLiteral("=== página %1 ===\n").arg(p + 1);
        const QString text = pageText(p);
        if (!text.isEmpty())
            out += text + u'\n';
    }
    return out;
}

void DotMatrixDocument::paintPage(QPainter &painter, int page, double dotsPerInch) const
{
    if (page < 0 || page >= pageCount())
        return;
    const double cellW = dotsPerInch / m_cpi;
    const double cellH = dotsPerInch / m_lpi;
    const double left = m_left / 25.4 * dotsPerInch;
    const double top = m_top / 25.4 * dotsPerInch;
    // The carried fixed-pitch face (dotmatrixfont.h), its letters fitting
    // the cell: about 10 points at 12 characters per inch. Each style's face is made once per page, its
    // letters spaced to exactly one cell, so that a run of letters of one
    // style is drawn at once from its baseline, each letter centred in its
    // cell as if drawn alone: far fewer drawings, the same page. Expanded
    // letters are the same face drawn twice as wide, as the printer does,
    // so that a page uses as few faces as it can (each one a font that a
    // PDF file embeds).
    const double points = std::min(72.0 / m_lpi * 0.85, 72.0 / m_cpi / 0.6);
    struct Face
    {
        QFont font;
        double offset = 0;   // from the cell's left edge to the letter's
        double baseline = 0; // from the row's top
        bool made = false;
    };
    Face faces[4];
    auto faceFor = [&](Styles style) -> const Face & {
        Face &face = faces[(style & (Bold | Italic)).toInt()];
        if (!face.made) {
            QFont f = dotMatrixFont(points, style.testFlag(Bold), style.testFlag(Italic));
            const QFontMetricsF metrics(f, painter.device());
            const double advance = metrics.horizontalAdvance(QLatin1Char('M'));
            // a share of the letter's own width: an absolute spacing is
            // not kept on every device (a PDF file took it for 1/100")
            f.setLetterSpacing(QFont::PercentageSpacing, 100 * cellW / advance);
            // the line's height centred in the row
            face = {f, (cellW - advance) / 2, (cellH - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent(),
                    true};
        }
        return face;
    };
    painter.setPen(Qt::black);
    for (int row = 1; row <= m_rows; ++row) {
        const double y = top + (row - 1) * cellH;
        // Expanded letters are twice as wide: a run spreads from its first
        // column; what follows it keeps its own columns.
        int col = 1;
        while (col <= m_columns) {
            const Styles style = cell(page, row, col)->style;
            const double start = left + (col - 1) * cellW;
            QString run;
            for (; col <= m_columns && cell(page, row, col)->style == style; ++col)
                run += cell(page, row, col)->c;
            if (run.trimmed().isEmpty())
                continue;
            const Face &face = faceFor(style);
            painter.setFont(face.font);
            if (style.testFlag(Expanded)) {
                painter.save();
                painter.translate(start, y + face.baseline);
                painter.scale(2, 1);
                painter.drawText(QPointF(face.offset, 0), run);
                painter.restore();
            } else {
                painter.drawText(QPointF(start + face.offset, y + face.baseline), run);
            }
        }
    }
}

bool DotMatrixDocument::paintAll(QPagedPaintDevice &device, double dotsPerInch, QPointF origin) const
{
    // a page laid out by another face would put letters off their columns
    if (!dotMatrixFontProblem().isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.translate(-origin.x() * dotsPerInch, -origin.y() * dotsPerInch);
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0)
            device.newPage();
        paintPage(painter, p, dotsPerInch);
    }
    return painter.end();
}

bool DotMatrixDocument::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    if (!m_caption.isEmpty())
        printer.setDocName(m_caption);
    return paintAll(printer, printer.logicalDpiX(), printer.pageLayout().paintRect(QPageLayout::Inch).topLeft());
}

QByteArray DotMatrixDocument::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(m_caption);
        writer.setCreator(QStringLiteral("Corvena"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        if (!paintAll(writer, writer.resolution()))
            return {};
    }
    return buffer.data();
}

bool DotMatrixDocument::writePdf(const QString &path, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    const QByteArray bytes = pdf();
    if (bytes.isEmpty())
        return fail(dotMatrixFontProblem());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
}

bool DotMatrixDocument::printTo(const QString &printerName) const
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    return print(printer);
}

} // namespace reports
