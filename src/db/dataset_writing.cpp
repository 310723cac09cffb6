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
    // Counts the rows a write would touch. A deleted row counts only if it came from the database,
    // since one inserted and deleted here never reached it. An inserted or modified row counts
    // once. The row still being inserted is skipped. Example: one modified row, one row inserted
    // then deleted, and one insert still being typed give 1.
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

namespace {

// Membership is by pointer, so the group must hold the very dataset objects being written.
bool inGroup(const QList<Dataset *> &group, const Dataset *ds)
{
    return std::find(group.begin(), group.end(), ds) != group.end();
}

} // namespace

// With nothing to write there is nothing to check, so a dataset with no update table or key can
// still sit in a written group.
void Dataset::checkWritable() const
{
    if (changeCount() == 0)
        return;
    if (m_updateTable.isEmpty())
        throw Error(QStringLiteral("Não há tabela para gravar as alterações"));
    if (m_keyFields.isEmpty())
        throw Error(QStringLiteral("A tabela %1 não tem chave primária").arg(m_updateTable));
}

// A field is written only if it is a data field read from the update table with a column name, and
// its upper-cased name is not among the read-only ones.
bool Dataset::writable(int f) const
{
    const Field &fd = m_fields[f];
    return f < m_dataFieldCount && fd.relation == m_updateTable && !fd.column.isEmpty()
           && !m_readOnly.contains(fd.name.toUpper());
}

// Builds "K1 = ? AND K2 = ?" from the row's original values, so a row whose key was edited here is
// still found under its stored key. The values are appended to the caller's params, so the marks
// must follow those already in the statement. It throws if a key column was not read from the
// update table.
QString Dataset::keyWhere(const Record &rec, Params &params) const
{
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
}

// A deletion that matches no row throws, so the whole write fails rather than passing over a row
// removed elsewhere.
void Dataset::writeDeletions(Transaction &tx)
{
    for (const Record &rec : m_records) {
        if (rec.status != Record::Status::Deleted || rec.wasInserted)
            continue;
        Params params;
        const QString where = keyWhere(rec, params);
        const Result r = tx.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_updateTable, where), params);
        if (r.affectedRows() == 0)
            throw Error::rowGone(m_updateTable);
    }
}

// Sets only the writable cells whose value differs from the one read. With m_checkChangedCells,
// each changed cell must still hold its read value (IS NOT DISTINCT FROM also matches nulls). A
// row that matches nothing is then recorded, and all such rows are thrown together after every row
// has been tried. The params go set values, key values, read values, the same order as the marks.
void Dataset::writeAlterations(Transaction &tx)
{
    QList<int> refused;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = m_records[i];
        if (rec.status != Record::Status::Modified || rec.wasInserted || static_cast<int>(i) == m_editRecord)
            continue;
        QStringList sets;
        Params params;
        QStringList unchanged;
        Params readValues;
        for (int f = 0; f < m_dataFieldCount; ++f) {
            if (!writable(f) || sameValue(rec.current[f], rec.original[f]))
                continue;
            sets << m_fields[f].column + QStringLiteral(" = ?");
            params.push_back({QString(), rec.current[f]});
            if (m_checkChangedCells) {
                unchanged << m_fields[f].column + QStringLiteral(" IS NOT DISTINCT FROM ?");
                readValues.push_back({QString(), rec.original[f]});
            }
        }
        if (sets.isEmpty())
            continue;
        // keyWhere appends the key values after the SET values already in params.
        QString where = keyWhere(rec, params);
        if (!unchanged.isEmpty()) {
            where += QStringLiteral(" AND ") + unchanged.join(QStringLiteral(" AND "));
            params.insert(params.end(), readValues.begin(), readValues.end());
        }
        const Result r = tx.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_updateTable, sets.join(QStringLiteral(", ")), where),
            params);
        if (r.affectedRows() == 0) {
            if (!m_checkChangedCells)
                throw Error::rowGone(m_updateTable);
            refused << static_cast<int>(i);
        }
    }
    if (!refused.isEmpty())
        throw ChangedElsewhere(this, refused);
}

// Carries the dataset and the refused record indexes, which can be passed to reloadRows.
ChangedElsewhere::ChangedElsewhere(Dataset *dataset, QList<int> records)
    : Error(Error::rowGone(dataset->updateTable())), m_dataset(dataset), m_records(std::move(records))
{
}

