#pragma once

#include <QByteArray>
#include <QString>

class QTableView;

// A list as a spreadsheet opens it (CSV as Brazilian spreadsheet programs
// read it): the columns the grid shows, with their titles, in the order
// shown; the rows it shows, in its order and filter; fields separated by
// ";", numbers with the decimal comma and no thousands points (so that
// "1234,50" is read as a number, not as text), dates dd/mm/yyyy, check
// boxes as S/N, UTF-8 with a byte-order mark so that accents come out
// right, lines ending in CR LF. A text that a spreadsheet would take for a
// formula (=, +, -, @ first) starts with an apostrophe.

namespace app {

QByteArray planilhaCsv(const QTableView &grade);

// Writes the list to a file; false, with the reason in *erro, when it
// cannot.
bool gravaPlanilha(const QTableView &grade, const QString &arquivo, QString *erro = nullptr);

// Asks where to save (in the user's documents, named after the window) and
// writes the list there.
void exportaParaPlanilha(QTableView *grade);

} // namespace app
