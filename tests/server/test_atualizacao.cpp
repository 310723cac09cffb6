// corvena-db upgrade on a server, as its administrator runs it: the copy
// streams to a folder of this machine first; while a workstation is
// connected nothing happens; two upgrades started together never both run
// the steps; the server killed (a power loss) or the command killed in the
// middle of any step, the next upgrade finishes the work. The test runs a
// private server (tools/firebird-server.sh).

#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "db/upgrade.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>


namespace {

QString corvenaDb()
{
    return qEnvironmentVariable("CORVENA_BIN_DIR") + "/corvena-db";
}

int versao(const QString &banco)
{
    return db::schema::databaseVersion(*db::Connection::open(banco)).version;
}

// Who dies in the middle of the upgrade.
enum class QuemMorre { Servidor, Comando };

} // namespace

Q_DECLARE_METATYPE(killed::Moment)
Q_DECLARE_METATYPE(QuemMorre)

class TestAtualizacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void refusedWhileAWorkstationIsConnected();
    void twoUpgradesAtOnce();
    void killedUpgradeFinishedByTheNext_data();
    void killedUpgradeFinishedByTheNext();
    void theKillsLeftWhatNeedsMending();

private:
    // A database of release 1.0.0 with an office's data, on the server.
    QString bancoAntigo(const QString &nome);
    testsupport::ServidorPrivado m_servidor;
    // what an upgrade never killed leaves on this server
    QStringList m_esquema;
    QMap<QString, QString> m_linhas;
    int m_mortes = 0;
    int m_sobras = 0; // kills that left a table's pages behind
};

void TestAtualizacao::initTestCase()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestAtualizacao::cleanupTestCase()
{
    if (m_servidor.rodando())
        QVERIFY(m_servidor.para().isEmpty());
}

QString TestAtualizacao::bancoAntigo(const QString &nome)
{
    const QString banco = m_servidor.endereco(m_servidor.caminho(nome));
    db::restoreDatabase(testsupport::versionOneFixture(), banco);
    return banco;
}

void TestAtualizacao::refusedWhileAWorkstationIsConnected()
{
    const QString banco = bancoAntigo("aberto.fdb");
    QTemporaryDir copias;
    auto estacao = db::Connection::open(banco);
    estacao->execute("SELECT COUNT(*) FROM PEDIDO");
    QProcess p;
    p.start(corvenaDb(), {"upgrade", banco, copias.path()});
    QVERIFY(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(saida.contains("aberto em outra(s) 1 conexão(ões)"), qPrintable(saida));
    QVERIFY2(saida.contains("Nada foi alterado"), qPrintable(saida));
    QVERIFY(QDir(copias.path()).entryList(QDir::Files).isEmpty());
    estacao.reset();
    QCOMPARE(versao(banco), 1);

    // a server's database names the folder of its copy
    p.start(corvenaDb(), {"upgrade", banco});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains("em que pasta desta máquina"), "no folder asked");
    QCOMPARE(versao(banco), 1);
}

