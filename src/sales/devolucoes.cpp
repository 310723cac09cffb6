/*
 * Stores, alters and deletes returns (DEVOLUCAO) and keeps each product's QUANT_DEVOLVIDA in step
 * with the reusable quantities of its returns. Each write first checks the typed return with
 * recusaDevolucao. Alteration and deletion lock the stored row, subtract its old reusable quantity
 * from its old product, and then change or remove the row; storing and altering then add the new
 * reusable quantity to the new product. Every write is recorded through app::registraOperacao, and
 * all statements run in the caller's transaction.
 */
#include "sales/devolucoes.h"

#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "app/travas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// These are relative updates, so two actions moving stock of the same product add up rather than
// one overwriting the other.
const QString kSoma = u"update produto set quant_devolvida = quant_devolvida + :pquant_devolvida "
                      "where cd_produto = :pcd_produto"_s;
const QString kSubtrai = u"update produto set quant_devolvida = quant_devolvida - :pquant_devolvida "
                         "where cd_produto = :pcd_produto"_s;
// The lock holds the return's row until the transaction ends, so no other workstation can change
// or delete it meanwhile.
const QString kTrava = u"SELECT CD_PRODUTO, QUANT_DEVOLVIDA, QUANT_REAPROVEITADA FROM DEVOLUCAO WHERE CD_DEVOLUCAO = :PCDDEVOLUCAO "
                       "WITH LOCK"_s;

const db::Decimal kZero(0, 2);

QVariant reaproveitadaDe(const Devolucao &d)
{
    // When no reusable quantity was typed, the column is stored as null. Otherwise the value is
    // rescaled to two places, for example 1.5 becomes 1.50.
    return d.reaproveitada ? d.reaproveitada->rescaled(2).toVariant() : QVariant();
}

// Moves a reusable quantity into or out of a product's reusable stock, by
// the statement given; nothing to move, nothing done. A product no longer
// there refuses the action: its quantity would be lost.
void move(db::Transaction &tx, const QString &sql, int produto, const db::Decimal &quantidade)
{
    // Zero or less moves nothing. A return with no reusable part therefore touches no product and
    // cannot be refused for a missing one.
    if (quantidade <= kZero)
        return;
    // Exactly one updated row is required: zero rows means the product's row is no longer there.
    if (tx.execute(sql, {{u"pquant_devolvida"_s, quantidade.toVariant()}, {u"pcd_produto"_s, produto}}).affectedRows()
        != 1)
        throw app::Recusa(app::textoRelacionamentos());
}

void confere(const Devolucao &d)
{
    if (std::optional<app::Recusa> r = recusaDevolucao(d))
        throw *r;
}

// The stored return, locked until the action ends.
db::Result trava(db::Transaction &tx, int chave)
{
    // An empty result means the return was deleted after the window read it.
    db::Result linha = tx.execute(kTrava, {{u"PCDDEVOLUCAO"_s, chave}});
    if (linha.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    return linha;
}

// Takes the reusable part of the locked return out of its product.
void desfaz(db::Transaction &tx, const db::Result &linha)
{
    move(tx, kSubtrai, linha.value(u"CD_PRODUTO"_s).toInt(),
         db::Decimal::fromVariant(linha.value(u"QUANT_REAPROVEITADA"_s), 2));
}

// The return in the record: its key, product and quantities; an
// alteration's as they were (`antiga`, the locked row) and as they are.
void registra(db::Transaction &tx, const QString &acao, int chave, const Devolucao &d,
              const db::Result *antiga = nullptr)
{
    const QString produto = app::chaveComNome(tx, app::Cadastro::Produto, d.produto);
    // A reusable quantity left empty is recorded as 0.00.
    QList<app::ValorRegistrado> valores = {{u"DEVOLVIDA"_s, d.devolvida.rescaled(2)},
                                           {u"REAPROVEITADA"_s, d.reaproveitada.value_or(kZero).rescaled(2)}};
    QString chaves = u"DEVOLUCAO %1, "_s.arg(chave);
    // For an alteration, the key text shows the old product against the new one, and each quantity
    // records its earlier value from the locked row.
    if (antiga) {
        chaves += app::textoDePara(
            app::chaveComNome(tx, app::Cadastro::Produto, antiga->value(u"CD_PRODUTO"_s).toInt()), produto);
        valores[0].antes = db::Decimal::fromVariant(antiga->value(u"QUANT_DEVOLVIDA"_s), 2);
        valores[1].antes = db::Decimal::fromVariant(antiga->value(u"QUANT_REAPROVEITADA"_s), 2);
    } else {
        chaves += produto;
    }
    app::registraOperacao(tx, acao, chaves, valores);
}

} // namespace

QString textoReaproveitadaMaior()
{
    return u"A QUANTIDADE REAPROVEITADA NÃO PODE SER MAIOR QUE O VALOR DEVOLVIDO !"_s;
}

