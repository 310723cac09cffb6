#pragma once

#include "db/decimal.h"

#include <QString>

namespace db {

// Brazilian display of numbers: "#,##0.00" gives 1.234,50; ",0.###" gives
// 1.234,5 (up to three decimals); "0.00" no thousands points. Empty format:
// the value's own decimals with a comma.
QString formatNumber(const Decimal &value, const QString &format);
QString formatNumber(double value, const QString &format);

} // namespace db
