/*
 * Proposes, remembers and asks for the places where the printouts are saved. proposedFolder()
 * reads the last folder from an INI file at folderStorePath(), then falls back to the documents
 * folder, then to the home folder. rememberFolder() writes that folder after a save.
 * choosePdfFile() and chooseFolder() open Qt file dialogs on the proposed folder and return the
 * chosen path or an empty string. Neither remembers anything, so callers must call
 * rememberFolder() once the file is written. fileNameOf() turns a caption into a usable file name.
 */
#include "reports/folders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace reports {

namespace {

// QSettings reads the "/" as a group separator, so the value sits under the "ARQUIVOS" section of
// the INI file.
const QString kKey = QStringLiteral("ARQUIVOS/ULTIMA_PASTA");

// A function-local static: an empty value means the default store is used.
QString &definedPath()
{
    static QString path;
    return path;
}

} // namespace

QString folderStorePath()
{
    // The override wins whenever it is non-empty, so setting it back to an empty string restores
    // the default location.
    if (!definedPath().isEmpty())
        return definedPath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Corvena/pastas.ini");
}

void setFolderStorePath(const QString &path)
{
    definedPath() = path;
}

QString proposedFolder()
{
    const QSettings store(folderStorePath(), QSettings::IniFormat);
    const QString last = store.value(kKey).toString();
    // A remembered folder that no longer exists, or is no longer a directory, is skipped.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberFolder(const QString &savedFile)
{
    // absolutePath() gives the file's folder even when the path given is relative.
    const QString folder = QFileInfo(savedFile).absolutePath();
    if (folder.isEmpty())
        return;
    // The store's folder is created first, so the INI file has a place to be written, on the first
    // run too.
    QDir().mkpath(QFileInfo(folderStorePath()).absolutePath());
    QSettings store(folderStorePath(), QSettings::IniFormat);
    store.setValue(kKey, folder);
    store.sync();
}

QString fileNameOf(const QString &name)
{
    QString file = name;
    // Each of the nine characters becomes "_". For example, "NF 12/3" gives "NF 12_3".
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        file.replace(c, u'_');
    return file;
}

QString choosePdfFile(QWidget *parent, const QString &title, const QString &name)
{
    // The dialog opens with the proposed folder and the cleaned name plus ".pdf" already filled
    // in.
    QFileDialog dialog(parent, title, QDir(proposedFolder()).filePath(fileNameOf(name) + QStringLiteral(".pdf")),
                       QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgSalvarPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // A name typed without an extension gets ".pdf" appended.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString chooseFolder(QWidget *parent, const QString &title)
{
    QFileDialog dialog(parent, title, proposedFolder());
    dialog.setObjectName(QStringLiteral("dlgPastaPdf"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace reports
