// The connection to the database and its transactions: attaching (and
// attaching again after a fall), the retries of an action, the failures as
// the windows tell them. The error and the rows a statement returns are in
// error.cpp and result.cpp, statements in statement.cpp, cursors in
// cursor.cpp.

#include "db/account.h"
#include "db/firebird_p.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <unistd.h>

namespace db {

using namespace fb;

namespace {

bool g_encerrado = false;

// Counts the transactions that exist at this moment. The Transaction constructor adds one, and
// ended() takes one away when a commit succeeds, on rollback or on destruction. openTransactions()
// reads the count.
std::atomic<int> g_openTransactions{0};

// The shared read transaction of execute(): read committed, read only,
// never waiting.
const std::vector<unsigned char> kSharedReadParameters = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                                          isc_tpb_rec_version, isc_tpb_nowait};

// A snapshot transaction is read only, with concurrency and no wait. Every other kind writes under
// read committed and waits for a locked row at most lockWaitSeconds. That timeout goes in as four
// bytes, least significant first, so 300 seconds becomes 44, 1, 0, 0.
std::vector<unsigned char> transactionParameters(Transaction::Kind kind, int lockWaitSeconds)
{
    if (kind == Transaction::Kind::Snapshot)
        return {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    std::vector<unsigned char> tpb = {
        isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
        isc_tpb_lock_timeout, 4,
    };
    const int t = lockWaitSeconds;
    tpb.push_back(static_cast<unsigned char>(t & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 8) & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 16) & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 24) & 0xff));
    return tpb;
}

// failure() uses this text for a conflict it judges to be a row still in use. The next text is for
// a connection lost before any commit, the third for a lost connection that reattach() could not
// rebuild or that came after shutdown, and the last for a connection lost during a commit.
const QString kTextoEmUso = QStringLiteral(
    "Não foi possível completar a operação!\n"
    "O registro está em uso em outra estação neste momento (uma operação dela ainda não terminou). "
    "Nada foi gravado: aguarde um instante e tente novamente.");
const QString kTextoConexaoCaiu = QStringLiteral(
    "A conexão com o banco de dados caiu (o servidor foi reiniciado ou a rede parou). "
    "A operação não foi gravada; tente novamente: a próxima operação conecta de novo por si.");
const QString kTextoSemConexao = QStringLiteral(
    "A conexão com o banco de dados caiu e ainda não pôde ser refeita. "
    "A operação não foi gravada; tente novamente quando o servidor voltar.");
const QString kTextoGravacaoIncerta = QStringLiteral(
    "A conexão com o banco de dados caiu enquanto a última operação era gravada: ela pode ter sido "
    "gravada ou não. Confira os dados antes de digitá-la de novo.");

// With an empty server text the message is returned unchanged. Otherwise the server text follows
// after a blank line, in parentheses.
QString withServerText(const QString &text, const QString &server)
{
    return server.isEmpty() ? text : text + QStringLiteral("\n\n(") + server + u')';
}

} // namespace

// ---------------------------------------------------------------------------
// Connection

namespace {

// The account a connection logs in with: the one its options name, else
// the one for its database.
Account accountOf(const Connection::Options &options)
{
    // An explicit user also brings the options' password and role, even empty ones. Only when no
    // user is named does accountFor() choose by database.
    if (!options.user.isEmpty())
        return {options.user, options.password, options.role};
    return accountFor(options.database);
}

// Forced writes go into the parameters only when the option holds a value, and a connect timeout
// only when it is positive. A driver exception comes back as an Error from toError().
IAttachment *attach(const Connection::Options &options)
{
    try {
        Status st;
        const Account account = accountOf(options);
        IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, account.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, account.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, options.charset.toLatin1().constData());
        if (!account.role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, account.role.toUtf8().constData());
        if (options.forcedWrites)
            dpb->insertInt(&st, isc_dpb_force_write, *options.forcedWrites ? 1 : 0);
        // the client's own default is three minutes of nothing on screen
        if (options.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, options.connectTimeoutSeconds);
        const QByteArray name = options.database.toLocal8Bit();
        IAttachment *att = master()->getDispatcher()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                                     dpb->getBuffer(&st));
        dpb->dispose();
        return att;
    } catch (const FbException &e) {
        throw toError(e);
    }
}

} // namespace

