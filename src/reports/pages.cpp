// The pages of a report as they are shown, printed and written to PDF
// (see pages.h).

#include "reports/pages.h"

#include "reports/layouter_p.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace reports {

namespace {

// Any paper other than A4 maps to Letter.
QPageSize pageSizeOf(Paper paper)
{
    return QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
}

QPageLayout::Orientation qtOrientation(Orientation o)
{
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

Qt::PenStyle qtPenStyle(LineStyle s)
{
    switch (s) {
    case LineStyle::Dotted: return Qt::DotLine;
    case LineStyle::Dashed: return Qt::DashLine;
    case LineStyle::Solid: break;
    }
    return Qt::SolidLine;
}

// Compares every field of a resolved font, so the painter can tell when a font change is needed.
bool sameFont(const ResolvedFont &a, const ResolvedFont &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.family == b.family;
}

// Paints pages one after the other, as cheaply as a page of a year's
// report allows: each font is made once and handed to the painter only when
// it changes; a text is drawn at its baseline, placed by the font's
// metrics, rather than laid out in its box; the rules of a page are drawn
// together at its end, those that continue one another (the columns' rules
// of row after row) as one line.
class PagePainter
{
public:
    PagePainter(QPainter &painter, double dotsPerMm) : m_painter(painter), m_dpm(dotsPerMm) {}

    // Texts and boxes are drawn as they come, while rules are held back and drawn together at the
    // page's end.
    void paint(const Page &page)
    {
        // the painter may have been used by others between two pages
        m_font = -1;
        // Forgetting the current font and pen makes the first text or rule of the page set them
        // again on the painter.
        m_penSet = false;
        for (const Item &item : page.items) {
            switch (item.kind) {
            case Element::Kind::Text: text(item); break;
            case Element::Kind::Line: m_lines.push_back({item.style, item.penWidth, item.line}); break;
            case Element::Kind::Box:
                // a filled box covers what was drawn before it, rules too
                if (item.fill.isValid())
                    drawLines();
                pen(item.style, item.penWidth);
                // The brush goes back to none after each box so nothing later is filled by
                // mistake.
                m_painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                m_painter.drawRect(pxRect(item.rect));
                m_painter.setBrush(Qt::NoBrush);
                break;
            }
        }
        drawLines();
    }

private:
    struct Font
    {
        ResolvedFont resolved;
        QFont font;
        double ascent = 0, descent = 0;
        QFontMetricsF metrics;
        // Indexed by the character's code; 0 means not measured yet. Only the characters advance()
        // treats as numeric are stored, all of them below 128.
        double digitAdvance[128] = {}; // of the characters numbers are written with, once measured
    };
    struct Line
    {
        LineStyle style;
        double pen;
        QLineF line;
    };

    // Item positions are in millimetres; px turns them into device units.
    double px(double v) const { return v * m_dpm; }
    QRectF pxRect(const QRectF &r) const { return QRectF(px(r.x()), px(r.y()), px(r.width()), px(r.height())); }

    void text(const Item &item)
    {
        if (item.text.isEmpty())
            return;
        Font &f = font(item.font);
        // Setting the pen to black records a solid style of width 0. Because pen() never asks for
        // less than 1, the next rule always sets its own pen.
        if (!m_penSet) {
            // every pen is black: the texts take any of them
            m_painter.setPen(Qt::black);
            m_penSet = true;
            m_penStyle = Qt::SolidLine;
            m_penWidth = 0;
        }
        const QRectF box = pxRect(item.rect);
        // centred in the box's height as one line of its font
        const double baseline = box.top() + (box.height() - (f.ascent + f.descent)) / 2 + f.ascent;
        double x = box.left();
        // Left-aligned text needs no width. Right or centred text is measured so its starting x
        // can be set from the box's edges.
        if (item.align != Align::Left) {
            const double width = advance(f, item.text);
            x = item.align == Align::Right ? box.right() - width : box.left() + (box.width() - width) / 2;
        }
        m_painter.drawText(QPointF(x, baseline), item.text);
    }

    // The width of a text in the font: a number is added up from its
    // characters (a report is mostly numbers, right-aligned), any other
    // text measured whole.
    static double advance(Font &f, const QString &text)
    {
        double width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool numeric = (u >= u'0' && u <= u'9') || u == u',' || u == u'.' || u == u'-' || u == u'/'
                              || u == u':' || u == u' ';
            if (!numeric)
                return f.metrics.horizontalAdvance(text);
            // Each numeric character is measured once per font and reused, so a column of numbers
            // costs only a few measurements.
            if (f.digitAdvance[u] == 0)
                f.digitAdvance[u] = f.metrics.horizontalAdvance(c);
            width += f.digitAdvance[u];
        }
        return width;
    }

    // Returns the current font at once when it matches. Otherwise it searches the fonts already
    // made, creates one with metrics for the painter's device if none matches, and makes it
    // current on the painter. Fonts are held by pointer, so a Font reference stays valid as the
    // vector grows.
    Font &font(const ResolvedFont &r)
    {
        if (m_font >= 0 && sameFont(m_fonts[m_font]->resolved, r))
            return *m_fonts[m_font];
        auto it = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const auto &known) { return sameFont(known->resolved, r); });
        if (it == m_fonts.end()) {
            QFont font(r.family);
            font.setStyleHint(QFont::SansSerif);
            font.setPointSizeF(r.size);
            font.setBold(r.bold);
            font.setItalic(r.italic);
            font.setUnderline(r.underline);
            QFontMetricsF metrics(font, m_painter.device());
            m_fonts.push_back(std::unique_ptr<Font>(new Font{r, font, metrics.ascent(), metrics.descent(), metrics}));
            it = m_fonts.end() - 1;
        }
        m_font = static_cast<int>(it - m_fonts.begin());
        m_painter.setFont((*it)->font);
        return **it;
    }

    void pen(LineStyle style, double penWidth)
    {
        // At least one device unit wide, so a thin or zero pen still shows. The pen is set again
        // only when its style or width changes.
        const double width = std::max(1.0, px(penWidth));
        const Qt::PenStyle qtStyle = qtPenStyle(style);
        if (m_penSet && m_penStyle == qtStyle && m_penWidth == width)
            return;
        m_painter.setPen(QPen(Qt::black, width, qtStyle));
        m_penSet = true;
        m_penStyle = qtStyle;
        m_penWidth = width;
    }

    // The rules gathered so far: those on one line that touch or overlap
    // joined, then drawn with one call per pen.
    void drawLines()
    {
        // Rules are joined when they lie on one line with the same pen, and then drawn one pen at
        // a time.
        if (m_lines.empty())
            return;
        constexpr double eps = 1e-6;
        auto vertical = [](const Line &l) { return std::abs(l.line.x1() - l.line.x2()) < eps; };
        auto horizontal = [](const Line &l) { return std::abs(l.line.y1() - l.line.y2()) < eps; };
        // each rule from its smaller end, so that it joins the next one along
        for (Line &l : m_lines) {
            if ((vertical(l) && l.line.y1() > l.line.y2()) || (horizontal(l) && l.line.x1() > l.line.x2()))
                l.line = QLineF(l.line.p2(), l.line.p1());
        }
        // The key groups rules by pen, then by direction, then by the line they lie on, then by
        // where they start. Rules that are neither vertical nor horizontal are never joined.
        auto key = [&](const Line &l) {
            const int kind = vertical(l) ? 0 : horizontal(l) ? 1 : 2;
            const double along = kind == 0 ? l.line.x1() : l.line.y1();
            const double from = kind == 0 ? l.line.y1() : l.line.x1();
            return std::make_tuple(static_cast<int>(l.style), l.pen, kind, along, from);
        };
        std::stable_sort(m_lines.begin(), m_lines.end(), [&](const Line &a, const Line &b) { return key(a) < key(b); });
        std::vector<Line> joined;
        for (const Line &l : m_lines) {
            if (!joined.empty()) {
                Line &last = joined.back();
                const bool sameRule = last.style == l.style && last.pen == l.pen;
                // A rule that starts at or before the last one's end extends it. Example: vertical
                // rules at x = 20 from 10 to 15 and from 15 to 22 become one rule from 10 to 22.
                if (sameRule && vertical(last) && vertical(l) && std::abs(last.line.x1() - l.line.x1()) < eps
                    && l.line.y1() <= last.line.y2() + eps) {
                    last.line.setP2(QPointF(last.line.x2(), std::max(last.line.y2(), l.line.y2())));
                    continue;
                }
                if (sameRule && horizontal(last) && horizontal(l) && std::abs(last.line.y1() - l.line.y1()) < eps
                    && l.line.x1() <= last.line.x2() + eps) {
                    last.line.setP2(QPointF(std::max(last.line.x2(), l.line.x2()), last.line.y2()));
                    continue;
                }
            }
            joined.push_back(l);
        }
        m_lines.clear();
        QVector<QLineF> batch;
        for (size_t i = 0; i < joined.size(); ++i) {
            const Line &l = joined[i];
            batch.append(QLineF(px(l.line.x1()), px(l.line.y1()), px(l.line.x2()), px(l.line.y2())));
            // The sort put rules of one pen next to each other, so a batch is drawn whenever the
            // next rule's pen differs or the list ends.
            if (i + 1 == joined.size() || joined[i + 1].style != l.style || joined[i + 1].pen != l.pen) {
                pen(l.style, l.pen);
                m_painter.drawLines(batch);
                batch.clear();
            }
        }
    }

    QPainter &m_painter;
    double m_dpm;
    std::vector<std::unique_ptr<Font>> m_fonts;
    int m_font = -1;
    std::vector<Line> m_lines;
    bool m_penSet = false;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    double m_penWidth = 0;
};

} // namespace

