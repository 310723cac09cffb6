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

constexpr int kLockTimeoutSeconds = 30;

bool g_encerrado = false;

std::atomic<int> g_openTransactions{0};

// The shared read transaction of execute(): read committed, read only,
// never waiting.
const std::vector<unsigned char> kSharedReadParameters = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                                          isc_tpb_rec_version, isc_tpb_nowait};

std::vector<unsigned char> transactionParameters(Transaction::Kind kind)
{
    if (kind == Transaction::Kind::Snapshot)
        return {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    std::vector<unsigned char> tpb = {
        isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
        isc_tpb_lock_timeout, 4,
    };
    const int t = kLockTimeoutSeconds;
    tpb.push_back(static_cast<unsigned char>(t & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 8) & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 16) & 0xff));
    tpb.push_back(static_cast<unsigned char>((t >> 24) & 0xff));
    return tpb;
}

} // namespace

// ---------------------------------------------------------------------------
// Error

Error::Error(const QString &message, std::vector<long> codes, QString exceptionText)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)),
      m_exceptionText(std::move(exceptionText))
{
}

bool Error::hasCode(long gdsCode) const
{
    return std::find(m_codes.begin(), m_codes.end(), gdsCode) != m_codes.end();
}

bool Error::isUpdateConflict() const
{
    return hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_conflict);
}

bool Error::isDuplicateKey() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isForeignKey() const
{
    return hasCode(isc_foreign_key);
}

Error Error::rowGone(const QString &table)
{
    Error e(QStringLiteral("Registro não encontrado ou alterado por outro usuário (%1)").arg(table));
    e.m_rowGone = true;
    return e;
}

// ---------------------------------------------------------------------------
// Result

int Result::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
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
    return m_rows.isEmpty() ? QVariant() : m_rows[0][c];
}

Decimal Result::sum(const QString &column, const std::function<bool(int row)> &keep) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Coluna desconhecida: %1").arg(column));
    Decimal total(0, 2);
    for (int i = 0; i < rowCount(); ++i) {
        if (!keep || keep(i))
            total += Decimal::fromVariant(m_rows[i][c], 2);
    }
    return total;
}


// ---------------------------------------------------------------------------
// Connection

std::unique_ptr<Connection> Connection::open(const QString &database)
{
    Options o;
    o.database = database;
    return open(o);
}

std::unique_ptr<Connection> Connection::open(const Options &options)
{
    std::unique_ptr<Connection> c(new Connection);
    c->m_options = options;
    c->m_cache = std::make_unique<Cache>();
    IMaster *m = master();
    try {
        Status st;
        IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, options.user.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_password, options.password.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, options.charset.toLatin1().constData());
        if (!options.role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, options.role.toLatin1().constData());
        if (options.forcedWrites)
            dpb->insertInt(&st, isc_dpb_force_write, *options.forcedWrites ? 1 : 0);
        const QByteArray name = options.database.toLocal8Bit();
        c->m_attachment = m->getDispatcher()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
        dpb->dispose();
    } catch (const FbException &e) {
        throw toError(e);
    }
    return c;
}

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
        dpb->insertString(&st, isc_dpb_user_name, c->m_options.user.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_password, c->m_options.password.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
        dpb->insertInt(&st, isc_dpb_force_write, 0);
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
    if (g_encerrado) {
        // the client was shut down: its objects are gone already
        m_cache.release();
        return;
    }
    m_cache.reset();
    if (m_readTransaction)
        rollbackHandle(m_readTransaction);
    if (m_attachment) {
        auto *att = static_cast<IAttachment *>(m_attachment);
        try {
            Status st;
            att->detach(&st);
        } catch (const FbException &) {
            att->release();
        }
    }
}

void *Connection::startTransaction(const std::vector<unsigned char> &tpb)
{
    try {
        Status st;
        return static_cast<IAttachment *>(m_attachment)
            ->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    } catch (const FbException &e) {
        throw toError(e);
    }
}

void Connection::commitHandle(void *handle)
{
    try {
        Status st;
        static_cast<ITransaction *>(handle)->commit(&st);
    } catch (const FbException &e) {
        throw toError(e);
    }
}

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

void *Connection::readTransaction()
{
    if (!m_readTransaction)
        m_readTransaction = startTransaction(kSharedReadParameters);
    return m_readTransaction;
}

void Connection::backOff(int attempt)
{
    static thread_local std::mt19937 rng(std::random_device{}());
    const int step = std::min(attempt, 10); // at most 50 to 150 ms
    std::uniform_int_distribution<int> jitter(0, 10 * step);
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * step + jitter(rng)));
}

Result Connection::execute(const QString &sql, const Params &params)
{
    fb::Prepared &p = prepare(readTransaction(), sql);
    if (p.type == isc_info_sql_stmt_select)
        return run(readTransaction(), sql, params);
    return transaction([&](Transaction &tx) { return tx.execute(sql, params); });
}

void Connection::executeImmediate(const QString &sql)
{
    m_cache->statements.clear();
    Transaction tx(*this);
    const QByteArray text = sql.toLatin1();
    try {
        Status st;
        static_cast<IAttachment *>(m_attachment)
            ->execute(&st, static_cast<ITransaction *>(tx.m_handle), static_cast<unsigned>(text.size()),
                      text.constData(), kDialect, nullptr, nullptr, nullptr, nullptr);
    } catch (const FbException &e) {
        throw toError(e);
    }
    tx.commit();
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection &connection, Kind kind) : m_connection(connection)
{
    m_handle = connection.startTransaction(transactionParameters(kind));
    ++g_openTransactions;
}

Transaction::~Transaction()
{
    if (m_handle) {
        m_connection.rollbackHandle(m_handle);
        ended();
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
    return m_connection.run(m_handle, sql, params);
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    m_connection.commitHandle(m_handle);
    ended();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    void *h = m_handle;
    ended();
    m_connection.rollbackHandle(h);
}

int openTransactions()
{
    return g_openTransactions;
}

// ---------------------------------------------------------------------------

void shutdownClient()
{
    if (g_encerrado)
        return;
    g_encerrado = true;
    fb_shutdown(5000, fb_shutrsn_signal);
}

void prepareEmbeddedEnvironment()
{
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
