#pragma once

// Inside the database layer only: how the cached dataset compares values.

#include <QString>
#include <QVariant>

namespace db {

// Orders two values as the dataset does everywhere (sorting, locating,
// detecting changes): null first; a Decimal against any number by value;
// otherwise as QVariant compares them, or as texts.
int compareVariants(const QVariant &a, const QVariant &b);
// Equal in that order, null only equal to null.
bool sameValue(const QVariant &a, const QVariant &b);

struct Field;
// The text under which a value of the field is indexed for lookups: numbers
// by value (1, 1.00 and "1" alike), texts without trailing blanks (a CHAR
// column's padding), dates as ISO text. Null for a null value.
QString lookupKeyText(const Field &field, const QVariant &value);

} // namespace db
