// The layout of a page report: the rows poured through the bands into
// pages, with the sums, counts and page numbers of every scope (see
// pagereport.h), one page at a time (see layouter_p.h).

#include "reports/layouter_p.h"

#include "db/database.h"

#include <stdexcept>

namespace reports {

namespace layout {

// Every call raises count, even for a null or invalid value, so a Sum fed only invalid values
// counts rows. A db::Decimal is added exactly; a double or float goes to the separate double
// total; other values that isNumber accepts are added as whole Decimals; anything else is parsed
// as text, and ignored if that fails. Example: Decimal 1.50 then int 2 gives exact 3.50; a later
// double 0.25 makes value() return 3.75 as a double.
void Sum::add(const QVariant &v)
{
    // Counted before the null check, which is how Layouter::count gets row counts from an
    // accumulator whose column is empty.
    ++count;
    if (!v.isValid() || v.isNull())
        return;
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) {
        exact += *static_cast<const db::Decimal *>(v.constData());
    } else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        isDouble = true;
        doubles += v.toDouble();
    } else if (isNumber(v)) {
        exact += db::Decimal(v.toLongLong(), 0);
    } else if (auto d = db::Decimal::parse(v.toString())) {
        exact += *d;
    }
}

// The Decimal part is converted and added to the double part only once a double has been seen, so
// an all-Decimal sum stays exact.
QVariant Sum::value() const
{
    // any double makes the whole sum a double
    return isDouble ? QVariant(exact.toDouble() + doubles) : exact.toVariant();
}

} // namespace layout

// The sub-detail row is looked up first, so a sub-row column hides a detail column of the same
// name. It throws only when some row is present but neither row has the column. With no row at
// all, it returns an invalid value.
QVariant Context::value(const QString &column) const
{
    if (m_sub.isValid() && m_sub.hasColumn(column))
        return m_sub.value(column);
    if (m_detail.isValid() && m_detail.hasColumn(column))
        return m_detail.value(column);
    if (m_sub.isValid() || m_detail.isValid())
        throw std::invalid_argument(
            QStringLiteral("O relatório \"%1\" pede a coluna %2, que os dados não têm.")
                .arg(m_report ? m_report->caption() : QString(), column)
                .toStdString());
    return {};
}

// Reads only the detail row, even while a sub-detail row is current, so sub-detail bands can reach
// their master's columns.
QVariant Context::master(const QString &column) const
{
    if (!m_detail.isValid())
        return {};
    if (!m_detail.hasColumn(column))
        throw std::invalid_argument(
            QStringLiteral("O relatório \"%1\" pede a coluna %2, que os dados não têm.")
                .arg(m_report ? m_report->caption() : QString(), column)
                .toStdString());
    return m_detail.value(column);
}

// Each accessor below returns an empty value when no report is attached.
QVariant Context::param(const QString &name) const
{
    return m_report ? m_report->param(name) : QVariant();
}

QString Context::companyName() const
{
    return m_report ? m_report->companyName() : QString();
}

// This is the report's own print time, which may be invalid; SystemDate and SystemTime elements
// use the layouter's m_now instead.
QDateTime Context::printedAt() const
{
    return m_report ? m_report->printTime() : QDateTime();
}

// Scope and group are the ones place and decide last stored in the context, so a band's sums
// follow the band being placed.
QVariant Context::sum(const QString &column, Level level) const
{
    return m_layouter ? m_layouter->sum(level, column, m_scope, m_group) : QVariant();
}

int Context::count(Level level) const
{
    return m_layouter ? m_layouter->count(level, m_scope, m_group) : 0;
}

// ---------------------------------------------------------------------------

