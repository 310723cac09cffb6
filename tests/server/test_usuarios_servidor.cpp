// The server as the judge of who is working. A private server, a demo
// database on it whose users are users of the server, and a second
// connection that uses only what a clerk has: the workstations' account of
// CorvenaConta.INI (the door) or the clerk's own user and password, through
// the client library as isql-fb would use them. Every hostile try of a
// clerk is refused; the record names who the server knows; tries to log in
// are counted one by one; the users a master makes, changes and removes
// are the server's at once.

#include "access/entrada.h"
#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "support/servidor.h"

#include <QtTest>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

using accesscontrol::Entrada;
using Situacao = accesscontrol::Entrada::Situacao;

namespace {

// A connection with the account given, to the database given.
std::unique_ptr<db::Connection> comConta(const QString &banco, const db::Account &conta)
{
    // Only the database and the account's user, password and role are set; every other field of
    // Options is left as a default-constructed Options has it.
    db::Connection::Options o;
    o.database = banco;
    o.user = conta.user;
    o.password = conta.password;
    o.role = conta.role;
    return db::Connection::open(o);
}

// Whether a try got anywhere: the statement ran and found or changed rows.
bool conseguiu(db::Connection &c, const QString &sql)
{
    // Any db::Error, whether at prepare or at run time, counts as the try being refused and gives
    // false.
    try {
        // CREATE USER, ALTER USER and GRANT return no rows and no count, so they go through
        // executeImmediate and count as done simply by not throwing: "CREATE USER INTRUSO PASSWORD
        // 'intruso'" gives true if the server accepts it.
        if (sql.startsWith(QStringLiteral("CREATE USER")) || sql.startsWith(QStringLiteral("ALTER USER"))
            || sql.startsWith(QStringLiteral("GRANT"))) {
            c.executeImmediate(sql);
            return true;
        }
        // A SELECT counts as done when it brings back at least one row, a write when it touched at
        // least one; a statement the server allows but that matches nothing also gives false.
        const db::Result r = c.execute(sql);
        return r.rowCount() > 0 || r.affectedRows() > 0;
    } catch (const db::Error &) {
        return false;
    }
}

} // namespace

// All slots share one private server and the one database in m_banco, and QtTest runs them in
// declaration order, so what one slot leaves there (the TENTATIVA_SENHA counters, the
// REGISTRO_OPERACAO rows, the server account set through db::setServerAccount) is what the next
// one finds.
class TestUsuariosServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clerkCannot_data();
    void clerkCannot();
    void recordNamesWhoTheServerKnows();
    void loginIsTheServers();
    void burstOfTriesIsCountedOneByOne();
    void usersOfTheWindowAreTheServersAtOnce();

private:
    testsupport::ServidorPrivado m_servidor;
    // Address of the "quem" database on the private server; set once in initTestCase and used by
    // every slot.
    QString m_banco;
};

void TestUsuariosServidor::initTestCase()
{
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Reached only if the server started, since QVERIFY2 above ends initTestCase on an error.
    m_banco = m_servidor.banco(QStringLiteral("quem"));
}

