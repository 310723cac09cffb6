#include "access/entrada.h"

#include "access/senhas.h"
#include "app/registrooperacoes.h"
#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// The longest a login is (USUARIO, TENTATIVA_SENHA): a longer one is nobody's.
constexpr qsizetype kTamanhoLogin = 10;

// Firebird's word for a user name and password the server does not take.
constexpr long kContaRecusada = 335544472; // isc_login

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

struct Vez
{
    int espera = 0; // > 0: not now
    int erros = 0;
};

// The try counted before anything is checked (TENTA_ENTRADA), in an
// action of its own; tries at the same moment take their turns.
Vez pedeVez(db::Connection &conexao, const QString &login)
{
    return conexao.transaction([&](db::Transaction &tx) {
        const db::Result r = tx.execute(u"EXECUTE PROCEDURE TENTA_ENTRADA(:LOGIN, :ESTACAO)"_s,
                                        {{u"LOGIN"_s, login}, {u"ESTACAO"_s, app::estacao()}});
        return Vez{r.value(u"ESPERA"_s).toInt(), r.value(u"ERROS"_s).toInt()};
    });
}

void recusa(db::Connection &conexao, const QString &login)
{
    conexao.transaction([&](db::Transaction &tx) {
        tx.execute(u"EXECUTE PROCEDURE ENTRADA_RECUSADA(:LOGIN, :ESTACAO)"_s,
                   {{u"LOGIN"_s, login}, {u"ESTACAO"_s, app::estacao()}});
    });
}

// The admission as the database tells it: who the user is.
Sessao admite(db::Connection &conexao, const QString &login, bool noServidor)
{
    return conexao.transaction([&](db::Transaction &tx) {
        const db::Result r = tx.execute(u"EXECUTE PROCEDURE ENTRADA_ADMITIDA(:LOGIN, :ESTACAO)"_s,
                                        {{u"LOGIN"_s, login}, {u"ESTACAO"_s, app::estacao()}});
        Sessao s;
        s.cdUsuario = r.value(u"CDUSUARIO"_s).toInt();
        s.login = r.value(u"LOGIN"_s).toString();
        const QVariant master = r.value(u"MASTER"_s);
        s.master = nulo(master) ? QString() : master.toString();
        const QVariant grupo = r.value(u"CDGRUPO"_s);
        if (!nulo(grupo))
            s.cdGrupo = grupo.toInt();
        s.trocaSenha = r.value(u"TROCA_SENHA"_s).toString() == u"S"_s;
        s.noServidor = noServidor;
        return s;
    });
}

// One computer: the password against the hash of the first user with the
// login; an unknown login (or none: `login` empty) is checked against a
// hash of nobody's, so that it takes the time a wrong password takes.
bool confereNoBanco(db::Connection &conexao, const QString &login, const QString &senha)
{
    static const QString ninguem = hashSenha(u"\x01 ningu\u00e9m"_s);
    const db::Result usuario = login.isEmpty() ? db::Result()
                                               : conexao.execute(u"SELECT FIRST 1 SENHA_HASH FROM USUARIO "
                                                                 "WHERE LOGIN = :LOGIN ORDER BY CDUSUARIO"_s,
                                                                 {{u"LOGIN"_s, login}});
    const QVariant hash = usuario.isEmpty() ? QVariant() : usuario.value(u"SENHA_HASH"_s);
    if (nulo(hash)) {
        // a user without a password cannot be entered, not even with an empty box
        confereSenha(ninguem, senha);
        return false;
    }
    return confereSenha(hash.toString(), senha);
}

// A server: the connection enters as the person; the server checks the
// password (and says nothing of whether the login is anybody's). No login
// (`login` empty) is tried as a server user no login becomes.
bool confereNoServidor(db::Connection &conexao, const QString &login, const QString &senha)
{
    const db::Account conta{login.isEmpty() ? u"CV_NINGUEM_SEM_LOGIN"_s : db::serverUserOf(login), senha,
                            db::workstationRole()};
    try {
        conexao.changeAccount(conta.user, conta.password, conta.role);
    } catch (const db::Error &e) {
        if (e.hasCode(kContaRecusada))
            return false;
        throw;
    }
    if (login.isEmpty())
        return false;
    db::setServerAccount(conta);
    return true;
}

} // namespace

int esperaApos(int erros)
{
    if (erros < kErrosSemEspera)
        return 0;
    const int dobras = std::min(erros - kErrosSemEspera + 1, 5);
    return std::min(1 << dobras, kEsperaMaxima);
}

Entrada entra(db::Connection &conexao, const QString &login, const QString &senha)
{
    Entrada e;
    e.login = login;
    // longer than a login: as a wrong password, counted by the first ten
    const QString contado = login.left(kTamanhoLogin);
    const Vez vez = pedeVez(conexao, contado);
    e.erros = vez.erros;
    if (vez.espera > 0) {
        e.situacao = Entrada::Situacao::Aguarde;
        e.segundos = vez.espera;
        return e;
    }
    const bool noServidor = !db::DatabaseAddress::parse(conexao.databaseName()).embedded();
    // longer than a login, or none: checked all the same, as nobody's
    const QString conferido = login.size() <= kTamanhoLogin ? login : QString();
    const bool confere = noServidor ? confereNoServidor(conexao, conferido, senha)
                                    : confereNoBanco(conexao, conferido, senha);
    if (!confere) {
        recusa(conexao, contado);
        e.situacao = Entrada::Situacao::SenhaIncorreta;
        e.segundos = esperaApos(e.erros);
        return e;
    }
    e.sessao = admite(conexao, login, noServidor);
    e.situacao = Entrada::Situacao::Admitido;
    e.erros = 0;
    return e;
}

} // namespace accesscontrol
