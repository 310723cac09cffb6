#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace db {

class Connection;

// Builds a new Corvena database from the SQL scripts compiled into the
// program (the db/ folder of the sources).
namespace schema {

// Splits an isql-style script into statements: ';' ends a statement until
// "SET TERM x ;" chooses another terminator (for procedure and trigger
// bodies); quoted text and comments are respected, COMMIT lines dropped.
QStringList splitScript(const QString &script);

// The scripts of version 1 (release 1.0.0) in the order they are applied,
// without the demo data.
QStringList scriptNames();
// The scripts of db/upgrades/ ("upgrades/002_name.sql"), in name order.
QStringList upgradeScriptNames();
QString scriptText(const QString &name);

// Makes an empty database what release 1.0.0 made: version 1, unrecorded.
// For the tests of upgrades.
void installVersionOne(Connection &connection);

// Makes an empty database the newest version (version 1 and every upgrade
// step, recorded), then adds the demo data when asked.
void install(Connection &connection, bool demo);

// Creates the file and installs everything. Refuses (db::Error) when the
// path already exists; the existing file is left untouched. A database for
// real use gets forced (synchronous) writes; scratch databases of the tests
// may go without.
std::unique_ptr<Connection> createDatabase(const QString &path, bool demo = false, bool forcedWrites = true);

} // namespace schema
} // namespace db
