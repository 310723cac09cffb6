#pragma once

#include <QDate>
#include <QString>

// Dates as the user writes them, in a date box or in a spreadsheet's cell.
namespace app {

// The one reader of typed dates: "dd/mm/aa", "dd/mm/aaaa" (also with '.'
// or '-' between), "ddmmaa", "ddmmaaaa" and "aaaa-mm-dd"; two-digit years
// are 1950–2049, four-digit ones from 1900 to 2100. An invalid date for
// any other text (31/02/2026, 00/00/0000, a word) and for an empty one.
QDate leData(const QString &texto);
// "'31/02/2026' não é uma data válida."
QString textoDataInvalida(const QString &texto);

} // namespace app
