/*
 * Gives the tests throwaway database files and scratch files, all inside one temporary folder that
 * lasts as long as the test program. Each kind of database is built once into a template, by the
 * schema scripts, by a restore from a backup or by the version-one scripts. Each caller then gets
 * its own numbered copy, so tests never share a file. Every helper that hands out a database first
 * installs a handler that aborts the program when a dialog appears during a transaction. NoteEntry
 * pairs a master and a detail dataset over the tables that createNoteTables adds.
 */
#include "support/testdb.h"

#include "app/guardadialogo.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace testsupport {

namespace {

QTemporaryDir &folder()
{
    // A function-local static, so the folder is created on first use and removed at program exit;
    // every helper here writes into it.
    static QTemporaryDir dir;
    return dir;
}

QString templatePath(bool demo)
{
    static QString plain, withDemo;
    QString &path = demo ? withDemo : plain;
    // An empty path means that variant is not built yet; demo and plain templates are each built
    // at most once and cached in their own static.
    if (path.isEmpty()) {
        const QString p = folder().filePath(demo ? QStringLiteral("template-demo.fdb") : QStringLiteral("template.fdb"));
        db::schema::createDatabase(p, demo, false); // closed again when the connection goes
        path = p;
    }
    return path;
}

// A dialog shown while a transaction is open fails the test program at
// once, with the dialog named.
void failOnDialogsInTransactions()
{
    // The lambda runs only when this static is initialised, so the handler is installed once
    // however often this is called.
    static const bool installed = [] {
        app::defineReacaoDialogoEmTransacao([](const QString &falta) { qFatal("%s", qPrintable(falta)); });
        return true;
    }();
    Q_UNUSED(installed);
}

// A template made once per program by `make`, copied for each caller.
QString copyOf(QString &templ, const QString &name, const std::function<void(const QString &)> &make)
{
    failOnDialogsInTransactions();
    // Works like templatePath, except that `make` decides how the template is built; the caller's
    // own static `templ` keeps it for later calls.
    if (templ.isEmpty()) {
        const QString p = folder().filePath(name);
        make(p);
        templ = p;
    }
    // One counter shared by every copyOf caller, so version-one and empty version-one copies never
    // collide (old1, old2, ...); freshDatabasePath numbers its db files separately.
    static int counter = 0;
    const QString path = folder().filePath(QStringLiteral("old%1.fdb").arg(++counter));
    if (!QFile::copy(templ, path))
        qFatal("could not copy %s to %s", qPrintable(templ), qPrintable(path));
    // Leaves the copy at exactly owner read and write (0600), whatever mode the template had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

QString arquivoDosTestes(const QString &caminho)
{
    // CORVENA_TESTS_DIR must be a string literal, joined to "/" at compile time.
    return QStringLiteral(CORVENA_TESTS_DIR "/") + caminho;
}

QString versionOneFixture()
{
    return QStringLiteral(CORVENA_TESTS_DIR "/db/fixtures/corvena-v1.fbk");
}

QString versionOneDatabasePath()
{
    static QString templ;
    return copyOf(templ, QStringLiteral("template-v1-data.fdb"),
                  [](const QString &p) { db::restoreDatabase(versionOneFixture(), p); });
}

QString emptyVersionOneDatabasePath()
{
    static QString templ;
    return copyOf(templ, QStringLiteral("template-v1.fdb"), [](const QString &p) {
        auto c = db::Connection::create(p);
        db::schema::installVersionOne(*c);
    });
}

QString scratchDir()
{
    return folder().path();
}

QString scratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder().filePath(name);
    QFile f(path);
    // A short write fails like a failed open; a file already there under that name is truncated.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
    return path;
}

QString freshDatabasePath(bool demo)
{
    failOnDialogsInTransactions();
    static int counter = 0;
    const QString path = folder().filePath(QStringLiteral("db%1.fdb").arg(++counter));
    if (!QFile::copy(templatePath(demo), path))
        qFatal("could not copy the template database to %s", qPrintable(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void createNoteTables(db::Connection &c)
{
    c.executeImmediate("CREATE TABLE NOTA (CD_NOTA INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(20), "
                       "SITUACAO CHAR(1) DEFAULT 'A')");
    c.executeImmediate("CREATE SEQUENCE GEN_NOTA");
    c.executeImmediate("CREATE TRIGGER NOTA_CHAVE FOR NOTA BEFORE INSERT AS "
                       "BEGIN NEW.CD_NOTA = NEXT VALUE FOR GEN_NOTA; END");
    c.executeImmediate("CREATE TABLE ITEM_NOTA (CD_ITEM INTEGER NOT NULL PRIMARY KEY, "
                       "CD_NOTA INTEGER REFERENCES NOTA, QUANT NUMERIC(15,2) CHECK (QUANT >= 1))");
    c.executeImmediate("CREATE SEQUENCE GEN_ITEM_NOTA");
    c.executeImmediate("CREATE TRIGGER ITEM_NOTA_CHAVE FOR ITEM_NOTA BEFORE INSERT AS "
                       "BEGIN NEW.CD_ITEM = NEXT VALUE FOR GEN_ITEM_NOTA; END");
    c.execute("insert into NOTA (CD_NOTA, DESCRICAO) values (1, 'ANTIGA')");
    c.execute("insert into ITEM_NOTA (CD_ITEM, CD_NOTA, QUANT) values (1, 1, 5)");
}

NoteEntry::NoteEntry(db::Connection *c)
    : notas(c, "SELECT * FROM NOTA ORDER BY CD_NOTA"),
      itens(c, "SELECT * FROM ITEM_NOTA WHERE CD_NOTA = :CD_NOTA ORDER BY CD_ITEM")
{
    itens.setLinkFields(&notas, {{"CD_NOTA", "CD_NOTA"}});
    // Starts with key 0, so the detail dataset opens with no note's items until the link to
    // `notas` moves it.
    itens.setParam("CD_NOTA", 0);
    notas.open();
    itens.open();
}

void NoteEntry::type(const QList<int> &quantities, const QString &description)
{
    notas.append();
    // Only a placeholder: the BEFORE INSERT trigger replaces CD_NOTA with the next GEN_NOTA value
    // when the row is written.
    notas.setValue("CD_NOTA", 1);
    if (!description.isEmpty())
        notas.setValue("DESCRICAO", description);
    notas.post();
    // An empty list gives a note with no items; each quantity below 1 would break the CHECK on
    // QUANT once written.
    for (int q : quantities) {
        itens.append();
        itens.setValue("CD_ITEM", 1);
        itens.setValue("QUANT", q);
        itens.post();
    }
}

std::unique_ptr<db::Connection> freshDatabase(bool demo)
{
    return db::Connection::open(freshDatabasePath(demo));
}

int modo(const QString &caminho)
{
    struct stat st;
    // A failed stat, for instance on a missing path, gives -1.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits; a regular file with mode 0100600 gives 0600.
    return static_cast<int>(st.st_mode & 07777);
}

} // namespace testsupport
