#pragma once

#include <QString>

#include <optional>

namespace db {
class Transaction;
}

namespace accesscontrol {

// What came of a try to log in.
struct Entrada
{
    enum class Situacao {
        Admitido,      // the password matched: the user is in
        NaoCadastrado, // no user has that login
        SenhaIncorreta,
        Aguarde,       // too soon after wrong passwords: not checked, not counted
    };
    Situacao situacao = Situacao::NaoCadastrado;
    QString login;     // as typed
    // the user the login names (admitted or refused by his password)
    std::optional<int> cdUsuario;
    QString master;    // "S" or "N" of the admitted user
    std::optional<int> cdGrupo;
    int erros = 0;     // wrong passwords in a row for the login, this one included
    // how long the next try has to wait (Aguarde: how long this one still had to)
    int segundos = 0;

    bool admitido() const { return situacao == Situacao::Admitido; }
};

// After how many wrong passwords in a row the next try waits.
inline constexpr int kErrosSemEspera = 3;
// The longest a try waits.
inline constexpr int kEsperaMaxima = 30;

// Seconds the next try waits after `erros` wrong passwords in a row: none
// for fewer than three, then 2, 4, 8, 16 and at most 30.
int esperaApos(int erros);

// One try to log in, within the caller's transaction (committed even when
// refused: the count of wrong passwords has to stay). Reads only the row of
// the login typed (the first by code when two share it); the password is
// checked against its hash. Wrong passwords are counted per login name on the
// server's clock, so neither another workstation nor starting the program
// again resets them; an admission does. A try that comes sooner than
// esperaApos() allows is not checked at all.
Entrada entra(db::Transaction &tx, const QString &login, const QString &senha);

} // namespace accesscontrol
