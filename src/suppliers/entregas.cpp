/*
 * Stores, alters and deletes milk deliveries in the caller's transaction, pairing each write with
 * a stock procedure call and a line in the operation record. Every write first checks that nothing
 * is missing and that the litres fit their column. New and altered deliveries then look for
 * another row of the same supplier, day and kind. Only after that does the code touch
 * ENTRADA_PRODUTO and the stock. Alterations and deletions start from the row read under lock by
 * leEntradaAberta, so the stock moves by what the database holds, and a paid row is refused before
 * anything is written.
 */
#include "suppliers/entregas.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

constexpr int kLeite = 1; // product 1 is raw milk

// Each new row is stored unpaid ('N'), with one of its two litre columns at zero. The key comes
// back through RETURNING, and gravaEntrega returns it.
const QString Q_GRAVAENT =
    u"INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA,CD_FORNECEDOR,CD_PRODUTO,QUANTLTBOM,QUANTLTACIDO,DTENTRADA,PAGO) "
    "VALUES (1,:PCDFORNECEDOR,:PCDPRODUTO,:PQUANTLTBOM,:PQUANTLTACIDO,:PDTENTRADA,'N') RETURNING CD_ENTRADA"_s;
// Neither the date nor the product is set, so an altered row keeps its stored day and product, and
// the duplicate check has to use that stored day.
const QString q_atualizaentradaprod =
    u"UPDATE ENTRADA_PRODUTO SET CD_FORNECEDOR = :PCDFORNECEDOR, QUANTLTBOM = :PQUANTLTBOM, "
    "QUANTLTACIDO = :PQUANTLTACIDO WHERE CD_ENTRADA = :PCDENTRADA"_s;
const QString kApaga = u"DELETE FROM ENTRADA_PRODUTO WHERE CD_ENTRADA = :PCDENTRADA"_s;
// The row as the database holds it now, locked until the action ends.
const QString kLeEntrada = u"SELECT CD_FORNECEDOR, DTENTRADA, QUANTLTBOM, QUANTLTACIDO, PAGO FROM ENTRADA_PRODUTO "
                           "WHERE CD_ENTRADA = :PCDENTRADA WITH LOCK"_s;
// gravaEntrega calls this after inserting and alteraEntrega calls it for the new litres; the other
// procedure is used for the litres that leave, in alterations and deletions.
const QString kEstoqueEntra = u"EXECUTE PROCEDURE ATUAL_PROD_FORN_INS_LEITE :PQUANTIDADE, :PCDPRODUTO"_s;
const QString kEstoqueSai = u"EXECUTE PROCEDURE ATUAL_PROD_FORN_DEL_LEITE :PQUANTIDADE, :PCDPRODUTO"_s;
// Only product-1 rows with litres above zero in the same kind's column count as duplicates. The
// key condition lets an alteration skip its own row; gravaEntrega passes -1 for a new one.
const QString kDuplicadaBom =
    u"SELECT FIRST 1 CD_ENTRADA FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR "
    "AND DTENTRADA = :PDTENTRADA AND CD_PRODUTO = 1 AND QUANTLTBOM > 0 AND CD_ENTRADA <> :PCDENTRADA"_s;
const QString kDuplicadaAcido =
    u"SELECT FIRST 1 CD_ENTRADA FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR "
    "AND DTENTRADA = :PDTENTRADA AND CD_PRODUTO = 1 AND QUANTLTACIDO > 0 AND CD_ENTRADA <> :PCDENTRADA"_s;

// Litres and money here are kept at two decimal places.
db::Decimal zero()
{
    return db::Decimal(0, 2);
}

struct EntradaGravada
{
    int fornecedor = 0;
    QDate dia;
    bool bom = true;
    // A row with litres in both columns reads as good milk, and its total moves the stock.
    db::Decimal litros; // good and acid together, as the stock counts them

    // Turns the stored row into a typed delivery, for the record's before-values and for deletion:
    // 30 good and 0 acid litres become {supplier, day, true, 30}.
    EntregaLeite comoDigitada() const { return {fornecedor, dia, bom, litros}; }
};