// Only the database is set; every other option keeps its default.
std::unique_ptr<Connection> Connection::open(const QString &database)
{
    Options o;
    o.database = database;
    return open(o);
}

// The cache is made before attaching, so the connection already has a cache when the attachment is
// set.
std::unique_ptr<Connection> Connection::open(const Options &options)
{
    std::unique_ptr<Connection> c(new Connection);
    c->m_options = options;
    c->m_cache = std::make_unique<Cache>();
    c->m_attachment = attach(options);
    return c;
}

// A new file gets 8192-byte pages, dialect 3, ISO8859_1 as both database and connection charset,
// and forced writes off. No user is set in the options, so accountOf() asks accountFor() with the
// path.
std::unique_ptr<Connection> Connection::create(const QString &path)
{
    std::unique_ptr<Connection> c(new Connection);
    c->m_options.database = path;
    c->m_cache = std::make_unique<Cache>();
    IMaster *m = master();
    try {
        Status st;
        IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, "ISO8859_1");
        const Account account = accountOf(c->m_options);
        dpb->insertString(&st, isc_dpb_user_name, account.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, account.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        dpb->insertInt(&st, isc_dpb_connect_timeout, c->m_options.connectTimeoutSeconds);
        const QByteArray name = path.toLocal8Bit();
        c->m_attachment = m->getDispatcher()->createDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
        dpb->dispose();
    } catch (const FbException &e) {
        throw toError(e);
    }
    return c;
}

Connection::~Connection()
{
    // After shutdownClient() the client's handles must not be touched. The cursors are cut loose
    // so their destructors do nothing, and their statements and this cache are given up with
    // release() instead of being destroyed.
    if (g_encerrado) {
        // the client was shut down: its objects are gone already
        for (Cursor *cursor : m_cache->cursors) {
            cursor->m_resultSet = cursor->m_transaction = nullptr;
            (void)cursor->m_prepared.release();
            cursor->m_connection = nullptr;
        }
        m_cache.release();
        return;
    }
    dropAttachment();
}

// This empties everything tied to the attachment. Each cursor is abandoned, so it no longer refers
// to this connection. The cached statements and precisions are dropped, and the shared read
// transaction is rolled back. A detach that fails falls back to releasing the handle, which keeps
// the method noexcept.
void Connection::dropAttachment() noexcept
{
    // cursors, statements, the read transaction, the attachment: on a
    // connection that fell each is only released
    for (Cursor *cursor : std::vector<Cursor *>(m_cache->cursors))
        cursor->abandon();
    m_cache->cursors.clear();
    m_cache->statements.clear();
    m_cache->precisions.reset();
    if (m_readTransaction)
        rollbackHandle(m_readTransaction);
    m_readTransaction = nullptr;
    if (m_attachment) {
        auto *att = static_cast<IAttachment *>(m_attachment);
        try {
            Status st;
            att->detach(&st);
        } catch (const FbException &) {
            att->release();
        }
    }
    m_attachment = nullptr;
}

void Connection::reattach()
{
    // After shutdown no new attachment is tried.
    if (g_encerrado)
        throw Error(kTextoSemConexao);
    dropAttachment();
    ++m_attachmentNumber; // transactions of the old attachment are dead
    try {
        m_attachment = attach(m_options);
    } catch (const Error &e) {
        // A failed attach is retold as a plain error: the no-connection text, followed by the
        // client's own message.
        throw e.retold(Error::Kind::Plain, withServerText(kTextoSemConexao, e.message()));
    }
    m_lost = false;
    ++m_reconnections;
}

// The new account is attached first. If that throws, the old attachment and options stay as they
// were. Only after success is the old attachment dropped and its transactions marked dead.
void Connection::changeAccount(const QString &user, const QString &password, const QString &role)
{
    Options other = m_options;
    other.user = user;
    other.password = password;
    other.role = role;
    IAttachment *att = attach(other);
    dropAttachment();
    ++m_attachmentNumber; // transactions of the old attachment are dead
    m_attachment = att;
    m_options = other;
    m_lost = false;
}

