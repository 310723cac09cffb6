/*
 * Writes, alters and deletes general cash book entries in MOVIMENTO inside the caller's
 * transaction, and records each user action in the operations record. The public writers first
 * pass through recusaSeInvalido, which checks the value and the column limits. They then run the
 * private grava or the update or delete statement. registra adds the record line with the account
 * and value, giving before and after for an alteration. Entries of other actions skip that record
 * line, and automatic entries skip both the record line and the validation.
 */
#include "cashbook/lancamentos.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

const QString kGrava =
    u"INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
    "VALUES (1, :PCDCONTA, :PDATA, :PDESCRICAO, :PVALOR, :PDEBITOCREDITO) RETURNING CD_MOVIMENTO"_s;
// what the entry held before, for the record
const QString kAltera = u"UPDATE MOVIMENTO SET CD_CONTA = :PCDCONTA, DESCRICAO = :PDESCRICAO, VALOR = :PVALOR "
                        "WHERE CD_MOVIMENTO = :PCDMOVIMENTO RETURNING OLD.CD_CONTA, OLD.VALOR"_s;
const QString kApaga = u"DELETE FROM MOVIMENTO WHERE CD_MOVIMENTO = :PCDMOVIMENTO"_s;
const QString kLe = u"SELECT CD_CONTA, VALOR FROM MOVIMENTO WHERE CD_MOVIMENTO = :PCDMOVIMENTO"_s;

// The entry in the record: its key, account and value; an alteration's
// as they were (`antes`: CD_CONTA, VALOR) and as they are.
void registra(db::Transaction &tx, const QString &acao, int chave, const QVariant &conta, const db::Decimal &valor,
              const db::Result *antes = nullptr)
{
    // Without antes the text names only the current account. With antes, textoDePara combines the
    // former and current account texts, and VALOR also carries its previous value, read back at
    // two decimals.
    QString contas = app::chaveComNome(tx, app::Cadastro::Conta, conta);
    app::ValorRegistrado v{u"VALOR"_s, valor.rescaled(2)};
    if (antes) {
        contas = app::textoDePara(app::chaveComNome(tx, app::Cadastro::Conta, antes->value(u"CD_CONTA"_s)), contas);
        v.antes = db::Decimal::fromVariant(antes->value(u"VALOR"_s), 2);
    }
    app::registraOperacao(tx, acao, u"MOVIMENTO %1, %2"_s.arg(chave).arg(contas), {v});
}

// An empty description and an invalid or null account both become a null QVariant, so the column
// receives NULL.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

QVariant contaOuNula(const QVariant &conta)
{
    return conta.isValid() && !conta.isNull() ? conta : QVariant();
}

void recusaSeInvalido(db::Transaction &tx, const Lancamento &l)
{
    // The value rule comes first, so a zero value is refused about VALOR before the column limits
    // of DESCRICAO and VALOR are checked in the database.
    if (std::optional<app::Recusa> r = recusaLancamento(l))
        throw *r;
    app::confereNaColuna(tx, l.descricao, u"MOVIMENTO"_s, u"DESCRICAO"_s, u"DESCRIÇÃO"_s);
    app::confereNaColuna(tx, l.valor, u"MOVIMENTO"_s, u"VALOR"_s, u"VALOR"_s);
}

// Stores the entry as it stands.
int grava(db::Transaction &tx, const QDate &dia, Natureza natureza, const Lancamento &lancamento)
{
    // This is the only check on the automatic path, which stores a zero value as given.
    if (!dia.isValid())
        throw app::Recusa(u"Entre com a Data do Caixa! "_s);
    const db::Result r = tx.execute(kGrava, {{u"PCDCONTA"_s, contaOuNula(lancamento.conta)},
                                             {u"PDATA"_s, dia},
                                             {u"PDESCRICAO"_s, textoOuNulo(lancamento.descricao)},
                                             {u"PVALOR"_s, lancamento.valor.rescaled(2).toVariant()},
                                             {u"PDEBITOCREDITO"_s, natureza == Natureza::Credito ? u"C"_s : u"D"_s}});
    // The key is read from the RETURNING clause, so the caller gets the stored row's CD_MOVIMENTO
    // without another query.
    return r.value(u"CD_MOVIMENTO"_s).toInt();
}

} // namespace

QString textoValorPositivo()
{
    return u"O valor do lançamento deve ser positivo!"_s;
}

std::optional<app::Recusa> recusaLancamento(const Lancamento &lancamento)
{
    // Values are compared at two decimals: 0.00 and -5.00 are refused, and 0.01 passes.
    if (lancamento.valor <= db::Decimal(0, 2))
        return app::Recusa(textoValorPositivo(), u"VALOR"_s);
    return std::nullopt;
}

int gravaLancamento(db::Transaction &tx, const QDate &dia, Natureza natureza, const Lancamento &lancamento)
{
    const int chave = gravaLancamentoDeOutraAcao(tx, dia, natureza, lancamento);
    registra(tx, app::operacao::LancamentoIncluido, chave, lancamento.conta, lancamento.valor);
    return chave;
}

int gravaLancamentoDeOutraAcao(db::Transaction &tx, const QDate &dia, Natureza natureza, const Lancamento &lancamento)
{
    // Without a day the value checks are skipped, so the refusal the user sees is the missing day,
    // raised in grava.
    if (dia.isValid())
        recusaSeInvalido(tx, lancamento);
    return grava(tx, dia, natureza, lancamento);
}

int gravaLancamentoAutomatico(db::Transaction &tx, const QDate &dia, Natureza natureza, int conta,
                              const QString &descricao, const db::Decimal &valor)
{
    return grava(tx, dia, natureza, {conta, descricao, valor});
}

void alteraLancamento(db::Transaction &tx, int chave, const Lancamento &lancamento)
{
    recusaSeInvalido(tx, lancamento);
    const db::Result r = tx.execute(kAltera, {{u"PCDCONTA"_s, contaOuNula(lancamento.conta)},
                                              {u"PDESCRICAO"_s, textoOuNulo(lancamento.descricao)},
                                              {u"PVALOR"_s, lancamento.valor.rescaled(2).toVariant()},
                                              {u"PCDMOVIMENTO"_s, chave}});
    // No row updated means the key is no longer there, which is taken as another workstation's
    // change, and no record line is written.
    if (r.affectedRows() == 0)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    registra(tx, app::operacao::LancamentoAlterado, chave, lancamento.conta, lancamento.valor, &r);
}

void apagaLancamento(db::Transaction &tx, int chave)
{
    // The entry is read before it is deleted because afterwards its account and value are gone,
    // and the record line needs both.
    const db::Result antes = tx.execute(kLe, {{u"PCDMOVIMENTO"_s, chave}});
    const db::Result r = tx.execute(kApaga, {{u"PCDMOVIMENTO"_s, chave}});
    if (r.affectedRows() == 0)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    registra(tx, app::operacao::LancamentoApagado, chave, antes.value(u"CD_CONTA"_s),
             db::Decimal::fromVariant(antes.value(u"VALOR"_s), 2));
}

} // namespace cashbook