// The delivery as the database holds it, refused when it is gone or settled.
EntradaGravada leEntradaAberta(db::Transaction &tx, int chave)
{
    const db::Result r = tx.execute(kLeEntrada, {{u"PCDENTRADA"_s, chave}});
    // No row means it is gone since the user saw it, and the text tells of a change at another
    // station.
    if (r.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    // The Encerrado type separates a settled row from the other refusals; the value is trimmed, so
    // a padded 'S' still counts as paid.
    if (r.value(u"PAGO"_s).toString().trimmed() == u"S"_s)
        throw app::Recusa(textoPaga(), {}, app::Recusa::Gravidade::Erro, app::Recusa::Tipo::Encerrado);
    const db::Decimal bom = db::Decimal::fromVariant(r.value(u"QUANTLTBOM"_s), 2);
    // The kind is good when QUANTLTBOM is above zero, so 0 good and 12 acid litres read as acid
    // with 12 litres.
    return {r.value(u"CD_FORNECEDOR"_s).toInt(), r.value(u"DTENTRADA"_s).toDate(), bom > zero(),
            bom + db::Decimal::fromVariant(r.value(u"QUANTLTACIDO"_s), 2)};
}

void recusaIncompleta(const EntregaLeite &e)
{
    if (!entregaCompleta(e))
        throw app::Recusa(textoCampos());
}

// One good-milk row and one acid-milk row per supplier and date.
void recusaDuplicada(db::Transaction &tx, const EntregaLeite &e, const QDate &dia, int excetoChave)
{
    // The day comes from the caller: the typed date for a new row, the stored one for an
    // alteration.
    const db::Result r = tx.execute(e.bom ? kDuplicadaBom : kDuplicadaAcido, {{u"PCDFORNECEDOR"_s, e.fornecedor},
                                                                               {u"PDTENTRADA"_s, dia},
                                                                               {u"PCDENTRADA"_s, excetoChave}});
    if (!r.isEmpty())
        throw EntregaDuplicada();
}

void moveEstoque(db::Transaction &tx, const QString &procedimento, const db::Decimal &litros)
{
    tx.execute(procedimento, {{u"PQUANTIDADE"_s, litros.toVariant()}, {u"PCDPRODUTO"_s, kLeite}});
}

// The litres as their column holds them, refused under the window's name.
void confereLitros(db::Transaction &tx, const EntregaLeite &e)
{
    app::confereNaColuna(tx, e.litros, u"ENTRADA_PRODUTO"_s, e.bom ? u"QUANTLTBOM"_s : u"QUANTLTACIDO"_s,
                         u"QUANTIDADE"_s);
}

// The delivery in the record: its key, supplier (code and name), day and
// kind, and its litres; an alteration's as they were (`antes`) and as they
// are.
void registra(db::Transaction &tx, const QString &acao, int chave, const EntregaLeite &e,
              const EntregaLeite *antes = nullptr)
{
    auto fornecedor = [&tx](const EntregaLeite &x) {
        return app::chaveComNome(tx, app::Cadastro::Fornecedor, x.fornecedor);
    };
    auto tipo = [](const EntregaLeite &x) { return x.bom ? u"BOM"_s : u"ACIDO"_s; };
    // Litres are rescaled to two places on both sides, so the before and after values read alike.
    app::ValorRegistrado litros{u"LITROS"_s, e.litros.rescaled(2)};
    QString quem = fornecedor(e), qual = tipo(e);
    // Supplier and kind are shown as a change (textoDePara) only for alterations. The key and the
    // day, as dd/MM/yyyy, stay single values.
    if (antes) {
        quem = app::textoDePara(fornecedor(*antes), quem);
        qual = app::textoDePara(tipo(*antes), qual);
        litros.antes = antes->litros.rescaled(2);
    }
    app::registraOperacao(tx, acao,
                          u"ENTRADA %1, %2, %3, %4"_s.arg(chave).arg(quem, e.dia.toString(u"dd/MM/yyyy"_s), qual),
                          {litros});
}

} // namespace

