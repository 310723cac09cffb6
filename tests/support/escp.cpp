/*
 * Builds expected ESC/P bytes: '^' becomes ESC, and commands are spliced into rows before 1-based
 * columns.
 */
#include "support/escp.h"

namespace testsupport {

QByteArray esc(const char *texto)
{
    QByteArray bytes(texto);
    bytes.replace('^', '\x1b');
    return bytes;
}

QByteArray comComandos(const QString &linha, std::initializer_list<std::pair<int, const char *>> comandos)
{
    QByteArray out;
    qsizetype de = 0;
    for (const auto &[coluna, comando] : comandos) {
        // Column 14, cut after de 0, copies characters 0 to 12, then de becomes 13.
        out += linha.mid(de, coluna - 1 - de).toLatin1();
        out += esc(comando);
        de = coluna - 1;
    }
    return out + linha.mid(de).toLatin1();
}

} // namespace testsupport