Layouter::Layouter(const PageReport &report, bool recording) : r(report), m_recording(recording)
{
    // Taken once, so every page of one layout shows the same date and time.
    m_now = r.printTime().isValid() ? r.printTime() : QDateTime::currentDateTime();
    ctx.m_report = &r;
    ctx.m_layouter = this;

    // The sums the bands ask for, and the row counts.
    const size_t groupCount = r.m_groups.size();
    // One stored key per group, compared in stepRow to find where a group changes.
    s.keys.resize(groupCount);
    // operator[] inserts an accumulator only the first time a (level, upper-cased column) pair is
    // seen, so duplicate requests share one accumulator. Upper-casing makes "total" and "TOTAL"
    // the same sum.
    auto track = [&](Level level, const QString &column) {
        layout::Accumulator &a = s.sums[{static_cast<int>(level), column.toUpper()}];
        a.groups.resize(groupCount);
    };
    // Empty column keys at both levels hold the row counts that count() reads.
    track(Level::Detail, QString());
    track(Level::SubDetail, QString());
    for (const auto &[level, column] : r.m_tracked)
        track(level, column);
    // Every Sum element in any band gets its accumulator here, so sum() finds each one the bands
    // ask for.
    r.forEachBand([&](const Band &band) {
        for (const auto &e : band.elements()) {
            if (e->source() == Element::Source::Sum)
                track(e->level(), e->argument());
        }
    });
}

// Looks the column up as the constructor stored it, upper-cased. The scope picks which running
// total to return. Example: a GroupFooter with group 1 reads a.groups[1]. A group outside the
// range, such as -1, falls back to the whole-report total, as do a SubDetailFooter asking for a
// Detail-level sum and any scope not listed.
QVariant Layouter::sum(Level level, const QString &column, BandKind scope, int group) const
{
    const auto it = s.sums.find({static_cast<int>(level), column.toUpper()});
    if (it == s.sums.end())
        throw std::invalid_argument(
            QStringLiteral("O relatório \"%1\" soma a coluna %2 sem a ter declarado.").arg(r.caption(), column).toStdString());
    const layout::Accumulator &a = it->second;
    switch (scope) {
    case BandKind::Summary: return a.report.value();
    case BandKind::PageFooter: return a.page.value();
    case BandKind::GroupFooter:
        return group >= 0 && group < static_cast<int>(a.groups.size()) ? a.groups[group].value() : a.report.value();
    case BandKind::SubDetailFooter: return level == Level::SubDetail ? a.master.value() : a.report.value();
    default: return a.report.value();
    }
}

// The same choice of scope as sum(), applied to the count that Sum::add keeps.
int Layouter::count(Level level, BandKind scope, int group) const
{
    // Counted with the sums: a key with an empty column holds the rows.
    const auto it = s.sums.find({static_cast<int>(level), QString()});
    if (it == s.sums.end())
        return 0;
    const layout::Accumulator &a = it->second;
    switch (scope) {
    case BandKind::Summary: return a.report.count;
    case BandKind::PageFooter: return a.page.count;
    case BandKind::GroupFooter:
        return group >= 0 && group < static_cast<int>(a.groups.size()) ? a.groups[group].count : a.report.count;
    case BandKind::SubDetailFooter: return level == Level::SubDetail ? a.master.count : a.report.count;
    default: return a.report.count;
    }
}

// Feeds one row into every accumulator of the given level. An empty column leaves v invalid, so
// only the count grows.
void Layouter::accumulate(Level level, const Row &row)
{
    for (auto &[key, acc] : s.sums) {
        if (key.first != static_cast<int>(level))
            continue;
        QVariant v;
        // For the report's own rows, the column index is cached on the accumulator and found again
        // only when the Rows object changes. Sub-rows are read by name on each row.
        if (!key.second.isEmpty()) {
            // the column found once in the report's own rows
            if (row.rows() == &r.rows()) {
                if (acc.rows != row.rows()) {
                    acc.rows = row.rows();
                    acc.column = row.rows()->columnIndex(key.second);
                }
                v = row.rows()->value(row.index(), acc.column);
            } else {
                v = row.value(key.second);
            }
        }
        // The same value goes into every scope at once; resetScope and stepHeaders clear the
        // scopes that restart.
        acc.report.add(v);
        acc.page.add(v);
        acc.master.add(v);
        for (layout::Sum &g : acc.groups)
            g.add(v);
    }
}

