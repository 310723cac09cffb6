#pragma once

// The expected bytes of pages in the dot-matrix printer's text mode (ESC/P),
// written so that a reader can check them against the rows they print.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

namespace testsupport {

// Printer commands with ESC written as "^": esc("^E") is ESC E.
QByteArray esc(const char *texto);

// A row as printed (plain ASCII) with commands put in before the given
// columns (counted from 1, in order; past the end of the row means after
// it): comComandos(" Fornecedor: ANA", {{14, "^E"}, {17, "^F"}}).
QByteArray comComandos(const QString &linha, std::initializer_list<std::pair<int, const char *>> comandos);

} // namespace testsupport
