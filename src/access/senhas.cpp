#include "access/senhas.h"

#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"

#include <sodium.h>

#include <QSet>

#include <stdexcept>

namespace accesscontrol {

namespace {

void iniciaSodium()
{
    // thread-safe and idempotent; fails only when the system has no source
    // of randomness
    static const bool pronta = sodium_init() >= 0;
    if (!pronta)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

// Whether the server knows the user (from this database or another of it).
bool servidorConhece(db::Transaction &tx, const QString &conta)
{
    return !tx.execute(QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = :N"), {{QStringLiteral("N"), conta}})
                .isEmpty();
}

// The passwords a database kept as text become their hashes (the step
// "hash_passwords"): SENHA_HASH gets the hash of SENHA as it was, and SENHA
// is emptied. A user without a password stays without one. On a server
// each user also becomes a user of the server with the password he had,
// at once (the server's users are outside the transaction: made again, or
// left as they are, by a run that comes after one killed here), unless the
// server knows him already (from another database of it: he keeps his
// password); the step "server_users_passwords" gives them their rights.
const db::schema::StepFunction passoHash(QStringLiteral("hash_passwords"), [](db::Transaction &tx) {
    const QString banco = tx.connection().databaseName();
    const bool noServidor = !db::DatabaseAddress::parse(banco).embedded();
    const db::Result r = tx.execute(QStringLiteral("SELECT CDUSUARIO, SENHA, LOGIN FROM USUARIO WHERE SENHA IS NOT NULL "
                                                   "ORDER BY CDUSUARIO"));
    QSet<QString> feitas;
    for (const auto &linha : r.rows()) {
        tx.execute(QStringLiteral("UPDATE USUARIO SET SENHA_HASH = :H, SENHA = NULL WHERE CDUSUARIO = :C"),
                   {{QStringLiteral("H"), hashSenha(linha[1].toString())}, {QStringLiteral("C"), linha[0]}});
        const QString login = linha[2].toString();
        if (!noServidor || login.isEmpty())
            continue;
        const QString conta = db::serverUserOf(login);
        // a login two users share is the first one's
        if (feitas.contains(conta))
            continue;
        feitas.insert(conta);
        if (!servidorConhece(tx, conta))
            db::saveServerUser(banco, conta, linha[1].toString(), false);
    }
});

// On a server, the users the server knows get their rights (a master's:
// the administration of the server's users) and their hashes leave the
// database (the step "server_users_passwords"): those made from their
// passwords of release 1.0.0 by "hash_passwords", and those the server knew
// from another database of it. The others are made by `corvena-db upgrade`
// with the account file, or `corvena-db account` (db::setUpServerUsers),
// with provisional passwords.
const db::schema::StepFunction passoServidor(QStringLiteral("server_users_passwords"), [](db::Transaction &tx) {
    const QString banco = tx.connection().databaseName();
    if (db::DatabaseAddress::parse(banco).embedded())
        return;
    QSet<QString> feitas;
    const db::Result r = tx.execute(QStringLiteral("SELECT CDUSUARIO, LOGIN, MASTER FROM USUARIO "
                                                   "WHERE LOGIN IS NOT NULL AND LOGIN <> '' ORDER BY CDUSUARIO"));
    for (const auto &linha : r.rows()) {
        const QString conta = db::serverUserOf(linha[1].toString());
        if (feitas.contains(conta) || !servidorConhece(tx, conta))
            continue;
        feitas.insert(conta);
        const bool master = linha[2].toString() == QStringLiteral("S");
        db::saveServerUser(banco, conta, std::nullopt, master);
        tx.executeImmediate(QStringLiteral("GRANT %1 TO USER %2%3")
                                .arg(db::workstationRole(), conta,
                                     master ? QStringLiteral(" WITH ADMIN OPTION") : QString()));
        tx.execute(QStringLiteral("UPDATE USUARIO SET CONTA = :C, SENHA_HASH = NULL WHERE CDUSUARIO = :U"),
                   {{QStringLiteral("C"), conta}, {QStringLiteral("U"), linha[0]}});
    }
});

} // namespace

QString hashSenha(const QString &senha)
{
    iniciaSodium();
    const QByteArray texto = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("memória insuficiente para o hash da senha");
    return QString::fromLatin1(hash);
}

bool confereSenha(const QString &hash, const QString &senha)
{
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    iniciaSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray texto = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), texto.constData(), static_cast<unsigned long long>(texto.size()))
           == 0;
}

} // namespace accesscontrol
