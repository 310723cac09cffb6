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
// A key of a section of an INI file, read as Windows reads it (the value
// as it stands, trimmed); empty when the file, the section or the key is
// missing.
QString valorIni(const QString &arquivo, const QString &secao, const QString &chave);
// A file of this user's own on this workstation, beside the user's
// Corvena.INI (beside a test's own INI when it has one).
QString caminhoAoLadoDoIni(const QString &nome);
// Writes a Corvena.INI naming the database, in the user's folder (a test's
// own file when it has one); false when it cannot.
bool gravaIni(const QString &servidor);
// Writes an INI file whole (in UTF-8, its folder made when missing); the
// old file stays until the new one is complete. False when it cannot.
bool gravaArquivoIni(const QString &caminho, const QString &conteudo);
// The tests point the program at an INI file of their own.
void defineCaminhoIni(const QString &caminho);

} // namespace app