// A fresh PagePainter for one page; fonts made here are not kept for later pages.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    PagePainter(painter, dotsPerMm).paint(page);
}

// ---------------------------------------------------------------- Pages

bool Pages::reach(int page)
{
    // Counts in 50 ms slices until the page is counted or counting is complete. Returns whether
    // the index names a counted page; a negative index returns false.
    while (pageCount() <= page && !complete())
        countMore(std::chrono::milliseconds(50));
    return page >= 0 && page < pageCount();
}

void Pages::countAll()
{
    // Counts in one-second slices until every page is known.
    while (!complete())
        countMore(std::chrono::milliseconds(1000));
}

void Pages::eachPage(int first, int last, const std::function<void(int, const Page &)> &use)
{
    // Stops at the first page that does not exist, so a last beyond the end is harmless.
    for (int i = first; i <= last && reach(i); ++i)
        use(i, page(i));
}

void Pages::paintPage(QPainter &painter, int index, double dotsPerMm)
{
    if (reach(index))
        reports::paintPage(painter, page(index), dotsPerMm);
}

bool Pages::print(QPagedPaintDevice *device)
{
    // Every page is counted first, because the range to print is clamped to the page count.
    countAll();
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // Logical dots per inch divided by 25.4 give dots per millimetre.
    const double dotsPerMm = device->logicalDpiX() / 25.4;
    // The painter starts at the printable area; the items are placed on
    // the whole paper.
    const QPointF origin = device->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    painter.translate(-origin.x() * dotsPerMm, -origin.y() * dotsPerMm);
    const QPageRanges ranges = device->pageRanges();
    // Page ranges are 1-based, page indices 0-based. With no ranges, every page is printed.
    const int first = ranges.isEmpty() ? 0 : ranges.firstPage() - 1;
    const int last = ranges.isEmpty() ? pageCount() - 1 : std::min(pageCount(), ranges.lastPage()) - 1;
    PagePainter pages(painter, dotsPerMm);
    bool firstPrinted = true;
    eachPage(first, last, [&](int index, const Page &page) {
        // Ranges may have gaps, so each page inside first..last is checked again.
        if (!ranges.isEmpty() && !ranges.contains(index + 1))
            return;
        // newPage comes before each page but the first, so no blank page is added.
        if (!firstPrinted)
            device->newPage();
        firstPrinted = false;
        pages.paint(page);
    });
    return painter.end();
}

