#include "db/upgrade.h"

#include "db/backup.h"
#include "db/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include <map>

#ifndef CORVENA_VERSION
#define CORVENA_VERSION "0.0.0"
#endif

namespace db::schema {

namespace {

const QString kRecordTableScript = QStringLiteral("upgrades/version_record.sql");
// The session variable an upgrade marks its connection with.
const QString kUpgradeMark = QStringLiteral("CORVENA_ATUALIZANDO");
// How long an upgrade waits for another of the same database.
constexpr qint64 kLongestWaitForAnother = 30 * 60 * 1000;

// What describe() gives for a database of release 1.0.0, as SHA-256 of its
// lines joined by line feeds. Made from the scripts of that release; the
// tests hold it against a database they make from them and against a copy
// of one made by that release itself.
constexpr const char *kVersionOneShape = "77fd20bd2aee22165e467d3d74142b809aeab5581a77704a5e1d0f5e82ab7662";

std::map<QString, std::function<void(Transaction &)>> &stepFunctions()
{
    static std::map<QString, std::function<void(Transaction &)>> functions;
    return functions;
}

QList<Step> loadSteps()
{
    static const QRegularExpression stepFile(QStringLiteral("^upgrades/(\\d{3})_(\\w+)\\.sql$"));
    QList<Step> found;
    for (const QString &file : upgradeScriptNames()) {
        const auto m = stepFile.match(file);
        if (!m.hasMatch())
            continue;
        Step step;
        step.version = m.captured(1).toInt();
        step.name = m.captured(2);
        step.script = scriptText(file);
        found << step;
    }
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (found[i].version != i + 2)
            throw Error(QStringLiteral("Os passos de atualização do programa não vão da versão 2 em diante, "
                                       "um a um (%1_%2)")
                            .arg(found[i].version, 3, 10, QLatin1Char('0'))
                            .arg(found[i].name));
    }
    for (const auto &[name, function] : stepFunctions()) {
        auto it = std::find_if(found.begin(), found.end(), [&](const Step &s) { return s.name == name; });
        if (it == found.end())
            throw Error(QStringLiteral("A função de atualização %1 não tem passo").arg(name));
        it->function = function;
    }
    return found;
}

bool recordTableExists(Connection &connection)
{
    return !connection
                .execute(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSAO_BANCO'"))
                .isEmpty();
}

// The record is made by the first upgrade, in a transaction of its own:
// the steps after it write their rows in their own transactions.
void ensureRecordTable(Connection &connection)
{
    if (recordTableExists(connection))
        return;
    Transaction tx(connection);
    for (const QString &statement : splitScript(scriptText(kRecordTableScript)))
        tx.executeImmediate(statement);
    tx.commit();
}

void record(Transaction &tx, int version, const QString &description)
{
    tx.execute(QStringLiteral("INSERT INTO VERSAO_BANCO (VERSAO, APLICADA_EM, PROGRAMA, DESCRICAO) "
                              "VALUES (:V, CURRENT_TIMESTAMP, :P, :D)"),
               {{QStringLiteral("V"), version},
                {QStringLiteral("P"), programVersion()},
                {QStringLiteral("D"), description.left(100)}});
}

QString stepLabel(const Step &step)
{
    return QStringLiteral("%1_%2").arg(step.version, 3, 10, QLatin1Char('0')).arg(step.name);
}

// The most relation ids a mend takes before it gives up: a dead commit
// leaves one per table it was making, and no step makes more than one.
constexpr int kMostStrandedIds = 20;

bool relationExists(Connection &connection, const QString &name)
{
    return !connection
                .execute(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"),
                         {{QStringLiteral("N"), name}})
                .isEmpty();
}

} // namespace

const QString kRecoveryTable = QStringLiteral("CORVENA_RECUPERACAO");

bool hasStrandedTablePages(Connection &connection)
{
    // an id at or after RDB$DATABASE's next relation id, in RDB$PAGES and
    // not in RDB$RELATIONS
    return !connection
                .execute(QStringLiteral(
                    "SELECT FIRST 1 1 FROM RDB$PAGES P CROSS JOIN RDB$DATABASE D "
                    "WHERE P.RDB$RELATION_ID >= D.RDB$RELATION_ID AND NOT EXISTS "
                    "(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)"))
                .isEmpty();
}

int mendInterruptedUpgrade(Connection &connection)
{
    int mended = 0;
    // a mend cut short itself: the table made, or its drop not committed
    // (a drop that died half-way leaves the table without its pages, which
    // a drop again removes whole)
    if (relationExists(connection, kRecoveryTable)) {
        connection.executeImmediate(QStringLiteral("DROP TABLE ") + kRecoveryTable);
        ++mended;
    }
    while (hasStrandedTablePages(connection)) {
        if (mended > kMostStrandedIds)
            throw Error(QStringLiteral("O banco de dados tem sobras de uma atualização interrompida que esta versão "
                                       "não consegue desfazer. Nada foi alterado nas suas tabelas."));
        // the table takes the stranded id, and its drop deletes every page
        // RDB$PAGES lists under that id, the dead commit's with its own
        connection.executeImmediate(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(kRecoveryTable));
        connection.executeImmediate(QStringLiteral("DROP TABLE ") + kRecoveryTable);
        ++mended;
    }
    return mended;
}

QString programVersion()
{
    return QStringLiteral(CORVENA_VERSION);
}

const QList<Step> &steps()
{
    static const QList<Step> all = loadSteps();
    return all;
}

int newestVersion()
{
    return 1 + static_cast<int>(steps().size());
}

StepFunction::StepFunction(const QString &stepName, std::function<void(Transaction &)> function)
{
    stepFunctions()[stepName] = std::move(function);
}

VersionError::VersionError(Kind kind, const QString &message, int databaseVersion)
    : Error(message), m_kind(kind), m_databaseVersion(databaseVersion)
{
}

QString unknownShapeMessage()
{
    return QStringLiteral("Este banco de dados foi feito por uma versão do Corvena anterior à 1.0.0: esta versão "
                          "não sabe o que ele tem, e não o abre nem o atualiza. Nada foi alterado nele.");
}

QString tooNewMessage(int databaseVersion)
{
    return QStringLiteral("Este banco de dados é da versão %1, mais nova que esta versão do Corvena (%2). "
                          "Instale a versão mais nova do programa.")
        .arg(databaseVersion)
        .arg(newestVersion());
}

QByteArray shapeOf(Connection &connection)
{
    const QByteArray lines = describe(connection, false).join(u'\n').toUtf8();
    return QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex();
}

bool hasVersionOneShape(Connection &connection)
{
    return shapeOf(connection) == kVersionOneShape;
}

DatabaseVersion databaseVersion(Connection &connection)
{
    DatabaseVersion v;
    if (recordTableExists(connection)) {
        const Result r = connection.execute(
            QStringLiteral("SELECT VERSAO, APLICADA_EM, PROGRAMA, DESCRICAO FROM VERSAO_BANCO ORDER BY VERSAO"));
        for (const auto &row : r.rows())
            v.history << VersionRecord{row[0].toInt(), row[1].toDateTime(), row[2].toString(), row[3].toString()};
    }
    if (!v.history.isEmpty()) {
        v.recorded = true;
        v.version = v.history.last().version;
        return v;
    }
    // no record: release 1.0.0 by its shape, or something older
    if (hasVersionOneShape(connection))
        v.version = 1;
    else
        v.state = DatabaseVersion::State::UnknownShape;
    return v;
}

namespace {

// Runs the steps after `from` (the database's version, recorded or not)
// one transaction each; the first to commit on a database without a record
// also records version 1, as `versionOne` says it came to be.
int runSteps(Connection &connection, const QList<Step> &all, int from, bool recorded, const QString &versionOne,
             const StepProgress &progress)
{
    QList<Step> pending;
    for (const Step &step : all) {
        if (step.version > from)
            pending << step;
    }
    if (pending.isEmpty() && recorded)
        return 0;

    mendInterruptedUpgrade(connection);
    ensureRecordTable(connection);
    if (pending.isEmpty()) {
        Transaction tx(connection);
        record(tx, 1, versionOne);
        tx.commit();
        return 0;
    }
    int at = from;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const Step &step = pending[i];
        if (progress)
            progress(step, static_cast<int>(i) + 1, static_cast<int>(pending.size()));
        try {
            Transaction tx(connection);
            for (const QString &statement : splitScript(step.script))
                tx.executeImmediate(statement);
            if (step.function)
                step.function(tx);
            if (!recorded)
                record(tx, 1, versionOne);
            record(tx, step.version, stepLabel(step));
            tx.commit();
        } catch (const Error &e) {
            // what to do next: a cause that passes (a full disk, a server
            // down) is gone the next time; one that comes back is no use
            // trying again and again
            throw VersionError(VersionError::Kind::StepFailed,
                               QStringLiteral("A atualização para a versão %1 (%2) falhou; o banco de dados continua "
                                              "na versão %3, inteiro: nada deste passo ficou nele.\n%4\n"
                                              "Quando a causa passar (falta de espaço em disco, o servidor fora do ar, "
                                              "o banco aberto em outro programa), atualize de novo: a atualização "
                                              "recomeça deste passo. Se falhar de novo do mesmo modo, não adianta "
                                              "repetir: restaure a cópia feita antes da atualização e procure o "
                                              "suporte do Corvena.")
                                   .arg(step.version)
                                   .arg(stepLabel(step))
                                   .arg(at)
                                   .arg(e.message()),
                               at);
        }
        recorded = true;
        at = step.version;
    }
    return static_cast<int>(pending.size());
}

} // namespace

