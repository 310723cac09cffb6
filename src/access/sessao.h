#pragma once

#include <QString>

#include <optional>

// Who is working, and at which workstation: the session.
//
// On a server the server is the judge, not the program. Every user of the
// program is a user of the Firebird server (db::serverUserOf: CV_ and his
// login), whose password the server keeps and checks (SRP: neither the
// password nor anything that opens it is in the database or on a
// workstation). The workstation enters the database as the person who
// logged in, with the role CORVENA_ESTACAO, and the database knows him by
// CURRENT_USER:
//
// - the account of CorvenaConta.INI, which every workstation's users can
//   read, is only the door (role CORVENA_PORTARIA): it runs the login's
//   count of tries and reads what the program shows before the login
//   (the version, the company, the configuration, the open cash day), and
//   nothing else;
// - USUARIO, GRUPO and CONFIGACESSO are changed only by a master user (their
//   triggers ask the server who is connected), and on a server USUARIO holds
//   no password nor hash; the master users' server accounts are the
//   administrators of the server's users (the security database's
//   administrator role, used through the services manager only), so the
//   users made, changed and removed in "Cadastro de Usuários" are made,
//   changed and removed on the server at once; they give no right in the
//   database beyond a master's;
// - every row of REGISTRO_OPERACAO names the user the connection is and the
//   address the server sees (its trigger fills them and refuses a row that
//   names someone else); nobody changes or deletes one;
// - a try to log in is counted by the database (TENTA_ENTRADA, with the
//   login's row held) before the password is checked, whether the login is
//   anybody's or not; after three in a row without an admission the next
//   waits, and only the procedures touch the count. Tries made around the
//   program, straight at the server with the client tools, meet the
//   server's own delay after repeated failures (about 8 s every four).
//
// On one computer (embedded) nothing of this is needed: the file is its
// owner's alone, and the program enters it with its built-in account, as
// the database's owner. The password is checked against its Argon2id hash
// in USUARIO (the hash runs for an unknown login too, so both take the same
// time), with the same count of tries.
//
// An office's users move to the server with `corvena-db account`: the
// users of a database of release 1.0.0 keep their passwords (their server
// users are made from them while the upgrade hashes them away); the others
// get a provisional password that the command prints, changed at their
// first login (TROCA_SENHA), as a master user's new password for someone
// else is.

namespace db {
class Connection;
}

namespace accesscontrol {

// The user admitted, as the rest of the program knows him: a plain value,
// kept for the run.
struct Sessao
{
    int cdUsuario = 0;
    QString login;
    QString master;            // "S" or "N"
    std::optional<int> cdGrupo;
    bool trocaSenha = false;   // must choose a new password now
    bool noServidor = false;   // the server knows him (else one computer)
};

// A user's own new password, typed twice at his first login after a
// provisional one: kept by the server (its own statement for a user's own
// password), or as its hash on one computer; TROCA_SENHA cleared.
void trocaSenhaPropria(db::Connection &conexao, const Sessao &sessao, const QString &nova);

} // namespace accesscontrol
