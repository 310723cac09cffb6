// Release 1.0.0 kept the users' passwords as text. After the upgrade that
// hashes them no byte of them is left in the database's file: not in its
// rows, not in old versions of rows, not in the free space of its pages,
// also after a sweep (the upgrade makes the file anew from a copy of it).
// The copy made before upgrading holds them as they were, and says so in
// its name. On a server: server/test_atualizacao.

#include "access/entrada.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "db/upgrade.h"
#include "support/senhas_no_arquivo.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using testsupport::senhasNoArquivo;

namespace {

// The passwords an office of release 1.0.0 gave its users (changed in that
// release's users window: the old ones stay behind in the file too). The
// fixture's own (ADMIN, 1234, 4321) are no use to look for: the file holds
// the same bytes as a login and inside the customers' document numbers.
const QMap<QString, QString> kSenhas = {{"ADMIN", "QX7TZ3KW9"}, {"BALCAO", "MV4RP8LC"}, {"GERENTE", "HB2NJ6DY"}};

// A copy of the office's database of release 1.0.0 with those passwords.
QString bancoDaVersaoUm()
{
    const QString caminho = testsupport::versionOneDatabasePath();
    auto c = db::Connection::open(caminho);
    c->transaction([](db::Transaction &tx) {
        for (auto it = kSenhas.cbegin(); it != kSenhas.cend(); ++it)
            tx.execute("UPDATE USUARIO SET SENHA = :S WHERE LOGIN = :L", {{"S", it.value()}, {"L", it.key()}});
    });
    return caminho;
}

// A sweep of the database by Firebird's own tool.
void varre(const QString &caminho)
{
    QProcess gfix;
    gfix.start("gfix", {"-sweep", "-user", "SYSDBA", caminho});
    QVERIFY(gfix.waitForFinished(120000));
    QVERIFY2(gfix.exitCode() == 0, gfix.readAllStandardError().constData());
}

} // namespace

class TestUpgradePasswords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noPasswordLeftInTheFile();
    void withoutTheRebuildTheFileHoldsThem();
    void aNewDatabaseIsNotRebuilt();
};

void TestUpgradePasswords::noPasswordLeftInTheFile()
{
    const QString caminho = bancoDaVersaoUm();
    // the search finds them where they are
    QCOMPARE(senhasNoArquivo(caminho, kSenhas.values()), kSenhas.values());

    const QString copias = testsupport::scratchDir() + "/copias-senhas";
    auto c = db::Connection::open(caminho);
    const db::schema::UpgradeReport feito = db::schema::upgradeDatabase(*c, copias);
    QCOMPARE(feito.toVersion, db::schema::newestVersion());
    QVERIFY(db::schema::fileRebuildPending(*c));
    c.reset();
    QVERIFY(db::schema::rebuildFileIfPending(caminho));
    c = db::Connection::open(caminho);
    QVERIFY(!db::schema::fileRebuildPending(*c));
    // the users log in with the passwords they had
    for (auto it = kSenhas.cbegin(); it != kSenhas.cend(); ++it)
        QVERIFY2(accesscontrol::entra(*c, it.key(), it.value()).admitido(), qPrintable(it.key()));
    c.reset();
    QCOMPARE(senhasNoArquivo(caminho, kSenhas.values()).join(' '), QString());
    varre(caminho);
    QCOMPARE(senhasNoArquivo(caminho, kSenhas.values()).join(' '), QString());
    // the new file is its owner's alone, as the old one was
    QCOMPARE(QFileInfo(caminho).permissions() & 0x0077, QFileDevice::Permissions());

    // the copy holds the old data as it was, and says so
    QVERIFY2(QFileInfo(feito.copy).fileName().contains("-versao1-como-era-com-senhas-em-texto-"),
             qPrintable(feito.copy));
    QCOMPARE(senhasNoArquivo(feito.copy, kSenhas.values()), kSenhas.values());
    // nothing of the rebuild's work is left beside the database
    const QStringList ao_lado = QFileInfo(caminho).dir().entryList({QFileInfo(caminho).fileName() + ".*"},
                                                                    QDir::AllEntries | QDir::Hidden);
    QCOMPARE(ao_lado, QStringList());
}

// What the rebuild mends: the steps alone leave the passwords in the file.
void TestUpgradePasswords::withoutTheRebuildTheFileHoldsThem()
{
    const QString caminho = bancoDaVersaoUm();
    {
        auto c = db::Connection::open(caminho);
        db::schema::applySteps(*c);
        QVERIFY(db::schema::fileRebuildPending(*c));
        QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM USUARIO WHERE SENHA IS NOT NULL").value("N").toInt(), 0);
    }
    varre(caminho);
    QVERIFY(!senhasNoArquivo(caminho, kSenhas.values()).isEmpty());
    // and the next upgrade finishes the work
    const killed::Run outra = killed::run({"upgrade", caminho, testsupport::scratchDir() + "/copias-2"});
    QVERIFY2(outra.exitCode == 0, qPrintable(outra.output));
    QVERIFY2(outra.output.contains("Refazendo o arquivo"), qPrintable(outra.output));
    QVERIFY(!QFileInfo::exists(testsupport::scratchDir() + "/copias-2")); // nothing to copy: no step ran
    auto c = db::Connection::open(caminho);
    QVERIFY(!db::schema::fileRebuildPending(*c));
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM USUARIO").value("N").toInt(), 3);
    c.reset();
    QCOMPARE(senhasNoArquivo(caminho, kSenhas.values()), QStringList());
}

// A database made by this program had no password of its own as text, and
// is not made again; nor is a copy named as if it held any.
void TestUpgradePasswords::aNewDatabaseIsNotRebuilt()
{
    auto c = testsupport::freshDatabase();
    QVERIFY(!db::schema::fileRebuildPending(*c));
    QCOMPARE(db::schema::copyNameSays(14), QString("como-era"));
    QCOMPARE(db::schema::copyNameSays(6), QString("como-era-com-senhas-em-texto"));
}

QTEST_GUILESS_MAIN(TestUpgradePasswords)
#include "test_upgrade_passwords.moc"
