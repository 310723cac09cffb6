#pragma once

// How the printouts write values: numbers through masks in the style the
// dairy's screens use ("#,##0.00", ",0.###", "#,##", "R$ ##,#0.00",
// ",0.00;,0.00"), always with the Brazilian separators (point for
// thousands, comma for decimals); dates as dd/MM/yyyy and times as
// hh:mm:ss unless a report asks otherwise.

#include "db/numberformat.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace reports {

// Masks and patterns the reports use again and again.
namespace fmt {
inline const QString Money = QStringLiteral("#,##0.00");       // 1.234,50
inline const QString Currency = QStringLiteral("R$ #,##0.00"); // R$ 1.234,50
inline const QString Price = QStringLiteral(",0.###");         // 1,5 / 2,355
inline const QString Thousands = QStringLiteral("#,##");       // 1.235, zero empty
inline const QString Date = QStringLiteral("dd/MM/yyyy");
inline const QString Time = QStringLiteral("hh:mm:ss");
} // namespace fmt

// A number through a mask (db/numberformat.h): the same formatter the
// grids and windows use.
using db::formatNumber;

// Any value a row can hold, as text:
//   null or invalid       -> "" (whatever the format);
//   db::Decimal, integers,
//   doubles               -> formatNumber with the format, or without one
//                            the plain number with a decimal comma;
//   QDate / QTime /
//   QDateTime             -> QDate::toString etc. with the format, or
//                            dd/MM/yyyy, hh:mm:ss, dd/MM/yyyy hh:mm:ss;
//   text                  -> as it is, less trailing blanks (CHAR columns
//                            come back padded).
QString formatValue(const QVariant &value, const QString &format = {});

// True for the variant types formatValue treats as numbers.
bool isNumber(const QVariant &value);

// The text in lines of at most `width` characters, each broken after the
// last blank that lets it fit (a word longer than a line is cut), for a
// text a column cannot hold on one line. An empty text is no line.
QStringList wrapText(const QString &text, int width);

// The text with accented letters replaced by their plain letters
// ("PREÇO" -> "PRECO"), as the dot-matrix printer prints them.
QString plainLetters(const QString &text);

} // namespace reports
