#include "access/entrada.h"

#include "access/senhas.h"
#include "app/registrooperacoes.h"
#include "db/database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// The longest login USUARIO holds: a longer one is nobody's.
constexpr qsizetype kTamanhoLogin = 10;

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// One more wrong password for the login; returns how many there are now.
int contaErro(db::Transaction &tx, const QString &login, bool temLinha)
{
    const db::Params p{{u"LOGIN"_s, login}};
    if (!temLinha) {
        try {
            tx.execute(u"INSERT INTO TENTATIVA_SENHA (LOGIN, ERROS, ULTIMO_ERRO) VALUES (:LOGIN, 1, CURRENT_TIMESTAMP)"_s,
                       p);
            return 1;
        } catch (const db::Error &e) {
            // another workstation counted the first one at the same moment
            if (!e.isDuplicateKey())
                throw;
        }
    }
    tx.execute(u"UPDATE TENTATIVA_SENHA SET ERROS = ERROS + 1, ULTIMO_ERRO = CURRENT_TIMESTAMP WHERE LOGIN = :LOGIN"_s, p);
    return tx.execute(u"SELECT ERROS FROM TENTATIVA_SENHA WHERE LOGIN = :LOGIN"_s, p).value(u"ERROS"_s).toInt();
}

} // namespace

int esperaApos(int erros)
{
    if (erros < kErrosSemEspera)
        return 0;
    const int dobras = std::min(erros - kErrosSemEspera + 1, 5);
    return std::min(1 << dobras, kEsperaMaxima);
}

namespace {

Entrada confereEntrada(db::Transaction &tx, const QString &login, const QString &senha)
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

    // the count so far, held until this try is decided (two workstations
    // trying the same login take turns)
    const db::Result tentativas = tx.execute(u"SELECT ERROS, DATEDIFF(MILLISECOND FROM ULTIMO_ERRO TO CURRENT_TIMESTAMP) "
                                             "AS PASSOU FROM TENTATIVA_SENHA WHERE LOGIN = :LOGIN WITH LOCK"_s,
                                             p);
    const bool temLinha = !tentativas.isEmpty();
    if (temLinha) {
        const int erros = tentativas.value(u"ERROS"_s).toInt();
        const qint64 espera = esperaApos(erros) * qint64(1000);
        qint64 passou = tentativas.value(u"PASSOU"_s).toLongLong();
        if (passou < 0) {
            // the server's clock went back: the wait starts again from now
            // rather than lasting until the clock catches up
            tx.execute(u"UPDATE TENTATIVA_SENHA SET ULTIMO_ERRO = CURRENT_TIMESTAMP WHERE LOGIN = :LOGIN"_s, p);
            passou = 0;
        }
        if (passou < espera) {
            e.situacao = Entrada::Situacao::Aguarde;
            e.erros = erros;
            e.segundos = static_cast<int>((espera - passou + 999) / 1000);
            return e;
        }
    }

    const QVariant hash = usuario.value(u"SENHA_HASH"_s);
    // a user without a password cannot be entered, not even with an empty box
    if (!nulo(hash) && confereSenha(hash.toString(), senha)) {
        if (temLinha)
            tx.execute(u"DELETE FROM TENTATIVA_SENHA WHERE LOGIN = :LOGIN"_s, p);
        e.situacao = Entrada::Situacao::Admitido;
        const QVariant master = usuario.value(u"MASTER"_s);
        e.master = nulo(master) ? QString() : master.toString();
        const QVariant grupo = usuario.value(u"CDGRUPO"_s);
        if (!nulo(grupo))
            e.cdGrupo = grupo.toInt();
        return e;
    }
    e.situacao = Entrada::Situacao::SenhaIncorreta;
    e.erros = contaErro(tx, login, temLinha);
    e.segundos = esperaApos(e.erros);
    return e;
}

} // namespace

Entrada entra(db::Transaction &tx, const QString &login, const QString &senha)
{
    const Entrada e = confereEntrada(tx, login, senha);
    // every try, admitted or not, in the record of who did what
    app::registraEntrada(tx, e.admitido(), e.cdUsuario, login);
    return e;
}

} // namespace accesscontrol
