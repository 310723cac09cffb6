/*
 * Writes cream intake rows to ENTRADA_CREME and, in the same transaction, moves the stock of the
 * product whose code the caller passes as creme. Inserts and alterations first refuse incomplete
 * input and weights that PESO cannot hold. Alterations and deletions read and lock the stored
 * weight, so stock moves use the database value rather than the typed one. Each write ends with an
 * entry in the operations record.
 */
#include "production/creme.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {

// The key kept is the one RETURNING gives, not the 1 sent.
const QString kInsere =
    u"INSERT INTO ENTRADA_CREME (CD_ENTRADACREME,DTENTRADA,PESO) VALUES (1,:PDTENTRADA,:PPESO) "
    "RETURNING CD_ENTRADACREME"_s;
const QString kAltera =
    u"UPDATE ENTRADA_CREME SET DTENTRADA = :PDTENTRADA, PESO = :PPESO WHERE CD_ENTRADACREME = :PCDENTRADACREME"_s;
const QString kApaga = u"DELETE FROM ENTRADA_CREME WHERE CD_ENTRADACREME = :PCDENTRADACREME"_s;
// The weight as the database holds it now, locked until the action ends.
const QString kLePeso = u"SELECT PESO FROM ENTRADA_CREME WHERE CD_ENTRADACREME = :PCDENTRADACREME WITH LOCK"_s;
// Stock updates by weight at two decimals. The affected row count shows whether the product
// exists.
const QString kSobe =
    u"UPDATE PRODUTO SET ESTOQUE_ATUAL= ESTOQUE_ATUAL + :PQUANTENTRADA WHERE CD_PRODUTO = :PCDPRODUTO"_s;
const QString kDesce =
    u"UPDATE PRODUTO SET ESTOQUE_ATUAL= ESTOQUE_ATUAL - :PQUANTENTRADA WHERE CD_PRODUTO = :PCDPRODUTO"_s;

void recusaIncompleta(const EntradaCreme &e)
{
    if (!entradaCremeCompleta(e))
        throw app::Recusa(textoCamposCreme());
}

void moveEstoque(db::Transaction &tx, const QString &sql, int creme, const db::Decimal &peso)
{
    // Runs after the intake row is written, so a refusal here undoes that row only when the caller
    // discards the transaction.
    const db::Result r = tx.execute(sql, {{u"PQUANTENTRADA"_s, peso.rescaled(2).toVariant()}, {u"PCDPRODUTO"_s, creme}});
    // a cream product that is not there would take the weight nowhere
    if (r.affectedRows() == 0)
        throw app::Recusa(u"Produto não cadastrado: o estoque não foi alterado."_s);
}

db::Decimal pesoGravado(db::Transaction &tx, int chave)
{
    const db::Result r = tx.execute(kLePeso, {{u"PCDENTRADACREME"_s, chave}});
    // A missing row means another station changed or deleted it.
    if (r.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    return db::Decimal::fromVariant(r.value(u"PESO"_s), 2);
}

} // namespace

QString textoCamposCreme()
{
    return u"Preencha os campos, Data, Quantidade, Valor e Fornecedor"_s;
}

bool entradaCremeCompleta(const EntradaCreme &entrada)
{
    // The weight must be strictly above zero, so 0.00 is incomplete.
    return entrada.dia.isValid() && entrada.peso > db::Decimal(0, 2);
}

namespace {

// The intake in the record: its key and weight (an alteration's, also the
// weight it had).
void registraCreme(db::Transaction &tx, const QString &acao, int chave, const db::Decimal &peso,
                   const std::optional<db::Decimal> &antes = std::nullopt)
{
    // Weights are recorded at two decimals; a before value appears only for alterations.
    app::registraOperacao(tx, acao, u"ENTRADA %1"_s.arg(chave),
                          {{u"PESO"_s, peso.rescaled(2), antes ? std::optional(antes->rescaled(2)) : std::nullopt}});
}

} // namespace

int gravaEntradaCreme(db::Transaction &tx, int creme, const EntradaCreme &entrada)
{
    recusaIncompleta(entrada);
    app::confereNaColuna(tx, entrada.peso, u"ENTRADA_CREME"_s, u"PESO"_s, u"QUANTIDADE CREME"_s);
    const db::Result r =
        tx.execute(kInsere, {{u"PDTENTRADA"_s, entrada.dia}, {u"PPESO"_s, entrada.peso.rescaled(2).toVariant()}});
    // Stock rises after the insert, and is refused when no product has code creme.
    moveEstoque(tx, kSobe, creme, entrada.peso);
    const int chave = r.value(u"CD_ENTRADACREME"_s).toInt();
    registraCreme(tx, app::operacao::CremeGravado, chave, entrada.peso);
    return chave;
}

void alteraEntradaCreme(db::Transaction &tx, int creme, int chave, const EntradaCreme &entrada)
{
    recusaIncompleta(entrada);
    app::confereNaColuna(tx, entrada.peso, u"ENTRADA_CREME"_s, u"PESO"_s, u"QUANTIDADE CREME"_s);
    // the stock loses what the row holds now, not what a list showed
    const db::Decimal antigo = pesoGravado(tx, chave);
    // The row is updated before stock moves. Lowering by the old weight and then raising by the
    // new gives the net change: 10.00 to 12.50 adds 2.50.
    tx.execute(kAltera, {{u"PDTENTRADA"_s, entrada.dia},
                         {u"PPESO"_s, entrada.peso.rescaled(2).toVariant()},
                         {u"PCDENTRADACREME"_s, chave}});
    moveEstoque(tx, kDesce, creme, antigo);
    moveEstoque(tx, kSobe, creme, entrada.peso);
    registraCreme(tx, app::operacao::CremeAlterado, chave, entrada.peso, antigo);
}

void apagaEntradaCreme(db::Transaction &tx, int creme, int chave)
{
    // The stored weight is read and locked before the delete, which would otherwise lose it.
    const db::Decimal antigo = pesoGravado(tx, chave);
    moveEstoque(tx, kDesce, creme, antigo);
    tx.execute(kApaga, {{u"PCDENTRADACREME"_s, chave}});
    registraCreme(tx, app::operacao::CremeApagado, chave, antigo);
}

} // namespace production
