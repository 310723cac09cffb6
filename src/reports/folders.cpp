#include "reports/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace reports {

namespace {

const QString kKey = QStringLiteral("ARQUIVOS/ULTIMA_PASTA");

QString &definedPath()
{
    static QString path;
    return path;
}

} // namespace

QString folderStorePath()
{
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
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberFolder(const QString &savedFile)
{
    const QString folder = QFileInfo(savedFile).absolutePath();
    if (folder.isEmpty())
        return;
    QDir().mkpath(QFileInfo(folderStorePath()).absolutePath());
    QSettings store(folderStorePath(), QSettings::IniFormat);
    store.setValue(kKey, folder);
    store.sync();
}

} // namespace reports