int applySteps(Connection &connection, const StepProgress &progress, const QList<Step> *program)
{
    const QList<Step> &all = program ? *program : steps();
    const int newest = all.isEmpty() ? 1 : all.last().version;
    const DatabaseVersion found = databaseVersion(connection);
    if (found.state == DatabaseVersion::State::UnknownShape)
        throw VersionError(VersionError::Kind::UnknownShape, unknownShapeMessage());
    if (found.version > newest)
        throw VersionError(VersionError::Kind::TooNew, tooNewMessage(found.version), found.version);
    if (found.version == newest)
        return 0;
    return runSteps(connection, all, found.version, found.recorded,
                    QStringLiteral("1.0.0 (reconhecida pela forma)"), progress);
}

void completeNewDatabase(Connection &connection)
{
    runSteps(connection, steps(), 1, false, QStringLiteral("1.0.0 (banco novo)"), {});
}

QList<Attachment> otherAttachments(Connection &connection)
{
    return connection.snapshot([](Transaction &tx) {
        const Result r = tx.execute(QStringLiteral(
            "SELECT A.MON$ATTACHMENT_ID, TRIM(A.MON$REMOTE_PROCESS), TRIM(A.MON$USER), TRIM(A.MON$REMOTE_ADDRESS), "
            "(SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES V WHERE V.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID "
            "AND V.MON$VARIABLE_NAME = :MARCA) FROM MON$ATTACHMENTS A "
            "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND COALESCE(A.MON$SYSTEM_FLAG, 0) = 0"),
                                    {{QStringLiteral("MARCA"), kUpgradeMark}});
        QList<Attachment> found;
        for (const auto &row : r.rows()) {
            const QString program = row[1].toString().isEmpty() ? QStringLiteral("?")
                                                                 : QFileInfo(row[1].toString()).fileName();
            const QString where = row[3].toString().isEmpty() ? QStringLiteral("esta máquina") : row[3].toString();
            found << Attachment{row[0].toLongLong(), QStringLiteral("%1 (%2, %3)").arg(program, row[2].toString(), where),
                                row[4].toInt() > 0};
        }
        return found;
    });
}

