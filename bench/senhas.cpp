// What a password costs: making its hash (the users window, the upgrade
// step: once per user), checking it (every login) and a whole login through
// the login's action function, in its own transaction as the window runs
// it. The floor is the same login's reading of the user's row without the
// check, measured in the same run.
//
//   bench_senhas          20 runs of each
//   bench_senhas N        N runs
//
// Argon2id at libsodium's INTERACTIVE limits: 2 passes over 64 MB. The
// figure to keep in mind is the login's median: it is what the user waits,
// and what one guess costs whoever tries many.

#include "access/entrada.h"
#include "access/senhas.h"
#include "db/database.h"
#include "support/medida.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(3, args[1].toInt()) : 20;

    auto c = testsupport::freshDatabase(true);
    const QString hash = accesscontrol::hashSenha(QStringLiteral("ADMIN"));

    const testsupport::Figures piso = testsupport::time(runs, {}, [&] {
        c->transaction([](db::Transaction &tx) {
            tx.execute(QStringLiteral("SELECT FIRST 1 CDUSUARIO, SENHA_HASH, MASTER, CDGRUPO FROM USUARIO "
                                      "WHERE LOGIN = :LOGIN ORDER BY CDUSUARIO"),
                       {{QStringLiteral("LOGIN"), QStringLiteral("ADMIN")}});
        });
    });
    const testsupport::Figures faz = testsupport::time(runs, {}, [] {
        accesscontrol::hashSenha(QStringLiteral("ADMIN"));
    });
    const testsupport::Figures confere = testsupport::time(runs, {}, [&] {
        if (!accesscontrol::confereSenha(hash, QStringLiteral("ADMIN")))
            qFatal("the hash does not admit its password");
    });
    const testsupport::Figures entra = testsupport::time(runs, {}, [&] {
        const auto e = accesscontrol::entra(*c, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
        if (!e.admitido())
            qFatal("ADMIN was not admitted");
    });

    testsupport::print("ler a linha do usuário (piso)", piso, piso);
    testsupport::print("fazer o hash de uma senha", faz, piso);
    testsupport::print("conferir uma senha", confere, piso);
    testsupport::print("entrar (entra: a vez contada, a senha, a admissão)", entra, piso, "o que o usuário espera ao entrar");
    return 0;
}
