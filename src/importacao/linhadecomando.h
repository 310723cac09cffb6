#pragma once

#include <QString>

class QTextStream;

namespace db {
class Connection;
}

namespace importacao {

// `corvena-db import KIND FILE DATABASE [--check]`, for an administrator:
// the file read and checked as the window "Importar Planilha" checks it,
// each field taking the column its header names. Prints how the file is
// written, which column fills each field, every refused row (its line, the
// column and why) and how many rows were accepted; then stores them all in
// one transaction, unless `soConfere` (--check). Returns the exit code: 0
// when every row was accepted (and stored, without --check), 1 when the
// file cannot be read or a row is refused (nothing stored), 2 for a kind
// it does not know.
int importaPorComando(QTextStream &out, QTextStream &err, const QString &especie, const QString &arquivo,
                      db::Connection &conexao, bool soConfere);

// The kinds as the command takes them: "fornecedores|clientes|...".
QString especiesDoComando();

} // namespace importacao
