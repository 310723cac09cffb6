// The banded page report: its declaration, bands, groups and columns (see
// pagereport.h); the layout is in pagereport_layout.cpp.

#include "reports/pagereport.h"

#include "db/database.h"
#include "reports/pages.h"

#include <QHash>
#include <QPageSize>

namespace reports {

// Band::name falls back to these labels when the band has no name of its own.
QString bandLabel(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return QStringLiteral("cabeçalho");
    case BandKind::Title: return QStringLiteral("título");
    case BandKind::ColumnHeader: return QStringLiteral("colunas");
    case BandKind::GroupHeader: return QStringLiteral("grupo");
    case BandKind::Detail: return QStringLiteral("detalhe");
    case BandKind::SubDetailHeader: return QStringLiteral("subcabeçalho");
    case BandKind::SubDetail: return QStringLiteral("subdetalhe");
    case BandKind::SubDetailFooter: return QStringLiteral("subrodapé");
    case BandKind::GroupFooter: return QStringLiteral("rodapé do grupo");
    case BandKind::Summary: return QStringLiteral("resumo");
    case BandKind::PageFooter: return QStringLiteral("rodapé");
    }
    // Reached only by a value outside the enumerators, which gets an empty label.
    return {};
}

// ---------------------------------------------------------------- Band

Band::Band(BandKind kind, double height) : m_kind(kind), m_height(height) {}

Band &Band::setFrame(Sides sides, LineStyle style, double penWidth)
{
    m_frame = sides;
    m_frameStyle = style;
    m_framePen = penWidth;
    return *this;
}

// Replaces any earlier condition; an empty function is stored as given.
Band &Band::printIf(std::function<bool(const Context &)> condition)
{
    m_condition = std::move(condition);
    return *this;
}

// All the adders come through here. Each element lives in its own unique_ptr, so a reference
// returned earlier stays valid when later adds grow the vector.
Element &Band::add(Element::Kind kind, Element::Source source, double x, double y, double w, double h)
{
    auto e = std::make_unique<Element>();
    e->m_kind = kind;
    e->m_source = source;
    e->m_x = x;
    e->m_y = y;
    e->m_w = w;
    e->m_h = h;
    // Sums in the sub-detail bands run over the sub-detail rows.
    if (m_kind == BandKind::SubDetailHeader || m_kind == BandKind::SubDetail || m_kind == BandKind::SubDetailFooter)
        e->m_level = Level::SubDetail;
    m_elements.push_back(std::move(e));
    return *m_elements.back();
}

Element &Band::text(double x, double y, double w, const QString &text)
{
    // A height of 0 means one line of the text's font, unless height() is chained after.
    Element &e = add(Element::Kind::Text, Element::Source::Literal, x, y, w, 0);
    e.m_argument = text;
    return e;
}

Element &Band::field(double x, double y, double w, const QString &column, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::Field, x, y, w, 0);
    // m_argument holds the column name; the format is applied when the report is laid out.
    e.m_argument = column;
    e.m_format = format;
    return e;
}

Element &Band::param(double x, double y, double w, const QString &name, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::Param, x, y, w, 0);
    e.m_argument = name;
    e.m_format = format;
    return e;
}

Element &Band::expression(double x, double y, double w, Expression value, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::Expression, x, y, w, 0);
    e.m_expression = std::move(value);
    e.m_format = format;
    return e;
}

Element &Band::systemDate(double x, double y, double w, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::SystemDate, x, y, w, 0);
    e.m_format = format;
    return e;
}

Element &Band::systemTime(double x, double y, double w, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::SystemTime, x, y, w, 0);
    e.m_format = format;
    return e;
}

Element &Band::pageNumber(double x, double y, double w, const QString &pattern)
{
    Element &e = add(Element::Kind::Text, Element::Source::PageNumber, x, y, w, 0);
    e.m_argument = pattern;
    return e;
}

Element &Band::companyName(double x, double y, double w)
{
    return add(Element::Kind::Text, Element::Source::CompanyName, x, y, w, 0);
}

Element &Band::sum(double x, double y, double w, const QString &column, const QString &format)
{
    Element &e = add(Element::Kind::Text, Element::Source::Sum, x, y, w, 0);
    e.m_argument = column;
    e.m_format = format;
    return e;
}

Element &Band::count(double x, double y, double w)
{
    return add(Element::Kind::Text, Element::Source::Count, x, y, w, 0);
}

