#include "access/entrada.h"

#include "access/senhas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// The longest login USUARIO holds: a longer one is nobody's.
constexpr qsizetype kTamanhoLogin = 10;

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

Entrada entra(db::Transaction &tx, const QString &login, const QString &senha)
{
    Entrada e;
    e.login = login;
    if (login.size() > kTamanhoLogin)
        return e;
    const db::Params p{{u"LOGIN"_s, login}};
    const db::Result usuario = tx.execute(u"SELECT FIRST 1 CDUSUARIO, SENHA_HASH, MASTER, CDGRUPO FROM USUARIO "
                                          "WHERE LOGIN = :LOGIN ORDER BY CDUSUARIO"_s,
                                          p);
    if (usuario.isEmpty())
        return e;
    e.cdUsuario = usuario.value(u"CDUSUARIO"_s).toInt();

    const QVariant hash = usuario.value(u"SENHA_HASH"_s);
    // a user without a password cannot be entered, not even with an empty box
    if (!nulo(hash) && confereSenha(hash.toString(), senha)) {
        e.situacao = Entrada::Situacao::Admitido;
        const QVariant master = usuario.value(u"MASTER"_s);
        e.master = nulo(master) ? QString() : master.toString();
        const QVariant grupo = usuario.value(u"CDGRUPO"_s);
        if (!nulo(grupo))
            e.cdGrupo = grupo.toInt();
        return e;
    }
    e.situacao = Entrada::Situacao::SenhaIncorreta;
    return e;
}

} // namespace accesscontrol