QString textoQuantidadeInvalida()
{
    return u"Quantidade inválida!"_s;
}

std::optional<app::Recusa> recusaDevolucao(const Devolucao &d)
{
    // The quantity check comes first. A returned quantity of 0 gives textoQuantidadeInvalida even
    // when the reusable one is larger; returned 5 with reusable 6 gives textoReaproveitadaMaior;
    // returned 5 with reusable 5 passes.
    if (d.devolvida <= kZero || (d.reaproveitada && d.reaproveitada->isNegative()))
        return app::Recusa(textoQuantidadeInvalida());
    if (d.reaproveitada && *d.reaproveitada > d.devolvida)
        return app::Recusa(textoReaproveitadaMaior());
    return std::nullopt;
}

int gravaDevolucao(db::Transaction &tx, const Devolucao &d)
{
    confere(d);
    // The key is drawn from the generator before the insert, using RDB$DATABASE, which has a
    // single row, so exactly one value is read.
    const int chave =
        tx.execute(u"SELECT NEXT VALUE FOR GEN_DEVOLUCAO AS CODIGO FROM RDB$DATABASE"_s).value(u"CODIGO"_s).toInt();
    tx.execute(u"INSERT INTO DEVOLUCAO (CD_DEVOLUCAO, CD_PRODUTO, DT_DEVOLUCAO, QUANT_DEVOLVIDA, QUANT_REAPROVEITADA) "
               "VALUES (:PCDDEVOLUCAO, :PCDPRODUTO, :PDTDEVOLUCAO, :PQUANTDEVOLVIDA, :PQUANTREAPROVEITADA)"_s,
               {{u"PCDDEVOLUCAO"_s, chave},
                {u"PCDPRODUTO"_s, d.produto},
                {u"PDTDEVOLUCAO"_s, d.dia},
                {u"PQUANTDEVOLVIDA"_s, d.devolvida.rescaled(2).toVariant()},
                {u"PQUANTREAPROVEITADA"_s, reaproveitadaDe(d)}});
    // The reusable part goes to the product only after the row is in, so a refusal from move ends
    // the action with the row unwritten as well.
    move(tx, kSoma, d.produto, d.reaproveitada.value_or(kZero));
    registra(tx, app::operacao::DevolucaoGravada, chave, d);
    return chave;
}

void alteraDevolucao(db::Transaction &tx, int chave, const Devolucao &d)
{
    confere(d);
    // The return's row is locked before its products, so the values read are the ones subtracted.
    const db::Result antiga = trava(tx, chave);
    // the product it leaves and the one it goes to, in the order of the locks
    app::travaProdutos(tx, {antiga.value(u"CD_PRODUTO"_s).toInt(), d.produto});
    // The old quantity is taken out before the new one is added. With the same product, 3 reusable
    // changed to 5 comes to -3 then +5, a net +2.
    desfaz(tx, antiga);
    tx.execute(u"UPDATE DEVOLUCAO SET CD_PRODUTO = :PCDPRODUTO, DT_DEVOLUCAO = :PDTDEVOLUCAO, "
               "QUANT_DEVOLVIDA = :PQUANTDEVOLVIDA, QUANT_REAPROVEITADA = :PQUANTREAPROVEITADA "
               "WHERE CD_DEVOLUCAO = :PCDDEVOLUCAO"_s,
               {{u"PCDPRODUTO"_s, d.produto},
                {u"PDTDEVOLUCAO"_s, d.dia},
                {u"PQUANTDEVOLVIDA"_s, d.devolvida.rescaled(2).toVariant()},
                {u"PQUANTREAPROVEITADA"_s, reaproveitadaDe(d)},
                {u"PCDDEVOLUCAO"_s, chave}});
    move(tx, kSoma, d.produto, d.reaproveitada.value_or(kZero));
    registra(tx, app::operacao::DevolucaoAlterada, chave, d, &antiga);
}

void apagaDevolucao(db::Transaction &tx, int chave)
{
    // Lock, subtract, delete: the quantity removed from the product is the one the row held at the
    // moment of locking.
    const db::Result antiga = trava(tx, chave);
    desfaz(tx, antiga);
    tx.execute(u"DELETE FROM DEVOLUCAO WHERE CD_DEVOLUCAO = :PCDDEVOLUCAO"_s, {{u"PCDDEVOLUCAO"_s, chave}});
    // The record is built from the locked row, not from the window's values. Its day stays unset,
    // since registra does not use it.
    Devolucao apagada;
    apagada.produto = antiga.value(u"CD_PRODUTO"_s).toInt();
    apagada.devolvida = db::Decimal::fromVariant(antiga.value(u"QUANT_DEVOLVIDA"_s), 2);
    apagada.reaproveitada = db::Decimal::fromVariant(antiga.value(u"QUANT_REAPROVEITADA"_s), 2);
    registra(tx, app::operacao::DevolucaoApagada, chave, apagada);
}

} // namespace sales
