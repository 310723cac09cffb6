// Rows read a few at a time, in a snapshot of their own (see Cursor in
// database.h).

#include "db/firebird_p.h"

#include <algorithm>

namespace db {

using namespace fb;

namespace {

// Read only, the rows as committed when it began, never waiting.
const std::vector<unsigned char> kCursorParameters = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                                      isc_tpb_nowait};

} // namespace

// The cursor starts with no transaction, result set or statement. openCursor() fills them in and
// registers the cursor among the connection's cursors.
Cursor::Cursor(Connection &connection) : m_connection(&connection) {}

Cursor::~Cursor()
{
    // A cursor still tied to its connection is ended with a rollback and hands its statement back.
    // One detached by abandon() or by the connection's shutdown path has a null connection and
    // makes no call.
    if (m_connection)
        finish(false);
}

// This is used when the connection drops its attachment. The handles are released without closing
// or rolling back, and the statement is destroyed rather than returned. The null connection then
// makes fetch() throw and the destructor do nothing.
void Cursor::abandon() noexcept
{
    if (m_resultSet)
        static_cast<IResultSet *>(m_resultSet)->release();
    if (m_transaction)
        static_cast<ITransaction *>(m_transaction)->release();
    m_resultSet = m_transaction = nullptr;
    m_prepared.reset();
    m_connection = nullptr;
}

const QVector<Field> &Cursor::fields() const
{
    // Before openCursor() has set a statement, or after finish() has handed it back, the columns
    // are an empty list that lives for the whole program.
    static const QVector<Field> none;
    return m_prepared ? m_prepared->fields : none;
}

// The read ends in a fixed order: result set, transaction, then the statement. A result set that
// fails to close is released, and a commit that fails falls back to a rollback, so the transaction
// always ends here. Every later fetch() returns false.
void Cursor::finish(bool commit) noexcept
{
    if (m_resultSet) {
        auto *rs = static_cast<IResultSet *>(m_resultSet);
        try {
            Status st;
            rs->close(&st);
        } catch (const FbException &) {
            rs->release();
        }
        m_resultSet = nullptr;
    }
    if (m_transaction) {
        bool ended = false;
        if (commit) {
            try {
                m_connection->commitHandle(m_transaction);
                ended = true;
            } catch (const Error &) {
            }
        }
        if (!ended)
            m_connection->rollbackHandle(m_transaction);
        m_transaction = nullptr;
    }
    if (m_connection) {
        auto &cursors = m_connection->m_cache->cursors;
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
        // the statement goes back to the connection, unless it prepared the
        // same text again meanwhile
        if (m_prepared && !m_connection->m_lost) {
            auto &statements = m_connection->m_cache->statements;
            // The statement is cached only when the connection has no fresher copy of this text
            // and holds fewer than 256. Otherwise it is destroyed by the reset below.
            if (statements.find(m_sql) == statements.end() && statements.size() < 256)
                statements.emplace(m_sql, std::move(m_prepared));
        }
    }
    m_prepared.reset();
    m_end = true;
}

// Up to count rows are appended to rows. For count 50 with 30 rows left, it appends 30, ends the
// read with a commit and returns false. A driver failure goes through failure(), which may mark
// the connection lost, then ends the read with a rollback and is thrown.
bool Cursor::fetch(int count, QVector<QVector<QVariant>> &rows)
{
    if (m_end)
        return false;
    if (!m_connection || !m_resultSet)
        throw Error(QStringLiteral("A leitura foi interrompida: a conexão com o banco de dados caiu."));
    Prepared &p = *m_prepared;
    auto *att = static_cast<IAttachment *>(m_connection->m_attachment);
    auto *tra = static_cast<ITransaction *>(m_transaction);
    auto *rs = static_cast<IResultSet *>(m_resultSet);
    try {
        Status st;
        for (int i = 0; i < count; ++i) {
            if (rs->fetchNext(&st, m_buffer.data()) != IStatus::RESULT_OK) {
                finish(true);
                return false;
            }
            rows.append(decodeRow(p, m_buffer.data(), att, tra));
        }
        return true;
    } catch (const FbException &e) {
        const Error error = m_connection->failure(toError(e));
        finish(false);
        throw error;
    }
}

// The statement runs inside the cursor's snapshot transaction, so it sees the same committed state
// as the rows being read.
Result Cursor::execute(const QString &sql, const Params &params)
{
    if (m_end || !m_connection || !m_transaction)
        throw Error(QStringLiteral("A leitura já terminou."));
    return m_connection->run(m_transaction, sql, params);
}

std::unique_ptr<Cursor> Connection::openCursor(const QString &sql, const Params &params)
{
    // If anything below throws, the unique pointer destroys the cursor. Its finish() then rolls
    // the transaction back, unregisters the cursor and returns the statement to the cache.
    std::unique_ptr<Cursor> cursor(new Cursor(*this));
    cursor->m_sql = sql;
    cursor->m_transaction = startTransaction(kCursorParameters);
    m_cache->cursors.push_back(cursor.get());
    auto *tra = static_cast<ITransaction *>(cursor->m_transaction);
    // the statement of the text, taken from the connection while the
    // cursor reads (one statement runs one cursor at a time)
    prepare(tra, sql);
    auto &statements = m_cache->statements;
    const auto it = statements.find(sql);
    cursor->m_prepared = std::move(it->second);
    statements.erase(it);
    Prepared &p = *cursor->m_prepared;
    if (p.type != isc_info_sql_stmt_select)
        throw Error(QStringLiteral("Só uma consulta (SELECT) é lida aos poucos: %1").arg(sql));
    // This call only fills the connection's precision cache before the parameters are encoded;
    // which field is passed does not matter for that.
    if (std::any_of(p.inFields.begin(), p.inFields.end(), [](const Field &f) { return f.kind == Field::Kind::Decimal; }))
        numericPrecision(p.inFields.front());
    auto *att = static_cast<IAttachment *>(m_attachment);
    InputMessage in = encodeParameters(p, att, tra, params, sql, [this](const Field &f) { return numericPrecision(f); });
    try {
        Status st;
        // The output buffer is sized once from the statement's message length and reused by every
        // fetchNext().
        cursor->m_buffer.resize(p.output->getMessageLength(&st));
        cursor->m_resultSet = p.statement->openCursor(&st, tra, in.metadata(), in.data(), p.output, 0);
    } catch (const FbException &e) {
        throw failure(toError(e));
    }
    return cursor;
}

} // namespace db
