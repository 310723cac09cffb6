#pragma once

// Inside the database layer only: the reader of filter texts
// (Dataset::setFilterText).

#include <QString>

#include <functional>

namespace db {

class RowView;

// "cd_produto <> 3 and (cd_fornecedor = 7)" as a predicate over rows;
// throws Error when the text is malformed.
std::function<bool(const RowView &)> parseFilterText(const QString &text);

} // namespace db
