// The cached dataset: its rows read from the database, the first screen at
// once and the rest a slice at a time while the program waits for the user
// (see Dataset::isComplete()).

#include "db/dataset.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace db {

namespace {

// Rows read at a time after the first ones; a slice of the waiting time
// reads rows for about this long before the program looks at the user again.
constexpr int kRowsAtATime = 250;
constexpr qint64 kSliceMs = 4;

} // namespace

void Dataset::open()
{
    openAsking({});
}

Result Dataset::openAsking(const QString &sql, const Params &params)
{
    Result asked;
    if (isActive())
        return asked;
    if (!m_connection)
        throw Error(QStringLiteral("Conjunto de dados sem conexão"));
    fire(BeforeOpen);
    std::unique_ptr<Cursor> cursor;
    QVector<Field> fields;
    QVector<QVector<QVariant>> rows;
    // the database orders the rows where it can; a filter, or an order it
    // cannot give, shows nothing before every row is here
    QString ordered = orderedSql();
    auto read = [&](const QString &statement) {
        cursor = m_connection->openCursor(statement, m_params);
        fields = cursor->fields();
        if (!sql.isEmpty())
            asked = cursor->execute(sql, params);
        const bool whole = (m_filtered && m_filter) || (!m_indexFields.isEmpty() && ordered.isEmpty());
        while (cursor->fetch(whole ? kRowsAtATime : kFirstRows, rows) && whole) {
        }
    };
    try {
        try {
            read(ordered.isEmpty() ? m_sql : ordered);
        } catch (const Error &e) {
            if (ordered.isEmpty() || e.isConnectionLost())
                throw;
            // a statement the database does not order that way: ordered here
            ordered.clear();
            cursor.reset();
            rows.clear();
            read(m_sql);
        }
    } catch (const Error &e) {
        // a connection found lost is made again by a whole reading
        if (!e.isConnectionLost())
            throw;
        cursor.reset();
    }
    if (!cursor) {
        Result r;
        m_connection->snapshot([&](Transaction &tx) {
            r = tx.execute(m_sql, m_params);
            if (!sql.isEmpty())
                asked = tx.execute(sql, params);
        });
        load(r);
        return asked;
    }
    if (!cursor->atEnd())
        m_cursor = std::move(cursor);
    m_inDatabaseOrder = !ordered.isEmpty();
    load(fields, rows);
    if (m_cursor && isActive()) {
        if (!m_reading) {
            m_reading = new QTimer(this);
            m_reading->setInterval(0);
            connect(m_reading, &QTimer::timeout, this, &Dataset::readSlice);
        }
        m_reading->start();
    }
    return asked;
}

QString Dataset::columnName(const QString &name) const
{
    const auto named = [&](const auto &f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; };
    if (std::any_of(m_lookups.begin(), m_lookups.end(), named)
        || std::any_of(m_calculated.begin(), m_calculated.end(), named))
        return {};
    // before the first opening the columns are not known: the name in
    // capitals, as the database names them
    const int i = fieldIndex(name);
    return i >= 0 && i < m_dataFieldCount ? m_fields[i].name : name.toUpper();
}