// Clears one scope of every accumulator at a level. The report-wide total is never cleared here,
// and a GroupFooter call with a negative group clears nothing.
void Layouter::resetScope(Level level, BandKind scope, int group)
{
    for (auto &[key, acc] : s.sums) {
        if (key.first != static_cast<int>(level))
            continue;
        if (scope == BandKind::PageFooter)
            acc.page = layout::Sum();
        else if (scope == BandKind::SubDetailFooter)
            acc.master = layout::Sum();
        else if (scope == BandKind::GroupFooter && group >= 0)
            acc.groups[group] = layout::Sum();
    }
}

// Each attribute is taken from the element, then the band, then the report's default, then a fixed
// fallback. Example: an element with only bold set, in a band with size 8, gets bold at size 8 in
// the default family.
ResolvedFont Layouter::resolveFont(const FontStyle &element, const FontStyle &band) const
{
    const FontStyle &base = r.defaultFont();
    ResolvedFont f;
    f.family = element.family.value_or(band.family.value_or(base.family.value_or(QStringLiteral("Arial"))));
    f.size = element.size.value_or(band.size.value_or(base.size.value_or(10)));
    f.bold = element.bold.value_or(band.bold.value_or(base.bold.value_or(false)));
    f.italic = element.italic.value_or(band.italic.value_or(base.italic.value_or(false)));
    f.underline = element.underline.value_or(band.underline.value_or(base.underline.value_or(false)));
    return f;
}

// Cached by the element's address, so the font and column index are worked out on the first call
// only. A later call for the same element with another band still gets the first band's font.
const Layouter::Prepared &Layouter::prepared(const Element &e, const Band &band)
{
    auto it = m_prepared.find(&e);
    if (it == m_prepared.end()) {
        Prepared p;
        p.font = resolveFont(e.m_font, band.font());
        // Only Field elements get a column index and a document kind. The document kind applies
        // only when the element has no format of its own.
        if (e.m_source == Element::Source::Field) {
            p.column = r.rows().columnIndex(e.m_argument);
            if (e.m_format.isEmpty())
                p.document = db::documentOfColumn(e.m_argument);
        }
        it = m_prepared.insert(&e, p);
    }
    return it.value();
}

// Turns an element into its text for the current row, scope and group.
QString Layouter::resolveText(const Element &e, const Prepared &p, BandKind scope, int group)
{
    switch (e.m_source) {
    case Element::Source::Literal: return e.m_argument;
    // The direct read is used only when the column was found, no sub-row is current and the detail
    // row belongs to the report's own rows. Otherwise Context::value looks the column up by name
    // and throws if it is missing.
    case Element::Source::Field: {
        // a column of the report's own rows, straight from its place
        const QVariant value = p.column >= 0 && !ctx.m_sub.isValid() && ctx.m_detail.rows() == &r.rows()
                                   ? r.rows().value(ctx.m_detail.index(), p.column)
                                   : ctx.value(e.m_argument);
        // a tax number or telephone, stored as its digits, prints punctuated
        if (p.document != db::Document::None && value.metaType().id() == QMetaType::QString) {
            // Only text made wholly of digits is punctuated; text that already has punctuation or
            // letters goes through formatValue unchanged.
            const QString text = value.toString().trimmed();
            if (!text.isEmpty() && db::digitsOf(text) == text)
                return db::formatDocument(text, p.document);
        }
        return formatValue(value, e.m_format);
    }
    case Element::Source::Param: return formatValue(r.param(e.m_argument), e.m_format);
    case Element::Source::Expression: return e.m_expression ? formatValue(e.m_expression(ctx), e.m_format) : QString();
    case Element::Source::SystemDate: return m_now.date().toString(e.m_format.isEmpty() ? fmt::Date : e.m_format);
    case Element::Source::SystemTime: return m_now.time().toString(e.m_format.isEmpty() ? fmt::Time : e.m_format);
    case Element::Source::PageNumber: return e.m_argument; // filled in once the pages are counted
    case Element::Source::CompanyName: return r.companyName();
    case Element::Source::Sum: return formatValue(sum(e.m_level, e.m_argument, scope, group), e.m_format);
    case Element::Source::Count: return formatValue(count(e.m_level, scope, group), e.m_format);
    }
    return {};
}

