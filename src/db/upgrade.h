#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Versions of the schema and the steps between them.
//
// Version 1 is the schema of release 1.0.0 (the scripts db/*.sql). Every
// later change of the schema or of what it holds is one step, kept as
// db/upgrades/NNN_name.sql, that takes a database of version NNN-1 to NNN;
// a step may also have a function of the program (registered below by its
// name), for what SQL cannot do. A database made today is version 1 plus
// every step, so a new database and an upgraded one are the same.
//
// A database records its version in VERSAO_BANCO: one row per version,
// when it was reached and by which program. The table itself is made by the
// first upgrade (in a transaction of its own, before the first step); a
// database of release 1.0.0 has none and is known by its shape.
//
// Each step runs in one transaction together with its row in VERSAO_BANCO:
// it is all there or not at all. Firebird does not let a statement that
// reads or writes rows use a table or column created in the same
// transaction, so a change of the schema and the statements that fill it
// are two steps.

namespace db::schema {

// The version of the program itself ("1.1.0"), recorded with each step.
QString programVersion();

// One step to a version.
struct Step
{
    int version = 0;
    QString name;   // "hash_passwords": the file's name without number and .sql
    QString script; // the statements, isql style (SET TERM for PSQL bodies)
    std::function<void(Transaction &)> function; // run after the script, when the program has one
};

// The program's steps, version 2 on, in order.
const QList<Step> &steps();
// The version a database made by this program has.
int newestVersion();

// The program's part of a step, registered by the step's name at load time:
//   static const db::schema::StepFunction r(u"hash_passwords"_s, [](db::Transaction &tx) { ... });
// It runs in the step's transaction after the step's script, so it sees
// the rows as the script left them but no table or column the script made.
class StepFunction
{
public:
    StepFunction(const QString &stepName, std::function<void(Transaction &)> function);
};

// One row of VERSAO_BANCO.
struct VersionRecord
{
    int version = 0;
    QDateTime appliedAt;
    QString program;
    QString description;
};

// What the program knows of a database's version.
struct DatabaseVersion
{
    enum class State {
        Known,        // version holds it (from VERSAO_BANCO, or 1 by its shape)
        UnknownShape, // no record, and not the shape of version 1: made before 1.0.0
    };
    State state = State::Known;
    int version = 0;
    bool recorded = false; // VERSAO_BANCO has rows
    QList<VersionRecord> history;
};

DatabaseVersion databaseVersion(Connection &connection);

// Why an upgrade, or opening a database, is refused; the window or the
// command shows message() and decides by kind().
class VersionError : public Error
{
public:
    enum class Kind {
        UnknownShape,  // made before release 1.0.0: never opened or upgraded
        TooNew,        // made by a newer program
        InUse,         // other connections to the database are open
        StepFailed,    // a step failed; the database stays at the version before it
    };
    VersionError(Kind kind, const QString &message, int databaseVersion = 0);
    Kind kind() const { return m_kind; }
    int databaseVersion() const { return m_databaseVersion; }

private:
    Kind m_kind;
    int m_databaseVersion;
};

QString unknownShapeMessage();
QString tooNewMessage(int databaseVersion);

// Told before each step runs: the step, its number among those to run
// (from 1) and how many there are.
using StepProgress = std::function<void(const Step &step, int number, int total)>;

// Takes the database from its version to the newest, each step in a
// transaction of its own, recorded as it commits. Refuses (VersionError) a
// database of unknown shape or of a newer version; a step that fails is
// rolled back and ends the upgrade there (StepFailed, naming the step).
// Returns the number of steps applied. The caller makes sure nobody else
// uses the database meanwhile (see upgradeDatabase). `program` replaces
// the program's own steps in the tests.
int applySteps(Connection &connection, const StepProgress &progress = {}, const QList<Step> *program = nullptr);

// Takes a database just made from the scripts of version 1 to the newest,
// recording every version.
void completeNewDatabase(Connection &connection);

// What an upgrade killed (or cut by a power loss, or by its server falling)
// in the middle of a commit can leave. Each step is one transaction, and a
// transaction that dies is undone, with one exception: while a commit makes
// a table, Firebird lists the table's first pages in RDB$PAGES outside the
// transaction. A commit that dies then leaves those rows under a relation
// id that RDB$RELATIONS does not have, and the next CREATE TABLE draws the
// same id again, finds the dead pages and fails ("cannot create index",
// "context not defined"), run after run. The mend takes each such id with
// a table of its own (kRecoveryTable) and drops it, which deletes every
// page listed under the id; the dead pages stay unused in the file (a
// validation calls them orphans and frees them). Run by applySteps before
// the steps; returns how many ids (and tables left by a mend itself cut
// short) it mended, 0 on a database with nothing to mend.
int mendInterruptedUpgrade(Connection &connection);
// Whether a dead commit left pages under a relation id that the next
// CREATE TABLE draws (what the mend takes).
bool hasStrandedTablePages(Connection &connection);
// The table the mend makes and drops at once; describe() leaves it out.
extern const QString kRecoveryTable;

// The whole upgrade of a database as an administrator runs it. Nobody else
// may use the database meanwhile: other connections make it refuse
// (VersionError::InUse), except another upgrade of the same database,
// which it waits for (and then finds nothing left to do): of two started
// together, one does it and the other waits, never both. Then a copy
// (db::backupDatabase) into `copyFolder`, or beside the database file when
// that is empty (only for a database opened embedded), named after the
// database, its version and the time; then applySteps. Nothing is copied
// when there is nothing to do.
struct UpgradeReport
{
    int fromVersion = 0;
    int toVersion = 0;
    QString copy; // empty when no copy was needed
};
struct UpgradeCallbacks
{
    std::function<void(const QString &text)> notice;           // waiting for another upgrade
    std::function<bool(qint64 done, qint64 total)> copyProgress;
    std::function<void(const QString &copy)> copied;           // the copy is whole
    StepProgress steps;
};
UpgradeReport upgradeDatabase(Connection &connection, const QString &copyFolder, const UpgradeCallbacks &callbacks = {});

// The other connections to the database open now (embedded engine or
// server); needs the rights of the database's owner to see other users'
// connections.
struct Attachment
{
    qint64 id = 0;
    QString text;          // "program (user, address)"
    bool upgrading = false; // another upgradeDatabase at work
};
QList<Attachment> otherAttachments(Connection &connection);

// The schema as text, one line per column, constraint, index, generator,
// exception, domain, trigger, procedure (with its source) and privilege,
// read from the system tables, in an order that does not depend on how the
// database was made. Without the version record when `withVersionTable` is
// false.
QStringList describe(Connection &connection, bool withVersionTable = true);

// The schema in short: SHA-256 (hex) of describe() without the version
// record, its lines joined by line feeds.
QByteArray shapeOf(Connection &connection);
// Whether the schema is release 1.0.0's (the version record left aside).
bool hasVersionOneShape(Connection &connection);

} // namespace db::schema
