// The cached dataset: moving among the rows, finding them, and editing
// them in the cache (see dataset.h).

#include "db/dataset.h"
#include "db/dataset_p.h"

#include <algorithm>

namespace db {

// ---------------------------------------------------------------------------
// navigation

void Dataset::checkActive() const
{
    // Every navigation and editing call starts here, so a closed dataset refuses them all with
    // db::Error instead of reading stale rows.
    if (!isActive())
        throw Error(QStringLiteral("O conjunto de dados está fechado"));
}

// Used where a move stops at either end without calling moveTo(): the row being edited is still
// posted, as it would be by a real move.
void Dataset::checkBrowse()
{
    checkActive();
    if (isEditing())
        post();
}

void Dataset::moveTo(int row)
{
    // With no visible rows nothing moves and m_current keeps its value (-1).
    if (m_visible.isEmpty())
        return;
    if (isEditing()) {
        // the row being edited is posted first: its handlers may change
        // the rows, so the target is reckoned afterwards
        post();
        if (m_visible.isEmpty())
            return;
    }
    // A target outside the rows lands on the nearest end: with 10 visible rows, 15 gives 9 and -3
    // gives 0. Staying on the same row fires no scroll handlers or signal.
    const int target = std::clamp(row, 0, static_cast<int>(m_visible.size()) - 1);
    if (target == m_current)
        return;
    fire(BeforeScroll);
    m_current = target;
    fire(AfterScroll);
    Q_EMIT scrolled();
}

void Dataset::setRecNo(int row)
{
    checkActive();
    // A row not yet read is read first, so setRecNo(500) on a list still loading reaches row 500
    // when it exists, and the last row otherwise.
    readUntil(row);
    moveTo(row);
    // bof and eof are both true only on an empty dataset; after any real move both are false.
    m_bof = m_eof = m_visible.isEmpty();
}

void Dataset::first()
{
    checkActive();
    moveTo(0);
    // bof is set even when the dataset was already on row 0, so a loop that tests bof after
    // first() sees it.
    m_bof = true;
    m_eof = m_visible.isEmpty();
}

void Dataset::last()
{
    checkActive();
    // Only after every row is read is the last visible row the real last one.
    readAll();
    moveTo(static_cast<int>(m_visible.size()) - 1);
    m_eof = true;
    m_bof = m_visible.isEmpty();
}

void Dataset::next()
{
    checkActive();
    // The row after the current one may still be unread; reading up to it decides whether eof is
    // real.
    readUntil(m_current + 1);
    // Past the end, the current row stays put and only eof is set; bof keeps its value.
    if (m_current + 1 >= m_visible.size()) {
        checkBrowse();
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
    m_bof = m_eof = false;
}

void Dataset::prior()
{
    checkActive();
    // Also taken on an empty dataset, where m_current is -1.
    if (m_current <= 0) {
        checkBrowse();
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
    m_bof = m_eof = false;
}

bool Dataset::locate(const QString &fieldName, const QVariant &v, bool caseInsensitive, bool partial)
{
    checkActive();
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(fieldName));
    // A text comparison is used for a QString value, or whenever partial or caseInsensitive is
    // asked. It applies only to Text and Char fields, or to any field when partial is set;
    // otherwise the value is converted to the field's type and compared by value.
    const bool textual = v.metaType().id() == QMetaType::QString || partial || caseInsensitive;
    const QString wanted = v.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // the rows read so far come first in the order: one found among them
    // is the first; only while none is, more are read
    for (int row = 0;; ++row) {
        // Rows are read one at a time as the search reaches them, so a match near the top never
        // forces the whole list to be read.
        readUntil(row);
        if (row >= m_visible.size())
            break;
        const QVariant have = recordValue(m_visible[row], f);
        bool match;
        if (textual && (m_fields[f].kind == Field::Kind::Text || m_fields[f].kind == Field::Kind::Char || partial)) {
            const QString s = have.toString();
            match = partial ? s.startsWith(wanted, cs) : s.compare(wanted, cs) == 0;
        } else {
            match = sameValue(have, coerce(m_fields[f], v));
        }
        if (match) {
            // moveTo() posts an edit in progress before moving, so a locate while editing commits
            // the row.
            moveTo(row);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// editing

void Dataset::startEditing(State state, int position)
{
    // The record that was current is kept so that cancel() can return to it.
    m_beforeInsert = currentRecord();
    Record rec;
    // Only the statement's columns are stored; looked-up and calculated fields are computed when
    // read. Every cell starts as an invalid QVariant in both original and current.
    rec.current = QVector<QVariant>(m_dataFieldCount);
    rec.original = rec.current;
    rec.status = Record::Status::Inserted;
    rec.wasInserted = true;
    m_records.push_back(std::move(rec));
    rowsTouched();
    const int record = static_cast<int>(m_records.size()) - 1;
    // A position equal to the row count puts the row at the end, which is what append() asks for.
    const int at = std::clamp(position, 0, static_cast<int>(m_visible.size()));
    if (m_model)
        m_model->beginInsertRows({}, at, at);
    m_visible.insert(at, record);
    m_current = at;
    m_editRecord = record;
    m_state = state;
    m_bof = m_eof = false;
    if (m_model)
        m_model->endInsertRows();
}

void Dataset::insert()
{
    // rows are edited among all of them: none may come after the edit
    readAll();
    checkBrowse();
    fire(BeforeInsert);
    fire(BeforeScroll);
    // On an empty dataset m_current is -1, and the new row goes at 0.
    startEditing(State::Insert, m_current < 0 ? 0 : m_current);
    Q_EMIT stateChanged();
    // OnNewRecord runs after the row exists and the state is Insert, so its handler can give the
    // new row defaults through setValue().
    fire(OnNewRecord);
    fire(AfterInsert);
    fire(AfterScroll);
    Q_EMIT scrolled();
}

void Dataset::append()
{
    readAll();
    checkBrowse();
    fire(BeforeInsert);
    fire(BeforeScroll);
    startEditing(State::Insert, static_cast<int>(m_visible.size()));
    Q_EMIT stateChanged();
    fire(OnNewRecord);
    fire(AfterInsert);
    fire(AfterScroll);
    Q_EMIT scrolled();
}

void Dataset::appendRow(const QList<QPair<QString, QVariant>> &values)
{
    checkBrowse();
    // every value is converted before the row exists
    for (const auto &[name, v] : values) {
        const int f = fieldIndex(name);
        if (f < 0)
            throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
        // Looked-up and calculated names are accepted here but not converted, since they have no
        // stored column.
        if (f < m_dataFieldCount)
            coerce(m_fields[f], v);
    }
    append();
    try {
        for (const auto &[name, v] : values)
            setValue(name, v);
        post();
    } catch (...) {
        if (isEditing())
            cancel();
        throw;
    }
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    readAll();
    if (m_visible.isEmpty()) {
        insert();
        return;
    }
    fire(BeforeEdit);
    m_editRecord = currentRecord();
    // These values are what cancel() puts back. The record's status is decided only in post().
    m_editSaved = m_records[static_cast<size_t>(m_editRecord)].current;
    m_state = State::Edit;
    Q_EMIT stateChanged();
    fire(AfterEdit);
}

void Dataset::post()
{
    checkActive();
    if (!isEditing())
        return;
    // Bound widgets hand over their values first, so BeforePost sees what the user typed. If a
    // handler throws, the dataset stays in editing.
    Q_EMIT aboutToPost();
    fire(BeforePost);
    Record &rec = m_records[static_cast<size_t>(m_editRecord)];
    // An inserted or already modified row keeps its status. An unchanged row becomes Modified only
    // when some stored cell differs from what was read: a cell typed from 5 to 6 and back to 5
    // leaves it Unchanged.
    if (m_state == State::Edit && rec.status == Record::Status::Unchanged) {
        bool changed = false;
        for (int i = 0; i < m_dataFieldCount && !changed; ++i)
            changed = !sameValue(rec.current[i], rec.original[i]);
        if (changed)
            rec.status = Record::Status::Modified;
    }
    m_state = State::Browse;
    m_editRecord = -1;
    m_editSaved.clear();
    // the row takes its place in the order, if there is one
    if (!m_indexFields.isEmpty() || m_filtered)
        rebuildVisible(currentRecord());
    Q_EMIT stateChanged();
    fire(AfterPost);
}

void Dataset::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    fire(BeforeCancel);
    if (m_state == State::Insert) {
        // leave the editing state before telling the views, which may call
        // back while the row goes away
        const int at = m_current;
        const int record = m_editRecord;
        // Record indexes above the erased one move down by one, as the loop below does for
        // m_visible.
        int voltaPara = m_beforeInsert > record ? m_beforeInsert - 1 : m_beforeInsert;
        m_state = State::Browse;
        m_editRecord = -1;
        if (m_model)
            m_model->beginRemoveRows({}, at, at);
        m_visible.removeAt(at);
        m_records.erase(m_records.begin() + record);
        rowsTouched();
        for (int &r : m_visible) {
            if (r > record)
                --r;
        }
        // back on the row that was current before the insert
        m_current = static_cast<int>(m_visible.indexOf(voltaPara));
        // When the earlier current row is gone, or there was none (-1 on an empty dataset), the
        // position of the removed row is kept, clamped to the rows left.
        if (m_current < 0)
            m_current = m_visible.isEmpty() ? -1 : std::min(at, static_cast<int>(m_visible.size()) - 1);
        if (m_model)
            m_model->endRemoveRows();
        m_bof = m_current <= 0;
        m_eof = m_visible.isEmpty();
        Q_EMIT stateChanged();
        fire(AfterCancel);
        Q_EMIT scrolled();
        return;
    }
    m_records[static_cast<size_t>(m_editRecord)].current = m_editSaved;
    rowsTouched();
    m_state = State::Browse;
    m_editRecord = -1;
    m_editSaved.clear();
    // The whole row is redrawn, since any of its cells may have been typed over.
    if (m_model && m_current >= 0)
        Q_EMIT m_model->dataChanged(m_model->index(m_current, 0),
                                    m_model->index(m_current, m_model->columnCount() - 1));
    Q_EMIT stateChanged();
    fire(AfterCancel);
    Q_EMIT scrolled();
}

void Dataset::remove()
{
    checkActive();
    readAll();
    // Deleting a row still being inserted only drops it, and no delete handlers fire.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_visible.isEmpty())
        throw Error(QStringLiteral("Não é possível apagar: o conjunto de dados está vazio"));
    // Typed changes are restored first, so the row is deleted as it was before the edit.
    if (m_state == State::Edit)
        cancel();
    fire(BeforeDelete);
    const int at = m_current;
    const int record = m_visible[at];
    if (m_model)
        m_model->beginRemoveRows({}, at, at);
    m_visible.removeAt(at);
    // A row inserted since the last merge was never written, so it is simply erased. Any other row
    // stays in m_records marked Deleted until the pending deletions are written.
    if (m_records[static_cast<size_t>(record)].wasInserted) {
        m_records.erase(m_records.begin() + record);
        rowsTouched();
        for (int &r : m_visible) {
            if (r > record)
                --r;
        }
    } else {
        m_records[static_cast<size_t>(record)].status = Record::Status::Deleted;
        rowsTouched();
    }
    // The row that followed becomes current. With 5 rows and row 4 deleted, 4 rows remain and row
    // 3 is current.
    m_current = m_visible.isEmpty() ? -1 : std::min(at, static_cast<int>(m_visible.size()) - 1);
    if (m_model)
        m_model->endRemoveRows();
    m_bof = m_current <= 0;
    m_eof = m_visible.isEmpty();
    fire(AfterDelete);
    Q_EMIT scrolled();
}

} // namespace db
