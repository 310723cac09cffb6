#pragma once

#include <QString>

// The folder a save dialog proposes (a report's PDF, a list's spreadsheet):
// the last one the user saved into, remembered across runs, or else the
// user's documents folder, or else the home folder.
namespace reports {

QString proposedFolder();
// Remembers the folder of a file just saved.
void rememberFolder(const QString &savedFile);
// Where the folder is remembered (a small INI file in the user's
// configuration folder); the tests keep theirs apart.
QString folderStorePath();
void setFolderStorePath(const QString &path);

} // namespace reports
