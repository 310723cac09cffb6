#pragma once

// Inside the report engine only: the layout of a PageReport as a machine
// that pours the rows through the bands one band at a time and stops at
// the end of each page. Its whole state is a copyable value, taken at the
// start of every page: a page far into a long report is laid out again
// from there, without the pages before it, and a layout that only counts
// the pages (no texts formatted, nothing kept) runs through a year of rows
// in a fraction of what laying them out costs.

#include "reports/document.h"
#include "reports/pagereport.h"

#include "db/decimal.h"
#include "db/documentformat.h"

#include <QHash>

#include <map>
#include <optional>
#include <vector>

namespace reports {

namespace layout {

// A sum that stays exact while it only meets decimals and integers.
struct Sum
{
    db::Decimal exact{0, 0};
    double doubles = 0; // the values that came as doubles
    bool isDouble = false;
    int count = 0;

    void add(const QVariant &v);
    QVariant value() const;
};

// The sums of one column over every scope at once.
struct Accumulator
{
    Sum report, page, master;
    std::vector<Sum> groups;
    // the column's place in the rows last summed
    const Rows *rows = nullptr;
    int column = -1;
};

// Where the pouring stands: the band to place next.
enum class Phase {
    Start,       // the first page
    Row,         // a detail row begins: its groups compared
    Footers,     // the footers of the groups that end, innermost first
    Headers,     // the headers of the groups that begin, outermost first
    Detail,
    SubRows,     // the sub-detail rows of the row fetched
    SubHeader,
    SubDetail,
    SubFooter,
    LastFooters, // after the last row
    Summary,
    End,         // the last page footer
    Done,
};

struct State
{
    Phase phase = Phase::Start;
    int row = 0;        // the detail row
    size_t group = 0;   // the group being closed or opened
    size_t changed = 0; // the outermost group whose key changed
    bool keySet = false; // the group being opened has its key and fresh sums
    int sub = 0;        // the sub-detail row
    Rows subRows;       // of the detail row
    // whether the band about to be placed prints, decided before a page
    // break it needs
    std::optional<bool> print;
    bool pageEnded = false; // a page was ended; the next one not begun
    int pages = 0;          // pages begun
    double y = 0;
    double bodyTop = 0; // first y below the repeated headers of the page
    double bottom = 0;  // last y usable by the flowing bands
    Row detail;
    Row subRow;
    std::vector<QVariant> keys;
    std::map<std::pair<int, QString>, Accumulator> sums; // level, upper-case column; "" counts rows
};

} // namespace layout

class Layouter
{
public:
    // Recording makes the pages' texts, rules and boxes; without it only
    // the pages are counted.
    Layouter(const PageReport &report, bool recording);

    // The state at the start of the next page (to resume from later).
    const layout::State &state() const { return s; }
    void resume(const layout::State &state) { s = state; }
    bool done() const { return s.phase == layout::Phase::Done; }
    // The number of pages, when known: printed by "%2" of a page number
    // as each page is laid out. Unknown, the page numbers wait for
    // fillPageNumbers().
    void setPageTotal(int total) { m_total = total; }

    // Lays out the next page (kept for takePage() while recording); false
    // when the report had already ended.
    bool nextPage();
    // The page just laid out, taken out of the layouter.
    Page takePage() { return std::move(m_page); }
    int pagesBegun() const { return s.pages; }
    // Every page of the report at once.
    Document run();

    QVariant sum(Level level, const QString &column, BandKind scope, int group) const;
    int count(Level level, BandKind scope, int group) const;

private:
    void step();
    void startPage();
    void endPage();
    bool fits(double height) const { return s.y + height <= s.bottom + 1e-6; }
    // Room for the height, or the page ended (false: the band waits for
    // the next page).
    bool room(double height);
    bool decide(const Band *band);
    void place(const Band &band, int group = -1);
    void accumulate(Level level, const Row &row);
    void resetScope(Level level, BandKind scope, int group);
    ResolvedFont resolveFont(const FontStyle &element, const FontStyle &band) const;
    // What a text element needs at every row, found once: its font, the
    // column of a field in the report's rows, and the document (tax number,
    // telephone) a field without a format of its own prints as.
    struct Prepared
    {
        ResolvedFont font;
        int column = -1;
        db::Document document = db::Document::None;
    };
    const Prepared &prepared(const Element &e, const Band &band);
    QString resolveText(const Element &e, const Prepared &p, BandKind scope, int group);
    void syncContext();
    // one step of each phase; each either moves on or waits for a new page
    void stepRow();
    void stepFooters(int lastRow);
    void stepHeaders();
    void stepDetail();
    // A row's band (the detail or a sub-detail): decided once, counted in
    // its sums and placed; false while it waits for the next page.
    bool stepRowBand(const Band &band, Level level, const Row &row);
    void stepSubRows();
    void stepSubBand(const Band *band, layout::Phase next);
    void stepSubDetail();

    const PageReport &r;
    const bool m_recording;
    QDateTime m_now;
    layout::State s;
    Context ctx;
    Page m_page;
    qsizetype m_itemsHint = 0; // the most items a page had
    QHash<const Element *, Prepared> m_prepared;
    int m_total = -1;
    struct PendingPageNumber
    {
        int page;
        int item;
        QString pattern;
    };
    std::vector<PendingPageNumber> m_pageNumbers; // waiting for the total
};

} // namespace reports
