// Passwords kept as salted slow hashes: what a database holds (never the
// text), and the office's users after the upgrade of a database of release
// 1.0.0.

#include "access/entrada.h"
#include "access/senhas.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QtTest>

using accesscontrol::Entrada;
using Situacao = accesscontrol::Entrada::Situacao;

namespace {

Entrada tenta(db::Connection &c, const QString &login, const QString &senha)
{
    return c.transaction([&](db::Transaction &tx) { return accesscontrol::entra(tx, login, senha); });
}

} // namespace

class TestSenhas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hashes();
    void storedPasswordIsNeverItsText();
    void officeUsersLogInAfterTheUpgrade();
};

void TestSenhas::hashes()
{
    QElapsedTimer t;
    t.start();
    const QString a = accesscontrol::hashSenha("ADMIN");
    qInfo("um hash de senha: %lld ms", t.elapsed());
    const QString b = accesscontrol::hashSenha("ADMIN");
    QVERIFY(a.startsWith("$argon2id$"));
    QVERIFY(!a.contains("ADMIN"));
    QVERIFY(a != b); // each with its own salt
    QVERIFY(accesscontrol::confereSenha(a, "ADMIN"));
    QVERIFY(accesscontrol::confereSenha(b, "ADMIN"));
    QVERIFY(!accesscontrol::confereSenha(a, "admin"));
    QVERIFY(!accesscontrol::confereSenha(a, "ADMIN "));
    QVERIFY(!accesscontrol::confereSenha(a, ""));
    QVERIFY(!accesscontrol::confereSenha("", ""));
    QVERIFY(!accesscontrol::confereSenha("ADMIN", "ADMIN")); // a text is not a hash
    const QString vazia = accesscontrol::hashSenha("");
    QVERIFY(accesscontrol::confereSenha(vazia, ""));
    QVERIFY(accesscontrol::confereSenha(accesscontrol::hashSenha("ÇÃO"), "ÇÃO"));
}

void TestSenhas::storedPasswordIsNeverItsText()
{
    // a new database (its initial users come in as text and are hashed by
    // the step, as an old database's are)
    auto c = testsupport::freshDatabase(true);
    const db::Result r = c->execute("SELECT LOGIN, SENHA, SENHA_HASH FROM USUARIO ORDER BY CDUSUARIO");
    QCOMPARE(r.rowCount(), 2);
    const QMap<QString, QString> senhas{{"ADMIN", "ADMIN"}, {"BALCAO", "1234"}};
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString login = r.value(i, "LOGIN").toString();
        QVERIFY2(r.value(i, "SENHA").isNull(), qPrintable(login));
        const QString hash = r.value(i, "SENHA_HASH").toString();
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(!hash.contains(senhas[login]));
        QVERIFY(accesscontrol::confereSenha(hash, senhas[login]));
    }
    // the login reads the row of the name typed, not the table
    QVERIFY(tenta(*c, "ADMIN", "ADMIN").admitido());
}

void TestSenhas::officeUsersLogInAfterTheUpgrade()
{
    // an office's database of release 1.0.0, its passwords as text
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    const db::Result antes = c->execute("SELECT CDUSUARIO, LOGIN, SENHA FROM USUARIO ORDER BY CDUSUARIO");
    QCOMPARE(antes.rowCount(), 3);
    QVERIFY(db::schema::applySteps(*c) > 0);

    const db::Result depois = c->execute("SELECT CDUSUARIO, LOGIN, SENHA, SENHA_HASH FROM USUARIO ORDER BY CDUSUARIO");
    QCOMPARE(depois.rowCount(), 3);
    for (int i = 0; i < depois.rowCount(); ++i) {
        QVERIFY(depois.value(i, "SENHA").isNull());
        QVERIFY(accesscontrol::confereSenha(depois.value(i, "SENHA_HASH").toString(), antes.value(i, "SENHA").toString()));
    }
    struct Caso
    {
        const char *login, *senha, *master;
    };
    for (const Caso &k : {Caso{"ADMIN", "ADMIN", "S"}, Caso{"BALCAO", "1234", "N"}, Caso{"GERENTE", "4321", "N"}}) {
        const Entrada e = tenta(*c, k.login, k.senha);
        QVERIFY2(e.admitido(), k.login);
        QCOMPARE(e.master, QString(k.master));
        QVERIFY(e.cdUsuario.has_value());
        QVERIFY(e.cdGrupo.has_value());
    }
    QCOMPARE(tenta(*c, "GERENTE", "1234").situacao, Situacao::SenhaIncorreta);
}

QTEST_MAIN(TestSenhas)
#include "test_senhas.moc"
