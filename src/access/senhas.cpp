#include "access/senhas.h"

#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"

#include <sodium.h>

#include <QHash>
#include <QSet>

#include <stdexcept>
#include <utility>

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

// The passwords of release 1.0.0 as the step "hash_passwords" found them
// in this run, by user: on a server the step "server_users_passwords" makes them the
// passwords of the users' server accounts (they keep what they had), and
// forgets them.
QHash<int, QString> &textosAntigos()
{
    static QHash<int, QString> textos;
    return textos;
}

// The passwords a database kept as text become their hashes (the step
// "hash_passwords"): SENHA_HASH gets the hash of SENHA as it was, and SENHA
// is emptied. A user without a password stays without one.
const db::schema::StepFunction passoHash(QStringLiteral("hash_passwords"), [](db::Transaction &tx) {
    const db::Result r = tx.execute(QStringLiteral("SELECT CDUSUARIO, SENHA FROM USUARIO WHERE SENHA IS NOT NULL"));
    textosAntigos().clear();
    for (const auto &linha : r.rows()) {
        textosAntigos().insert(linha[0].toInt(), linha[1].toString());
        tx.execute(QStringLiteral("UPDATE USUARIO SET SENHA_HASH = :H, SENHA = NULL WHERE CDUSUARIO = :C"),
                   {{QStringLiteral("H"), hashSenha(linha[1].toString())}, {QStringLiteral("C"), linha[0]}});
    }
});

// On a server, the users whose passwords of release 1.0.0 this run hashed
// become users of the server with those passwords, and their hashes leave
// the database (the step "server_users_passwords"). The others are made by
// `corvena-db account` (db::setUpServerUsers), with provisional passwords.
const db::schema::StepFunction passoServidor(QStringLiteral("server_users_passwords"), [](db::Transaction &tx) {
    const QHash<int, QString> textos = std::exchange(textosAntigos(), {});
    const QString banco = tx.connection().databaseName();
    if (textos.isEmpty() || db::DatabaseAddress::parse(banco).embedded())
        return;
    QSet<QString> feitas;
    const db::Result r = tx.execute(QStringLiteral("SELECT CDUSUARIO, LOGIN, MASTER FROM USUARIO "
                                                   "WHERE LOGIN IS NOT NULL AND LOGIN <> '' ORDER BY CDUSUARIO"));
    for (const auto &linha : r.rows()) {
        const QString conta = db::serverUserOf(linha[1].toString());
        const auto texto = textos.constFind(linha[0].toInt());
        // a login two users share is the first one's
        if (feitas.contains(conta) || texto == textos.constEnd())
            continue;
        feitas.insert(conta);
        // one the server knows already (from another database of it) keeps
        // his password
        const bool conhecido = !tx.execute(QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = :N"),
                                           {{QStringLiteral("N"), conta}})
                                    .isEmpty();
        const bool master = linha[2].toString() == QStringLiteral("S");
        db::saveServerUser(banco, conta, conhecido ? std::nullopt : std::optional<QString>(texto.value()), master);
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