QString Dataset::orderedSql() const
{
    if (m_indexFields.isEmpty() || m_sql.isEmpty())
        return {};
    const auto quoted = [](QString name) {
        name.replace(u'"', QStringLiteral("\"\""));
        return u'"' + name + u'"';
    };
    QStringList terms;
    for (const QString &name : m_indexFields) {
        if (const QString column = columnName(name); !column.isEmpty()) {
            terms << QStringLiteral("X.") + quoted(column);
            continue;
        }
        const auto lk = std::find_if(m_lookups.begin(), m_lookups.end(), [&](const Lookup &l) {
            return l.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (lk == m_lookups.end() || !lk->dataset)
            return {}; // calculated here
        // a name looked up in a list the database reads as this dataset
        // finds it: of the same connection, a statement of its own without
        // parameters, nothing changed in it here; the first row of a key
        const Dataset &list = *lk->dataset;
        const QString key = columnName(lk->keyField);
        const QString listKey = list.columnName(lk->lookupKey);
        const QString result = list.columnName(lk->lookupResult);
        if (list.m_connection != m_connection || list.m_sql.isEmpty() || list.m_sql.contains(u':')
            || list.changeCount() > 0 || key.isEmpty() || listKey.isEmpty() || result.isEmpty())
            return {};
        terms << QStringLiteral("(SELECT FIRST 1 L.%1 FROM (%2) L WHERE L.%3 = X.%4)")
                     .arg(quoted(result), list.m_sql, quoted(listKey), quoted(key));
    }
    return QStringLiteral("SELECT X.* FROM (%1) X ORDER BY %2").arg(m_sql, terms.join(QStringLiteral(", ")));
}

bool Dataset::onLastRow() const
{
    return isComplete() && m_current >= 0 && m_current == m_visible.size() - 1;
}

void Dataset::readAll() const
{
    // the rows are the dataset's state, not what it shows: reading them
    // keeps every row as it was when the dataset opened
    auto *self = const_cast<Dataset *>(this);
    while (!isComplete())
        self->readMore(kRowsAtATime * 8);
}

void Dataset::readUntil(int row) const
{
    auto *self = const_cast<Dataset *>(this);
    while (row >= m_visible.size() && !isComplete())
        self->readMore(std::max(kRowsAtATime, row - static_cast<int>(m_visible.size()) + 1));
}

void Dataset::readSlice()
{
    QElapsedTimer clock;
    clock.start();
    try {
        while (!isComplete() && clock.elapsed() < kSliceMs)
            readMore(kRowsAtATime);
    } catch (const Error &) {
        // read again whole when the rows are wanted, or the window reopens
    }
    if (isComplete() || m_readFailed)
        m_reading->stop();
}

void Dataset::readMore(int count)
{
    if (m_readFailed) {
        readAgain();
        return;
    }
    if (!m_cursor)
        return;
    QVector<QVector<QVariant>> rows;
    bool more = false;
    try {
        more = m_cursor->fetch(count, rows);
    } catch (const Error &) {
        // the connection fell: the rows are read again whole
        m_cursor.reset();
        m_readFailed = true;
        readAgain();
        return;
    }
    if (!more) {
        m_cursor.reset();
        m_rowsOfKeys.clear();
        if (m_reading)
            m_reading->stop();
    }
    appendRows(rows);
}

void Dataset::appendRows(QVector<QVector<QVariant>> &rows)
{
    if (rows.isEmpty())
        return;
    // no filter, row being edited or order made here while rows are still
    // to come (the database's order goes on in the rows it sends): the new
    // ones go at the end. The vector grows by its own steps: a reserve of
    // each slice would move every row read so far, slice after slice.
    const int first = static_cast<int>(m_visible.size());
    if (m_model)
        m_model->beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (auto &row : rows) {
        Record rec;
        rec.current = std::move(row);
        rec.original = rec.current;
        m_records.push_back(std::move(rec));
        m_visible.append(static_cast<int>(m_records.size()) - 1);
    }
    rowsTouched();
    if (m_model)
        m_model->endInsertRows();
    Q_EMIT rowsChanged();
}

bool Dataset::readNewer(const QString &keyField)
{
    checkActive();
    const int k = fieldIndex(keyField);
    if (k < 0 || k >= m_dataFieldCount)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(keyField));
    readAll();
    if (isEditing() || changeCount() > 0 || (m_filtered && m_filter) || !m_indexFields.isEmpty())
        return false;
    if (m_records.empty())
        return false; // nothing to add to: read whole
    qint64 highest = std::numeric_limits<qint64>::min();
    for (const Record &rec : m_records) {
        const QVariant key = rec.current.value(k);
        if (!key.isNull())
            highest = std::max(highest, key.toLongLong());
    }
    QString name = m_fields[k].name;
    name.replace(u'"', QStringLiteral("\"\""));
    Params params = m_params;
    params.push_back({QStringLiteral("CHAVE_LIDA__"), highest});
    Result newer;
    qint64 count = 0;
    try {
        m_connection->snapshot([&](Transaction &tx) {
            newer = tx.execute(
                QStringLiteral("SELECT * FROM (%1) X WHERE X.\"%2\" > :CHAVE_LIDA__ ORDER BY X.\"%2\"").arg(m_sql, name),
                params);
            count = tx.execute(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(m_sql), m_params).row(0).value(0).toLongLong();
        });
    } catch (const Error &e) {
        if (e.isConnectionLost())
            throw;
        return false; // a statement that cannot be asked that way
    }
    // rows gone, or stored under a lower key: not only new ones
    if (newer.columnCount() != m_dataFieldCount || count != static_cast<qint64>(m_records.size()) + newer.rowCount())
        return false;
    if (!newer.isEmpty())
        appendRows(newer.rows());
    return true;
}

void Dataset::readAgain()
{
    Result r = m_connection->execute(m_sql, m_params);
    m_readFailed = false;
    if (m_reading)
        m_reading->stop();
    // the rows as they are now, in place of those read before the fall
    // (nothing was edited: editing waits for every row)
    const int keep = m_current;
    if (m_model)
        m_model->beginResetModel();
    m_records.clear();
    m_records.reserve(static_cast<size_t>(r.rowCount()));
    for (auto &row : r.rows()) {
        Record rec;
        rec.current = std::move(row);
        rec.original = rec.current;
        m_records.push_back(std::move(rec));
    }
    rowsTouched();
    m_visible.clear();
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i)
        m_visible.append(i);
    // read in the statement's own order: ordered here
    if (!m_indexFields.isEmpty())
        rebuildVisible(-1, false);
    m_current = m_visible.isEmpty() ? -1 : std::clamp(keep, 0, static_cast<int>(m_visible.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_visible.isEmpty();
    if (m_model)
        m_model->endResetModel();
    Q_EMIT rowsChanged();
    Q_EMIT scrolled();
}

} // namespace db