void Connection::ensureAttached()
{
    // This covers both a connection marked lost by failure() and one whose attachment was dropped.
    if (m_lost || !m_attachment)
        reattach();
}

// A lost connection is marked lost here, so the next transaction reattaches. If it was lost while
// committing, the write is reported as uncertain.
Error Connection::failure(const Error &error, bool committing, std::chrono::steady_clock::duration waited)
{
    if (error.isConnectionLost()) {
        m_lost = true;
        if (committing)
            return error.retold(Error::Kind::CommitUncertain, kTextoGravacaoIncerta);
        return error.retold(Error::Kind::Plain, withServerText(kTextoConexaoCaiu, error.message()));
    }
    // A wait for a row ends the same way whether its holder committed (a
    // conflict: worth another attempt) or the wait ran out while it still
    // works (the row is in use): the one whose statement waited the whole
    // lock wait (the server counts it in whole seconds) and whose holder is
    // still among the server's open transactions is in use. (A holder that
    // has just committed may still be listed for a moment.)
    const auto lockWait = std::chrono::seconds(std::max(0, m_options.lockWaitSeconds - 1));
    if (error.isUpdateConflict() && error.concurrentTransaction() > 0 && !committing && waited >= lockWait
        && transactionActive(error.concurrentTransaction()))
        return error.retold(Error::Kind::RowInUse, kTextoEmUso);
    return error;
}

// This runs in a short transaction of its own and rolls it back. Any error, such as a monitoring
// table that cannot be read, answers false, so the conflict is treated as retryable.
bool Connection::transactionActive(qint64 id)
{
    // the monitoring tables are read once per transaction: a new one
    static const std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                                   isc_tpb_rec_version, isc_tpb_nowait};
    void *tra = nullptr;
    try {
        tra = startTransaction(tpb);
        const Result r = run(tra, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = ?"),
                             {{QString(), id}});
        rollbackHandle(tra);
        return r.row(0).value(0).toInt() > 0;
    } catch (const Error &) {
        if (tra)
            rollbackHandle(tra);
        return false;
    }
}

void *Connection::startTransaction(const std::vector<unsigned char> &tpb)
{
    ensureAttached();
    // There are at most two attempts. A connection found lost on the first attempt is rebuilt by
    // reattach() and tried once more; any other failure, or a second failure, is thrown.
    for (bool again = true;; again = false) {
        try {
            Status st;
            return static_cast<IAttachment *>(m_attachment)
                ->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
        } catch (const FbException &e) {
            const Error error = failure(toError(e));
            // nothing was done yet: a connection found lost is made again
            if (!again || !error.isConnectionLost())
                throw error;
        }
        reattach();
    }
}

// committing is true, so a connection lost during the commit becomes CommitUncertain instead of a
// plain lost connection.
void Connection::commitHandle(void *handle)
{
    try {
        Status st;
        static_cast<ITransaction *>(handle)->commit(&st);
    } catch (const FbException &e) {
        throw failure(toError(e), true);
    }
}

// This never throws. A rollback that fails releases the handle instead, so callers in destructors
// and cleanup paths can always use it.
void Connection::rollbackHandle(void *handle) noexcept
{
    auto *tra = static_cast<ITransaction *>(handle);
    try {
        Status st;
        tra->rollback(&st);
    } catch (const FbException &) {
        tra->release();
    }
}

// One read transaction is shared by all of execute()'s reads. It starts on first use and stays
// open. A lost connection is rebuilt first; dropAttachment() has then already rolled back the old
// transaction.
void *Connection::readTransaction()
{
    if (m_lost)
        reattach();
    if (!m_readTransaction)
        m_readTransaction = startTransaction(kSharedReadParameters);
    return m_readTransaction;
}

// The sleep is 5 × step ms plus a random 0 to 10 × step ms. Attempt 0 sleeps 0 ms, and attempt 3
// sleeps 15 to 45 ms. From attempt 10 on, the sleep stays at 50 to 150 ms.
void Connection::backOff(int attempt)
{
    static thread_local std::mt19937 rng(std::random_device{}());
    const int step = std::min(attempt, 10); // at most 50 to 150 ms
    std::uniform_int_distribution<int> jitter(0, 10 * step);
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * step + jitter(rng)));
}

