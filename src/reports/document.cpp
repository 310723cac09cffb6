// A laid-out page report: its text dump, its painting and its PDF (see
// document.h).

#include "reports/document.h"

#include "reports/pages.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Two texts are on one line of print when their middles are closer than
// half the height of the shorter one (at least a millimetre): a label and a
// value centred in the same box, or texts of different sizes side by side.
bool sameLine(const Item &a, const Item &b)
{
    // Example: with heights 4 and 6 the tolerance is 2, so middles at 10 and 11.5 are on one line.
    // A text 1 high still gets the 1 mm floor.
    const double tolerance = std::max(1.0, std::min(a.rect.height(), b.rect.height()) / 2);
    return std::abs(a.rect.center().y() - b.rect.center().y()) < tolerance;
}

QString alignName(Align a)
{
    switch (a) {
    case Align::Left: return QStringLiteral("esquerda");
    case Align::Center: return QStringLiteral("centro");
    case Align::Right: return QStringLiteral("direita");
    }
    // This is reached only for a value outside the enum, and the geometry dump then shows an empty
    // word.
    return {};
}

QString styleName(LineStyle s)
{
    switch (s) {
    case LineStyle::Solid: return QStringLiteral("contínua");
    case LineStyle::Dotted: return QStringLiteral("pontilhada");
    case LineStyle::Dashed: return QStringLiteral("tracejada");
    }
    return {};
}

QString mm(double v)
{
    // One decimal keeps the geometry dump in tenths of a millimetre, so 20.94 prints as "20.9".
    return QString::number(v, 'f', 1);
}

} // namespace

QStringList Document::pageLines(int pageIndex) const
{
    QStringList lines;
    // A page index outside the document gives an empty list instead of reading out of range.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return lines;
    const Page &page = pages[pageIndex];
    for (int b = 0; b < page.bands.size(); ++b) {
        QVector<const Item *> texts;
        for (const Item &item : page.items) {
            // Only non-empty texts of this band count, so blank fields add no empty " | " slots to
            // a line.
            if (item.band == b && item.kind == Element::Kind::Text && !item.text.isEmpty())
                texts.append(&item);
        }
        // A stable sort by vertical middle keeps texts with equal middles in their order in
        // page.items.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const Item *a, const Item *b) { return a->rect.center().y() < b->rect.center().y(); });
        // Split into lines of print, then order each line left to right.
        int start = 0;
        while (start < texts.size()) {
            const Item *first = texts[start];
            int end = start + 1;
            // Each text is compared with the first text of the line, not the one before it, so a
            // line cannot drift downwards. Example: middles 10, 11.5 and 13 at height 4 give 10
            // and 11.5 on one line, and 13 starts a new one.
            while (end < texts.size() && sameLine(*first, *texts[end]))
                ++end;
            std::stable_sort(texts.begin() + start, texts.begin() + end,
                             [](const Item *a, const Item *b) { return a->rect.left() < b->rect.left(); });
            QStringList parts;
            for (int i = start; i < end; ++i)
                parts.append(texts[i]->text);
            // A line reads as the band's name and then its texts in order, for example "Título:
            // Horário | 10:00".
            lines.append(page.bands[b].name + QStringLiteral(": ") + parts.join(QStringLiteral(" | ")));
            start = end;
        }
    }
    return lines;
}

QString Document::dump() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        // Page headers count from 1, while pageIndex counts from 0.
        out += QStringLiteral("=== página %1 ===\n").arg(p + 1);
        for (const QString &line : pageLines(p))
            out += line + u'\n';
    }
    return out;
}

QString Document::dumpGeometry() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        out += QStringLiteral("=== página %1 ===\n").arg(p + 1);
        const Page &page = pages[p];
        for (int b = 0; b < page.bands.size(); ++b) {
            const PlacedBand &band = page.bands[b];
            // Every band prints its position line, even a band with no items, and its items follow
            // in the order of page.items.
            out += QStringLiteral("%1 y=%2 h=%3\n").arg(band.name, mm(band.top), mm(band.height));
            for (const Item &item : page.items) {
                // Items are matched to the band by index, so each item is listed once, under the
                // band it belongs to.
                if (item.band != b)
                    continue;
                switch (item.kind) {
                case Element::Kind::Text:
                    out += QStringLiteral("  texto x=%1 y=%2 w=%3 h=%4 %5 %6 %7pt%8%9%10 \"%11\"\n")
                               .arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()),
                                    mm(item.rect.height()), alignName(item.align), item.font.family,
                                    QString::number(item.font.size), item.font.bold ? QStringLiteral(" negrito") : QString(),
                                    item.font.italic ? QStringLiteral(" itálico") : QString(),
                                    item.font.underline ? QStringLiteral(" sublinhado") : QString(), item.text);
                    break;
                case Element::Kind::Line:
                    out += QStringLiteral("  linha %1,%2 - %3,%4 %5\n")
                               .arg(mm(item.line.x1()), mm(item.line.y1()), mm(item.line.x2()), mm(item.line.y2()),
                                    styleName(item.style));
                    break;
                case Element::Kind::Box:
                    out += QStringLiteral("  caixa x=%1 y=%2 w=%3 h=%4 %5\n")
                               .arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()),
                                    mm(item.rect.height()), styleName(item.style));
                    break;
                }
            }
        }
    }
    return out;
}

void Document::paintPage(QPainter &painter, int pageIndex, double dotsPerMm) const
{
    // An out-of-range page paints nothing and reports nothing.
    if (pageIndex >= 0 && pageIndex < pageCount())
        reports::paintPage(painter, pages[pageIndex], dotsPerMm);
}

bool Document::print(QPagedPaintDevice *device) const
{
    // Each call builds a fresh DocumentPages over this document and returns its result unchanged.
    return DocumentPages(*this).print(device);
}

bool Document::print(QPrinter *printer) const
{
    return DocumentPages(*this).print(printer);
}

bool Document::writePdf(const QString &path, QString *error) const
{
    // The message in `error` and the return value both come from DocumentPages::writePdf.
    return DocumentPages(*this).writePdf(path, error);
}

} // namespace reports
