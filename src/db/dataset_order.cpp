// The cached dataset: which of its rows are shown (a filter) and in what
// order (an index of fields), made here over the rows read; an order set
// before the dataset opens may come from the database (see
// dataset_reading.cpp).

#include "db/dataset.h"
#include "db/dataset_p.h"
#include "db/filtertext_p.h"

#include <algorithm>
#include <utility>

namespace db {

void Dataset::setFilter(std::function<bool(const RowView &)> filter)
{
    m_filter = std::move(filter);
    if (isActive() && m_filtered) {
        rebuildVisible(currentRecord());
        if (m_current < 0 && !m_visible.isEmpty())
            m_current = 0;
        Q_EMIT scrolled();
    }
}

void Dataset::setFilterText(const QString &expression)
{
    setFilter(parseFilterText(expression));
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (isActive()) {
        checkBrowse();
        rebuildVisible(currentRecord());
        if (m_current < 0 && !m_visible.isEmpty())
            m_current = 0;
        m_bof = m_current <= 0;
        m_eof = m_visible.isEmpty();
        Q_EMIT scrolled();
    }
}

void Dataset::setIndexFieldNames(const QStringList &fields)
{
    m_indexFields = fields;
    if (isActive())
        rebuildVisible(currentRecord());
}

void Dataset::rebuildVisible(int keepRecord, bool notifyModel)
{
    // a filter or an order takes every row, but for the rows of an opening
    // the database ordered
    const bool ordering = !m_indexFields.isEmpty() && !std::exchange(m_inDatabaseOrder, false);
    if (m_cursor && ((m_filtered && m_filter) || ordering))
        readAll();
    notifyModel = notifyModel && m_model;
    if (notifyModel)
        Q_EMIT m_model->layoutAboutToBeChanged();
    m_visible.clear();
    m_visible.reserve(static_cast<qsizetype>(m_records.size()));
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = m_records[i];
        if (rec.status == Record::Status::Deleted)
            continue;
        const bool editing = static_cast<int>(i) == m_editRecord;
        if (m_filtered && m_filter && !editing && !m_filter(RowView(*this, static_cast<int>(i))))
            continue;
        m_visible.append(static_cast<int>(i));
    }
    if (ordering) {
        QVector<int> idx;
        for (const QString &f : m_indexFields) {
            if (const int i = fieldIndex(f); i >= 0)
                idx << i;
        }
        // each row's values are read once: a looked-up or calculated column
        // costs one search per row, not one per comparison
        const auto n = static_cast<size_t>(idx.size());
        std::vector<QVariant> keys(m_records.size() * n);
        for (const int r : std::as_const(m_visible)) {
            for (size_t j = 0; j < n; ++j)
                keys[static_cast<size_t>(r) * n + j] = recordValue(r, idx[static_cast<qsizetype>(j)]);
        }
        std::stable_sort(m_visible.begin(), m_visible.end(), [&](int a, int b) {
            for (size_t j = 0; j < n; ++j) {
                const int c = compareVariants(keys[static_cast<size_t>(a) * n + j], keys[static_cast<size_t>(b) * n + j]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    m_current = -1;
    if (keepRecord >= 0)
        m_current = static_cast<int>(m_visible.indexOf(keepRecord));
    if (m_current < 0 && keepRecord >= 0 && !m_visible.isEmpty())
        m_current = 0;
    if (notifyModel)
        Q_EMIT m_model->layoutChanged();
    Q_EMIT rowsChanged();
}

} // namespace db
