#pragma once

#include <QString>

// Corvena.INI: section "DADOS", key "SERVIDOR", the database to open (a file
// path, or host[/port]:path on a server). Two places hold it: the user's
// configuration folder (~/.config/Corvena/Corvena.INI) and the folder of
// the executable. The user's wins when it exists: an installed program's
// folder is not the user's to write.
namespace app {

QString caminhoIniDoUsuario();
QString caminhoIniDoPrograma();
// The file read: a test's own, else the user's when it exists, else the
// one beside the executable.
QString caminhoIni();
// Some Corvena.INI exists (a first start has none).
bool iniEncontrado();
// Reads SERVIDOR afresh; empty when the file or the key is missing.
QString lerServidor();
// The office's account for its database server (db/account.h), kept beside
// the Corvena.INI read.
QString arquivoDaConta();
// Writes a Corvena.INI naming the database, in the user's folder (a test's
// own file when it has one); false when it cannot.
bool gravaIni(const QString &servidor);
// The tests point the program at an INI file of their own.
void defineCaminhoIni(const QString &caminho);

} // namespace app