// Reads the update-table columns of each given row again by its original key. A row the database
// no longer has is erased. Its local edits are dropped and it returns to Unchanged.
void Dataset::reloadRows(const QList<int> &records)
{
    checkBrowse();
    QStringList columns;
    QVector<int> read;
    for (int f = 0; f < m_dataFieldCount; ++f) {
        if (m_fields[f].relation == m_updateTable && !m_fields[f].column.isEmpty()) {
            columns << m_fields[f].column;
            read << f;
        }
    }
    QList<int> order = records;
    // Erasing a higher index first leaves the lower indexes still to visit in place.
    std::sort(order.begin(), order.end(), std::greater<int>()); // rows leave from the last
    int keepAfter = currentRecord();
    for (const int i : std::as_const(order)) {
        if (i < 0 || i >= static_cast<int>(m_records.size()))
            continue;
        Record &rec = m_records[static_cast<size_t>(i)];
        Params params;
        const QString where = keyWhere(rec, params);
        const Result r = m_connection->execute(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(QStringLiteral(", ")), m_updateTable, where),
            params);
        // The current record index follows the erasures. Example: current 5, row 2 erased, current
        // becomes 4; if the current row itself is erased, none is kept.
        if (r.isEmpty()) {
            m_records.erase(m_records.begin() + i);
            if (keepAfter == i)
                keepAfter = -1;
            else if (keepAfter > i)
                --keepAfter;
            continue;
        }
        for (int c = 0; c < read.size(); ++c)
            rec.original[read[c]] = r.row(0)[c];
        rec.current = rec.original;
        rec.status = Record::Status::Unchanged;
        rec.written.reset();
    }
    rowsTouched();
    rebuildVisible(keepAfter);
    if (m_current < 0 && !m_visible.isEmpty())
        m_current = 0;
    m_bof = m_current <= 0;
    m_eof = m_visible.isEmpty();
    Q_EMIT scrolled();
}

// Links set with setLinkFields win. Otherwise each master link counts only if this dataset has
// that field.
std::pair<Dataset *, QList<QPair<QString, QString>>> Dataset::linkFields() const
{
    if (m_linkMaster)
        return {m_linkMaster.data(), m_linkFields};
    QList<QPair<QString, QString>> pairs;
    for (const auto &link : m_masterLinks) {
        if (hasField(link.first))
            pairs << link;
    }
    return {m_master.data(), pairs};
}

// A row written by an insert in this transaction holds the database's returned values, including
// any it assigned, in place of the typed ones.
QVector<QVariant> Dataset::writtenRow(int record) const
{
    const Record &rec = m_records[static_cast<size_t>(record)];
    return rec.written ? *rec.written : rec.current;
}

// Every new row takes its link fields from the master's current row as written just before, so a
// key the database gave the master reaches its details. The master must come earlier in the group.
void Dataset::writeInsertions(Transaction &tx, const QList<Dataset *> &group)
{
    // the master's values for the link fields, as it was just written
    QVector<QPair<int, QVariant>> links;
    const auto [master, pairs] = linkFields();
    if (master && master != this && inGroup(group, master) && master->currentRecord() >= 0) {
        const QVector<QVariant> row = master->writtenRow(master->currentRecord());
        for (const auto &[mine, theirs] : pairs) {
            const int f = fieldIndex(mine);
            const int m = master->fieldIndex(theirs);
            if (f >= 0 && f < m_dataFieldCount && m >= 0 && m < master->m_dataFieldCount)
                links.append({f, coerce(m_fields[f], row[m])});
        }
    }
    // what the database holds of each new row comes back with it
    QStringList returning;
    QVector<int> returned;
    for (int f = 0; f < m_dataFieldCount; ++f) {
        if (m_fields[f].relation == m_updateTable && !m_fields[f].column.isEmpty()) {
            returning << m_fields[f].column;
            returned << f;
        }
    }
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record &rec = m_records[i];
        if (!rec.wasInserted || rec.status == Record::Status::Deleted || static_cast<int>(i) == m_editRecord)
            continue;
        QVector<QVariant> row = rec.current;
        for (const auto &[f, v] : links)
            row[f] = v;
        QStringList cols, marks;
        Params params;
        for (int f = 0; f < m_dataFieldCount; ++f) {
            const QVariant &v = row[f];
            // Null cells are left out of the column list, so the database's own defaults apply to
            // them.
            if (!writable(f) || !v.isValid() || v.isNull())
                continue;
            cols << m_fields[f].column;
            marks << QStringLiteral("?");
            params.push_back({QString(), v});
        }
        if (cols.isEmpty())
            throw Error(QStringLiteral("Registro vazio não pode ser gravado em %1").arg(m_updateTable));
        const Result r = tx.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                        .arg(m_updateTable, cols.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", ")), returning.join(QStringLiteral(", "))),
                                    params);
        // The returned values go to rec.written, not current, until the transaction has committed
        // and mergeChangeLog folds them in.
        for (int c = 0; c < returned.size() && !r.isEmpty(); ++c)
            row[returned[c]] = r.row(0)[c];
        rec.written = std::move(row);
    }
}

