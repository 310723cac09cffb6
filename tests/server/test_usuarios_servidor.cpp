// The server as the judge of who is working. A private server, a demo
// database on it whose users are users of the server, and a second
// connection that uses only what a clerk has: the workstations' account of
// CorvenaConta.INI (the door) or the clerk's own user and password, through
// the client library as isql-fb would use them. Every hostile try of a
// clerk is refused; the record names who the server knows; tries to log in
// are counted one by one; the users a master makes, changes and removes
// are the server's at once, through the users window as a master uses it
// too; a password he types for someone else is changed at that user's next
// login.

#include "access/entrada.h"
#include "access/frmcadusuario.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/dataset.h"
#include "support/servidor.h"
#include "support/gui.h"
#include "support/rajada.h"

#include <QtTest>

#include <functional>
#include <vector>

using accesscontrol::Entrada;
using Situacao = accesscontrol::Entrada::Situacao;
using testsupport::comConta;

namespace {

// Whether the user enters the database with his password (straight at the
// server, as the client tools would).
bool entra(const QString &banco, const QString &login, const QString &senha)
{
    try {
        comConta(banco, testsupport::ServidorPrivado::contaDoUsuario(login, senha))
            ->execute(QStringLiteral("SELECT COUNT(*) FROM CLIENTE"));
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

// Whether a try got anywhere: the statement ran and found or changed rows.
bool conseguiu(db::Connection &c, const QString &sql)
{
    try {
        if (sql.startsWith(QStringLiteral("CREATE USER")) || sql.startsWith(QStringLiteral("ALTER USER"))
            || sql.startsWith(QStringLiteral("GRANT"))) {
            c.executeImmediate(sql);
            return true;
        }
        const db::Result r = c.execute(sql);
        return r.rowCount() > 0 || r.affectedRows() > 0;
    } catch (const db::Error &) {
        return false;
    }
}

} // namespace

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
    void theUsersWindowOnTheServer();
    void aMasterNoMoreGivesNothing();

private:
    testsupport::ServidorPrivado m_servidor;
    QString m_banco;
};

void TestUsuariosServidor::initTestCase()
{
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    m_banco = m_servidor.banco(QStringLiteral("quem"));
}

void TestUsuariosServidor::cleanupTestCase()
{
    const QString erro = m_servidor.para();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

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
    for (const Tentativa &t : tentativas) {
        QTest::addRow("door: %s", t.nome) << true << QString::fromLatin1(t.sql);
        QTest::addRow("clerk: %s", t.nome) << false << QString::fromLatin1(t.sql);
    }
    // the door opens only the login
    QTest::newRow("door: a sale's key") << true << QStringLiteral("EXECUTE PROCEDURE INCREMENTA_PEDIDO");
    QTest::newRow("door: the customers") << true << QStringLiteral("SELECT * FROM CLIENTE");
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
    auto c = comConta(m_banco, conta);
    QVERIFY2(!conseguiu(*c, sql), qPrintable(sql));
    // and a master user's power is still his alone
    auto adm = comConta(m_banco, testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("ADMIN"),
                                                                              QStringLiteral("ADMIN")));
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
    c->execute(QStringLiteral("INSERT INTO REGISTRO_OPERACAO (CDUSUARIO, LOGIN, ACAO, CHAVES) "
                              "VALUES (2, 'BALCAO', 'VENDA GRAVADA', 'QUEM 2')"));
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
    const Entrada desconhecido = accesscontrol::entra(*c, QStringLiteral("FULANO"), QStringLiteral("1234"));
    const Entrada errada = accesscontrol::entra(*c, QStringLiteral("BALCAO"), QStringLiteral("4321"));
    QCOMPARE(desconhecido.situacao, Situacao::SenhaIncorreta);
    QCOMPARE(errada.situacao, Situacao::SenhaIncorreta);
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
    QCOMPARE(c->execute(QStringLiteral("SELECT CURRENT_USER AS U FROM RDB$DATABASE")).value("U").toString().trimmed(),
             QStringLiteral("CV_BALCAO"));
    QVERIFY(conseguiu(*c, QStringLiteral("SELECT * FROM CLIENTE")));
    const db::Result r = c->execute(QStringLiteral("SELECT LOGIN, ACAO, ESTACAO FROM REGISTRO_OPERACAO "
                                                   "WHERE ACAO STARTING WITH 'ENTRADA' ORDER BY DATA_HORA"));
    QVERIFY(r.rowCount() >= 3);
    const int n = r.rowCount();
    QCOMPARE(r.value(n - 3, "LOGIN").toString(), QStringLiteral("FULANO"));
    QCOMPARE(r.value(n - 3, "ACAO").toString(), QStringLiteral("ENTRADA RECUSADA"));
    QCOMPARE(r.value(n - 1, "ACAO").toString(), QStringLiteral("ENTRADA ADMITIDA"));
    QCOMPARE(r.value(n - 1, "ESTACAO").toString(), QStringLiteral("127.0.0.1"));
    db::setServerAccount(m_servidor.administrador());
}