Element &Band::hline(double y, double x1, double x2)
{
    // Stored as a line from (x1, y) with width x2 - x1 (0: to the margin).
    Element &e = add(Element::Kind::Line, Element::Source::Literal, x1, y, x2 > 0 ? x2 - x1 : 0, 0);
    // Both rules are Kind::Line and either size may be 0, so this tag is what tells a horizontal
    // rule from a vertical one.
    e.m_argument = QStringLiteral("h");
    return e;
}

Element &Band::vline(double x, double y1, double y2)
{
    // y2 of 0 (or less) stores a height of 0, which reaches the band's bottom.
    Element &e = add(Element::Kind::Line, Element::Source::Literal, x, y1, 0, y2 > 0 ? y2 - y1 : 0);
    e.m_argument = QStringLiteral("v");
    return e;
}

Element &Band::box(double x, double y, double w, double h)
{
    // A width or height of 0 stretches the box to the right margin or the band's bottom.
    return add(Element::Kind::Box, Element::Source::Literal, x, y, w, h);
}

// ---------------------------------------------------------------- Group

Band &Group::header(double height)
{
    // The first call creates the band with the given height, or 6 mm for a negative one. Later
    // calls keep its elements and change the height only when it is >= 0.
    if (!m_header)
        m_header = std::make_unique<Band>(BandKind::GroupHeader, height >= 0 ? height : 6);
    else if (height >= 0)
        m_header->setHeight(height);
    return *m_header;
}

Band &Group::footer(double height)
{
    if (!m_footer)
        m_footer = std::make_unique<Band>(BandKind::GroupFooter, height >= 0 ? height : 6);
    else if (height >= 0)
        m_footer->setHeight(height);
    return *m_footer;
}

// ---------------------------------------------------------------- PageReport

PageReport::PageReport(const QString &caption) : m_caption(caption)
{
    // Every field is filled here, so the report-wide font is the last fallback for any attribute
    // left unset on elements and bands.
    m_font.family = QStringLiteral("Arial");
    m_font.size = 10;
    m_font.bold = false;
    m_font.italic = false;
    m_font.underline = false;
}

PageReport::~PageReport() = default;

void PageReport::setPaper(Paper paper, Orientation orientation)
{
    m_paper = paper;
    m_orientation = orientation;
}