bool Pages::print(QPrinter *printer)
{
    // Full page with zero margins, so the printer's origin matches the paper's corner as the items
    // expect.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(pageSizeOf(paper()), qtOrientation(orientation()), QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Millimeter));
    // A document name already set on the printer is kept.
    if (!caption().isEmpty() && printer->docName().isEmpty())
        printer->setDocName(caption());
    return print(static_cast<QPagedPaintDevice *>(printer));
}

// The file is opened and closed once, and the QFile error text reports a failure. The file may be
// created or emptied before any page is written.
bool Pages::writePdf(const QString &path, QString *error)
{
    // Tried first, so that a folder that does not exist or a file open
    // elsewhere gives a plain message.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
    }
    QPdfWriter writer(path);
    // 600 dots per inch is the PDF's resolution, from which print() gets its dots per millimetre.
    writer.setResolution(600);
    writer.setTitle(caption());
    writer.setCreator(QStringLiteral("Corvena"));
    writer.setPageLayout(QPageLayout(pageSizeOf(paper()), qtOrientation(orientation()), QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    // QPdfWriter opens its file only when painting starts.
    if (!print(static_cast<QPagedPaintDevice *>(&writer))) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- DocumentPages

Page DocumentPages::page(int index)
{
    // Returns a copy of the page, or an empty page for an index out of range.
    return index >= 0 && index < pageCount() ? m_document.pages[index] : Page();
}

void DocumentPages::eachPage(int first, int last, const std::function<void(int, const Page &)> &use)
{
    // Reads straight from the laid-out document; a negative first is raised to 0.
    for (int i = std::max(0, first); i <= last && i < pageCount(); ++i)
        use(i, m_document.pages[i]);
}

// ---------------------------------------------------------------- ReportPages

namespace {

// How many laid-out pages ReportPages keeps for reuse.
constexpr size_t kCachedPages = 6;

} // namespace

// m_counter only counts pages and records no items. If any page-number element uses %2,
// m_needsTotal makes page() count every page first so the total is final.
ReportPages::ReportPages(const PageReport &report)
    : m_report(report), m_counter(std::make_unique<Layouter>(report, false))
{
    const auto scan = [&](const Band &band) {
        for (const auto &e : band.elements()) {
            if (e->source() == Element::Source::PageNumber && e->argument().contains(QLatin1String("%2")))
                m_needsTotal = true;
        }
    };
    report.forEachBand(scan);
}

ReportPages::~ReportPages() = default;

QString ReportPages::caption() const
{
    return m_report.caption();
}

Paper ReportPages::paper() const
{
    return m_report.paper();
}

Orientation ReportPages::orientation() const
{
    return m_report.orientation();
}

QSizeF ReportPages::paperSize() const
{
    return m_report.pageSize();
}

// The layouter's state is saved before each page, so any counted page can later be laid out again
// from its start. The budget is checked after a page, so each call counts at least one page when
// any remain.
bool ReportPages::countMore(std::chrono::milliseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_counter->done()) {
        m_starts.push_back(m_counter->state());
        m_counter->nextPage();
        ++m_counted;
        if (clock.elapsed() >= budget.count())
            break;
    }
    m_complete = m_counter->done();
    return m_complete;
}

// A recording layouter resumed at the state saved before the page. The page total is given only
// when counting is complete, so page numbers using %2 are otherwise filled in later or not at all.
std::unique_ptr<Layouter> ReportPages::recorder(int index)
{
    auto layouter = std::make_unique<Layouter>(m_report, true);
    layouter->resume(m_starts[static_cast<size_t>(index)]);
    if (m_complete)
        layouter->setPageTotal(m_counted);
    return layouter;
}

Page ReportPages::page(int index)
{
    // With %2 patterns, every page is counted before the first one is shown, so the total is
    // known.
    if (m_needsTotal)
        countAll();
    if (!reach(index))
        return Page();
    // Pages are kept in order of use: a hit moves to the back, and when the cache is full the
    // front, least recently used, is dropped.
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].index == index) {
            std::rotate(m_cache.begin() + static_cast<std::ptrdiff_t>(i), m_cache.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        m_cache.end());
            return m_cache.back().page;
        }
    }
    auto layouter = recorder(index);
    layouter->nextPage();
    if (m_cache.size() >= kCachedPages)
        m_cache.erase(m_cache.begin());
    m_cache.push_back({index, layouter->takePage()});
    return m_cache.back().page;
}

void ReportPages::eachPage(int first, int last, const std::function<void(int, const Page &)> &use)
{
    // Counts everything first, then lays out the range with one layouter page after page instead
    // of resuming each page from its saved state.
    countAll();
    first = std::max(0, first);
    last = std::min(last, m_counted - 1);
    if (first > last)
        return;
    auto layouter = recorder(first);
    for (int i = first; i <= last && layouter->nextPage(); ++i)
        use(i, layouter->takePage());
}

} // namespace reports