namespace {

// Waits while an upgrade that began earlier works on the database (it goes
// first: the one attached first), and refuses while anybody else uses it.
// A connection that has just attached may not have marked itself an
// upgrade yet: others are looked at again for a moment before refusing.
void waitForOthers(Connection &connection, const UpgradeCallbacks &callbacks)
{
    connection.execute(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :MARCA, '1') FROM RDB$DATABASE"),
                       {{QStringLiteral("MARCA"), kUpgradeMark}});
    const qint64 me = connection.execute(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                          .row(0)[0]
                          .toLongLong();
    QElapsedTimer waiting;
    waiting.start();
    bool told = false;
    for (;;) {
        const QList<Attachment> others = otherAttachments(connection);
        const bool earlierUpgrade = std::any_of(others.begin(), others.end(), [&](const Attachment &a) {
            return a.upgrading && a.id < me;
        });
        QStringList users;
        for (const Attachment &a : others) {
            if (!a.upgrading)
                users << a.text;
        }
        if (earlierUpgrade) {
            if (waiting.elapsed() > kLongestWaitForAnother)
                throw VersionError(VersionError::Kind::InUse,
                                   QStringLiteral("Outra atualização deste banco de dados não terminou em %1 minutos. "
                                                  "Nada foi alterado por esta.")
                                       .arg(kLongestWaitForAnother / 60000));
            if (!told && callbacks.notice)
                callbacks.notice(QStringLiteral("Outra atualização deste banco de dados está em curso; esperando "
                                                "ela terminar…"));
            told = true;
        } else if (users.isEmpty()) {
            return;
        } else if (waiting.elapsed() > 2000) {
            throw VersionError(VersionError::Kind::InUse,
                               QStringLiteral("O banco de dados está aberto em outra(s) %1 conexão(ões): %2.\n"
                                              "Feche o Corvena em todas as estações (e qualquer outro programa que "
                                              "use o banco) e tente de novo. Nada foi alterado.")
                                   .arg(users.size())
                                   .arg(users.join(QStringLiteral("; "))));
        }
        QThread::msleep(250);
    }
}

} // namespace

