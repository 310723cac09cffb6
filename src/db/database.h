#pragma once

#include "db/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// The dairy's one door to Firebird. Everything the windows read and write goes
// through a Connection: statements are prepared once and cached, parameters
// are bound by name (":PCDCLIENTE") with typed values, results come back as
// QVariants (NULL as an invalid QVariant, NUMERIC as db::Decimal, CHAR(n)
// padded to n characters, DATE as QDate, BLOB as QByteArray).

namespace db {

namespace fb {
struct Prepared;
}

// A Firebird error turned into something a window can show.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, std::vector<long> codes = {}, QString exceptionText = {},
                   qint64 concurrentTransaction = 0);

    QString message() const { return m_message; }
    // The text of a PSQL EXCEPTION raised by one of our procedures or
    // triggers ("Venda já possui recebimento..."), empty for other errors.
    QString exceptionText() const { return m_exceptionText; }
    // What a window shows: the exception's own text when there is one,
    // otherwise the server's whole message.
    QString userText() const { return m_exceptionText.isEmpty() ? m_message : m_exceptionText; }
    bool hasCode(long gdsCode) const;
    // Another workstation changed the same row and committed: worth a retry.
    bool isUpdateConflict() const;
    // A primary-key or unique constraint refused the row.
    bool isDuplicateKey() const;
    // A foreign key refused it: the row is used elsewhere, or uses a row
    // that is not there.
    bool isForeignKey() const;
    // The alteration or deletion of a cached row found no such row: another
    // workstation deleted it, or changed its key, since it was read.
    bool isRowGone() const { return m_kind == Kind::RowGone; }
    static Error rowGone(const QString &table);
    // Another workstation's action holds the row right now and did not end
    // within the short lock wait: not retried; nothing of this action was
    // stored. The message says so.
    bool isRowInUse() const { return m_kind == Kind::RowInUse; }
    // The connection to the database fell (the server restarted, the
    // network is down); the message says so. The next operation attaches
    // again by itself.
    bool isConnectionLost() const;
    // The connection fell while a commit was on its way: the action may
    // have been stored or not. It is never repeated by itself; the message
    // asks the user to look before typing it again.
    bool isCommitUncertain() const { return m_kind == Kind::CommitUncertain; }
    // A value its column (or parameter) cannot hold, refused before it
    // reached the database; the message names the field.
    bool isOutOfRange() const { return m_kind == Kind::OutOfRange; }
    static Error outOfRange(const QString &message);
    // The other workstation's transaction an update conflict names (0: none).
    qint64 concurrentTransaction() const { return m_concurrentTransaction; }

private:
    friend class Connection;
    enum class Kind { Plain, RowGone, RowInUse, CommitUncertain, OutOfRange };
    // the same failure told in the program's own words
    Error retold(Kind kind, const QString &message) const;
    QString m_message;
    std::vector<long> m_codes;
    QString m_exceptionText;
    Kind m_kind = Kind::Plain;
    qint64 m_concurrentTransaction = 0;
};

// How a column of a result is typed on the server.
struct Field
{
    enum class Kind { Integer, Decimal, Double, Text, Char, Date, Time, Timestamp, Blob, TextBlob, Boolean, Null };
    QString name;     // alias as the statement names it (upper case unless quoted)
    QString relation; // table the column comes from, empty for expressions
    QString column;   // column name in that table
    Kind kind = Kind::Text;
    int length = 0;   // characters for text, bytes otherwise
    int scale = 0;    // decimals for Kind::Decimal
    bool nullable = true;
};

// A named parameter; names are matched without regard to case and without
// the leading colon.
struct Param
{
    QString name;
    QVariant value;
};
using Params = std::vector<Param>;

// The rows of a statement, read whole into memory, or the output parameters
// of an EXECUTE PROCEDURE as a single row.
class Result
{
public:
    const QVector<Field> &fields() const { return m_fields; }
    int columnCount() const { return static_cast<int>(m_fields.size()); }
    // Case-insensitive; -1 when absent.
    int columnIndex(const QString &name) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVector<QVariant> &row(int i) const { return m_rows[i]; }
    QVector<QVector<QVariant>> &rows() { return m_rows; }
    const QVector<QVector<QVariant>> &rows() const { return m_rows; }
    // Value of a column in a row; throws Error for an unknown column.
    QVariant value(int row, const QString &column) const;
    // Value of a column in the first row; an invalid QVariant when there is
    // no row.
    QVariant value(const QString &column) const;
    // Exact sum of a numeric column over the rows (those `keep` takes, by
    // their index, when given); nulls add nothing. Throws Error for an
    // unknown column.
    Decimal sum(const QString &column, const std::function<bool(int row)> &keep = {}) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    qint64 affectedRows() const { return m_affected; }

private:
    friend class Connection;
    QVector<Field> m_fields;
    QVector<QVector<QVariant>> m_rows;
    qint64 m_affected = 0;
};

class Connection;