// The retry budget lives in the caller's Attempts. A lost connection gets a single reattach, and
// none at all after an uncertain commit. An update conflict is retried until maxAttempts or
// maxRetryTime since attempts.started runs out, and each retry is counted in m_conflictRetries.
bool Connection::runAgain(const Error &e, Attempts &attempts)
{
    if (e.isConnectionLost()) {
        // before the commit nothing was stored: once more, on a new
        // attachment (which throws when the server is still away)
        if (e.isCommitUncertain() || attempts.reattached)
            return false;
        attempts.reattached = true;
        reattach();
        return true;
    }
    if (!e.isUpdateConflict() || attempts.count >= maxAttempts
        || std::chrono::steady_clock::now() - attempts.started >= maxRetryTime)
        return false;
    ++m_conflictRetries;
    backOff(attempts.count);
    ++attempts.count;
    return true;
}

// The statement is prepared in the shared read transaction to learn its type. A SELECT runs there
// directly. Anything else leaves the loop and runs in a write transaction through transaction().
// Only a connection lost on the first pass is retried after a reattach.
Result Connection::execute(const QString &sql, const Params &params)
{
    // a read is simply made again on a new attachment
    for (bool again = true;; again = false) {
        try {
            fb::Prepared &p = prepare(readTransaction(), sql);
            if (p.type != isc_info_sql_stmt_select)
                break;
            return run(readTransaction(), sql, params);
        } catch (const Error &e) {
            if (!again || !e.isConnectionLost())
                throw;
        }
        reattach();
    }
    return transaction([&](Transaction &tx) { return tx.execute(sql, params); });
}

// If the statement throws, commit is skipped and tx's destructor rolls back.
void Connection::executeImmediate(const QString &sql)
{
    Transaction tx(*this);
    tx.executeImmediate(sql);
    tx.commit();
}

void Transaction::executeImmediate(const QString &sql)
{
    if (!m_handle)
        throw Error(QStringLiteral("Transação encerrada"));
    // A transaction begun on an attachment that has since been replaced cannot run anything. A
    // network error is thrown so the caller sees a lost connection.
    if (m_attachment != m_connection.m_attachmentNumber)
        throw Error(kTextoConexaoCaiu, {isc_network_error});
    // statements prepared before may describe what this text changes
    m_connection.m_cache->statements.clear();
    m_connection.m_cache->precisions.reset();
    const QByteArray text = sql.toLatin1();
    try {
        Status st;
        static_cast<IAttachment *>(m_connection.m_attachment)
            ->execute(&st, static_cast<ITransaction *>(m_handle), static_cast<unsigned>(text.size()),
                      text.constData(), kDialect, nullptr, nullptr, nullptr, nullptr);
    } catch (const FbException &e) {
        throw m_connection.failure(toError(e));
    }
}

// Two maps are loaded on the first call and kept until the cache is reset. byColumn is keyed
// "TABLE.COLUMN". byScale gives, for each scale (stored positive), the largest precision with that
// scale. A column NUMERIC(15,2) found by name gives 15. A parameter with scale 2 and no column
// gives the widest scale-2 precision, and 18 if none is known.
int Connection::numericPrecision(const Field &field)
{
    constexpr int kWidest = 18; // what a 64-bit integer holds in full
    auto &known = m_cache->precisions;
    if (!known) {
        Cache::Precisions p;
        const Result columns = execute(QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_PRECISION "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE F.RDB$FIELD_SCALE < 0 AND F.RDB$FIELD_PRECISION > 0"));
        for (const auto &row : columns.rows())
            p.byColumn.insert(row[0].toString() + u'.' + row[1].toString(), row[2].toInt());
        // procedure parameters and domains count for the widest
        const Result scales = execute(QStringLiteral(
            "SELECT -RDB$FIELD_SCALE, MAX(RDB$FIELD_PRECISION) FROM RDB$FIELDS "
            "WHERE RDB$FIELD_SCALE < 0 AND RDB$FIELD_PRECISION > 0 GROUP BY 1"));
        for (const auto &row : scales.rows())
            p.byScale.insert(row[0].toInt(), row[1].toInt());
        known = std::move(p);
    }
    // Any field that is not decimal gets 18, the widest.
    if (field.kind != Field::Kind::Decimal)
        return kWidest;
    if (!field.relation.isEmpty() && !field.column.isEmpty()) {
        const auto it = known->byColumn.constFind(field.relation + u'.' + field.column);
        if (it != known->byColumn.constEnd())
            return *it;
    }
    return known->byScale.value(field.scale, kWidest);
}

