#include "access/senhas.h"

#include "db/database.h"
#include "db/upgrade.h"

#include <sodium.h>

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

// The passwords a database kept as text become their hashes (the step
// "hash_passwords"): SENHA_HASH gets the hash of SENHA as it was, and SENHA
// is emptied. A user without a password stays without one.
const db::schema::StepFunction passoHash(QStringLiteral("hash_passwords"), [](db::Transaction &tx) {
    const db::Result r = tx.execute(QStringLiteral("SELECT CDUSUARIO, SENHA FROM USUARIO WHERE SENHA IS NOT NULL"));
    for (const auto &linha : r.rows()) {
        tx.execute(QStringLiteral("UPDATE USUARIO SET SENHA_HASH = :H, SENHA = NULL WHERE CDUSUARIO = :C"),
                   {{QStringLiteral("H"), hashSenha(linha[1].toString())}, {QStringLiteral("C"), linha[0]}});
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
