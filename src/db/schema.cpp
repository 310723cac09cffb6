/*
 * Builds a new database's schema from SQL scripts compiled in as Qt resources under :/db, cut into
 * statements and run one at a time. splitScript cuts a script at its terminator, following SET
 * TERM and passing over quotes and comments; runScript executes each statement and tags a failure
 * with the script's name and the statement's start. install runs the fixed scripts of the first
 * release, then the optional demo, then completeNewDatabase, then what the demo adds after it.
 * createDatabase refuses an existing file, installs into a newly created one and removes that file
 * when the install fails.
 */
#include "db/schema.h"

#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initSchemaResources()
{
    // Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one; every function
    // that reads :/db calls it first.
    Q_INIT_RESOURCE(schema);
}

namespace db::schema {

namespace {

const QString kResourceDir = QStringLiteral(":/db");
const QString kDemoScript = QStringLiteral("demo.sql");
const QString kDemoAfterUpgrades = QStringLiteral("demo/after_upgrades.sql");

bool startsWithWord(const QString &text, qsizetype at, QStringView word)
{
    if (text.size() - at < word.size())
        return false;
    if (QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + word.size();
    // The word must not run on into a letter or digit, so "SET" matches in "SET TERM" but not in
    // "SETTINGS".
    return after >= text.size() || !text[after].isLetterOrNumber();
}

void runScript(Connection &connection, const QString &name)
{
    for (const QString &statement : splitScript(scriptText(name))) {
        try {
            connection.executeImmediate(statement);
        } catch (const Error &e) {
            // The error names the script and quotes up to 200 characters of the failing statement.
            throw Error(QStringLiteral("%1: %2\n%3").arg(name, e.message(), statement.left(200)));
        }
    }
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto flush = [&] {
        const QString s = current.trimmed();
        current.clear();
        // Blank statements are dropped, and so is a statement that is only COMMIT or COMMIT WORK.
        if (s.isEmpty())
            return;
        if (s.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0
            || s.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0)
            return;
        statements << s;
    };

    while (i < n) {
        const QChar c = script[i];
        // SET TERM at the start of a statement changes the terminator.
        if (current.trimmed().isEmpty() && startsWithWord(script, i, u"SET")) {
            qsizetype j = i + 3;
            while (j < n && script[j].isSpace())
                ++j;
            if (startsWithWord(script, j, u"TERM")) {
                j += 4;
                while (j < n && script[j].isSpace())
                    ++j;
                // "SET TERM ^ ;": the new terminator, then the old one.
                qsizetype k = j;
                while (k < n && !script[k].isSpace())
                    ++k;
                QString token = script.mid(j, k - j);
                // A token glued to the old terminator loses it: with ';' current, 'SET TERM ^;'
                // sets '^', and later, with '^' current, 'SET TERM ;^' sets ';' again.
                if (token.size() > terminator.size() && token.endsWith(terminator)) {
                    token.chop(terminator.size());
                    k = j + token.size();
                }
                while (k < n && script[k].isSpace())
                    ++k;
                // The old terminator closing the SET TERM line is skipped if present, and the SET
                // TERM itself never becomes a statement.
                if (QStringView(script).mid(k, terminator.size()) == terminator)
                    k += terminator.size();
                terminator = token;
                i = k;
                current.clear();
                continue;
            }
        }
        // Quoted text is copied whole, a doubled quote as in 'it''s' staying inside, so a
        // terminator or comment mark in quotes does not cut the statement; an unclosed quote runs
        // to the end.
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            current += c;
            ++i;
            while (i < n) {
                current += script[i];
                if (script[i] == q) {
                    ++i;
                    if (i < n && script[i] == q) {
                        current += script[i];
                        ++i;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // Comments outside statements are dropped; inside they stay.
            const bool keep = !current.trimmed().isEmpty();
            // A line comment runs up to the newline, which is left for the main loop.
            while (i < n && script[i] != u'\n') {
                if (keep)
                    current += script[i];
                ++i;
            }
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // A block comment with no close swallows the rest of the script.
            const qsizetype stop = end < 0 ? n : end + 2;
            // Comments outside statements are dropped; inside they stay.
            if (!current.trimmed().isEmpty())
                current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // The terminator may be several characters, so it is compared as text at i.
        if (QStringView(script).mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator still becomes a statement.
    flush();
    return statements;
}

QStringList scriptNames()
{
    // release 1.0.0's scripts: never changed, never added to (a change is a
    // step of db/upgrades/)
    return {QStringLiteral("01_registry.sql"),        QStringLiteral("02_movement.sql"),
            QStringLiteral("03_keys.sql"),            QStringLiteral("04_stock_and_sales.sql"),
            QStringLiteral("05_cash_book.sql"),       QStringLiteral("06_payment_sheets.sql"),
            QStringLiteral("07_cash_day.sql"),        QStringLiteral("07_production.sql"),
            QStringLiteral("10_receipts.sql"),        QStringLiteral("12_receipts_fast.sql"),
            QStringLiteral("90_initial.sql")};
}

QStringList upgradeScriptNames()
{
    initSchemaResources();
    QStringList names;
    // Upgrade steps are found by listing the folder, sorted by file name.
    for (const QString &file : QDir(kResourceDir + QStringLiteral("/upgrades"))
                                   .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        names << QStringLiteral("upgrades/") + file;
    return names;
}

QString scriptText(const QString &name)
{
    initSchemaResources();
    QFile f(kResourceDir + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Script %1 não encontrado").arg(name));
    return QString::fromUtf8(f.readAll());
}

void installVersionOne(Connection &connection)
{
    for (const QString &name : scriptNames())
        runScript(connection, name);
}

void install(Connection &connection, bool demo)
{
    installVersionOne(connection);
    // the demo as release 1.0.0 made it, then the same steps as every
    // office's database, then what a demo made today shows besides
    if (demo)
        runScript(connection, kDemoScript);
    completeNewDatabase(connection);
    if (demo)
        runScript(connection, kDemoAfterUpgrades);
}

std::unique_ptr<Connection> createDatabase(const QString &path, bool demo, bool forcedWrites)
{
    // An existing file is never touched: the check comes before Connection::create.
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(path));
    auto connection = Connection::create(path);
    // a file made here is its owner's alone before anything goes into it
    if (DatabaseAddress::parse(path).embedded())
        makePrivateFile(DatabaseAddress::parse(path).path);
    try {
        install(*connection, demo);
    } catch (...) {
        // The connection is closed before its file is removed, and the error, whatever its type,
        // is thrown on.
        connection.reset();
        QFile::remove(path);
        throw;
    }
    if (!forcedWrites)
        return connection;
    // Forced writes come from a fresh connection opened with that option; the creating connection
    // is closed first.
    connection.reset();
    Connection::Options options;
    options.database = path;
    options.forcedWrites = true;
    return Connection::open(options);
}

} // namespace db::schema