UpgradeReport upgradeDatabase(Connection &connection, const QString &copyFolder, const UpgradeCallbacks &callbacks)
{
    UpgradeReport report;
    const auto check = [&] {
        const DatabaseVersion found = databaseVersion(connection);
        if (found.state == DatabaseVersion::State::UnknownShape)
            throw VersionError(VersionError::Kind::UnknownShape, unknownShapeMessage());
        if (found.version > newestVersion())
            throw VersionError(VersionError::Kind::TooNew, tooNewMessage(found.version), found.version);
        return found.version;
    };
    report.fromVersion = report.toVersion = check();
    if (report.fromVersion == newestVersion())
        return report;
    waitForOthers(connection, callbacks);
    // another upgrade may have done it meanwhile
    report.fromVersion = report.toVersion = check();
    if (report.fromVersion == newestVersion())
        return report;

    const DatabaseAddress address = DatabaseAddress::parse(connection.databaseName());
    QString folder = copyFolder;
    if (folder.isEmpty()) {
        if (!address.embedded())
            throw Error(QStringLiteral("Diga em que pasta desta máquina vai a cópia de segurança do banco do "
                                       "servidor. Nada foi alterado."));
        folder = QFileInfo(address.path).absolutePath();
    }
    // a folder made for the copy is its owner's alone; one that exists is
    // left as it is
    if (!QFileInfo(folder).isDir() && !makePrivateFolder(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1. Nada foi alterado.").arg(folder));
    report.copy = QDir(folder).absoluteFilePath(
        QStringLiteral("%1-versao%2-%3.fbk")
            .arg(QFileInfo(address.path).completeBaseName())
            .arg(report.fromVersion)
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"))));
    try {
        backupDatabase(connection.databaseName(), report.copy, callbacks.copyProgress);
    } catch (const Error &e) {
        throw Error(e.message() + QStringLiteral("\nA atualização não começou: nada foi alterado no banco de dados."));
    }
    if (callbacks.copied)
        callbacks.copied(report.copy);

    const QString copyNamed = QStringLiteral("\nA cópia feita antes da atualização: %1").arg(report.copy);
    try {
        if (mendInterruptedUpgrade(connection) > 0 && callbacks.notice)
            callbacks.notice(QStringLiteral("Uma atualização anterior deste banco de dados foi interrompida no meio "
                                            "de um passo; o que ela deixou pela metade foi desfeito."));
        applySteps(connection, callbacks.steps);
    } catch (const VersionError &e) {
        throw VersionError(e.kind(), e.message() + copyNamed, e.databaseVersion());
    } catch (const Error &e) {
        throw Error(e.message() + copyNamed);
    }
    report.toVersion = newestVersion();
    return report;
}

} // namespace db::schema