void Dataset::writeChanges(Transaction &tx)
{
    db::writeChanges(tx, {this});
}

// Every dataset is checked before any statement runs. Deletions go in reverse group order,
// alterations and insertions in group order.
void writeChanges(Transaction &tx, const QList<Dataset *> &datasets)
{
    for (Dataset *ds : datasets)
        ds->checkWritable();
    // a retried action starts again from what was typed
    forgetWrites(datasets);
    // deletions first, so that a key freed by a deletion may be used again
    for (auto it = datasets.rbegin(); it != datasets.rend(); ++it) {
        if ((*it)->changeCount() > 0)
            (*it)->writeDeletions(tx);
    }
    for (Dataset *ds : datasets) {
        if (ds->changeCount() > 0)
            ds->writeAlterations(tx);
    }
    for (Dataset *ds : datasets) {
        if (ds->changeCount() > 0)
            ds->writeInsertions(tx, datasets);
    }
}

void Dataset::forgetWrite()
{
    for (Record &rec : m_records)
        rec.written.reset();
}

void forgetWrites(const QList<Dataset *> &datasets)
{
    for (Dataset *ds : datasets)
        ds->forgetWrite();
}

// Drops deleted rows and makes each written or changed row its own original. The kept index and
// m_editRecord are remapped to the shrunken vector. Example: with row 0 deleted and row 1 current,
// the current record becomes 0.
void Dataset::mergeChangeLog()
{
    const int keep = currentRecord();
    int keepAfter = -1;
    std::vector<Record> kept;
    kept.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record &rec = m_records[i];
        if (rec.status == Record::Status::Deleted)
            continue;
        // the row being edited was not written: it stays as it is
        if (static_cast<int>(i) != m_editRecord) {
            if (rec.written)
                rec.current = std::move(*rec.written);
            rec.original = rec.current;
            rec.status = Record::Status::Unchanged;
            rec.wasInserted = false;
        }
        rec.written.reset();
        if (static_cast<int>(i) == keep)
            keepAfter = static_cast<int>(kept.size());
        if (static_cast<int>(i) == m_editRecord)
            m_editRecord = static_cast<int>(kept.size());
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
    rowsTouched();
    rebuildVisible(keepAfter);
}

// Each detail whose master is in the group and not empty gets its master's current link values as
// parameters.
void mergeChangeLogs(const QList<Dataset *> &datasets)
{
    for (Dataset *ds : datasets)
        ds->mergeChangeLog();
    // a detail reopened later reads the rows of its master's merged key
    for (Dataset *ds : datasets) {
        if (!ds->m_master || !inGroup(datasets, ds->m_master) || ds->m_master->isEmpty())
            continue;
        for (const auto &link : ds->m_masterLinks)
            ds->setParam(link.first, ds->m_master->value(link.second));
    }
}

void Dataset::applyUpdates()
{
    db::applyUpdates({this});
}

// Edits still open are posted first. The transaction uses the connection of the first dataset that
// has changes. With no changes at all, no transaction is opened.
void applyUpdates(const QList<Dataset *> &datasets)
{
    Connection *connection = nullptr;
    for (Dataset *ds : datasets) {
        ds->checkActive();
        if (ds->isEditing())
            ds->post();
        if (ds->changeCount() > 0 && !connection)
            connection = ds->connection();
    }
    if (!connection)
        return;
    try {
        connection->transaction([&](Transaction &tx) { writeChanges(tx, datasets); });
    } catch (...) {
        forgetWrites(datasets);
        throw;
    }
    // Merged only after the transaction has returned without throwing.
    mergeChangeLogs(datasets);
}

void Dataset::setLinkFields(Dataset *master, const QList<QPair<QString, QString>> &fieldToMasterField)
{
    m_linkMaster = master;
    m_linkFields = fieldToMasterField;
}

// Rows inserted here are dropped, and every other row, deleted ones included, returns to the
// values read.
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
        rec.written.reset();
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
    rowsTouched();
    rebuildVisible();
    // The position is kept as a row number, not a record. Example: current row 9 of 10 with two
    // inserted rows removed becomes row 7.
    m_current = m_visible.isEmpty() ? -1 : std::clamp(keepRow, 0, static_cast<int>(m_visible.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_visible.isEmpty();
    Q_EMIT scrolled();
}

} // namespace db