void TestUsuariosServidor::burstOfTriesIsCountedOneByOne()
{
    const db::Account porta = *db::readAccountFile(m_servidor.arquivoDaConta());
    constexpr int kTentativas = 8;
    std::vector<std::unique_ptr<db::Connection>> estacoes;
    for (int i = 0; i < kTentativas; ++i)
        estacoes.push_back(comConta(m_banco, porta));
    const std::vector<Situacao> deu = testsupport::rajada<Situacao>(kTentativas, [&](int i) {
        return accesscontrol::entra(*estacoes[i], QStringLiteral("ADMIN"), QStringLiteral("errada")).situacao;
    });
    const auto conferidas = std::count(deu.begin(), deu.end(), Situacao::SenhaIncorreta);
    const auto esperaram = std::count(deu.begin(), deu.end(), Situacao::Aguarde);
    QCOMPARE(conferidas, 3);
    QCOMPARE(esperaram, kTentativas - 3);
    db::setServerAccount(m_servidor.administrador());
    QCOMPARE(db::Connection::open(m_banco)
                 ->execute(QStringLiteral("SELECT ERROS FROM TENTATIVA_SENHA WHERE LOGIN = 'ADMIN'"))
                 .value("ERROS")
                 .toInt(),
             3);
}

void TestUsuariosServidor::usersOfTheWindowAreTheServersAtOnce()
{
    const db::Account admin = testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    const auto entraComo = [&](const QString &login, const QString &senha) { return entra(m_banco, login, senha); };
    // as a master user's workstation does it: the row, then the server
    db::setServerAccount(admin);
    auto mestre = comConta(m_banco, admin);
    mestre->execute(QStringLiteral("INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO, CONTA) "
                                   "VALUES (30, 'CAIXA NOVO', 'CAIXA2', 'N', 2, 'CV_CAIXA2')"));
    db::saveServerUser(m_banco, QStringLiteral("CV_CAIXA2"), QStringLiteral("SENHA1"), false);
    db::grantProgramUser(*mestre, QStringLiteral("CV_CAIXA2"), false);
    QVERIFY(entraComo(QStringLiteral("CAIXA2"), QStringLiteral("SENHA1")));
    // a new password: the old one opens nothing
    db::saveServerUser(m_banco, QStringLiteral("CV_CAIXA2"), QStringLiteral("SENHA2"), std::nullopt);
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
    QVERIFY(entraComo(QStringLiteral("ADMIN"), QStringLiteral("ADMIN")));
    db::setServerAccount(m_servidor.administrador());
}