void TestUsuariosServidor::cleanupTestCase()
{
    const QString erro = m_servidor.para();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

// Each of the 14 tries becomes two rows, one with the door's account and one with the clerk's own,
// then three rows only for the door: 31 rows in all.
void TestUsuariosServidor::clerkCannot_data()
{
    QTest::addColumn<bool>("porta"); // the door's account, else the clerk's own
    QTest::addColumn<QString>("sql");
    struct Tentativa
    {
        const char *nome;
        const char *sql;
    };
    const Tentativa tentativas[] = {
        {"read a password or its hash", "SELECT SENHA_HASH FROM USUARIO WHERE SENHA_HASH IS NOT NULL OR SENHA IS NOT NULL"},
        {"make himself master", "UPDATE USUARIO SET MASTER = 'S' WHERE LOGIN = 'BALCAO'"},
        {"move himself to another group", "UPDATE USUARIO SET CDGRUPO = 1 WHERE LOGIN = 'BALCAO'"},
        {"make a master user", "INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO) "
                               "VALUES (99, 'INTRUSO', 'INTRUSO', 'S', 1)"},
        {"change a group's menu", "UPDATE CONFIGACESSO SET VISIVEL = 'S' WHERE CDGRUPO = 2"},
        {"rename a group", "UPDATE GRUPO SET DESCRICAO = 'X' WHERE CDGRUPO = 1"},
        {"reset the wait", "DELETE FROM TENTATIVA_SENHA"},
        {"shorten the wait", "UPDATE TENTATIVA_SENHA SET ERROS = 0"},
        {"write the record as another user", "INSERT INTO REGISTRO_OPERACAO (CDUSUARIO, LOGIN, ESTACAO, ACAO) "
                                             "VALUES (1, 'ADMIN', 'CAIXA', 'VENDA GRAVADA')"},
        {"change the record", "UPDATE REGISTRO_OPERACAO SET LOGIN = 'ADMIN'"},
        {"delete the record", "DELETE FROM REGISTRO_OPERACAO"},
        {"make a user of the server", "CREATE USER INTRUSO PASSWORD 'intruso'"},
        {"change a master's password", "ALTER USER CV_ADMIN PASSWORD 'intruso'"},
        {"give the users' role", "GRANT CORVENA_ESTACAO TO USER CORVENA"},
    };
    // The name is formatted into the row title, e.g. "door: make himself master" and "clerk: make
    // himself master".
    for (const Tentativa &t : tentativas) {
        QTest::addRow("door: %s", t.nome) << true << QString::fromLatin1(t.sql);
        QTest::addRow("clerk: %s", t.nome) << false << QString::fromLatin1(t.sql);
    }
    // the door opens only the login
    QTest::newRow("door: a sale's key") << true << QStringLiteral("EXECUTE PROCEDURE INCREMENTA_PEDIDO");
    // These three are door-only: loginIsTheServers shows the clerk's own server user reading
    // CLIENTE, so only the door's account is expected to fail them.
    QTest::newRow("door: the customers") << true << QStringLiteral("SELECT * FROM CLIENTE");
    // Calls the admission procedure directly with a login, so the door cannot be made ADMIN
    // without going through the password check.
    QTest::newRow("door: admitted as another") << true
                                               << QStringLiteral("EXECUTE PROCEDURE ENTRADA_ADMITIDA('ADMIN', 'X')");
}

void TestUsuariosServidor::clerkCannot()
{
    QFETCH(bool, porta);
    QFETCH(QString, sql);
    // what a clerk has: the file beside Corvena.INI, or his own password
    const db::Account conta = porta ? *db::readAccountFile(m_servidor.arquivoDaConta())
                                    : testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("BALCAO"),
                                                                                  QStringLiteral("1234"));
    // A new connection for every row, so no row is run on an attachment another row has used.
    auto c = comConta(m_banco, conta);
    QVERIFY2(!conseguiu(*c, sql), qPrintable(sql));
    // and a master user's power is still his alone
    auto adm = comConta(m_banco, testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("ADMIN"),
                                                                              QStringLiteral("ADMIN")));
    // Read with the master's own account after every one of the 31 rows, so a row that had changed
    // BALCAO's MASTER flag would show here as something other than 'N'.
    QCOMPARE(adm->execute(QStringLiteral("SELECT MASTER FROM USUARIO WHERE LOGIN = 'BALCAO'")).value("MASTER").toString(),
             QStringLiteral("N"));
}

void TestUsuariosServidor::recordNamesWhoTheServerKnows()
{
    auto c = comConta(m_banco, testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("BALCAO"),
                                                                            QStringLiteral("1234")));
    // his own row, whatever workstation he says he is
    c->execute(QStringLiteral("INSERT INTO REGISTRO_OPERACAO (ESTACAO, ACAO, CHAVES) "
                              "VALUES ('OUTRA', 'VENDA GRAVADA', 'QUEM 1')"));
    // Here the user columns are given and ESTACAO is left out, yet the workstation is still filled
    // in.
    c->execute(QStringLiteral("INSERT INTO REGISTRO_OPERACAO (CDUSUARIO, LOGIN, ACAO, CHAVES) "
                              "VALUES (2, 'BALCAO', 'VENDA GRAVADA', 'QUEM 2')"));
    // The CHAVES tags 'QUEM 1' and 'QUEM 2' pick out just these two rows, and ordering by them
    // puts the rows in the order they were inserted.
    const db::Result r = c->execute(QStringLiteral("SELECT CDUSUARIO, LOGIN, ESTACAO FROM REGISTRO_OPERACAO "
                                                   "WHERE CHAVES STARTING WITH 'QUEM' ORDER BY CHAVES"));
    QCOMPARE(r.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(r.value(i, "CDUSUARIO").toInt(), 2);
        QCOMPARE(r.value(i, "LOGIN").toString(), QStringLiteral("BALCAO"));
        QCOMPARE(r.value(i, "ESTACAO").toString(), QStringLiteral("127.0.0.1"));
    }
}

