/*
 * Writes product purchases to ENTRADA_PRODUTO inside the caller's transaction, moving stock
 * through stored procedures next to each write. gravaCompra, alteraCompra and apagaCompra follow
 * the same order: they refuse incomplete input, check values against the column limits, move
 * stock, write the row and record the operation. Alteration and deletion first read and lock the
 * stored row through leCompraAberta. Their stock moves therefore use what the database holds, and
 * settled purchases and milk rows are refused. faltaNaCompra, pesoDaCompra and totalAPagar are
 * pure helpers the header also exposes.
 */
#include "production/compras.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "app/travas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {

constexpr int kLeite = 1; // product 1 is raw milk, taken in by the milk intake

// The key kept is the one RETURNING gives, not the 1 sent; a new row is stored unpaid, with PAGO
// 'N'.
const QString kGrava =
    u"INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA,CD_FORNECEDOR,CD_PRODUTO,DTENTRADA,QUANT,TOTALKG,VLRUNIT,VLRTOTAL,PAGO) "
    "VALUES (1,:PCDFORNECEDOR,:PCDPRODUTO,:PDTENTRADA,:PQUANT,:PTOTALKG,:PVLRUNIT,:PVLRTOTAL,'N') RETURNING CD_ENTRADA"_s;
const QString kAltera = u"UPDATE ENTRADA_PRODUTO SET CD_PRODUTO = :PCDPRODUTO, QUANT = :PQUANT, TOTALKG = :PTOTALKG, "
                        "VLRUNIT = :PVLRUNIT, VLRTOTAL = :PVLRTOTAL WHERE CD_ENTRADA = :PCDENTRADA"_s;
const QString kApaga = u"DELETE FROM ENTRADA_PRODUTO WHERE CD_ENTRADA = :PCDENTRADA"_s;
// The row as the database holds it now, locked until the action ends.
const QString kLeCompra = u"SELECT CD_PRODUTO, CD_FORNECEDOR, DTENTRADA, QUANT, VLRTOTAL, PAGO FROM ENTRADA_PRODUTO "
                          "WHERE CD_ENTRADA = :PCDENTRADA WITH LOCK"_s;
const QString kEstoqueEntra = u"EXECUTE PROCEDURE ATUAL_PROD_FORN_INS_LEITE :PQUANTIDADE, :PCDPRODUTO"_s;
const QString kEstoqueSai = u"EXECUTE PROCEDURE ATUAL_PROD_FORN_DEL_LEITE :PQUANTIDADE, :PCDPRODUTO"_s;

// The stored values that alteration and deletion need: what leaves stock, and the old values for
// the record.
struct CompraGravada
{
    int produto = 0;
    int fornecedor = 0;
    QDate dia;
    db::Decimal quantidade{0, 2};
    std::optional<db::Decimal> total; // to pay
};

// The purchase as the database holds it, refused when it is gone (or is
// no purchase) or settled.
CompraGravada leCompraAberta(db::Transaction &tx, int chave)
{
    const db::Result r = tx.execute(kLeCompra, {{u"PCDENTRADA"_s, chave}});
    // A missing row and a milk row are both reported as changed at another station, so milk intake
    // rows are not altered or deleted here.
    if (r.isEmpty() || r.value(u"CD_PRODUTO"_s).toInt() == kLeite)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    // PAGO is compared after trimming; 'S' marks a purchase settled by a payment sheet.
    if (r.value(u"PAGO"_s).toString().trimmed() == u"S"_s)
        throw app::Recusa(textoPaga(), {}, app::Recusa::Gravidade::Erro, app::Recusa::Tipo::Encerrado);
    const QVariant total = r.value(u"VLRTOTAL"_s);
    return {r.value(u"CD_PRODUTO"_s).toInt(), r.value(u"CD_FORNECEDOR"_s).toInt(), r.value(u"DTENTRADA"_s).toDate(),
            db::Decimal::fromVariant(r.value(u"QUANT"_s), 2),
            total.isNull() ? std::nullopt : std::optional(db::Decimal::fromVariant(total, 2))};
}

void recusaIncompleta(const CompraProduto &c)
{
    // Throws the first message faltaNaCompra gives, before any database work.
    const QString falta = faltaNaCompra(c);
    if (!falta.isEmpty())
        throw app::Recusa(falta);
}

