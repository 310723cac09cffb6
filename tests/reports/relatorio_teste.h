#pragma once

// What the page report tests share: the moment their reports say they were
// printed, and amounts as the rows of a report carry them.

#include "db/decimal.h"

#include <QDateTime>
#include <QVariant>

namespace relatorioteste {

inline const QDateTime PrintTime(QDate(2024, 5, 3), QTime(14, 5, 0));

inline QVariant money(qint64 cents)
{
    return db::Decimal(cents, 2).toVariant();
}

} // namespace relatorioteste