// The rows of a SELECT read a few at a time, as they are wanted: a list of
// thousands of rows shows its first screen at once, the rest read while
// the user looks at it. The rows are those committed when the cursor
// opened, whenever they are read: it reads in a read-only snapshot of its
// own (not one of the program's transactions: it holds no row and waits
// for none), which ends when the last row is read or the cursor is dropped.
// A connection that falls, or goes, ends its cursors; reading one then
// throws the connection's error.
class Cursor
{
public:
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const QVector<Field> &fields() const;
    // Appends up to `count` more rows; false once the last one was read
    // (the cursor then ends).
    bool fetch(int count, QVector<QVector<QVariant>> &rows);
    bool atEnd() const { return m_end; }
    // Another SELECT in the same snapshot, while the cursor reads.
    Result execute(const QString &sql, const Params &params = {});

private:
    friend class Connection;
    explicit Cursor(Connection &connection);
    // the snapshot ended and the statement handed back to the connection
    void finish(bool commit) noexcept;
    // the connection's attachment goes: everything released, nothing more read
    void abandon() noexcept;

    Connection *m_connection;
    std::unique_ptr<fb::Prepared> m_prepared;
    QString m_sql;
    void *m_resultSet = nullptr;   // Firebird::IResultSet
    void *m_transaction = nullptr; // Firebird::ITransaction
    std::vector<unsigned char> m_buffer;
    bool m_end = false;
};

// One unit of work. Rolled back on destruction unless committed, so an
// exception thrown half-way through a user action leaves nothing behind.
class Transaction
{
public:
    enum class Kind {
        Write,    // a user action: reads what others committed, waits for held rows
        Snapshot, // read only: every statement sees the database as it was when it began
    };
    explicit Transaction(Connection &connection, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Result execute(const QString &sql, const Params &params = {});
    // Runs DDL or PSQL text as it stands (no parameters) in this
    // transaction: it takes effect, with the rest, when the transaction
    // commits. Firebird lets later DDL of the same transaction use what it
    // created, but no statement reading or writing rows may use a table or
    // column created in it before the commit.
    void executeImmediate(const QString &sql);
    void commit();
    void rollback();
    bool isActive() const { return m_handle != nullptr; }
    Connection &connection() { return m_connection; }

private:
    friend class Connection;
    void ended();
    Connection &m_connection;
    void *m_handle = nullptr; // Firebird::ITransaction
    int m_attachment = 0;     // the connection's attachment it was started on
};

class Connection
{
public:
    struct Options
    {
        QString database;                 // file path, or host[/port]:path
        // The account; when no user is given, the one for the database
        // (db::accountFor: the built-in account for a file, this
        // process's server account for a server).
        QString user;
        QString password;
        QString role;
        QString charset = QStringLiteral("ISO8859_1");
        // Sets the database's forced-writes mode on attaching (left as it
        // is when unset).
        std::optional<bool> forcedWrites;
        // How long attaching waits for a server that does not answer (a
        // listener that never replies, a host that drops the packets)
        // before it gives up with an error.
        int connectTimeoutSeconds = 10;
        // The longest a statement of an action waits for a row that
        // another workstation's unfinished action holds.
        int lockWaitSeconds = 3;
    };

    // Attaches to an existing database; throws Error with the server's
    // message when it cannot.
    static std::unique_ptr<Connection> open(const Options &options);
    static std::unique_ptr<Connection> open(const QString &database);
    // Creates a new, empty database: dialect 3, ISO8859_1, page size 8192,
    // forced writes off while it is being filled.
    static std::unique_ptr<Connection> create(const QString &path);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString databaseName() const { return m_options.database; }
    // The account it enters with (empty: the one for its database).
    QString userName() const { return m_options.user; }

    // Enters the database again as another account (on a server, the user
    // who logged in, after the login's door): a new attachment with it
    // first, which replaces the present one only once it opened; when the
    // server refuses the account (Error) the present one stays. No
    // transaction of the program's may be open on the connection; its
    // cursors end.
    void changeAccount(const QString &user, const QString &password, const QString &role);

    // Runs one statement in its own transaction: reads in a shared
    // read-committed, read-only transaction (run again on a new attachment
    // when the connection is found lost); writes as an action of their own
    // (see transaction()).
    Result execute(const QString &sql, const Params &params = {});

    // Runs a user action in one transaction: committed when fn returns,
    // rolled back when it throws; fn must only write through the
    // transaction it is given, for it may run again:
    // - an update conflict with another workstation (it changed a row this
    //   action changes, and committed) rolls back and runs fn again, up to
    //   maxAttempts times and for no longer than maxRetryTime in all;
    // - a row that another workstation's open action holds is waited for,
    //   Options::lockWaitSeconds at most (3 s); then the action fails, not
    //   retried, with Error::isRowInUse();
    // - a connection found lost before the commit (nothing stored) is made
    //   again and fn runs once more on it; a connection that falls during
    //   the commit leaves the action perhaps stored: fn is not run again,
    //   and the error says so (Error::isCommitUncertain()).
    template <class F>
    auto transaction(F &&fn) -> std::invoke_result_t<F, Transaction &>;

