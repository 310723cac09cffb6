#pragma once

#include <QString>
#include <QStringList>

// Corvena.INI: section "DADOS", key "SERVIDOR", the database to open (a file
// path, or host[/port]:path on a server). It and the office's account for
// its server (CorvenaConta.INI, db/account.h) are each looked for in three
// folders in turn, and the first that holds the file gives it:
//   1. the user's configuration folder (~/.config/Corvena),
//   2. the machine's (/etc/corvena, an administrator's for every user),
//   3. the folder of the executable.
// The user's wins: an installed program's folders are not the user's to
// write, and the first start writes the user's file.
namespace app {

QString pastaDoUsuario();
// /etc/corvena, or the folder CORVENA_SYSCONFDIR names (the tests' own).
QString pastaDaMaquina();
QString pastaDoPrograma();
// The three folders, in the order they are searched.
QStringList pastasDeConfiguracao();
QString caminhoIniDoUsuario();
QString caminhoIniDoPrograma();
// The file read: a test's own, else the first of the three folders' that
// exists, else the one beside the executable.
QString caminhoIni();
// Some Corvena.INI exists (a first start has none).
bool iniEncontrado();
// Reads SERVIDOR afresh; empty when the file or the key is missing.
QString lerServidor();
// The office's account for its database server (db/account.h): beside a
// test's own INI, else the first of the three folders' that exists, else
// beside the Corvena.INI read (where it is to be copied).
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
// The tests point the program at an INI file of their own, and at a
// folder of their own instead of the executable's (empty: the program's
// own places again).
void defineCaminhoIni(const QString &caminho);
void definePastaDoPrograma(const QString &pasta);

} // namespace app
