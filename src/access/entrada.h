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
    };
    Situacao situacao = Situacao::NaoCadastrado;
    QString login;     // as typed
    // the user the login names (admitted or refused by his password)
    std::optional<int> cdUsuario;
    QString master;    // "S" or "N" of the admitted user
    std::optional<int> cdGrupo;

    bool admitido() const { return situacao == Situacao::Admitido; }
};

// One try to log in, within the caller's transaction. Reads only the row of
// the login typed (the first by code when two share it); the password is
// checked against its hash.
Entrada entra(db::Transaction &tx, const QString &login, const QString &senha);

} // namespace accesscontrol
