// A program just installed: no Corvena.INI anywhere. The start offers a
// database in the user's data folder and writes the user's Corvena.INI,
// which from then on wins over the one beside the executable. The user's
// folders are folders of this test (XDG_CONFIG_HOME, XDG_DATA_HOME).

#include "access/frm_login.h"
#include "app/campos.h"
#include "app/configuracao_ini.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/primeirouso.h"
#include "app/startup.h"
#include "db/database.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>

using testsupport::Mensagens;

namespace {

QString conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Logs in as ADMIN when the login window comes up.
void entraComoAdmin()
{
    testsupport::quandoAbrir<accesscontrol::Frm_Login>([](accesscontrol::Frm_Login *login) {
        testsupport::digita(login->E_Usuario, QStringLiteral("ADMIN"));
        testsupport::digita(login->E_Senha, QStringLiteral("ADMIN"));
        login->Image3Click();
    });
}

} // namespace

class TestPrimeiroUso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void theUsersIniWins();
    void firstStart_data();
    void firstStart();

private:
    QString m_config, m_dados;
};

void TestPrimeiroUso::init()
{
    m_config = testsupport::scratchDir() + QStringLiteral("/config");
    m_dados = testsupport::scratchDir() + QStringLiteral("/dados");
    QDir(m_config).removeRecursively();
    QDir(m_dados).removeRecursively();
    QFile::remove(m_dados);
    qputenv("XDG_CONFIG_HOME", m_config.toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_dados.toLocal8Bit());
    app::defineCaminhoIni(QString()); // the program's own places
    app::zeraGlobais();
    if (QFileInfo::exists(app::caminhoIniDoPrograma()))
        QSKIP("há um Corvena.INI ao lado do programa de teste");
}

void TestPrimeiroUso::cleanup()
{
    app::zeraGlobais();
}

void TestPrimeiroUso::theUsersIniWins()
{
    QCOMPARE(app::caminhoIniDoUsuario(), m_config + QStringLiteral("/Corvena/Corvena.INI"));
    QVERIFY(!app::iniEncontrado());
    QCOMPARE(app::caminhoIni(), app::caminhoIniDoPrograma());
    QCOMPARE(app::lerServidor(), QString());

    const QString banco = QStringLiteral("servidor/3051:/dados/corvena.fdb");
    QVERIFY(app::gravaIni(banco));
    QVERIFY(app::iniEncontrado());
    QCOMPARE(app::caminhoIni(), app::caminhoIniDoUsuario());
    QCOMPARE(conteudo(app::caminhoIniDoUsuario()), QStringLiteral("[DADOS]\nSERVIDOR=") + banco + u'\n');
    QCOMPARE(app::lerServidor(), banco);
}

void TestPrimeiroUso::firstStart_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("arquivo");  // made in the user's data folder; empty: none
    QTest::addColumn<QString>("empresa");  // the company of the database opened
    QTest::addColumn<int>("retorno");
    QTest::newRow("demo") << int(QMessageBox::Yes) << "corvena-demo.fdb" << "LATICINIOS ZUZORO DA REVUZOVOD LTDA" << 0;
    QTest::newRow("empty") << int(QMessageBox::No) << "corvena.fdb" << "" << 0;
    QTest::newRow("declined") << int(QMessageBox::Cancel) << "" << "" << 2;
    QTest::newRow("existing database kept") << int(QMessageBox::No) << "corvena.fdb" << "JA EXISTIA LTDA" << 0;
    QTest::newRow("data folder not writable") << int(QMessageBox::Yes) << "" << "" << 1;
}

void TestPrimeiroUso::firstStart()
{
    QFETCH(int, resposta);
    QFETCH(QString, arquivo);
    QFETCH(QString, empresa);
    QFETCH(int, retorno);
    const QString banco = arquivo.isEmpty() ? QString() : m_dados + QStringLiteral("/Corvena/") + arquivo;
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("existing database kept")) {
        // the INI was lost, the database was not
        QDir().mkpath(QFileInfo(banco).absolutePath());
        QVERIFY(QFile::copy(testsupport::freshDatabasePath(), banco));
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection::open(banco)->execute(QStringLiteral("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, :R)"),
                                             {{"R", empresa}});
    }
    if (retorno == 1) {
        // where the data folder should be there is a file
        QFile f(m_dados);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    Mensagens m;
    m.responde(QMessageBox::StandardButton(resposta));
    if (retorno == 0)
        entraComoAdmin();
    std::unique_ptr<app::FrmPrincipal> p;
    QCOMPARE(app::inicia(p), retorno);
    QVERIFY(m.quantas() >= 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    QVERIFY(m.vistas()[0].texto.contains(m_dados + QStringLiteral("/Corvena")));
    QVERIFY(m.vistas()[0].texto.contains(QStringLiteral("ADMIN")));

    if (retorno != 0) {
        QVERIFY(!p);
        QVERIFY(!QFileInfo::exists(app::caminhoIniDoUsuario()));
        if (retorno == 1) {
            QCOMPARE(m.quantas(), 2);
            QCOMPARE(m.vistas()[1].icone, QMessageBox::Critical);
        } else {
            QCOMPARE(m.quantas(), 1); // declining ends without a word more
        }
        return;
    }
    QCOMPARE(m.quantas(), 1);
    QVERIFY(p);
    QCOMPARE(p->Tag, 0);
    QCOMPARE(p->DB_Corvena->databaseName(), banco);
    QCOMPARE(p->razaoSocial(), empresa);
    QCOMPARE(conteudo(app::caminhoIniDoUsuario()), QStringLiteral("[DADOS]\nSERVIDOR=") + banco + u'\n');
    // the data folder and the database made in it are the user's alone
    QCOMPARE(testsupport::modo(QFileInfo(banco).absolutePath()), 0700);
    QCOMPARE(testsupport::modo(banco), 0600);
    p.reset();

    // the next start finds the INI: no question, the same database
    Mensagens depois;
    entraComoAdmin();
    QCOMPARE(app::inicia(p), 0);
    QCOMPARE(depois.quantas(), 0);
    QCOMPARE(p->DB_Corvena->databaseName(), banco);
}

QTEST_MAIN(TestPrimeiroUso)
#include "test_primeiro_uso.moc"
