// corvena-db upgrade on a server, as its administrator runs it: the copy
// streams to a folder of this machine first; while a workstation is
// connected nothing happens; two upgrades started together never both run
// the steps. The test runs a private server (tools/firebird-server.sh).

#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QDir>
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

} // namespace

class TestAtualizacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void refusedWhileAWorkstationIsConnected();
    void twoUpgradesAtOnce();

private:
    // A database of release 1.0.0 with an office's data, on the server.
    QString bancoAntigo(const QString &nome);
    testsupport::ServidorPrivado m_servidor;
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

QTEST_MAIN(TestAtualizacao)
#include "test_atualizacao.moc"
