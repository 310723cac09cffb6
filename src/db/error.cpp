// The error of the database layer: what failed, its server codes, and what
// kind of failure a window or the runner of actions acts on.

#include "db/firebird_p.h"

#include <algorithm>
#include <iterator>

namespace db {

namespace {

// The codes of a connection that fell: the server went away (killed,
// restarted, shut down) or the network between them.
const long kLostConnection[] = {isc_network_error, isc_net_read_err,      isc_net_write_err,
                                isc_lost_db_connection, isc_att_shutdown, isc_conn_lost,
                                isc_net_server_shutdown};

} // namespace

Error::Error(const QString &message, std::vector<long> codes, QString exceptionText, qint64 concurrentTransaction)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)),
      m_exceptionText(std::move(exceptionText)), m_concurrentTransaction(concurrentTransaction)
{
}

Error Error::retold(Kind kind, const QString &message) const
{
    Error e(message, m_codes, QString(), m_concurrentTransaction);
    e.m_kind = kind;
    return e;
}

bool Error::hasCode(long gdsCode) const
{
    return std::find(m_codes.begin(), m_codes.end(), gdsCode) != m_codes.end();
}

bool Error::isUpdateConflict() const
{
    if (m_kind == Kind::RowInUse)
        return false;
    return hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_conflict);
}

bool Error::isConnectionLost() const
{
    return std::any_of(std::begin(kLostConnection), std::end(kLostConnection),
                       [this](long code) { return hasCode(code); });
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
    e.m_kind = Kind::RowGone;
    return e;
}

Error Error::outOfRange(const QString &message)
{
    Error e(message);
    e.m_kind = Kind::OutOfRange;
    return e;
}

} // namespace db
