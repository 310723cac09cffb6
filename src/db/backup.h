#pragma once

#include <QString>

#include <functional>

// Copies of a database made by the engine itself (the format of Firebird's
// gbak), through Firebird's services manager: the embedded engine for a
// database file, the server for host[/port]:path. The copy streams through
// the service, so the copy file is always on this machine, written and read
// by whoever runs the program, also when the database is on a server.

namespace db {

class Connection;

// A database as the program names it: a file opened embedded, or
// host:path or host/port:path on a Firebird server.
struct DatabaseAddress
{
    QString server; // "host" or "host/port"; empty for a file opened embedded
    QString path;   // the file, on the server when there is one

    static DatabaseAddress parse(const QString &database);
    bool embedded() const { return server.isEmpty(); }
    // The name a connection opens it by (a file's path made absolute).
    QString name() const;
    // The name the services manager is attached by.
    QString serviceManager() const;
};

// Makes the folder (and those above it) when it is missing and leaves it to
// its owner alone (0700); false when it cannot be made. Copies and databases
// are written only their owner may read (0600).
bool makePrivateFolder(const QString &path);
// Leaves a file to its owner alone (0600); false when it cannot.
bool makePrivateFile(const QString &path);

// Told how far the work is: bytes copied so far and, when known, of how
// many. Returning false stops the work (the copy file is not written, the
// database not created).
using BackupProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies the database into `file`, readable by its owner only. The file is
// replaced only once the copy is whole; on any failure (db::Error) it is as it was before. Returns the
// size of the copy.
qint64 backupDatabase(const QString &database, const QString &file, const BackupProgress &progress = {});

// Creates the database from the copy `file` (a file made here readable by
// its owner only). An existing database is never
// overwritten: that is refused (db::Error) and nothing is changed; a restore
// that fails half-way leaves no database behind.
void restoreDatabase(const QString &file, const QString &database, const BackupProgress &progress = {});

// Makes the database anew from a copy of itself (Firebird's backup and
// restore), so that its file holds only what the database holds now:
// nothing of rows changed or deleted before, which old versions of rows
// and the free space of its pages keep until they are written over. The
// new file takes the database's name by a rename, only once it is whole
// and while nobody has the database open (its file is held meanwhile, so
// that nobody opens it): a rebuild killed at any moment leaves the
// database as it was, and what it left beside it is removed by the next
// one. `beforeNaming` runs on the new database before then. Only where the
// database's folder is this machine's (see canRebuildHere); elsewhere
// Error, and nothing changes. Nobody may use the database meanwhile, the
// caller neither: it waits a moment for the file to be free, then fails.
void rebuildDatabase(const QString &database, const std::function<void(Connection &)> &beforeNaming = {});
// Whether rebuildDatabase can replace the database's file from here: a
// file, or a server's database whose folder is this machine's (corvena-db
// run on the server itself).
bool canRebuildHere(const QString &database);

// Ends the program with this exit code once every connection is closed,
// without unloading the embedded engine: for a moment after a service has
// answered its last, the engine still winds down one of its threads, and
// unloading it then (fb_shutdown, or the library's own destructors at exit)
// crashes the program. What the connections wrote is in the files by now.
[[noreturn]] void endProgram(int code);

} // namespace db