// FIRST 0 returns no rows, only the description. If the query describes no column, a
// default-constructed Field is returned.
Field Connection::column(const QString &table, const QString &column)
{
    // names of the program's own, never typed by a user
    const Result r = execute(QStringLiteral("SELECT FIRST 0 %1 FROM %2").arg(column, table));
    return r.fields().value(0);
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection &connection, Kind kind) : m_connection(connection)
{
    // The attachment number is recorded so that later calls detect a transaction that died with an
    // attachment since replaced.
    m_handle = connection.startTransaction(transactionParameters(kind, connection.m_options.lockWaitSeconds));
    m_attachment = connection.m_attachmentNumber;
    ++g_openTransactions;
}

Transaction::~Transaction()
{
    // ended() runs first, so the count drops however the handle ends. A handle from an old
    // attachment is only released, because the rollback would go to an attachment that no longer
    // exists.
    if (m_handle) {
        void *h = m_handle;
        const bool sameAttachment = m_attachment == m_connection.m_attachmentNumber;
        ended();
        if (sameAttachment)
            m_connection.rollbackHandle(h);
        else
            static_cast<ITransaction *>(h)->release();
    }
}

void Transaction::ended()
{
    m_handle = nullptr;
    --g_openTransactions;
}

Result Transaction::execute(const QString &sql, const Params &params)
{
    if (!m_handle)
        throw Error(QStringLiteral("Transação encerrada"));
    if (m_attachment != m_connection.m_attachmentNumber)
        throw Error(kTextoConexaoCaiu, {isc_network_error}); // it died with the old attachment
    return m_connection.run(m_handle, sql, params);
}

// Calling this on an ended transaction does nothing. If the commit throws, ended() is not reached:
// the handle stays, and the destructor or rollback() ends it.
void Transaction::commit()
{
    if (!m_handle)
        return;
    if (m_attachment != m_connection.m_attachmentNumber)
        throw Error(kTextoConexaoCaiu, {isc_network_error}); // never committed: the attachment died first
    m_connection.commitHandle(m_handle);
    ended();
}

// This mirrors the destructor, so calling it again, or destroying the transaction afterwards, does
// nothing.
void Transaction::rollback()
{
    if (!m_handle)
        return;
    void *h = m_handle;
    const bool sameAttachment = m_attachment == m_connection.m_attachmentNumber;
    ended();
    if (sameAttachment)
        m_connection.rollbackHandle(h);
    else
        static_cast<ITransaction *>(h)->release();
}

int openTransactions()
{
    return g_openTransactions;
}

// ---------------------------------------------------------------------------

void shutdownClient()
{
    // The flag is set before fb_shutdown(). From then on, destructors and reattach() skip the
    // client. Repeated calls return at once.
    if (g_encerrado)
        return;
    g_encerrado = true;
    fb_shutdown(5000, fb_shutrsn_signal);
}

void prepareEmbeddedEnvironment()
{
    // A FIREBIRD_LOCK set outside the program is kept. /tmp/firebird is used as is when it is
    // missing, or is a folder this user can write and enter. Otherwise a per-user folder under the
    // temp path is made and named by FIREBIRD_LOCK; for uid 1000 with a temp path of /tmp, that is
    // /tmp/corvena-firebird-1000.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QFileInfo lockDir(QStringLiteral("/tmp/firebird"));
    if (!lockDir.exists() || (lockDir.isDir() && ::access("/tmp/firebird", W_OK | X_OK) == 0))
        return;
    const QString own = QDir::tempPath() + QStringLiteral("/corvena-firebird-%1").arg(::getuid());
    QDir().mkpath(own);
    qputenv("FIREBIRD_LOCK", own.toLocal8Bit());
}

} // namespace db
