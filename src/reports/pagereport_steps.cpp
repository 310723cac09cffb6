// The layout of a page report, step by step: the rows, their group
// headers and footers, the sub-reports and the summary, each step placing
// what fits on the page being made and stopping at its end, so that pages
// are laid out as they are wanted (see layouter_p.h; the bands are placed
// in pagereport_layout.cpp).

#include "reports/layouter_p.h"

namespace reports {

using layout::Phase;

// Once the rows run out, and both rows and groups exist, every footer is closed for the last row.
// Starting at the innermost group with changed set to 0 closes them all. Otherwise layout goes
// straight to the summary.
void Layouter::stepRow()
{
    const int count = r.rows().count();
    const size_t groupCount = r.m_groups.size();
    if (s.row >= count) {
        s.group = groupCount;
        s.changed = 0;
        if (count > 0 && groupCount > 0) {
            s.detail = r.rows().row(count - 1);
            s.group = groupCount - 1;
            s.phase = Phase::LastFooters;
        } else {
            s.phase = Phase::Summary;
        }
        return;
    }
    s.detail = r.rows().row(s.row);
    s.subRow = Row();
    syncContext();
    // Groups: close those whose key changed (innermost first), open anew.
    size_t changed = groupCount;
    // The first group whose key differs marks a change, and every group inside it closes and
    // reopens too. Example: with groups year and month, a new year gives changed = 0, so the month
    // and year footers print, then the year and month headers. Row 0 always opens every group.
    for (size_t g = 0; g < groupCount; ++g) {
        const QVariant key = r.m_groups[g]->m_key(ctx);
        if (s.row == 0 || key != s.keys[g]) {
            changed = g;
            break;
        }
    }
    s.changed = changed;
    if (changed == groupCount) {
        s.phase = Phase::Detail;
    } else if (s.row > 0) {
        // Footers still see the last row of the group.
        s.detail = r.rows().row(s.row - 1);
        s.group = groupCount - 1;
        s.phase = Phase::Footers;
    } else {
        s.group = changed;
        s.keySet = false;
        s.phase = Phase::Headers;
    }
}

// The footer of s.group, then the next one out down to s.changed.
void Layouter::stepFooters(int lastRow)
{
    // s.print holds the condition's result across a retry, so after a page break the footer is not
    // tested again. Footers run from the innermost group outward to s.changed.
    const Band *footer = r.m_groups[s.group]->m_footer.get();
    syncContext();
    ctx.m_group = static_cast<int>(s.group);
    if (!s.print)
        s.print = decide(footer);
    if (*s.print) {
        if (!room(footer->height()))
            return;
        place(*footer, static_cast<int>(s.group));
    }
    s.print.reset();
    if (s.group > s.changed) {
        --s.group;
        return;
    }
    if (s.phase == Phase::LastFooters) {
        s.phase = Phase::Summary;
        return;
    }
    // The row whose key changed becomes current again before its group headers are opened.
    s.detail = r.rows().row(lastRow + 1);
    s.group = s.changed;
    s.keySet = false;
    s.phase = Phase::Headers;
}

void Layouter::stepHeaders()
{
    const size_t groupCount = r.m_groups.size();
    const Group &group = *r.m_groups[s.group];
    syncContext();
    // keySet makes the key store, the reset of group sums and the new-page check run once per
    // header, even when the header is retried on the next page. A forced new page is skipped on
    // the first row and on a page whose body is still empty.
    if (!s.keySet) {
        s.keys[s.group] = group.m_key(ctx);
        for (auto &[key, acc] : s.sums)
            acc.groups[s.group] = layout::Sum();
        s.keySet = true;
        if (group.m_newPage && s.row > 0 && s.y > s.bodyTop + 1e-6) {
            endPage();
            return;
        }
    }
    ctx.m_group = static_cast<int>(s.group);
    if (!s.print)
        s.print = decide(group.m_header.get());
    if (*s.print) {
        // Keep a group's header with its first row.
        if (!room(group.m_header->height() + (r.m_detail ? r.m_detail->height() : 0)))
            return;
        place(*group.m_header, static_cast<int>(s.group));
    }
    s.print.reset();
    s.keySet = false;
    if (++s.group >= groupCount)
        s.phase = Phase::Detail;
}

// Rows are accumulated only after room() succeeds, so a row retried on the next page is counted
// once. A row whose band's condition is false is still counted and summed.
bool Layouter::stepRowBand(const Band &band, Level level, const Row &row)
{
    syncContext();
    if (!s.print)
        s.print = decide(&band);
    if (*s.print && !room(band.height()))
        return false;
    accumulate(level, row);
    if (*s.print)
        place(band);
    s.print.reset();
    return true;
}

void Layouter::stepDetail()
{
    if (stepRowBand(*r.m_detail, Level::Detail, ctx.m_detail))
        s.phase = Phase::SubRows;
}

// Sub-rows are fetched for each detail row. With none, the row is finished here and the sub-detail
// header and footer are skipped.
void Layouter::stepSubRows()
{
    s.subRows = r.m_subRows ? r.m_subRows(s.detail) : Rows();
    if (s.subRows.isEmpty()) {
        ++s.row;
        s.phase = Phase::Row;
        return;
    }
    // Master-scope sub-detail sums restart for each detail row's set of sub-rows.
    resetScope(Level::SubDetail, BandKind::SubDetailFooter, -1);
    s.subRow = Row();
    s.sub = 0;
    s.phase = Phase::SubHeader;
}

// The sub-detail header or footer.
void Layouter::stepSubBand(const Band *band, Phase next)
{
    syncContext();
    if (!s.print)
        s.print = decide(band);
    if (*s.print) {
        // A sub-detail header asks for room for one sub-detail row as well, like a group header
        // with its first row.
        const double keep = band->kind() == BandKind::SubDetailHeader && r.m_subDetail ? r.m_subDetail->height() : 0;
        if (!room(band->height() + keep))
            return;
        place(*band);
    }
    s.print.reset();
    s.phase = next;
    // Leaving the sub-detail footer finishes the detail row and clears the sub-rows so the context
    // no longer shows them.
    if (next == Phase::Row) {
        s.subRow = Row();
        s.subRows = Rows();
        ++s.row;
    }
}

void Layouter::stepSubDetail()
{
    if (s.sub >= s.subRows.count()) {
        s.phase = Phase::SubFooter;
        return;
    }
    s.subRow = s.subRows.row(s.sub);
    // s.sub moves on only when the row was placed; otherwise the same sub-row is tried again on
    // the next page.
    if (stepRowBand(*r.m_subDetail, Level::SubDetail, ctx.m_sub))
        ++s.sub;
}

// Runs one step of the layout, moving s.phase on. A step that finds no room leaves the phase
// unchanged, so the same step runs again once nextPage starts a new page.
void Layouter::step()
{
    switch (s.phase) {
    case Phase::Start: s.phase = Phase::Row; break;
    case Phase::Row: stepRow(); break;
    case Phase::Footers: stepFooters(s.row - 1); break;
    case Phase::LastFooters: stepFooters(r.rows().count() - 1); break;
    case Phase::Headers: stepHeaders(); break;
    case Phase::Detail: stepDetail(); break;
    case Phase::SubRows: stepSubRows(); break;
    case Phase::SubHeader: stepSubBand(r.m_subDetailHeader.get(), Phase::SubDetail); break;
    case Phase::SubDetail: stepSubDetail(); break;
    case Phase::SubFooter: stepSubBand(r.m_subDetailFooter.get(), Phase::Row); break;
    case Phase::Summary: {
        syncContext();
        ctx.m_group = -1;
        if (!s.print)
            s.print = decide(r.m_summary.get());
        if (*s.print) {
            if (!room(r.m_summary->height()))
                return;
            place(*r.m_summary);
        }
        s.print.reset();
        s.phase = Phase::End;
        break;
    }
    case Phase::End:
        syncContext();
        endPage();
        s.phase = Phase::Done;
        break;
    case Phase::Done: break;
    }
}

// Starts a fresh page and runs steps until one of them ends it. Returns false once layout is done,
// so callers loop until then.
bool Layouter::nextPage()
{
    if (done())
        return false;
    m_page = Page();
    s.pageEnded = false;
    startPage();
    while (!s.pageEnded)
        step();
    return true;
}

} // namespace reports