void TestUsuariosServidor::loginIsTheServers()
{
    const db::Account porta = *db::readAccountFile(m_servidor.arquivoDaConta());
    // an unknown login and a wrong password: alike, both counted
    auto c = comConta(m_banco, porta);
    // Both refused tries go through the same door connection, one after the other.
    const Entrada desconhecido = accesscontrol::entra(*c, QStringLiteral("FULANO"), QStringLiteral("1234"));
    const Entrada errada = accesscontrol::entra(*c, QStringLiteral("BALCAO"), QStringLiteral("4321"));
    QCOMPARE(desconhecido.situacao, Situacao::SenhaIncorreta);
    QCOMPARE(errada.situacao, Situacao::SenhaIncorreta);
    // One error each: the counter is kept per login (TENTATIVA_SENHA has a LOGIN column), so
    // FULANO's and BALCAO's failures do not add up.
    QCOMPARE(desconhecido.erros, 1);
    QCOMPARE(errada.erros, 1);
    QVERIFY(!desconhecido.sessao && !errada.sessao);
    // still the door
    QVERIFY(!conseguiu(*c, QStringLiteral("SELECT * FROM CLIENTE")));

    // the right one: the connection is the clerk's from now on
    const Entrada certa = accesscontrol::entra(*c, QStringLiteral("BALCAO"), QStringLiteral("1234"));
    QVERIFY(certa.admitido());
    QCOMPARE(certa.sessao->cdUsuario, 2);
    QCOMPARE(certa.sessao->master, QStringLiteral("N"));
    QVERIFY(certa.sessao->noServidor);
    // The same connection object c now runs as the server user CV_BALCAO; trimmed so that any
    // padding of the CURRENT_USER value does not break the comparison.
    QCOMPARE(c->execute(QStringLiteral("SELECT CURRENT_USER AS U FROM RDB$DATABASE")).value("U").toString().trimmed(),
             QStringLiteral("CV_BALCAO"));
    QVERIFY(conseguiu(*c, QStringLiteral("SELECT * FROM CLIENTE")));
    const db::Result r = c->execute(QStringLiteral("SELECT LOGIN, ACAO, ESTACAO FROM REGISTRO_OPERACAO "
                                                   "WHERE ACAO STARTING WITH 'ENTRADA' ORDER BY DATA_HORA"));
    // The last three ENTRADA rows by time are the three tries above; earlier rows may be there, so
    // indices count from the end: with 5 rows, n - 3 is 2 and n - 1 is 4.
    QVERIFY(r.rowCount() >= 3);
    const int n = r.rowCount();
    QCOMPARE(r.value(n - 3, "LOGIN").toString(), QStringLiteral("FULANO"));
    QCOMPARE(r.value(n - 3, "ACAO").toString(), QStringLiteral("ENTRADA RECUSADA"));
    QCOMPARE(r.value(n - 1, "ACAO").toString(), QStringLiteral("ENTRADA ADMITIDA"));
    QCOMPARE(r.value(n - 1, "ESTACAO").toString(), QStringLiteral("127.0.0.1"));
    // Sets the server account back to the administrator's before the next slot.
    db::setServerAccount(m_servidor.administrador());
}