void TestAtualizacao::twoUpgradesAtOnce()
{
    const QString banco = bancoAntigo("dois.fdb");
    QTemporaryDir copias;
    QProcess a, b;
    a.start(corvenaDb(), {"upgrade", banco, copias.path()});
    b.start(corvenaDb(), {"upgrade", banco, copias.path()});
    QVERIFY(a.waitForFinished(300000));
    QVERIFY(b.waitForFinished(300000));
    const QString sa = QString::fromUtf8(a.readAllStandardOutput() + a.readAllStandardError());
    const QString sb = QString::fromUtf8(b.readAllStandardOutput() + b.readAllStandardError());
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const QString fez = QStringLiteral("atualizado da versão 1 para a %1").arg(db::schema::newestVersion());
    QVERIFY2(sa.contains(fez) != sb.contains(fez), qPrintable(sa + "\n---\n" + sb));
    const QString &outro = sa.contains(fez) ? sb : sa;
    QVERIFY2(outro.contains("já está na versão"), qPrintable(outro));
    QCOMPARE(QDir(copias.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(versao(banco), db::schema::newestVersion());
    const auto historia = db::schema::databaseVersion(*db::Connection::open(banco)).history;
    QCOMPARE(historia.size(), db::schema::newestVersion()); // every version once
}

void TestAtualizacao::killedUpgradeFinishedByTheNext_data()
{
    QTest::addColumn<QuemMorre>("quem");
    QTest::addColumn<killed::Moment>("momento"); // in the writes of the server
    const QString copiado = QStringLiteral("Cópia de segurança feita");
    const auto passo = [](int n) { return QStringLiteral("Passo %1 de ").arg(n); };
    QTest::newRow("server, version record made") << QuemMorre::Servidor << killed::Moment{copiado, 30};
    QTest::newRow("server, 006 table and column") << QuemMorre::Servidor << killed::Moment{passo(5), 20};
    QTest::newRow("server, 009, 3 writes in") << QuemMorre::Servidor << killed::Moment{passo(8), 3};
    QTest::newRow("server, 009, 10 writes in") << QuemMorre::Servidor << killed::Moment{passo(8), 10};
    QTest::newRow("server, 009, 20 writes in") << QuemMorre::Servidor << killed::Moment{passo(8), 20};
    QTest::newRow("server, 011 column and index") << QuemMorre::Servidor << killed::Moment{passo(10), 6};
    QTest::newRow("command, 009, 5 ms in") << QuemMorre::Comando << killed::Moment{passo(8), 0, 5};
}

void TestAtualizacao::killedUpgradeFinishedByTheNext()
{
    QFETCH(QuemMorre, quem);
    QFETCH(killed::Moment, momento);
    QTemporaryDir copias;
    if (m_esquema.isEmpty()) {
        const QString banco = bancoAntigo(QStringLiteral("referencia.fdb"));
        const killed::Run inteira = killed::upgrade(banco, copias.path());
        QVERIFY2(inteira.exitCode == 0, qPrintable(inteira.output));
        auto c = db::Connection::open(banco);
        m_esquema = db::schema::describe(*c);
        m_linhas = killed::fingerprint(*c);
    }
    const QString banco = bancoAntigo(QStringLiteral("morto%1.fdb").arg(++m_mortes));
    qint64 servidor = 0;
    if (quem == QuemMorre::Servidor) {
        QFile pid(m_servidor.pastaDoServidor() + QStringLiteral("/pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        servidor = pid.readAll().trimmed().toLongLong();
    }
    const killed::Run morta = killed::upgrade(banco, copias.path(), momento, servidor);
    QVERIFY2(morta.killed, qPrintable(morta.output));
    if (quem == QuemMorre::Servidor) {
        // the command, cut off, has ended with its message; the server
        // comes back
        QVERIFY2(morta.exitCode == 1, qPrintable(morta.output));
        QCOMPARE(m_servidor.para(), QString());
        QCOMPARE(m_servidor.retoma(), QString());
    }
    {
        auto c = db::Connection::open(banco);
        const bool sobra = db::schema::hasStrandedTablePages(*c);
        m_sobras += sobra;
        qInfo("killed at version %d%s", db::schema::databaseVersion(*c).version,
              sobra ? ", a table's pages left behind" : "");
    }

    const killed::Run outra = killed::upgrade(banco, copias.path());
    QVERIFY2(outra.exitCode == 0, qPrintable(outra.output));
    auto c = db::Connection::open(banco);
    QCOMPARE(db::schema::databaseVersion(*c).version, db::schema::newestVersion());
    QCOMPARE(db::schema::describe(*c), m_esquema);
    QCOMPARE(killed::fingerprint(*c), m_linhas);
}

// Some of the server's deaths came in the commit that makes a table.
void TestAtualizacao::theKillsLeftWhatNeedsMending()
{
    qInfo("%d of %d kills left a table's pages behind", m_sobras, m_mortes);
    QVERIFY(m_sobras > 0);
}

QTEST_MAIN(TestAtualizacao)
#include "test_atualizacao.moc"
