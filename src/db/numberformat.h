#pragma once

#include "db/decimal.h"

#include <QString>

namespace db {

// A number through a mask. The mask is read as the screens of the system
// read it, in grids, windows and printouts alike:
//   0        a digit that is always written;
//   #        a digit written only when significant;
//   ,        anywhere before the decimal point: group thousands by three;
//   .        the decimal point (written as a comma);
//   'x' "x"  literal text; any other character is literal too ("R$ ");
//   ;        separates the sections positive;negative;zero — a negative
//            section is written without a minus sign.
// Rounding is half away from zero on the decimal value. Without a negative
// section a negative number gets a minus sign in front of the whole text
// ("-R$ 5,00"); a number that rounds to zero gets none. Examples:
// 1234.5 "#,##0.00" -> "1.234,50"; 1.5 ",0.###" -> "1,5"; 0 "#,##" -> "".
QString formatNumber(const Decimal &value, const QString &mask);
QString formatNumber(double value, const QString &mask);

// The mask of a number with the given fixed decimals and no thousands
// points: "0.00" for 2, "0" for none.
QString decimalsMask(int decimals);

} // namespace db
