#pragma once

// What the tests (and the benchmark) of upgrades and restores cut short
// share: corvena-db run as an administrator runs it and killed, or its
// server killed, at a chosen moment of its work, and what a database holds,
// table by table, to hold one upgrade against another.

#include "db/database.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>

#include <sys/types.h>

namespace killed {

inline QString corvenaDb()
{
    return qEnvironmentVariable("CORVENA_BIN_DIR") + QStringLiteral("/corvena-db");
}

// The tables of the database, by name.
inline QStringList tables(db::Connection &c)
{
    QStringList out;
    const db::Result r = c.execute(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$VIEW_SOURCE IS NULL ORDER BY 1"));
    for (const auto &t : r.rows())
        out << t[0].toString();
    return out;
}

// Every row of a table as text ("v1|v2|..."), sorted; the moments of the
// version record left out.
inline QStringList rowsOf(db::Connection &c, const QString &table)
{
    const db::Result r = c.execute(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList rows;
    for (const auto &row : r.rows()) {
        QStringList values;
        for (int i = 0; i < r.columnCount(); ++i) {
            if (table == QStringLiteral("VERSAO_BANCO") && r.fields()[i].name == QStringLiteral("APLICADA_EM"))
                continue;
            values << (row[i].isNull() ? QStringLiteral("<null>") : row[i].toString());
        }
        rows << values.join(u'|');
    }
    rows.sort();
    return rows;
}

// Every row of every table as "TABLE: v1|v2|...".
inline QStringList content(db::Connection &c)
{
    QStringList out;
    for (const QString &table : tables(c)) {
        for (const QString &row : rowsOf(c, table))
            out << table + QStringLiteral(": ") + row;
    }
    return out;
}

// Every table as "N linhas <digest of its rows>", the salted hashes of the
// passwords (new each time they are made) left out.
inline QMap<QString, QString> fingerprint(db::Connection &c)
{
    static const QRegularExpression hash(QStringLiteral("\\$argon2id\\$[^|]*"));
    QMap<QString, QString> out;
    for (const QString &table : tables(c)) {
        const QStringList rows = rowsOf(c, table);
        const QString text = rows.join(u'\n').replace(hash, QStringLiteral("<hash>"));
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
        out[table] = QStringLiteral("%1 linhas %2").arg(rows.size()).arg(QString::fromLatin1(digest.toHex().left(16)));
    }
    return out;
}

// When a run is killed: once the first line starting with `after` is out,
// and then the process that writes the database (the command itself, or
// its server) has made `writes` more writes (write system calls, as
// /proc/PID/io counts them: a moment inside a commit, on a fast machine as
// on a slow one), and then `ms` milliseconds later.
struct Moment
{
    QString after;
    int writes = 0;
    int ms = 0;
};

// The write system calls a process made so far; -1 once it is gone.
inline qint64 writesOf(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Whether the process is running (not ended, nor a zombie left for its
// parent).
inline bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(") ");
    return end >= 0 && text.size() > end + 2 && text[end + 2] != 'Z' && text[end + 2] != 'X';
}

// A run of corvena-db: its output, and whether it was killed (not when it
// ended before the moment came).
struct Run
{
    int exitCode = -1;
    bool killed = false;
    QString output;
};

// Runs corvena-db with the arguments, killed (SIGKILL) at `moment` when it
// names a line: the command itself, or `victim` (the pid of its server)
// when given. The writes are those of `writer` (the server) when given,
// else of the process killed. Returns once the command has ended.
inline Run run(const QStringList &arguments, const Moment &moment = {}, qint64 victim = 0, qint64 writerPid = 0)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(corvenaDb(), arguments);
    p.waitForStarted();
    if (!victim)
        victim = p.processId();
    const qint64 writer = writerPid ? writerPid : victim;
    Run result;
    const auto kill = [&] {
        if (moment.writes > 0) {
            const qint64 from = writesOf(writer);
            QElapsedTimer waited;
            waited.start();
            for (qint64 now = from; now >= 0 && now < from + moment.writes && waited.elapsed() < 60000;) {
                if (!running(p.processId()))
                    return;
                now = writesOf(writer);
            }
        }
        if (moment.ms > 0)
            QThread::msleep(static_cast<unsigned long>(moment.ms));
        ::kill(static_cast<pid_t>(victim), SIGKILL);
        result.killed = true;
    };
    const auto take = [&] {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            result.output += line + u'\n';
            if (!result.killed && !moment.after.isEmpty() && line.startsWith(moment.after))
                kill();
        }
    };
    while (p.state() != QProcess::NotRunning && p.waitForReadyRead(120000))
        take();
    p.waitForFinished(120000);
    take();
    result.output += QString::fromUtf8(p.readAll());
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return result;
}

// `corvena-db upgrade DATABASE FOLDER`, killed as run() says.
inline Run upgrade(const QString &database, const QString &folder, const Moment &moment = {}, qint64 victim = 0)
{
    return run({QStringLiteral("upgrade"), database, folder}, moment, victim);
}

} // namespace killed
