#pragma once

// What the Debian package puts on a machine, shared by the test of the
// installation and the test of the package itself.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The program's own library, in its private folder of the machine's
// architecture (/usr/lib/x86_64-linux-gnu/corvena/libcorvena.so).
inline QString bibliotecaInstalada()
{
    QProcess p;
    p.start(QStringLiteral("dpkg-architecture"), {QStringLiteral("-qDEB_HOST_MULTIARCH")});
    p.waitForFinished(60000);
    return QStringLiteral("/usr/lib/%1/corvena/libcorvena.so")
        .arg(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed());
}

// Every file installed, sorted; besides them only the empty /etc/corvena.
inline QStringList arquivosInstalados()
{
    QStringList arquivos{QStringLiteral("/usr/bin/corvena"),
                         QStringLiteral("/usr/bin/corvena-db"),
                         bibliotecaInstalada(),
                         QStringLiteral("/usr/share/applications/corvena.desktop"),
                         QStringLiteral("/usr/share/doc/corvena/changelog.gz"),
                         QStringLiteral("/usr/share/doc/corvena/copyright"),
                         QStringLiteral("/usr/share/icons/hicolor/256x256/apps/corvena.png"),
                         QStringLiteral("/usr/share/icons/hicolor/scalable/apps/corvena.svg"),
                         QStringLiteral("/usr/share/man/man1/corvena-db.1.gz"),
                         QStringLiteral("/usr/share/man/man1/corvena.1.gz")};
    arquivos.sort();
    return arquivos;
}

} // namespace testsupport
