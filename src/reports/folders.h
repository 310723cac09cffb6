#pragma once

#include <QString>

class QWidget;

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

// The save dialog of a PDF file ("dlgSalvarPdf"), opened on the proposed
// folder with a name made of `name`; the path chosen, or empty. The folder
// is remembered by the caller once the file is written.
QString choosePdfFile(QWidget *parent, const QString &title, const QString &name);
// The dialog of a folder to save several files in ("dlgPastaPdf"), opened
// on the proposed folder; the folder chosen, or empty.
QString chooseFolder(QWidget *parent, const QString &title);
// A name made fit for a file: the characters a file name cannot hold as "_".
QString fileNameOf(const QString &name);

} // namespace reports
