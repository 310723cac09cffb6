// The rows a printout is filled with (see rows.h).

#include "reports/rows.h"

#include "db/database.h"
#include "db/dataset.h"

namespace reports {

bool Row::hasColumn(const QString &column) const
{
    // A default Row has no Rows and gives false; the index is not checked, since columns are the
    // same for every row.
    return m_rows != nullptr && m_rows->hasColumn(column);
}

QVariant Row::value(const QString &column) const
{
    // A default Row or a negative index gives an invalid QVariant here; an index past the end gets
    // one from the range check in Rows::value.
    if (!isValid())
        return {};
    return m_rows->value(m_index, column);
}

Rows::Rows(const QStringList &columns)
{
    for (const QString &c : columns)
        addStoredColumn(c);
}

Rows Rows::fromResult(const db::Result &result)
{
    Rows rows;
    for (const db::Field &f : result.fields())
        rows.addStoredColumn(f.name);
    rows.m_values.reserve(result.rowCount());
    // Values are copied by position into the stored columns, in the order the result's fields were
    // added.
    for (const QVector<QVariant> &r : result.rows())
        rows.append(QVariantList(r.begin(), r.end()));
    return rows;
}

Rows Rows::fromDataset(const db::Dataset &dataset, const QStringList &columns)
{
    // The constructor makes the stored columns. A name given twice in another case maps to the
    // same place, so both entries fill one slot.
    Rows rows(columns);
    // each column found once, not once per row
    QVector<int> fields, places;
    for (const QString &c : columns) {
        fields.append(dataset.fieldIndex(c));
        places.append(rows.columnIndex(c));
        if (fields.last() < 0)
            dataset.field(c); // throws, naming the column
    }
    const int count = dataset.recordCount();
    rows.m_values.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Each row starts with m_stored nulls and is filled through places, so the dataset's field
        // order does not matter.
        QVector<QVariant> values(rows.m_stored);
        for (int c = 0; c < fields.size(); ++c)
            values[places[c]] = dataset.fieldValue(i, fields[c]);
        rows.m_values.append(std::move(values));
    }
    return rows;
}

Rows Rows::fromMaps(const QList<QVariantMap> &maps)
{
    Rows rows;
    // Within each map the keys come in QMap's sorted order, so that order sets the new columns
    // each map adds.
    for (const QVariantMap &m : maps)
        rows.append(m);
    return rows;
}

int Rows::addStoredColumn(const QString &name)
{
    // A name known in any case, stored or computed, returns its existing index and adds nothing.
    if (const int existing = columnIndex(name); existing >= 0)
        return existing;
    // Stored columns come before the computed ones: shift those along.
    const int at = m_stored++;
    m_columns.insert(at, name);
    for (auto it = m_index.begin(); it != m_index.end(); ++it) {
        if (it.value() >= at)
            ++it.value();
    }
    m_index.insert(name.toUpper(), at);
    for (QVector<QVariant> &r : m_values)
        r.resize(m_stored);
    return at;
}

void Rows::append(const QVariantList &values)
{
    QVector<QVariant> row(m_stored);
    for (int i = 0; i < m_stored && i < values.size(); ++i)
        row[i] = values[i];
    m_values.append(std::move(row));
}

void Rows::append(const QVariantMap &values)
{
    // All new columns are added first, so the row below is sized to hold every key.
    for (auto it = values.begin(); it != values.end(); ++it)
        addStoredColumn(it.key());
    QVector<QVariant> row(m_stored);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A key naming a computed column gets that column's index, which is not below m_stored, so
        // its value is dropped.
        if (const int c = columnIndex(it.key()); c < m_stored)
            row[c] = it.value();
    }
    m_values.append(std::move(row));
}

void Rows::addColumn(const QString &name, Compute compute)
{
    const int existing = columnIndex(name);
    // A computed column with this name gets the new function. An absent or stored name is
    // appended, and its index entry now points past the stored values.
    if (existing >= m_stored) {
        m_computed[existing - m_stored] = std::move(compute);
        return;
    }
    m_columns.append(name);
    m_index.insert(name.toUpper(), static_cast<int>(m_columns.size() - 1));
    m_computed.append(std::move(compute));
}

QStringList Rows::columns() const
{
    return m_columns;
}

int Rows::columnIndex(const QString &column) const
{
    return m_index.value(column.toUpper(), -1);
}

QVariant Rows::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

QVariant Rows::value(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= m_columns.size())
        return {};
    if (column < m_stored)
        return m_values[row][column];
    // The function gets a Row of this Rows, so it can read other columns, computed ones too.
    return m_computed[column - m_stored](Row(this, row));
}

Rows Rows::filtered(const std::function<bool(const Row &)> &keep) const
{
    // The copy keeps the columns and their functions; only the stored values are replaced.
    Rows out = *this;
    out.m_values.clear();
    for (int i = 0; i < count(); ++i) {
        if (keep(row(i)))
            out.m_values.append(m_values[i]);
    }
    return out;
}

Rows Rows::subset(const QVector<int> &indexes) const
{
    Rows out = *this;
    out.m_values.clear();
    out.m_values.reserve(indexes.size());
    // Out-of-range indexes are skipped, and a repeated index repeats its row.
    for (int i : indexes) {
        if (i >= 0 && i < count())
            out.m_values.append(m_values[i]);
    }
    return out;
}

} // namespace reports