namespace {

// %1 becomes the page number and %2 the total. Example: "Page %1 of %2" with 3 and 10 gives "Page
// 3 of 10".
QString pageNumberText(const QString &pattern, int page, int total)
{
    QString text = pattern;
    text.replace(QLatin1String("%1"), QString::number(page));
    text.replace(QLatin1String("%2"), QString::number(total));
    return text;
}

} // namespace

// Rebuilds the context's rows from the stored indices, so it must run after s.detail, s.subRow or
// s.subRows change and before any condition or key is evaluated.
void Layouter::syncContext()
{
    ctx.m_page = s.pages;
    ctx.m_detail = s.detail.isValid() ? r.rows().row(s.detail.index()) : Row();
    ctx.m_sub = s.subRow.isValid() ? s.subRows.row(s.subRow.index()) : Row();
}

// Places a band at the current y. When not recording, as while only counting pages, it just
// advances y, so counting builds no items but still gives the same page breaks.
void Layouter::place(const Band &band, int group)
{
    ctx.m_scope = band.kind();
    ctx.m_group = group;
    ctx.m_page = s.pages;
    if (!m_recording) {
        s.y += band.height();
        return;
    }
    Page &page = m_page;
    // Reserves as many items as the fullest page so far needed, so later pages do not reallocate.
    if (page.items.isEmpty())
        page.items.reserve(m_itemsHint);
    // Each item keeps the index of its band entry in page.bands.
    const int index = static_cast<int>(page.bands.size());
    const double left = r.marginLeft();
    const double width = r.contentWidth();
    const double y = s.y;
    page.bands.append({band.kind(), band.name(), y, band.height()});

    auto addLine = [&](QLineF line, LineStyle style, double pen) {
        Item &item = page.items.emplace_back();
        item.kind = Element::Kind::Line;
        item.band = index;
        item.line = line;
        item.style = style;
        item.penWidth = pen;
    };

    for (const auto &ptr : band.elements()) {
        const Element &e = *ptr;
        const qsizetype at = page.items.size();
        Item &item = page.items.emplace_back();
        item.kind = e.m_kind;
        item.band = index;
        item.style = e.m_lineStyle;
        item.penWidth = e.m_penWidth;
        item.fill = e.m_fill;
        switch (e.m_kind) {
        case Element::Kind::Text: {
            const Prepared &p = prepared(e, band);
            item.font = p.font;
            // A width or height of zero or less means the rest of the content width, or one line
            // of the font. 0.3528 is millimetres per point and 1.25 a line's spacing, so a
            // 10-point font gives 10 × 0.3528 × 1.25 = 4.41 mm.
            const double w = e.m_w > 0 ? e.m_w : width - e.m_x;
            const double h = e.m_h > 0 ? e.m_h : item.font.size * 0.3528 * 1.25;
            item.rect = QRectF(left + e.m_x, y + e.m_y, w, h);
            item.align = e.m_align;
            // The page number is written at once when the total is known or the pattern does not
            // need it. Otherwise the raw pattern is kept, and the item's page (s.pages is 1-based)
            // and position are recorded for run() to fill in.
            if (e.m_source == Element::Source::PageNumber
                && (m_total >= 0 || !e.m_argument.contains(QLatin1String("%2")))) {
                item.text = pageNumberText(e.m_argument, s.pages, m_total);
            } else {
                item.text = resolveText(e, p, band.kind(), group);
                if (e.m_source == Element::Source::PageNumber)
                    m_pageNumbers.push_back({s.pages - 1, static_cast<int>(at), e.m_argument});
            }
            break;
        }
        case Element::Kind::Line:
            // An argument of "h" draws a horizontal rule; anything else draws a vertical one. By
            // default a horizontal rule runs to the content width and a vertical one to the band's
            // bottom.
            if (e.m_argument == QLatin1String("h")) {
                const double x2 = e.m_w > 0 ? e.m_x + e.m_w : width;
                item.line = QLineF(left + e.m_x, y + e.m_y, left + x2, y + e.m_y);
            } else {
                const double y2 = e.m_h > 0 ? e.m_y + e.m_h : band.height();
                item.line = QLineF(left + e.m_x, y + e.m_y, left + e.m_x, y + y2);
            }
            break;
        case Element::Kind::Box: {
            const double w = e.m_w > 0 ? e.m_w : width - e.m_x;
            const double h = e.m_h > 0 ? e.m_h : band.height() - e.m_y;
            item.rect = QRectF(left + e.m_x, y + e.m_y, w, h);
            break;
        }
        }
    }

    // Frame rules are added after the elements; the painter collects them with the other lines.
    const Sides frame = band.m_frame;
    const double top = y, bot = y + band.height(), right = left + width;
    if (frame.testFlag(Side::Top))
        addLine(QLineF(left, top, right, top), band.m_frameStyle, band.m_framePen);
    if (frame.testFlag(Side::Bottom))
        addLine(QLineF(left, bot, right, bot), band.m_frameStyle, band.m_framePen);
    if (frame.testFlag(Side::Left))
        addLine(QLineF(left, top, left, bot), band.m_frameStyle, band.m_framePen);
    if (frame.testFlag(Side::Right))
        addLine(QLineF(right, top, right, bot), band.m_frameStyle, band.m_framePen);

    s.y += band.height();
    m_itemsHint = std::max(m_itemsHint, page.items.size());
}

