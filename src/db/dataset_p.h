#pragma once

// Inside the database layer only: how the cached dataset compares values.

#include <QVariant>

namespace db {

// Orders two values as the dataset does everywhere (sorting, locating,
// detecting changes): null first; a Decimal against any number by value;
// otherwise as QVariant compares them, or as texts.
int compareVariants(const QVariant &a, const QVariant &b);
// Equal in that order, null only equal to null.
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace db
