/*
 * Launches the built program from a private copy in the given folder, beside an INI of its own
 * that points at the chosen server. It runs on the offscreen platform, with user configuration
 * sent under the scratch folder. The result is empty on success, or a message naming the step that
 * failed.
 */
#include "support/programa.h"

#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

QString iniciaPrograma(QProcess &p, const QString &pasta, const QString &servidor)
{
    const QString original = qEnvironmentVariable("CORVENA_BIN_DIR") + QStringLiteral("/corvena");
    if (!QFile::exists(original))
        return QString::fromLatin1(kProgramaAusente);
    const QString programa = pasta + QStringLiteral("/corvena");
    QDir().mkpath(pasta);
    // Any earlier copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(programa);
    if (!QFile::copy(original, programa))
        return QStringLiteral("não foi possível copiar %1 para %2").arg(original, pasta);
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(pasta + QStringLiteral("/Corvena.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return QStringLiteral("não foi possível escrever %1").arg(ini.fileName());
    ini.write(("[DADOS]\nSERVIDOR=" + servidor + "\n").toUtf8());
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // XDG_CONFIG_HOME points under the scratch folder, so no user INI is found and the INI beside
    // the copy decides the server.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratchDir() + QStringLiteral("/sem-config"));
    p.setProcessEnvironment(env);
    p.start(programa);
    if (!p.waitForStarted())
        return QStringLiteral("o programa não iniciou: %1").arg(p.errorString());
    return {};
}

} // namespace testsupport
