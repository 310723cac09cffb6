// An upgrade killed at any moment of its work (a kill, a power loss) is
// finished by the next one: a copy of an office's database of release 1.0.0
// is upgraded by corvena-db, killed at moments spread over its steps, and
// upgraded again. Each ends at the newest version with the schema of a new
// database and every row that an upgrade never killed leaves. The commits
// that make a table (the version record's, 006's and 009's) are where a
// kill did harm: the moments inside them are counted in the program's
// writes after the step began, which falls inside the commit on a fast
// machine as on a loaded one; the others are milliseconds after a step
// began. (The same on a server: server/test_atualizacao.)

#include "db/database.h"
#include "db/killed_command.h"
#include "db/upgrade.h"
#include "support/testdb.h"

#include <QtTest>

Q_DECLARE_METATYPE(killed::Moment)

class TestUpgradeKills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedAndUpgradedAgain_data();
    void killedAndUpgradedAgain();
    void theKillsLeftWhatNeedsMending();

private:
    // what an upgrade never killed leaves
    QStringList m_schema;
    QMap<QString, QString> m_rows;
    int m_stranded = 0; // kills that left a table's pages behind
    int m_runs = 0;
};

void TestUpgradeKills::initTestCase()
{
    const QString path = testsupport::versionOneDatabasePath();
    const killed::Run never = killed::upgrade(path, testsupport::scratchDir() + QStringLiteral("/copias-referencia"));
    QVERIFY2(never.exitCode == 0, qPrintable(never.output));
    auto c = db::Connection::open(path);
    QCOMPARE(db::schema::databaseVersion(*c).version, db::schema::newestVersion());
    m_schema = db::schema::describe(*c);
    QCOMPARE(m_schema, db::schema::describe(*testsupport::freshDatabase()));
    m_rows = killed::fingerprint(*c);
}

void TestUpgradeKills::killedAndUpgradedAgain_data()
{
    QTest::addColumn<killed::Moment>("moment");
    // the version record is made after the copy and a look at the schema
    const QString copied = QStringLiteral("Cópia de segurança feita");
    const auto step = [](int n) { return QStringLiteral("Passo %1 de ").arg(n); };
    QTest::newRow("version record, 4 writes in") << killed::Moment{copied, 4};
    QTest::newRow("version record, 24 writes in") << killed::Moment{copied, 24};
    QTest::newRow("version record, 48 writes in") << killed::Moment{copied, 48};
    QTest::newRow("002 limits, 30 ms") << killed::Moment{step(1), 0, 30};
    QTest::newRow("004 indexes, 5 writes in") << killed::Moment{step(3), 5};
    QTest::newRow("006 table and column, 3 writes in") << killed::Moment{step(5), 3};
    QTest::newRow("006 table and column, 8 writes in") << killed::Moment{step(5), 8};
    QTest::newRow("006 table and column, 20 writes in") << killed::Moment{step(5), 20};
    QTest::newRow("007 hashes, 300 ms") << killed::Moment{step(6), 0, 300};
    QTest::newRow("008 role, 10 ms") << killed::Moment{step(7), 0, 10};
    QTest::newRow("009 table and triggers, 3 writes in") << killed::Moment{step(8), 3};
    QTest::newRow("009 table and triggers, 10 writes in") << killed::Moment{step(8), 10};
    QTest::newRow("009 table and triggers, 20 writes in") << killed::Moment{step(8), 20};
    QTest::newRow("011 column and index, 6 writes in") << killed::Moment{step(10), 6};
    QTest::newRow("014 last step, 20 ms") << killed::Moment{step(13), 0, 20};
}

void TestUpgradeKills::killedAndUpgradedAgain()
{
    QFETCH(killed::Moment, moment);
    const QString path = testsupport::versionOneDatabasePath();
    const QString copies = testsupport::scratchDir() + QStringLiteral("/copias-%1").arg(++m_runs);
    const killed::Run dead = killed::upgrade(path, copies, moment);
    QVERIFY2(dead.killed, qPrintable(dead.output));
    {
        auto c = db::Connection::open(path);
        const bool stranded = db::schema::hasStrandedTablePages(*c);
        m_stranded += stranded;
        qInfo("killed at version %d%s", db::schema::databaseVersion(*c).version,
              stranded ? ", a table's pages left behind" : "");
    }

    const killed::Run again = killed::upgrade(path, copies);
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    auto c = db::Connection::open(path);
    QCOMPARE(db::schema::databaseVersion(*c).version, db::schema::newestVersion());
    QCOMPARE(db::schema::describe(*c), m_schema);
    QCOMPARE(killed::fingerprint(*c), m_rows);
    QVERIFY(!db::schema::hasStrandedTablePages(*c));
}

// The sweep reached what it is about: kills died in a commit that makes a
// table (before the mend, such a database failed every upgrade again: in a
// sweep of 36 kills spread over the whole upgrade, 10 did).
void TestUpgradeKills::theKillsLeftWhatNeedsMending()
{
    qInfo("%d of %d kills left a table's pages behind", m_stranded, m_runs);
    QVERIFY(m_stranded > 0);
}

QTEST_GUILESS_MAIN(TestUpgradeKills)
#include "test_upgrade_kills.moc"