void TestUsuariosServidor::burstOfTriesIsCountedOneByOne()
{
    const db::Account porta = *db::readAccountFile(m_servidor.arquivoDaConta());
    constexpr int kTentativas = 8;
    // All eight connections are opened before any thread starts, so the time taken to attach does
    // not spread the tries apart.
    std::vector<std::unique_ptr<db::Connection>> estacoes;
    for (int i = 0; i < kTentativas; ++i)
        estacoes.push_back(comConta(m_banco, porta));
    // Filled with Admitido, so a thread that never wrote its entry would be counted in neither of
    // the two sums below.
    std::vector<Situacao> deu(kTentativas, Situacao::Admitido);
    // Each thread waits at arrive_and_wait until all eight have arrived, so the eight calls to
    // entra start together.
    std::latch largada(kTentativas);
    std::vector<std::thread> fios;
    for (int i = 0; i < kTentativas; ++i) {
        // i is captured by value: each thread uses only its own connection and writes only its own
        // slot of deu.
        fios.emplace_back([&, i] {
            largada.arrive_and_wait();
            deu[i] = accesscontrol::entra(*estacoes[i], QStringLiteral("ADMIN"), QStringLiteral("errada")).situacao;
        });
    }
    for (std::thread &f : fios)
        f.join();
    const auto conferidas = std::count(deu.begin(), deu.end(), Situacao::SenhaIncorreta);
    const auto esperaram = std::count(deu.begin(), deu.end(), Situacao::Aguarde);
    // 3 + 5 = 8: exactly three wrong passwords were checked and the other five were told to wait,
    // with nothing lost in the race.
    QCOMPARE(conferidas, 3);
    QCOMPARE(esperaram, kTentativas - 3);
    db::setServerAccount(m_servidor.administrador());
    // Opened without an account, using the administrator's server account set just above; ERROS is
    // exactly 3, one per checked try.
    QCOMPARE(db::Connection::open(m_banco)
                 ->execute(QStringLiteral("SELECT ERROS FROM TENTATIVA_SENHA WHERE LOGIN = 'ADMIN'"))
                 .value("ERROS")
                 .toInt(),
             3);
}

void TestUsuariosServidor::usersOfTheWindowAreTheServersAtOnce()
{
    const db::Account admin = testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    // A login counts as working only if a connection with that user can also count CLIENTE; any
    // db::Error, on opening or on the SELECT, gives false.
    const auto entraComo = [&](const QString &login, const QString &senha) {
        try {
            comConta(m_banco, testsupport::ServidorPrivado::contaDoUsuario(login, senha))
                ->execute(QStringLiteral("SELECT COUNT(*) FROM CLIENTE"));
            return true;
        } catch (const db::Error &) {
            return false;
        }
    };
    // as a master user's workstation does it: the row, then the server
    db::setServerAccount(admin);
    auto mestre = comConta(m_banco, admin);
    // The USUARIO row comes first, with CONTA tying the login CAIXA2 to the server user CV_CAIXA2.
    mestre->execute(QStringLiteral("INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO, CONTA) "
                                   "VALUES (30, 'CAIXA NOVO', 'CAIXA2', 'N', 2, 'CV_CAIXA2')"));
    // The fourth argument is false on creating the user and std::nullopt at 788, where only the
    // password changes.
    db::saveServerUser(m_banco, QStringLiteral("CV_CAIXA2"), QStringLiteral("SENHA1"), false);
    db::grantProgramUser(*mestre, QStringLiteral("CV_CAIXA2"), false);
    QVERIFY(entraComo(QStringLiteral("CAIXA2"), QStringLiteral("SENHA1")));
    // a new password: the old one opens nothing
    db::saveServerUser(m_banco, QStringLiteral("CV_CAIXA2"), QStringLiteral("SENHA2"), std::nullopt);
    // The old password is refused straight after the change.
    QVERIFY(!entraComo(QStringLiteral("CAIXA2"), QStringLiteral("SENHA1")));
    QVERIFY(entraComo(QStringLiteral("CAIXA2"), QStringLiteral("SENHA2")));
    // removed: his access ends
    mestre->execute(QStringLiteral("DELETE FROM USUARIO WHERE CDUSUARIO = 30"));
    db::dropServerUser(m_banco, QStringLiteral("CV_CAIXA2"));
    QVERIFY(!entraComo(QStringLiteral("CAIXA2"), QStringLiteral("SENHA2")));
    // a clerk can do none of it
    db::setServerAccount(testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("BALCAO"), QStringLiteral("1234")));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::saveServerUser(m_banco, QStringLiteral("CV_INTRUSO"), QStringLiteral("X"), true));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::saveServerUser(m_banco, QStringLiteral("CV_ADMIN"), QStringLiteral("X"), std::nullopt));
    // ADMIN still enters with ADMIN, so the refused change at 798 left the master's password as it
    // was.
    QVERIFY(entraComo(QStringLiteral("ADMIN"), QStringLiteral("ADMIN")));
    db::setServerAccount(m_servidor.administrador());
}

// Builds main without a GUI application object.
QTEST_GUILESS_MAIN(TestUsuariosServidor)
#include "test_usuarios_servidor.moc"
