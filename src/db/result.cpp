// The rows a statement returned, read by column name.

#include "db/database.h"

namespace db {

int Result::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Names compare case-insensitively and the first match wins; -1 means no such column.
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Result::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Coluna desconhecida: %1").arg(column));
    return m_rows[row][c];
}

QVariant Result::value(const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Coluna desconhecida: %1").arg(column));
    // With no rows the value is an invalid QVariant, not an error; an unknown column still throws.
    return m_rows.isEmpty() ? QVariant() : m_rows[0][c];
}

Decimal Result::sum(const QString &column, const std::function<bool(int row)> &keep) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Coluna desconhecida: %1").arg(column));
    // The total starts at two decimals and each value is read at two, so 1.5 and 2.25 give 3.75; a
    // row where keep is false is skipped, and no keep means every row.
    Decimal total(0, 2);
    for (int i = 0; i < rowCount(); ++i) {
        if (!keep || keep(i))
            total += Decimal::fromVariant(m_rows[i][c], 2);
    }
    return total;
}

} // namespace db
