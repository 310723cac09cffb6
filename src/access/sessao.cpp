#include "access/sessao.h"

#include "access/senhas.h"
#include "db/account.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace accesscontrol {

void trocaSenhaPropria(db::Connection &conexao, const Sessao &sessao, const QString &nova)
{
    if (sessao.noServidor) {
        // a user's own password is his to change, by the server's own statement
        QString texto = nova;
        conexao.executeImmediate(u"ALTER CURRENT USER SET PASSWORD '%1'"_s.arg(texto.replace(u'\'', u"''"_s)));
        // the connection enters with it from now on (also when it attaches again)
        const db::Account conta{conexao.userName(), nova, db::workstationRole()};
        conexao.changeAccount(conta.user, conta.password, conta.role);
        db::setServerAccount(conta);
        conexao.execute(u"UPDATE USUARIO SET TROCA_SENHA = NULL WHERE CDUSUARIO = :U"_s, {{u"U"_s, sessao.cdUsuario}});
        return;
    }
    conexao.execute(u"UPDATE USUARIO SET SENHA_HASH = :H, TROCA_SENHA = NULL WHERE CDUSUARIO = :U"_s,
                    {{u"H"_s, hashSenha(nova)}, {u"U"_s, sessao.cdUsuario}});
}

} // namespace accesscontrol
