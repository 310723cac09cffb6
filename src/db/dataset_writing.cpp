// The cached dataset: its pending changes written to the database,
// merged into the cache once committed, or withdrawn (see dataset.h).

#include "db/dataset.h"
#include "db/dataset_p.h"

#include <algorithm>

namespace db {

// ---------------------------------------------------------------------------
// writing

int Dataset::changeCount() const
{
    int n = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        if (static_cast<int>(i) == m_editRecord && m_state == State::Insert)
            continue; // not posted yet
        if (r.status == Record::Status::Deleted)
            n += r.wasInserted ? 0 : 1;
        else if (r.status != Record::Status::Unchanged || r.wasInserted)
            ++n;
    }
    return n;
}

void Dataset::writeChanges(Transaction &tx) const
{
    if (changeCount() == 0)
        return;
    if (m_updateTable.isEmpty())
        throw Error(QStringLiteral("Não há tabela para gravar as alterações"));
    if (m_keyFields.isEmpty())
        throw Error(QStringLiteral("A tabela %1 não tem chave primária").arg(m_updateTable));

    auto writable = [&](int f) {
        const Field &fd = m_fields[f];
        return f < m_dataFieldCount && fd.relation == m_updateTable && !fd.column.isEmpty()
               && !m_readOnly.contains(fd.name.toUpper());
    };
    auto keyWhere = [&](const Record &rec, Params &params) {
        QStringList parts;
        for (const QString &k : m_keyFields) {
            int f = -1;
            for (int i = 0; i < m_dataFieldCount; ++i) {
                if (m_fields[i].column == k && m_fields[i].relation == m_updateTable) {
                    f = i;
                    break;
                }
            }
            if (f < 0)
                throw Error(QStringLiteral("A chave %1 não foi lida de %2").arg(k, m_updateTable));
            parts << k + QStringLiteral(" = ?");
            params.push_back({QString(), rec.original[f]});
        }
        return parts.join(QStringLiteral(" AND "));
    };
    auto refused = [&]() {
        return Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário (%1)").arg(m_updateTable));
    };

    // deletions first, so that a key freed by a deletion may be used again
    for (const Record &rec : m_records) {
        if (rec.status != Record::Status::Deleted || rec.wasInserted)
            continue;
        Params params;
        const QString where = keyWhere(rec, params);
        const Result r = tx.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_updateTable, where), params);
        if (r.affectedRows() == 0)
            throw refused();
    }
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = m_records[i];
        if (rec.status != Record::Status::Modified || rec.wasInserted)
            continue;
        if (static_cast<int>(i) == m_editRecord)
            continue;
        QStringList sets;
        Params params;
        for (int f = 0; f < m_dataFieldCount; ++f) {
            if (!writable(f) || sameValue(rec.current[f], rec.original[f]))
                continue;
            sets << m_fields[f].column + QStringLiteral(" = ?");
            params.push_back({QString(), rec.current[f]});
        }
        if (sets.isEmpty())
            continue;
        const QString where = keyWhere(rec, params);
        const Result r = tx.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_updateTable, sets.join(QStringLiteral(", ")), where),
            params);
        if (r.affectedRows() == 0)
            throw refused();
    }
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = m_records[i];
        if (!rec.wasInserted || rec.status == Record::Status::Deleted)
            continue;
        if (static_cast<int>(i) == m_editRecord && m_state == State::Insert)
            continue;
        QStringList cols, marks;
        Params params;
        for (int f = 0; f < m_dataFieldCount; ++f) {
            const QVariant &v = rec.current[f];
            if (!writable(f) || !v.isValid() || v.isNull())
                continue;
            cols << m_fields[f].column;
            marks << QStringLiteral("?");
            params.push_back({QString(), v});
        }
        if (cols.isEmpty())
            throw Error(QStringLiteral("Registro vazio não pode ser gravado em %1").arg(m_updateTable));
        tx.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(m_updateTable, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   params);
    }
}

void Dataset::mergeChangeLog()
{
    const int keep = currentRecord();
    int keepAfter = -1;
    std::vector<Record> kept;
    kept.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record &rec = m_records[i];
        const bool pendingInsert = static_cast<int>(i) == m_editRecord && m_state == State::Insert;
        if (rec.status == Record::Status::Deleted)
            continue;
        if (!pendingInsert) {
            rec.original = rec.current;
            rec.status = Record::Status::Unchanged;
            rec.wasInserted = false;
        }
        if (static_cast<int>(i) == keep)
            keepAfter = static_cast<int>(kept.size());
        if (static_cast<int>(i) == m_editRecord)
            m_editRecord = static_cast<int>(kept.size());
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
    rebuildVisible(keepAfter);
}

void Dataset::applyUpdates()
{
    checkActive();
    if (isEditing())
        post();
    if (changeCount() == 0)
        return;
    m_connection->transaction([&](Transaction &tx) { writeChanges(tx); });
    mergeChangeLog();
}

void Dataset::cancelUpdates()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    const int keepRow = m_current;
    std::vector<Record> kept;
    kept.reserve(m_records.size());
    for (Record &rec : m_records) {
        if (rec.wasInserted)
            continue;
        rec.current = rec.original;
        rec.status = Record::Status::Unchanged;
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : std::clamp(keepRow, 0, static_cast<int>(m_visible.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_visible.isEmpty();
    Q_EMIT scrolled();
}

} // namespace db
