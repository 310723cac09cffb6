#pragma once

#include <QString>

namespace db {
class Error;
}

namespace app {

// What the user is told when the database of Corvena.INI cannot be opened
// at start: the common causes said in Portuguese with the file or the
// server named and what to do; the database's own words kept apart for the
// details box.
struct FalhaAbertura
{
    QString texto;
    QString detalhes;
};

// `banco` is the SERVIDOR value that was tried: a file path, or
// host[/port]:path on a server.
FalhaAbertura explicaFalhaAbertura(const db::Error &erro, const QString &banco);

} // namespace app