QString textoCampos()
{
    return u"Preencha os campos, Data, Quantidade, Valor e Fornecedor"_s;
}

QString textoDuplicada()
{
    return u"Já Existe entrada de Leite Nesta data para este fornecedor! , Cancela entrada ? ! "_s;
}

QString textoPaga()
{
    return u"Esta entrada de leite já foi paga por uma folha de pagamento lançada e não pode ser "
           "alterada nem apagada!"_s;
}

bool entregaCompleta(const EntregaLeite &entrega)
{
    // Litres of exactly zero count as missing, and a default EntregaLeite (supplier 0, null date)
    // is incomplete.
    return entrega.dia.isValid() && entrega.fornecedor > 0 && entrega.litros > zero();
}

int gravaEntrega(db::Transaction &tx, const EntregaLeite &entrega)
{
    // Every refusal comes before any write: missing fields, column capacity, then the duplicate.
    recusaIncompleta(entrega);
    confereLitros(tx, entrega);
    recusaDuplicada(tx, entrega, entrega.dia, -1);
    // Rescaled once, so the stored column, the stock movement and the record get the same value.
    const db::Decimal litros = entrega.litros.rescaled(2);
    const db::Result r = tx.execute(Q_GRAVAENT, {{u"PCDFORNECEDOR"_s, entrega.fornecedor},
                                                 {u"PCDPRODUTO"_s, kLeite},
                                                 {u"PQUANTLTBOM"_s, (entrega.bom ? litros : zero()).toVariant()},
                                                 {u"PQUANTLTACIDO"_s, (entrega.bom ? zero() : litros).toVariant()},
                                                 {u"PDTENTRADA"_s, entrega.dia}});
    moveEstoque(tx, kEstoqueEntra, litros);
    const int chave = r.value(u"CD_ENTRADA"_s).toInt();
    registra(tx, app::operacao::LeiteGravado, chave, entrega);
    return chave;
}

void alteraEntrega(db::Transaction &tx, int chave, const EntregaLeite &entrega)
{
    recusaIncompleta(entrega);
    // These two checks need only what was typed. The duplicate check needs the stored day, so it
    // must follow the locked read.
    confereLitros(tx, entrega);
    // the stock loses what the row holds now, not what a list showed
    const EntradaGravada antiga = leEntradaAberta(tx, chave);
    recusaDuplicada(tx, entrega, antiga.dia, chave);
    const db::Decimal litros = entrega.litros.rescaled(2);
    tx.execute(q_atualizaentradaprod, {{u"PCDFORNECEDOR"_s, entrega.fornecedor},
                                       {u"PQUANTLTBOM"_s, (entrega.bom ? litros : zero()).toVariant()},
                                       {u"PQUANTLTACIDO"_s, (entrega.bom ? zero() : litros).toVariant()},
                                       {u"PCDENTRADA"_s, chave}});
    // The old litres go out, then the new ones come in. Changing 20 good litres to 25 acid litres
    // moves the stock by -20 then +25, a net 5.
    moveEstoque(tx, kEstoqueSai, antiga.litros);
    moveEstoque(tx, kEstoqueEntra, litros);
    EntregaLeite nova = entrega;
    // The record shows the stored day, because the update leaves DTENTRADA as it was.
    nova.dia = antiga.dia;
    const EntregaLeite antes = antiga.comoDigitada();
    registra(tx, app::operacao::LeiteAlterado, chave, nova, &antes);
}

void apagaEntrega(db::Transaction &tx, int chave)
{
    const EntradaGravada antiga = leEntradaAberta(tx, chave);
    // Stock leaves by the row's summed litres before the delete, after the locked read has refused
    // a gone or paid row.
    moveEstoque(tx, kEstoqueSai, antiga.litros);
    tx.execute(kApaga, {{u"PCDENTRADA"_s, chave}});
    registra(tx, app::operacao::LeiteApagado, chave, antiga.comoDigitada());
}

} // namespace suppliers