void PageReport::setMargins(double left, double top, double right, double bottom)
{
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

QSizeF PageReport::pageSize() const
{
    // Anything but A4 is Letter, given in millimetres (Letter portrait 215.9 x 279.4); landscape
    // swaps width and height.
    const QSizeF s = QPageSize(m_paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter).size(QPageSize::Millimeter);
    return m_orientation == Orientation::Landscape ? s.transposed() : s;
}

double PageReport::contentWidth() const
{
    // Example: Letter portrait with 10 mm margins gives 215.9 - 20 = 195.9.
    return pageSize().width() - m_marginLeft - m_marginRight;
}

double PageReport::contentHeight() const
{
    return pageSize().height() - m_marginTop - m_marginBottom;
}

void PageReport::setDefaultFont(const FontStyle &font)
{
    // Each test checks whether the optional holds a value, not the value itself, so bold = false
    // does override a default of true.
    if (font.family)
        m_font.family = font.family;
    if (font.size)
        m_font.size = font.size;
    if (font.bold)
        m_font.bold = font.bold;
    if (font.italic)
        m_font.italic = font.italic;
    if (font.underline)
        m_font.underline = font.underline;
}

// Shared by the band accessors. A negative height creates the band at defaultHeight, or leaves an
// existing band's height alone.
Band &PageReport::band(std::unique_ptr<Band> &slot, BandKind kind, double height, double defaultHeight)
{
    if (!slot)
        slot = std::make_unique<Band>(kind, height >= 0 ? height : defaultHeight);
    else if (height >= 0)
        slot->setHeight(height);
    return *slot;
}

// The last argument of each accessor is the default height used when the band is first created
// without one.
Band &PageReport::pageHeader(double height) { return band(m_pageHeader, BandKind::PageHeader, height, 10); }
Band &PageReport::title(double height) { return band(m_title, BandKind::Title, height, 10); }
Band &PageReport::columnHeader(double height) { return band(m_columnHeader, BandKind::ColumnHeader, height, 6); }
Band &PageReport::detail(double height) { return band(m_detail, BandKind::Detail, height, 5); }
Band &PageReport::subDetailHeader(double height) { return band(m_subDetailHeader, BandKind::SubDetailHeader, height, 5); }
Band &PageReport::subDetail(double height) { return band(m_subDetail, BandKind::SubDetail, height, 5); }
Band &PageReport::subDetailFooter(double height) { return band(m_subDetailFooter, BandKind::SubDetailFooter, height, 5); }
Band &PageReport::summary(double height) { return band(m_summary, BandKind::Summary, height, 10); }
Band &PageReport::pageFooter(double height) { return band(m_pageFooter, BandKind::PageFooter, height, 6); }

Group &PageReport::addGroup(const QString &column)
{
    // master reads the detail row even inside sub-detail bands, so the group follows the detail
    // rows.
    return addGroup([column](const Context &c) { return c.master(column); });
}

Group &PageReport::addGroup(Expression key)
{
    // Appended at the end, so a later group nests inside the earlier ones.
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->m_key = std::move(key);
    return *m_groups.back();
}

void PageReport::addColumns(const std::vector<Column> &columns, const ColumnOptions &options)
{
    // Creates these bands at their default heights if they do not exist yet. Each text and rule
    // below copies the band's height now, so a height set afterwards is not followed.
    Band &header = columnHeader();
    Band &rows = options.level == Level::SubDetail ? subDetail() : detail();
    double x = options.x;
    for (const Column &c : columns) {
        // Padding is taken from both sides and the result is clamped at 0. Example: width 20 with
        // padding 1 gives an 18 mm field at x + 1.
        const double inner = std::max(0.0, c.width - 2 * options.padding);
        header.text(x + options.padding, 0, inner, c.title).align(c.align).height(header.height());
        if (!c.field.isEmpty())
            rows.field(x + options.padding, 0, inner, c.field, c.format).align(c.align).height(rows.height());
        // One rule at each column's left edge; the one after the loop closes the last column, so n
        // columns get n + 1 rules.
        if (options.verticalRules)
            rows.vline(x).style(options.style);
        x += c.width;
    }
    if (options.verticalRules)
        rows.vline(x).style(options.style);
    // The rules end where the last column ends. With no columns and x 0, x2 is 0, so the rule runs
    // to the right margin instead.
    if (options.ruleUnderHeader)
        header.hline(header.height(), options.x, x).style(options.style);
    if (options.ruleUnderRows)
        rows.hline(rows.height(), options.x, x).style(options.style);
}

void PageReport::setSubDetailRows(std::function<Rows(const Row &)> rowsOf)
{
    m_subRows = std::move(rowsOf);
}

void PageReport::setSubDetailRows(const Rows &all, const QString &linkColumn, const QString &masterColumn)
{
    // Indexed once by the text of the key, so that a long list of sales
    // does not scan all the items for every sale. Null keys link nothing.
    QHash<QString, QVector<int>> index;
    // Null or invalid link values are left out of the index, so those rows never join any master.
    for (int i = 0; i < all.count(); ++i) {
        const QVariant key = all.value(i, linkColumn);
        if (key.isValid() && !key.isNull())
            index[key.toString()].append(i);
    }
    const QString masterKey = masterColumn.isEmpty() ? linkColumn : masterColumn;
    // all and the index are captured by value, so the function does not depend on the caller's
    // Rows after this returns.
    m_subRows = [all, index = std::move(index), masterKey](const Row &master) {
        const QVariant key = master.value(masterKey);
        // A master with a null key gets an empty subset rather than the rows indexed under the
        // text of a null.
        if (!key.isValid() || key.isNull())
            return all.subset({});
        // A key missing from the index yields an empty list of positions, and so an empty subset.
        return all.subset(index.value(key.toString()));
    };
}

void PageReport::setRows(const db::Result &result)
{
    m_rows = Rows::fromResult(result);
}

void PageReport::trackSum(const QString &column, Level level)
{
    // Stored as (level, column).
    m_tracked.emplace_back(level, column);
}

void PageReport::forEachBand(const std::function<void(const Band &)> &use) const
{
    // Fixed bands come first, in print order, then each group's header and footer in the order the
    // groups were added; bands never created are skipped.
    for (const Band *b : {m_pageHeader.get(), m_title.get(), m_columnHeader.get(), m_detail.get(),
                          m_subDetailHeader.get(), m_subDetail.get(), m_subDetailFooter.get(), m_summary.get(),
                          m_pageFooter.get()}) {
        if (b)
            use(*b);
    }
    for (const auto &g : m_groups) {
        if (g->m_header)
            use(*g->m_header);
        if (g->m_footer)
            use(*g->m_footer);
    }
}

bool PageReport::writePdf(const QString &path, QString *error) const
{
    // ReportPages lays the pages out one at a time as the PDF is written, rather than calling
    // layout() for the whole document.
    ReportPages pages(*this);
    return pages.writePdf(path, error);
}

} // namespace reports