// The typed values and the amount to pay as their columns hold them, refused
// under the window's names.
void confereColunas(db::Transaction &tx, const CompraProduto &c)
{
    const QString tabela = u"ENTRADA_PRODUTO"_s;
    app::confereNaColuna(tx, *c.quantidade, tabela, u"QUANT"_s, u"QUANTIDADE(UN)"_s);
    app::confereNaColuna(tx, *c.totalKg, tabela, u"TOTALKG"_s, u"TOTAL KG"_s);
    app::confereNaColuna(tx, *c.valorKg, tabela, u"VLRUNIT"_s, u"VALOR KG"_s);
    // The total is computed, not typed. When the product does not fit a decimal, it is refused as
    // above the VLRTOTAL column.
    const std::optional<db::Decimal> total = totalAPagar(c.totalKg, c.valorKg);
    if (!total)
        throw app::acimaDaColuna(tx, tabela, u"VLRTOTAL"_s, u"TOTAL A PAGAR"_s);
    app::confereNaColuna(tx, *total, tabela, u"VLRTOTAL"_s, u"TOTAL A PAGAR"_s);
}

void moveEstoque(db::Transaction &tx, const QString &procedimento, const db::Decimal &quantidade, int produto)
{
    tx.execute(procedimento, {{u"PQUANTIDADE"_s, quantidade.toVariant()}, {u"PCDPRODUTO"_s, produto}});
}

// The typed values as the row keeps them, the amount to pay computed here.
db::Params valores(const CompraProduto &c)
{
    // Quantities are rescaled to two decimals. The total is dereferenced because confereColunas
    // has already refused a purchase without one.
    return {{u"PCDPRODUTO"_s, c.produto},
            {u"PQUANT"_s, c.quantidade->rescaled(2).toVariant()},
            {u"PTOTALKG"_s, c.totalKg->rescaled(2).toVariant()},
            {u"PVLRUNIT"_s, c.valorKg->rescaled(2).toVariant()},
            {u"PVLRTOTAL"_s, totalAPagar(c.totalKg, c.valorKg)->toVariant()}};
}

// The purchase in the record: its key, supplier and product, and what it
// moves (the amount to pay as stored: kilograms times price); an
// alteration's product, quantity and amount as they were (`antiga`) too.
void registra(db::Transaction &tx, const QString &acao, int chave, const CompraProduto &c,
              const CompraGravada *antiga = nullptr)
{
    // The quantity goes first, at index 0, so an alteration can set its before value. A purchase
    // with no total records only the quantity.
    QList<app::ValorRegistrado> valores{{u"QUANTIDADE"_s, c.quantidade.value_or(db::Decimal(0, 2)).rescaled(2)}};
    if (const std::optional<db::Decimal> total = totalAPagar(c.totalKg, c.valorKg))
        valores.append({u"TOTAL A PAGAR"_s, *total, antiga ? antiga->total : std::nullopt});
    QString produto = app::chaveComNome(tx, app::Cadastro::Produto, c.produto);
    // For an alteration, the product is shown as old to new through textoDePara.
    if (antiga) {
        valores[0].antes = antiga->quantidade;
        produto = app::textoDePara(app::chaveComNome(tx, app::Cadastro::Produto, antiga->produto), produto);
    }
    // The description reads as "ENTRADA key, supplier, product", each with its name.
    app::registraOperacao(tx, acao,
                          u"ENTRADA %1, %2, %3"_s.arg(chave).arg(
                              app::chaveComNome(tx, app::Cadastro::Fornecedor, c.fornecedor), produto),
                          valores);
}

} // namespace

QString textoCampos()
{
    return u"Preencha os campos, Data, Quantidade,  e Fornecedor"_s;
}

QString textoProduto()
{
    return u"Escolha o Produto da compra!"_s;
}

QString textoNegativo()
{
    return u"TOTAL KG e VALOR KG não podem ser negativos!"_s;
}

QString textoSemTotal()
{
    return u"Preencha TOTAL KG e VALOR KG: uma compra sem TOTAL A PAGAR não é gravada!"_s;
}

QString textoPaga()
{
    return u"Esta compra já foi paga por uma folha de pagamento lançada e não pode ser alterada nem apagada!"_s;
}

QString faltaNaCompra(const CompraProduto &c)
{
    const db::Decimal zero(0, 2);
    // The checks run in this order and the first failure wins. For example, quantity 0 with no
    // product gives textoCampos, not textoProduto.
    if (!c.dia.isValid() || c.fornecedor <= 0 || !c.quantidade || *c.quantidade <= zero)
        return textoCampos();
    // Product 1, milk, counts as no product, since milk is not bought here.
    if (c.produto <= 0 || c.produto == kLeite)
        return textoProduto();
    // A negative value is reported before a missing one: totalKg -1 with no valorKg gives
    // textoNegativo.
    if ((c.totalKg && c.totalKg->isNegative()) || (c.valorKg && c.valorKg->isNegative()))
        return textoNegativo();
    if (!c.totalKg || !c.valorKg)
        return textoSemTotal();
    return {};
}

