// Passwords kept as salted slow hashes and the wait after wrong ones: what
// a database holds (never the text), the office's users after the upgrade of
// a database of release 1.0.0, the login's action function with its count
// of wrong passwords per login name, and the login window saying how long
// to wait.

#include "access/entrada.h"
#include "access/frm_login.h"
#include "access/senhas.h"
#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

using accesscontrol::Entrada;
using Situacao = accesscontrol::Entrada::Situacao;

namespace {

Entrada tenta(db::Connection &c, const QString &login, const QString &senha)
{
    return accesscontrol::entra(c, login, senha);
}

// The wrong passwords counted for a login (0 without a row).
int erros(db::Connection &c, const QString &login)
{
    return c.execute("SELECT ERROS FROM TENTATIVA_SENHA WHERE LOGIN = :L", {{"L", login}}).value("ERROS").toInt();
}

// As if the last wrong password had been typed that many seconds ago.
void recua(db::Connection &c, const QString &login, int segundos)
{
    c.execute("UPDATE TENTATIVA_SENHA SET ULTIMO_ERRO = DATEADD(:S SECOND TO CURRENT_TIMESTAMP) WHERE LOGIN = :L",
              {{"S", -segundos}, {"L", login}});
}

} // namespace

class TestSenhas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hashes();
    void storedPasswordIsNeverItsText();
    void officeUsersLogInAfterTheUpgrade();
    void waitGrows_data();
    void waitGrows();
    void wrongPasswordsAreCountedAndWaitedFor();
    void countSurvivesARestartAndIsPerLogin();
    void windowSaysHowLongToWait();
    void burstOfTriesIsCountedOneByOne();
    void unknownAndWrongTakeTheSameTime();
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
        QCOMPARE(e.sessao->master, QString(k.master));
        QVERIFY(e.sessao->cdUsuario > 0);
        QVERIFY(e.sessao->cdGrupo.has_value());
    }
    QCOMPARE(tenta(*c, "GERENTE", "1234").situacao, Situacao::SenhaIncorreta);
}

void TestSenhas::waitGrows_data()
{
    QTest::addColumn<int>("erros");
    QTest::addColumn<int>("segundos");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("two") << 2 << 0;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("five") << 5 << 8;
    QTest::newRow("six") << 6 << 16;
    QTest::newRow("seven") << 7 << 30;
    QTest::newRow("a thousand") << 1000 << 30;
}

void TestSenhas::waitGrows()
{
    QFETCH(int, erros);
    QFETCH(int, segundos);
    QCOMPARE(accesscontrol::esperaApos(erros), segundos);
}

void TestSenhas::wrongPasswordsAreCountedAndWaitedFor()
{
    auto c = testsupport::freshDatabase(true);
    // an unknown login is told and counted as a wrong password is
    Entrada e = tenta(*c, "FULANO", "1");
    QCOMPARE(e.situacao, Situacao::SenhaIncorreta);
    QCOMPARE(e.erros, 1);
    QVERIFY(!e.sessao);
    QCOMPARE(tenta(*c, "BALCAO12345", "1234").situacao, Situacao::SenhaIncorreta); // longer than any login
    QCOMPARE(erros(*c, "FULANO"), 1);
    QCOMPARE(erros(*c, "BALCAO1234"), 1);

    for (int i = 1; i <= 3; ++i) {
        e = tenta(*c, "BALCAO", "4321");
        QCOMPARE(e.situacao, Situacao::SenhaIncorreta);
        QCOMPARE(e.erros, i);
        QCOMPARE(e.segundos, i < 3 ? 0 : 2);
        QVERIFY(!e.sessao);
    }
    // too soon, even with the right password: neither checked nor counted
    e = tenta(*c, "BALCAO", "1234");
    QCOMPARE(e.situacao, Situacao::Aguarde);
    QVERIFY(!e.admitido());
    QCOMPARE(e.erros, 3);
    QVERIFY(e.segundos >= 1 && e.segundos <= 2);
    QCOMPARE(tenta(*c, "BALCAO", "4321").situacao, Situacao::Aguarde);
    QCOMPARE(erros(*c, "BALCAO"), 3);

    // once the time is over, the next wrong one makes the wait longer
    recua(*c, "BALCAO", 2);
    e = tenta(*c, "BALCAO", "4321");
    QCOMPARE(e.situacao, Situacao::SenhaIncorreta);
    QCOMPARE(e.erros, 4);
    QCOMPARE(e.segundos, 4);
    recua(*c, "BALCAO", 3);
    QCOMPARE(tenta(*c, "BALCAO", "1234").situacao, Situacao::Aguarde);
    // never more than 30 s, however many
    c->execute("UPDATE TENTATIVA_SENHA SET ERROS = 50 WHERE LOGIN = 'BALCAO'");
    recua(*c, "BALCAO", 29);
    e = tenta(*c, "BALCAO", "1234");
    QCOMPARE(e.situacao, Situacao::Aguarde);
    QCOMPARE(e.segundos, 1);
    // a server clock set back does not make it wait for hours
    c->execute("UPDATE TENTATIVA_SENHA SET ULTIMO_ERRO = DATEADD(2 HOUR TO CURRENT_TIMESTAMP) WHERE LOGIN = 'BALCAO'");
    e = tenta(*c, "BALCAO", "1234");
    QCOMPARE(e.situacao, Situacao::Aguarde);
    QCOMPARE(e.segundos, 30);

    // the wait over, the right password admits and the count starts again
    recua(*c, "BALCAO", 30);
    e = tenta(*c, "BALCAO", "1234");
    QVERIFY(e.admitido());
    QCOMPARE(e.sessao->master, QString("N"));
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM TENTATIVA_SENHA WHERE LOGIN = 'BALCAO'").value("N").toInt(), 0);
    QCOMPARE(tenta(*c, "BALCAO", "4321").erros, 1);
}

