#pragma once

#include "db/backup.h"

#include <QString>

// What the copies and the rebuild of a database share (backup.cpp).

namespace db::detail {

// Whether anybody holds the file or folder: a program holds a database it
// has open (the engine locks the file, flock).
bool held(const QString &path);
// Removes what a killed work left beside the database: the files and
// folders in its folder whose names begin with `prefix`, but those somebody
// holds.
void removeLeftovers(const QString &database, const QString &prefix);
// Writes what the system's cache holds of a file or folder to the disk;
// Error when it cannot.
void syncToDisk(const QString &path);
// Whether the folder where the server keeps the database is the same
// folder here (corvena-db run on the server itself).
bool serverFolderIsHere(const DatabaseAddress &database);

} // namespace db::detail