    // Runs fn in a read-only snapshot: every statement inside sees the
    // database as it was when the snapshot began, whatever other
    // workstations commit meanwhile. For reports and printouts that read
    // their figures and lines in several statements. Returns what fn
    // returns; the snapshot ends before that.
    template <class F>
    auto snapshot(F &&fn) -> std::invoke_result_t<F, Transaction &>;

    // Opens a SELECT for its rows to be read a few at a time (see Cursor).
    std::unique_ptr<Cursor> openCursor(const QString &sql, const Params &params = {});

    // Runs DDL or PSQL text as it stands (no parameters), committed at once.
    void executeImmediate(const QString &sql);

    // Updates retried because of conflicts since the connection opened.
    int conflictRetries() const { return m_conflictRetries; }
    // Attachments made again since the connection opened, after it was
    // found lost.
    int reconnections() const { return m_reconnections; }
    // A conflict means another workstation committed a change of the same
    // row, and each new attempt wins it about half the time while the other
    // keeps working (measured with two workstations selling back to back:
    // 8 attempts ran out about once in every few thousand actions).
    static constexpr int maxAttempts = 30;
    static constexpr std::chrono::milliseconds maxRetryTime{8000};

    // The digits a scaled number (NUMERIC) of this field holds: its
    // column's declared precision; for a parameter or an expression, the
    // widest the database declares at that scale; else what its storage
    // holds (18 digits). Read from the database once.
    int numericPrecision(const Field &field);
    // The declaration of a column of a table (its kind, width, decimals),
    // as a statement reading it describes it; throws Error for a table or
    // column the database does not have.
    Field column(const QString &table, const QString &column);

    // Lets a PSQL text pass through parameter parsing untouched; public for
    // the tests of the parser.
    static QString toPositional(const QString &sql, QStringList *names);

private:
    friend class Transaction;
    friend class Cursor;
    Connection() = default;
    fb::Prepared &prepare(void *transaction, const QString &sql);
    Result run(void *transaction, const QString &sql, const Params &params);
    void *startTransaction(const std::vector<unsigned char> &parameters);
    void commitHandle(void *handle);
    void rollbackHandle(void *handle) noexcept;
    // the shared read-committed, read-only transaction of execute()
    void *readTransaction();
    void backOff(int attempt);

    // A failure of the client as the program tells it: a lost connection
    // noted (and said in the program's words), a conflict with a row still
    // held by another workstation (the statement waited out the lock wait)
    // told apart from one already committed.
    Error failure(const Error &error, bool committing = false,
                  std::chrono::steady_clock::duration waited = {});
    // Whether another attachment's transaction is still open.
    bool transactionActive(qint64 id);
    // The attachment made again when the connection was found lost;
    // throws when the server cannot be reached.
    void ensureAttached();
    void reattach();
    void dropAttachment() noexcept;

    // How far a user action has got in running again.
    struct Attempts
    {
        int count = 1;
        bool reattached = false;
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    };
    // Whether an action that failed with e runs again (after the wait or
    // the new attachment it needs).
    bool runAgain(const Error &e, Attempts &attempts);

    Options m_options;
    void *m_attachment = nullptr; // Firebird::IAttachment
    void *m_readTransaction = nullptr;
    int m_attachmentNumber = 1;   // which attachment: 1, then one more each time it is made again
    bool m_lost = false;
    int m_conflictRetries = 0;
    int m_reconnections = 0;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

template <class F>
auto Connection::transaction(F &&fn) -> std::invoke_result_t<F, Transaction &>
{
    using R = std::invoke_result_t<F, Transaction &>;
    for (Attempts attempts;;) {
        try {
            Transaction tx(*this);
            if constexpr (std::is_void_v<R>) {
                fn(tx);
                if (tx.isActive())
                    tx.commit();
                return;
            } else {
                R result = fn(tx);
                if (tx.isActive())
                    tx.commit();
                return result;
            }
        } catch (const Error &e) {
            if (!runAgain(e, attempts))
                throw;
        }
    }
}

template <class F>
auto Connection::snapshot(F &&fn) -> std::invoke_result_t<F, Transaction &>
{
    using R = std::invoke_result_t<F, Transaction &>;
    Transaction tx(*this, Transaction::Kind::Snapshot);
    if constexpr (std::is_void_v<R>) {
        fn(tx);
        tx.commit();
    } else {
        R result = fn(tx);
        tx.commit();
        return result;
    }
}

// Transactions of the program's own (Connection::transaction, snapshot,
// Transaction objects) open at this moment, on every connection. No dialog
// may wait for the user while one is open: the application checks it.
int openTransactions();

// Shuts the Firebird client (and an embedded engine) down in order: every
// attachment is closed and its work rolled back. For a program that must
// end on a signal; connections left afterwards are only released.
void shutdownClient();

// Makes embedded Firebird usable by an ordinary user: its lock folder
// defaults to /tmp/firebird, which root may own. Called before the client
// library starts; a FIREBIRD_LOCK already set is left alone.
void prepareEmbeddedEnvironment();

} // namespace db