void TestUsuariosServidor::theUsersWindowOnTheServer()
{
    using testsupport::digita;
    using testsupport::tecla;
    const auto entraComo = [&](const QString &login, const QString &senha) { return entra(m_banco, login, senha); };
    // whether his next login asks him for a password of his own
    const auto provisoria = [&](const QString &login) {
        db::setServerAccount(m_servidor.administrador());
        return db::Connection::open(m_banco)
                   ->execute(QStringLiteral("SELECT TROCA_SENHA FROM USUARIO WHERE LOGIN = :L"), {{"L", login}})
                   .value("TROCA_SENHA")
                   .toString()
               == QStringLiteral("S");
    };
    // the program at a workstation where the master ADMIN logged in
    app::zeraGlobais();
    testsupport::escreveIni(&m_banco);
    m_servidor.usaContaDasEstacoes();
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = QStringLiteral("ADMIN");
    app::UsuarioMaster = QStringLiteral("S");
    auto principal = std::make_unique<app::FrmPrincipal>();
    auto *w = app::abreJanela<accesscontrol::FrmCadUsuario>();
    QVERIFY(w);
    const auto grava = [&] {
        testsupport::Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList());
        QCOMPARE(w->Tb_Usuario->state(), db::Dataset::State::Browse);
    };
    // a new password typed for the user with the login
    const auto novaSenha = [&](const QString &login, const QString &senha) {
        w->Tb_Usuario->refresh();
        QVERIFY(w->Tb_Usuario->locate(QStringLiteral("LOGIN"), login));
        tecla(w, Qt::Key_F5);
        digita(w->EDIT_SENHA, senha);
        grava();
    };

    // made: a user of the server at once, his password provisional
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, QStringLiteral("CAIXA TRES"));
    w->LKP_GRUPO->setCurrentIndex(w->LKP_GRUPO->findText(QStringLiteral("BALCAO")));
    emit w->LKP_GRUPO->activated(w->LKP_GRUPO->currentIndex());
    digita(w->EDIT_LOGIN, QStringLiteral("CAIXA3"));
    digita(w->EDIT_SENHA, QStringLiteral("dada1"));
    grava();
    QVERIFY(entraComo(QStringLiteral("CAIXA3"), QStringLiteral("DADA1")));
    QVERIFY(provisoria(QStringLiteral("CAIXA3")));
    // his first login asks for his own
    {
        auto c = comConta(m_banco, m_servidor.contaDasEstacoes());
        const Entrada e = accesscontrol::entra(*c, QStringLiteral("CAIXA3"), QStringLiteral("DADA1"));
        QVERIFY(e.admitido() && e.sessao->trocaSenha);
        accesscontrol::trocaSenhaPropria(*c, *e.sessao, QStringLiteral("MINHA3"));
    }
    QVERIFY(!provisoria(QStringLiteral("CAIXA3")));
    QVERIFY(entraComo(QStringLiteral("CAIXA3"), QStringLiteral("MINHA3")));
    m_servidor.usaContaDasEstacoes();

    // changed: the master resets his password, the old one opens nothing,
    // and the new one is provisional again
    novaSenha(QStringLiteral("CAIXA3"), QStringLiteral("dada2"));
    QVERIFY(!entraComo(QStringLiteral("CAIXA3"), QStringLiteral("MINHA3")));
    QVERIFY(entraComo(QStringLiteral("CAIXA3"), QStringLiteral("DADA2")));
    QVERIFY(provisoria(QStringLiteral("CAIXA3")));
    m_servidor.usaContaDasEstacoes();

    // removed while he works: his access ends at once, and his open session
    // records nothing more
    auto sessao = comConta(m_banco, testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("CAIXA3"),
                                                                               QStringLiteral("DADA2")));
    sessao->execute(QStringLiteral("INSERT INTO REGISTRO_OPERACAO (ACAO, CHAVES) VALUES ('VENDA GRAVADA', 'CAIXA3 1')"));
    w->Tb_Usuario->refresh();
    QVERIFY(w->Tb_Usuario->locate(QStringLiteral("LOGIN"), QStringLiteral("CAIXA3")));
    {
        testsupport::Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Deseja realmente deletar o registro ???")});
    }
    QVERIFY(!entraComo(QStringLiteral("CAIXA3"), QStringLiteral("DADA2")));
    QVERIFY_THROWS_EXCEPTION(db::Error, sessao->execute(QStringLiteral(
        "INSERT INTO REGISTRO_OPERACAO (ACAO, CHAVES) VALUES ('VENDA GRAVADA', 'CAIXA3 2')")));
    sessao.reset();

    // the master's own password is his at once
    novaSenha(QStringLiteral("ADMIN"), QStringLiteral("admin"));
    QVERIFY(!provisoria(QStringLiteral("ADMIN")));
    QVERIFY(entraComo(QStringLiteral("ADMIN"), QStringLiteral("ADMIN")));
    w->close();
    principal.reset();
    app::zeraGlobais();
    db::setServerAccount(m_servidor.administrador());
}

void TestUsuariosServidor::aMasterNoMoreGivesNothing()
{
    const db::Account admin = testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    const db::Account gerente = testsupport::ServidorPrivado::contaDoUsuario(QStringLiteral("GERENTE"), QStringLiteral("G1"));
    // a master makes GERENTE a master, as the users window does
    db::setServerAccount(admin);
    auto mestre = comConta(m_banco, admin);
    mestre->execute(QStringLiteral("INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO, CONTA) "
                                   "VALUES (40, 'GERENTE', 'GERENTE', 'S', 1, 'CV_GERENTE')"));
    db::saveServerUser(m_banco, gerente.user, gerente.password, true);
    db::grantProgramUser(*mestre, gerente.user, true);
    db::setServerAccount(gerente);
    db::saveServerUser(m_banco, QStringLiteral("CV_TESTE_MESTRE"), QStringLiteral("X1"), false);
    db::dropServerUser(m_banco, QStringLiteral("CV_TESTE_MESTRE"));
    // and then no more: he neither makes users of the server nor gives the
    // users' role
    db::setServerAccount(admin);
    mestre->execute(QStringLiteral("UPDATE USUARIO SET MASTER = 'N' WHERE CDUSUARIO = 40"));
    db::grantProgramUser(*mestre, gerente.user, false);
    db::setServerAccount(gerente);
    QVERIFY_THROWS_EXCEPTION(db::Error, db::saveServerUser(m_banco, QStringLiteral("CV_TESTE_MESTRE"),
                                                           QStringLiteral("X1"), false));
    QVERIFY(!conseguiu(*comConta(m_banco, gerente), QStringLiteral("GRANT CORVENA_ESTACAO TO USER NINGUEM_AQUI")));
    // he still works as a user
    QVERIFY(entra(m_banco, QStringLiteral("GERENTE"), QStringLiteral("G1")));
    db::setServerAccount(m_servidor.administrador());
    db::Connection::open(m_banco)->execute(QStringLiteral("DELETE FROM USUARIO WHERE CDUSUARIO = 40"));
    db::dropServerUser(m_banco, gerente.user);
}

QTEST_MAIN(TestUsuariosServidor)
#include "test_usuarios_servidor.moc"
