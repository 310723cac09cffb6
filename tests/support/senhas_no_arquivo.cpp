/*
 * Scans a file's raw bytes for each password in three forms: one byte per character, and two bytes
 * per character with the zero byte after (little-endian) or before (big-endian) each one.
 */
#include "support/senhas_no_arquivo.h"

#include <QByteArray>
#include <QFile>

namespace testsupport {

QStringList senhasNoArquivo(const QString &arquivo, const QStringList &senhas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(arquivo));
    const QByteArray bytes = f.readAll();
    QStringList achadas;
    for (const QString &senha : senhas) {
        QByteArray le, be;
        for (const QChar ch : senha) {
            // Only the low byte of each character is kept, so these forms match UTF-16 exactly
            // only for characters below 256.
            le.append(static_cast<char>(ch.unicode() & 0xff)).append('\0');
            be.append('\0').append(static_cast<char>(ch.unicode() & 0xff));
        }
        if (bytes.contains(senha.toLatin1()) || bytes.contains(le) || bytes.contains(be))
            achadas << senha;
    }
    return achadas;
}

} // namespace testsupport