void TestSenhas::countSurvivesARestartAndIsPerLogin()
{
    const QString caminho = testsupport::freshDatabasePath(true);
    {
        auto c = db::Connection::open(caminho);
        for (int i = 0; i < 3; ++i)
            tenta(*c, "ADMIN", "errada");
    }
    // the program started again (or another workstation)
    auto c = db::Connection::open(caminho);
    QCOMPARE(tenta(*c, "ADMIN", "ADMIN").situacao, Situacao::Aguarde);
    // another login is not held back
    QVERIFY(tenta(*c, "BALCAO", "1234").admitido());
    QCOMPARE(erros(*c, "ADMIN"), 3);
}

void TestSenhas::windowSaysHowLongToWait()
{
    testsupport::Ambiente amb;
    accesscontrol::Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    testsupport::Mensagens m;
    auto confirma = [&](const QString &senha) {
        login.E_Usuario->clear();
        login.E_Senha->clear();
        testsupport::digita(login.E_Usuario, "BALCAO");
        testsupport::digita(login.E_Senha, senha);
        login.E_Senha->setFocus();
        testsupport::tecla(&login, Qt::Key_Return);
    };
    for (int i = 0; i < 2; ++i) {
        confirma("9");
        QVERIFY(login.Image3->isEnabled());
        QVERIFY(!login.L_Espera->isVisible());
    }
    confirma("9");
    QCOMPARE(m.textos(), QStringList(3, "Login ou senha incorretos !!!"));
    QVERIFY(!login.Image3->isEnabled());
    QVERIFY(login.L_Espera->isVisible());
    QCOMPARE(login.L_Espera->text(), QString("Senhas incorretas demais: aguarde 2 segundos para tentar de novo."));
    QCOMPARE(login.entrada()->erros, 3);
    // meanwhile Enter tries nothing
    confirma("1234");
    QCOMPARE(m.quantas(), 3);
    QCOMPARE(amb.principal().Tag, 1);
    QTRY_VERIFY_WITH_TIMEOUT(login.Image3->isEnabled(), 4000);
    QVERIFY(!login.L_Espera->isVisible());
    confirma("1234");
    QCOMPARE(m.quantas(), 3);
    QCOMPARE(amb.principal().Tag, 0);
    QVERIFY(login.entrada()->admitido());
    QCOMPARE(login.entrada()->sessao->cdUsuario, 2);
    QVERIFY(!login.isVisible());
}

void TestSenhas::burstOfTriesIsCountedOneByOne()
{
    // eight workstations (connections) try the same login at one moment,
    // with no try counted yet: only three are checked before the wait
    const QString caminho = testsupport::freshDatabasePath(true);
    constexpr int kTentativas = 8;
    std::vector<std::unique_ptr<db::Connection>> estacoes;
    for (int i = 0; i < kTentativas; ++i)
        estacoes.push_back(db::Connection::open(caminho));
    std::vector<Situacao> deu(kTentativas, Situacao::Admitido);
    std::latch largada(kTentativas);
    std::vector<std::thread> fios;
    for (int i = 0; i < kTentativas; ++i) {
        fios.emplace_back([&, i] {
            largada.arrive_and_wait();
            deu[i] = tenta(*estacoes[i], "BALCAO", i == 0 ? "1234" : "errada").situacao;
        });
    }
    for (std::thread &f : fios)
        f.join();
    const auto conferidas = kTentativas - std::count(deu.begin(), deu.end(), Situacao::Aguarde);
    QCOMPARE(conferidas, 3);
}

void TestSenhas::unknownAndWrongTakeTheSameTime()
{
    // the hash runs for both: the time tells nothing of whether the login
    // is somebody's (compared by their medians, never a tight bound)
    auto c = testsupport::freshDatabase(true);
    tenta(*c, "AQUECE", "1"); // the first hash of nobody's is made once
    int admitidas = 0;
    auto mediana = [&](const char *login) -> qint64 {
        QList<qint64> tempos;
        for (int i = 0; i < 7; ++i) {
            c->execute("DELETE FROM TENTATIVA_SENHA");
            QElapsedTimer t;
            t.start();
            admitidas += tenta(*c, login, "9999").situacao != Situacao::SenhaIncorreta;
            tempos << t.elapsed();
        }
        std::sort(tempos.begin(), tempos.end());
        return tempos[tempos.size() / 2];
    };
    const qint64 errada = mediana("BALCAO");
    const qint64 desconhecida = mediana("FULANO");
    QCOMPARE(admitidas, 0);
    qInfo("senha errada: %lld ms; login desconhecido: %lld ms (medianas)", errada, desconhecida);
    QVERIFY2(desconhecida * 2 >= errada && errada * 2 >= desconhecida,
             qPrintable(QString("errada %1 ms, desconhecida %2 ms").arg(errada).arg(desconhecida)));
}

QTEST_MAIN(TestSenhas)
#include "test_senhas.moc"
