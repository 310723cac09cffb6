// The dot-matrix document in the printer's own text mode (ESC/P; see
// dotmatrix.h). Every command is ESC and printable characters, so the
// stream holds no byte outside ASCII and no NUL:
//
//   ESC @        initialise            ESC E / ESC F     bold on / off
//   ESC 2        1/6" line spacing     ESC 4 / ESC 5     italic on / off
//   ESC 0        1/8" line spacing     ESC W 1 / ESC W 0 expanded on / off
//   ESC 3 n      n/216" line spacing   CR LF             end of a row
//   ESC C n      page of n lines       CR FF             end of a page
//   ESC P, M, g  10, 12, 15 cpi

#include "reports/dotmatrix.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr char ESC = '\x1b';
using Styles = DotMatrixDocument::Styles;

void command(QByteArray &out, const char *rest)
{
    out += ESC;
    out += rest;
}

void selectLineSpacing(QByteArray &out, double lpi)
{
    if (std::abs(lpi - 6) < 0.01) {
        command(out, "2");
    } else if (std::abs(lpi - 8) < 0.01) {
        command(out, "0");
    } else {
        command(out, "3");
        out += static_cast<char>(std::clamp<long>(std::lround(216 / lpi), 1, 127));
    }
}

void selectPitch(QByteArray &out, double cpi)
{
    command(out, cpi >= 14 ? "g" : cpi >= 11 ? "M" : "P");
}

// Switches the printer from one font set to another: what goes off first,
// then what comes on, each in one fixed order.
void switchStyle(QByteArray &out, Styles from, Styles to)
{
    using S = DotMatrixDocument::Style;
    auto off = [&](S s) { return from.testFlag(s) && !to.testFlag(s); };
    auto on = [&](S s) { return !from.testFlag(s) && to.testFlag(s); };
    if (off(S::Expanded))
        command(out, "W0");
    if (off(S::Italic))
        command(out, "5");
    if (off(S::Bold))
        command(out, "F");
    if (on(S::Bold))
        command(out, "E");
    if (on(S::Italic))
        command(out, "4");
    if (on(S::Expanded))
        command(out, "W1");
}

} // namespace

QByteArray DotMatrixDocument::escP() const
{
    QByteArray out;
    out.reserve(pageCount() * m_rows * (m_columns + 8));
    command(out, "@");
    selectLineSpacing(out, m_lpi);
    if (m_rows <= 127) {
        command(out, "C");
        out += static_cast<char>(m_rows);
    }
    selectPitch(out, m_cpi);

    for (int page = 0; page < pageCount(); ++page) {
        // the last non-blank column of a row (0 when it is blank)
        auto end = [&](int row) {
            int column = m_columns;
            while (column > 0 && cell(page, row, column)->c == u' ')
                --column;
            return column;
        };
        int lastRow = m_rows;
        while (lastRow > 0 && end(lastRow) == 0)
            --lastRow;
        for (int row = 1; row <= lastRow; ++row) {
            const int lastColumn = end(row);
            Styles current;
            int head = 1;     // the column the next letter lands on
            int previous = 0; // the cell printed last
            for (int column = 1; column <= lastColumn; ++column) {
                const Cell &c = *cell(page, row, column);
                const QChar ch = c.c;
                Styles wanted = c.style;
                // an expanded text runs on from where it started; what
                // follows it keeps its own columns, and what its letters
                // cover is not printed
                const bool runsOn = current.testFlag(Expanded) && wanted.testFlag(Expanded) && column == previous + 1;
                if (!runsOn && column < head)
                    continue;
                // a blank looks the same bold or italic or not: it keeps
                // what is on, and is only as wide as its own cell says
                if (ch == u' ')
                    wanted = (current & ~Styles(Expanded)) | (wanted & Expanded);
                const int width = wanted.testFlag(Expanded) ? 2 : 1;
                if (head + width - 1 > m_columns)
                    break;
                switchStyle(out, current, wanted);
                current = wanted;
                out += static_cast<char>(ch.unicode()); // printable ASCII (see text())
                head += width;
                previous = column;
            }
            switchStyle(out, current, Styles());
            out += row < lastRow ? "\r\n" : "\r\f";
        }
        if (lastRow == 0)
            out += '\f';
    }
    return out;
}

} // namespace reports