std::optional<db::Decimal> pesoDaCompra(const std::optional<db::Decimal> &quantidade, const QVariant &pesoUnitario)
{
    // A null or invalid unit weight means no proposal, as does a weight of zero below.
    if (!quantidade || !pesoUnitario.isValid() || pesoUnitario.isNull())
        return std::nullopt;
    const db::Decimal peso = db::Decimal::fromVariant(pesoUnitario, 3);
    if (peso.isZero())
        return std::nullopt;
    // The unit weight is read at three decimals and the result kept to cents: 4 units at 2.5 each
    // gives 10.00 kg.
    return quantidade->multipliedBy(peso, 2);
}

std::optional<db::Decimal> totalAPagar(const std::optional<db::Decimal> &totalKg, const std::optional<db::Decimal> &valorKg)
{
    if (!totalKg || !valorKg)
        return std::nullopt;
    // Kept to cents: 12.50 kg at 3.20 gives 40.00. multipliedBy throws db::Error when no number
    // holds the result, and that becomes no total.
    try {
        return totalKg->multipliedBy(*valorKg, 2);
    } catch (const db::Error &) {
        return std::nullopt; // no number holds it
    }
}

int gravaCompra(db::Transaction &tx, const CompraProduto &compra)
{
    recusaIncompleta(compra);
    confereColunas(tx, compra);
    // Stock rises before the insert. Both run in tx, so a failed insert also leaves the stock
    // unchanged once the transaction is discarded.
    moveEstoque(tx, kEstoqueEntra, compra.quantidade->rescaled(2), compra.produto);
    db::Params p = valores(compra);
    // Supplier and date are bound only on insert, since an alteration keeps the stored ones.
    p.push_back({u"PCDFORNECEDOR"_s, compra.fornecedor});
    p.push_back({u"PDTENTRADA"_s, compra.dia});
    const int chave = tx.execute(kGrava, p).value(u"CD_ENTRADA"_s).toInt();
    registra(tx, app::operacao::CompraGravada, chave, compra);
    return chave;
}

void alteraCompra(db::Transaction &tx, int chave, const CompraProduto &compra)
{
    // the stock loses what the row holds now, not what a list showed
    const CompraGravada antiga = leCompraAberta(tx, chave);
    CompraProduto nova = compra;
    // Date and supplier come from the stored row, so faltaNaCompra sees them filled whatever the
    // caller typed.
    nova.dia = antiga.dia;
    nova.fornecedor = antiga.fornecedor;
    recusaIncompleta(nova);
    confereColunas(tx, nova);
    // the product it leaves and the one it goes to, in the order of the locks
    app::travaProdutos(tx, {antiga.produto, nova.produto});
    // The old quantity leaves the old product before the new quantity enters the new one. For the
    // same product, the net change is the difference: 10.00 to 12.00 adds 2.00.
    moveEstoque(tx, kEstoqueSai, antiga.quantidade, antiga.produto);
    moveEstoque(tx, kEstoqueEntra, nova.quantidade->rescaled(2), nova.produto);
    db::Params p = valores(nova);
    p.push_back({u"PCDENTRADA"_s, chave});
    tx.execute(kAltera, p);
    // antiga supplies the before values of quantity, product and amount.
    registra(tx, app::operacao::CompraAlterada, chave, nova, &antiga);
}

void apagaCompra(db::Transaction &tx, int chave)
{
    const CompraGravada antiga = leCompraAberta(tx, chave);
    // Stock is lowered by the stored quantity before the row is removed.
    moveEstoque(tx, kEstoqueSai, antiga.quantidade, antiga.produto);
    tx.execute(kApaga, {{u"PCDENTRADA"_s, chave}});
    // Rebuilt from the stored row so the record names the supplier, product and quantity.
    // Kilograms and price stay empty, so no amount is recorded.
    CompraProduto apagada;
    apagada.fornecedor = antiga.fornecedor;
    apagada.produto = antiga.produto;
    apagada.quantidade = antiga.quantidade;
    registra(tx, app::operacao::CompraApagada, chave, apagada);
}

} // namespace production
