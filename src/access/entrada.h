#pragma once

#include "access/sessao.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace accesscontrol {

// What came of a try to log in.
struct Entrada
{
    enum class Situacao {
        Admitido,       // the password matched: the user is in
        SenhaIncorreta, // no user has that login, or the password is not his: told alike
        Aguarde,        // too soon after wrong passwords: not checked, not counted
    };
    Situacao situacao = Situacao::SenhaIncorreta;
    QString login;     // as typed
    // the user admitted (who he is, where he works); empty when refused
    std::optional<Sessao> sessao;
    int erros = 0;     // tries in a row for the login without an admission, this one included
    // how long the next try has to wait (Aguarde: how long this one still had to)
    int segundos = 0;

    bool admitido() const { return situacao == Situacao::Admitido; }
};

// After how many tries in a row without an admission the next one waits.
inline constexpr int kErrosSemEspera = 3;
// The longest a try waits.
inline constexpr int kEsperaMaxima = 30;

// Seconds the next try waits after `erros` tries in a row without an
// admission: none for fewer than three, then 2, 4, 8, 16 and at most 30
// (the database's TENTA_ENTRADA counts the same).
int esperaApos(int erros);

// One try to log in (see sessao.h): counted by the database before the
// password is checked (unknown logins and wrong passwords alike, in words
// and in time), then checked: on a server by the server itself, the
// connection entering as the person when it is his (`conexao` then is his
// from here on, and db::serverAccount() too); on one computer against the
// hash kept in USUARIO. A try that comes sooner than esperaApos() allows
// is not checked at all. Several transactions of its own: never call it
// with one open.
Entrada entra(db::Connection &conexao, const QString &login, const QString &senha);

} // namespace accesscontrol