// A missing band is never printed, which lets callers pass optional bands straight in. The scope
// is set first so the condition sees the band's kind; a band without a condition always prints.
bool Layouter::decide(const Band *band)
{
    if (!band)
        return false;
    ctx.m_scope = band->kind();
    return !band->m_condition || band->m_condition(ctx);
}

// The page header is skipped on the first page unless the report asks for it, the title prints on
// the first page only, and the column header prints on every page. bodyTop marks where rows start,
// and bottom keeps room for the page footer's height whether or not it prints.
void Layouter::startPage()
{
    ++s.pages;
    s.y = r.marginTop();
    const bool first = s.pages == 1;
    syncContext();
    if (r.m_pageHeader && (!first || r.m_pageHeaderOnFirst) && decide(r.m_pageHeader.get()))
        place(*r.m_pageHeader);
    if (first && decide(r.m_title.get()))
        place(*r.m_title);
    if (decide(r.m_columnHeader.get()))
        place(*r.m_columnHeader);
    s.bodyTop = s.y;
    s.bottom = r.pageSize().height() - r.marginBottom() - (r.m_pageFooter ? r.m_pageFooter->height() : 0);
}

// The footer is pinned to s.bottom, not to where the rows ended. Page sums are cleared only after
// it is placed, so the footer sees this page's totals. pageEnded stops the loop in nextPage.
void Layouter::endPage()
{
    if (decide(r.m_pageFooter.get())) {
        s.y = s.bottom;
        place(*r.m_pageFooter);
    }
    resetScope(Level::Detail, BandKind::PageFooter, -1);
    resetScope(Level::SubDetail, BandKind::PageFooter, -1);
    s.pageEnded = true;
}

// When the height does not fit and the body already has content, the page is ended and false is
// returned; the caller's step then returns and runs again on the next page. At the top of the body
// it returns true even if the band does not fit.
bool Layouter::room(double height)
{
    // A band taller than a whole page goes on a page of its own rather
    // than breaking forever.
    if (!fits(height) && s.y > s.bodyTop + 1e-6) {
        endPage();
        return false;
    }
    return true;
}

// Lays out every page in recording mode, then fills in the page numbers that waited for the total.
// p.page is 0-based, hence the + 1.
Document Layouter::run()
{
    Document doc;
    doc.caption = r.caption();
    doc.paper = r.paper();
    doc.orientation = r.orientation();
    doc.paperSize = r.pageSize();
    while (nextPage())
        doc.pages.append(takePage());
    const int total = doc.pageCount();
    for (const PendingPageNumber &p : m_pageNumbers)
        doc.pages[p.page].items[p.item].text = pageNumberText(p.pattern, p.page + 1, total);
    return doc;
}

// Lays out the whole report at once; ReportPages instead lays out pages on demand.
Document PageReport::layout() const
{
    Layouter layouter(*this, true);
    return layouter.run();
}

} // namespace reports
