// The users of a Firebird server, made, changed and removed through its
// services manager (see db/account.h).

#include "db/account.h"

#include "db/backup.h"
#include "db/firebird_p.h"

#include <QRegularExpression>

namespace db {

namespace {

using namespace Firebird;

// The administrator's role of the server's security database, which a
// user management request must name.
const char *const kAdminRole = "RDB$ADMIN";

// Runs one request of the services manager, as the account this process
// uses for the server; the server's refusal comes back as Error.
void runService(const QString &database, const std::function<void(IXpbBuilder *, fb::Status &)> &describe)
{
    const DatabaseAddress address = DatabaseAddress::parse(database);
    const Account account = accountFor(address.name());
    IService *service = nullptr;
    try {
        fb::Status st;
        IXpbBuilder *spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, account.user.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, account.password.toUtf8().constData());
        spb->insertString(&st, isc_spb_sql_role_name, kAdminRole);
        const QByteArray name = address.serviceManager().toLocal8Bit();
        service = fb::master()->getDispatcher()->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st),
                                                                      spb->getBuffer(&st));
        spb->dispose();
        IXpbBuilder *start = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        describe(start, st);
        service->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
        start->dispose();
        // the request is done once the service has nothing more to say
        const unsigned char pede[] = {isc_info_svc_line};
        unsigned char resposta[1024];
        for (int i = 0; i < 100; ++i) {
            service->query(&st, 0, nullptr, sizeof pede, pede, sizeof resposta, resposta);
            if (resposta[0] != isc_info_svc_line || (resposta[1] == 0 && resposta[2] == 0))
                break;
        }
        service->detach(&st);
    } catch (const FbException &e) {
        if (service)
            service->release();
        throw fb::toError(e);
    }
}

void checkName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    if (!plain.match(name).hasMatch())
        throw Error(QStringLiteral("Nome de usuário do servidor inválido: %1").arg(name));
}

} // namespace

QString serverUserOf(const QString &login)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    if (plain.match(login).hasMatch())
        return QStringLiteral("CV_") + login;
    return QStringLiteral("CVX_") + QString::fromLatin1(login.toLatin1().toHex().toUpper());
}

void saveServerUser(const QString &database, const QString &name, const std::optional<QString> &password,
                    std::optional<bool> administrator)
{
    checkName(name);
    const auto describe = [&](unsigned char action) {
        return [&, action](IXpbBuilder *spb, fb::Status &st) {
            spb->insertTag(&st, action);
            spb->insertString(&st, isc_spb_sec_username, name.toUtf8().constData());
            if (password)
                spb->insertString(&st, isc_spb_sec_password, password->toUtf8().constData());
            if (administrator)
                spb->insertInt(&st, isc_spb_sec_admin, *administrator ? 1 : 0);
        };
    };
    try {
        runService(database, describe(isc_action_svc_modify_user));
    } catch (const Error &) {
        // not there yet: made, which needs its password
        if (!password)
            throw;
        runService(database, describe(isc_action_svc_add_user));
    }
}

void dropServerUser(const QString &database, const QString &name)
{
    checkName(name);
    try {
        runService(database, [&](IXpbBuilder *spb, fb::Status &st) {
            spb->insertTag(&st, isc_action_svc_delete_user);
            spb->insertString(&st, isc_spb_sec_username, name.toUtf8().constData());
        });
    } catch (const Error &e) {
        // one that is not there is gone already
        if (!e.message().contains(QStringLiteral("not found"), Qt::CaseInsensitive))
            throw;
    }
}

} // namespace db
