/*
 * Records a receipt against a customer's sale notes, and reverses one, each inside a transaction
 * the caller provides. recebe checks the payment method, raises the cash day, locks the customer
 * and note, checks the amounts, then writes PAGAMENTO. It then settles the notes through
 * BAIXA_NOTAS, lowers DEBITO and logs the operation. estornaRecebimento locks in the same order,
 * refuses when the receipt changed meanwhile or has a cheque with CD_TIPOSAIDA set, and then
 * deletes its cheques and calls EXTORNA_PAGAMENTO. The text functions give the messages for these
 * refusals.
 */
#include "sales/recebimentos.h"

#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "app/travas.h"
#include "db/database.h"
#include "db/numberformat.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// LANCAMENTO is the method's code. recebe trims it and uses it to split the amount into cash and
// cheque.
const QString kForma = u"SELECT LANCAMENTO FROM FORMA_PAGAMENTO WHERE CD_FORMAPAGAMENTO = :PCDFORMA"_s;
const QString kClienteDaNota = u"SELECT CD_CLIENTE FROM PEDIDO WHERE CD_PEDIDO = :PCDPEDIDO"_s;
// WITH LOCK keeps the note's row locked until the transaction ends, so FALTA cannot change between
// the check and the settlement.
const QString kNota = u"SELECT CD_CLIENTE, FALTA FROM PEDIDO WHERE CD_PEDIDO = :PCDPEDIDO WITH LOCK"_s;
const QString kCliente = u"SELECT NOME, DEBITO FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE WITH LOCK"_s;
const QString kGravaPagamento =
    u"INSERT INTO PAGAMENTO (CD_PAGAMENTO, CD_FORMAPAGAMENTO, CD_CLIENTE, DATA, PEDIDO, VALOR_DN, VALOR_CH, "
    "DESCONTO, VALORTOTAL, OBS) VALUES (:PCDPAGAMENTO, :PCDFORMA, :PCDCLIENTE, :PDATA, 'N', :PVALORDN, :PVALORCH, "
    ":PDESCONTO, :PVALORTOTAL, :POBS)"_s;
// the customer's open notes (or the one note), oldest first, locked,
// settled and linked on the server
const QString kBaixaNotas = u"EXECUTE PROCEDURE BAIXA_NOTAS :PCDPAGAMENTO, :PCDCLIENTE, :PCDPEDIDO, :PVALOR"_s;
const QString kDebito = u"UPDATE CLIENTE SET DEBITO = DEBITO - :pTOTNOTA WHERE (CD_CLIENTE = :pCOCLI)"_s;
// Touches only the row of that date. Zero affected rows is how recebe finds that the cash day does
// not exist.
const QString kCaixa = u"UPDATE CAIXA SET RECEBIMENTO = RECEBIMENTO + :PVALOR WHERE DATA = :PDATA"_s;

// Read without a lock, only to learn which day and customer to lock first.
const QString kLePagamento = u"SELECT CD_CLIENTE, DATA FROM PAGAMENTO WHERE CD_PAGAMENTO = :PCDPGTO"_s;
const QString kNotasDoPagamento =
    u"SELECT DISTINCT CD_PEDIDO FROM ITENSPAGAMENTO WHERE CD_PAGAMENTO = :PCDPGTO ORDER BY CD_PEDIDO"_s;
const QString kTravaNota = u"SELECT CD_PEDIDO FROM PEDIDO WHERE CD_PEDIDO = :PCDPEDIDO WITH LOCK"_s;
const QString kPagamento = u"SELECT VALORTOTAL, CD_CLIENTE, DATA FROM PAGAMENTO WHERE CD_PAGAMENTO = :PCDPGTO WITH LOCK"_s;
const QString kChequesDoPagamento = u"SELECT CD_CHEQUE, CD_TIPOSAIDA FROM CHEQUE WHERE CD_PAGAMENTO = :PCDPGTO WITH LOCK"_s;
const QString kApagaCheques = u"DELETE FROM CHEQUE WHERE CD_PAGAMENTO = :PCDPGTO AND CD_TIPOSAIDA IS NULL"_s;
const QString kEstorna = u"EXECUTE PROCEDURE EXTORNA_PAGAMENTO :PCDPGTO, :PTOTAL, :PCDCLI, :PDATA"_s;

const db::Decimal kZero(0, 2);
// a receipt may pay up to one real more than is owed
const db::Decimal kTolerancia(100, 2);

// Reads a money column and puts it at two decimals, the scale kZero and the limits use.
db::Decimal dinheiro(const QVariant &v)
{
    return db::Decimal::fromVariant(v, 2).rescaled(2);
}

// An empty optional becomes a null QVariant, so the column stores NULL. For DI only VALOR_DN is
// filled, and for CH only VALOR_CH.
QVariant valorOuNulo(const std::optional<db::Decimal> &v)
{
    return v ? v->toVariant() : QVariant();
}

} // namespace

bool Recebido::levaCheques() const
{
    // Compares exactly, so the code must already be trimmed, as recebe stores it.
    return lancamento == u"CH"_s || lancamento == u"CD"_s;
}

QString textoPreencha()
{
    return u"Preencha o os campos [Forma Pagamento e Valor Pago ]"_s;
}

QString textoValorZero()
{
    return u"O Valor do Pagamento Não pode ser R$ 0,00"_s;
}

QString textoExcede()
{
    return u"O Valor do Pagamento excede o valor Total a Pagar!"_s;
}

QString textoChequeEDinheiro()
{
    return u"Os Valores de Cheque e Dinheiro não conferem com o Total!"_s;
}

QString textoCaixaInexistente()
{
    return u"O caixa escolhido não existe mais!"_s;
}

QString textoChequeBaixado()
{
    return u"Este recebimento tem cheque baixado e não pode ser estornado!"_s;
}

QString textoPagamentoEfetuado(const Recebido &r)
{
    // For example, 3 notes with a partial one and a total of 150 give "3 Notas", then the "1
    // Parcela de Nota" line, then the total in the "#,##0.00" pattern.
    return u"           PAGAMENTO EFETUADO!           \n\n »»  "_s + QString::number(r.notasPagas) + u" Notas"_s
           + u"\n"_s + (r.parcela ? u" »»  1 Parcela de Nota\n\n"_s : u"\n"_s) + u"Total: R$ "_s
           + db::formatNumber(r.total, u"#,##0.00"_s);
}

bool formaDeRecebimento(const QString &lancamento)
{
    const QString codigo = lancamento.trimmed();
    // A blank code or any code that contains N is not a receipt method.
    return !codigo.isEmpty() && !codigo.contains(u'N');
}

// Returns the first refusal found, or nullopt. Cheque and cash are checked only for CD. Example
// with limite 100.00: pago 95 and desconto 6 give 101.00, which is accepted by the tolerance;
// 101.01 is refused. Under CD, a cheque of 60 plus cash of 35 must equal pago 95.
std::optional<app::Recusa> recusaValores(const Recebimento &r, const QString &lancamento, const db::Decimal &limite)
{
    const bool cd = lancamento.trimmed() == u"CD"_s;
    const struct
    {
        const db::Decimal &valor;
        const QString &campo;
        bool conta;
    } valores[] = {{r.pago, kCampoValor, true},
                   {r.desconto, kCampoValorDesconto, true},
                   {r.cheque, kCampoCheque, cd},
                   {r.dinheiro, kCampoDinheiro, cd}};
    for (const auto &v : valores) {
        if (v.conta && v.valor.isNegative())
            return app::Recusa(textoValorInvalido(), v.campo);
    }
    const db::Decimal total = r.pago + r.desconto;
    // Paid plus discount must be positive. Zero or below is refused even when each value alone
    // passed.
    if (total <= kZero)
        return app::Recusa(textoValorZero(), kCampoValor);
    if (total > limite + kTolerancia)
        return app::Recusa(textoExcede(), kCampoValor);
    if (cd && (r.cheque + r.dinheiro).rescaled(2) != r.pago.rescaled(2))
        return app::Recusa(textoChequeEDinheiro(), kCampoCheque);
    return std::nullopt;
}

// Every refusal is thrown as app::Recusa and leaves the statements already run to the caller's
// transaction. The returned Recebido carries what the success message and any cheque entry need.
Recebido recebe(db::Transaction &tx, const Recebimento &r)
{
    Recebido feito;
    feito.lancamento = tx.execute(kForma, {{u"PCDFORMA"_s, r.formaPagamento}}).value(u"LANCAMENTO"_s).toString().trimmed();
    if (!formaDeRecebimento(feito.lancamento))
        throw app::Recusa(textoPreencha());

    // in the order of the locks (app/travas.h): the day, raised by what the
    // receipt settles (paid + discount), then the customer, then his notes
    feito.total = (r.pago + r.desconto).rescaled(2);
    QVariant pedido;
    if (r.modo == Recebimento::Modo::Nota) {
        // In mode N the customer comes from the note itself, not from the request.
        feito.cliente = tx.execute(kClienteDaNota, {{u"PCDPEDIDO"_s, r.pedido}}).value(u"CD_CLIENTE"_s).toInt();
        pedido = r.pedido;
    } else {
        feito.cliente = r.cliente;
    }
    // The cash day is raised first, as the lock order requires. It is raised by paid plus
    // discount, and before the amounts are checked, so a refusal later relies on the transaction
    // being undone.
    if (tx.execute(kCaixa, {{u"PVALOR"_s, feito.total.toVariant()}, {u"PDATA"_s, r.dia}}).affectedRows() == 0)
        throw app::Recusa(textoCaixaInexistente());
    const db::Result cliente = tx.execute(kCliente, {{u"PCDCLIENTE"_s, feito.cliente}});

    // what is owed, locked until the receipt ends: the one note's FALTA
    // (mode N) or the customer's DEBITO (mode T, whose notes are locked as
    // they are settled)
    db::Decimal limite = kZero;
    if (r.modo == Recebimento::Modo::Nota) {
        const db::Result nota = tx.execute(kNota, {{u"PCDPEDIDO"_s, r.pedido}});
        // the note is no longer the customer's locked above
        if (nota.value(u"CD_CLIENTE"_s).toInt() != feito.cliente)
            throw app::Recusa(textoExcede(), kCampoValor);
        limite = dinheiro(nota.value(u"FALTA"_s));
    }
    feito.nomeCliente = cliente.value(u"NOME"_s).toString();
    // In mode T the limit is the customer's whole DEBITO from the locked row.
    if (r.modo == Recebimento::Modo::Todas)
        limite = dinheiro(cliente.value(u"DEBITO"_s));
    // nothing left to settle: another workstation received it meanwhile
    if (limite <= kZero || cliente.isEmpty())
        throw app::Recusa(textoExcede(), kCampoValor);
    if (std::optional<app::Recusa> recusa = recusaValores(r, feito.lancamento, limite))
        throw *recusa;

    // the receipt itself; the discount is kept for every method, so that a
    // reversal gives it back
    const db::Decimal pago = r.pago.rescaled(2);
    std::optional<db::Decimal> valorDn, valorCh;
    // Any other accepted code leaves both cash and cheque null, while VALORTOTAL still records the
    // amount.
    if (feito.lancamento == u"DI"_s) {
        valorDn = pago;
    } else if (feito.lancamento == u"CH"_s) {
        valorCh = pago;
    } else if (feito.lancamento == u"CD"_s) {
        valorDn = r.dinheiro.rescaled(2);
        valorCh = r.cheque.rescaled(2);
    }
    feito.valorCheque = valorCh.value_or(kZero);
    // The procedure hands out the new receipt code as CODIGO.
    feito.pagamento = tx.execute(u"EXECUTE PROCEDURE INCREMENTA_PAGAMENTO"_s).value(u"CODIGO"_s).toInt();
    // VALORTOTAL stores only what was paid; the discount goes to its own column. PEDIDO is always
    // 'N', and OBS is cut to 200 characters, with an empty text stored as NULL.
    tx.execute(kGravaPagamento, {{u"PCDPAGAMENTO"_s, feito.pagamento},
                                 {u"PCDFORMA"_s, r.formaPagamento},
                                 {u"PCDCLIENTE"_s, feito.cliente},
                                 {u"PDATA"_s, r.dia},
                                 {u"PVALORDN"_s, valorOuNulo(valorDn)},
                                 {u"PVALORCH"_s, valorOuNulo(valorCh)},
                                 {u"PDESCONTO"_s, r.desconto.rescaled(2).toVariant()},
                                 {u"PVALORTOTAL"_s, pago.toVariant()},
                                 {u"POBS"_s, r.obs.isEmpty() ? QVariant() : QVariant(r.obs.left(200))}});

    // paid + discount settles the notes in order while it lasts, each one
    // lowered by what it took and linked to the receipt
    const db::Result baixa = tx.execute(kBaixaNotas, {{u"PCDPAGAMENTO"_s, feito.pagamento},
                                                      {u"PCDCLIENTE"_s, feito.cliente},
                                                      {u"PCDPEDIDO"_s, pedido},
                                                      {u"PVALOR"_s, feito.total.toVariant()}});
    // PAGAS counts fully settled notes, and a nonzero PARCELA means one note was only partly
    // settled.
    feito.notasPagas = baixa.value(u"PAGAS"_s).toInt();
    feito.parcela = baixa.value(u"PARCELA"_s).toInt() != 0;
    // a balance without an open note left (mode T): nothing to settle
    if (feito.notasPagas == 0 && !feito.parcela)
        throw app::Recusa(textoExcede(), kCampoValor);

    // DEBITO falls by paid plus discount. For example, paying 95 with a discount of 5 lowers it by
    // 100, the same amount the notes were settled by.
    tx.execute(kDebito, {{u"pTOTNOTA"_s, feito.total.toVariant()}, {u"pCOCLI"_s, feito.cliente}});
    // The log text is the receipt code, the customer key with name and, in mode N, the order
    // number; the amounts go in as named values.
    app::registraOperacao(tx, app::operacao::Recebimento,
                          u"PAGAMENTO %1, %2%3"_s.arg(feito.pagamento)
                              .arg(app::chaveComNome(tx, app::Cadastro::Cliente, feito.cliente),
                                   r.modo == Recebimento::Modo::Nota ? u", PEDIDO %1"_s.arg(r.pedido) : QString()),
                          {{u"PAGO"_s, pago}, {u"DESCONTO"_s, r.desconto.rescaled(2)}, {u"CHEQUE"_s, feito.valorCheque}});
    return feito;
}

void estornaRecebimento(db::Transaction &tx, int pagamento)
{
    // in the order of the locks (app/travas.h): the receipt's day and
    // customer, then the notes it settled, lowest first, then the receipt
    const db::Result achado = tx.execute(kLePagamento, {{u"PCDPGTO"_s, pagamento}});
    // When the receipt is not found nothing is locked here. The later statements then meet no row,
    // and the procedure reports it.
    if (!achado.isEmpty()) {
        app::travaCaixa(tx, achado.value(u"DATA"_s).toDate());
        app::travaCliente(tx, achado.value(u"CD_CLIENTE"_s).toInt());
        const db::Result notas = tx.execute(kNotasDoPagamento, {{u"PCDPGTO"_s, pagamento}});
        // The notes come in ascending CD_PEDIDO, which is the lowest-first order the lock rule
        // asks for.
        for (const auto &nota : notas.rows())
            tx.execute(kTravaNota, {{u"PCDPEDIDO"_s, nota[0]}});
    }
    const db::Result linha = tx.execute(kPagamento, {{u"PCDPGTO"_s, pagamento}});
    // The locked re-read must match the first unlocked read. A day or customer changed in between
    // means the wrong rows were locked, so the reversal is refused.
    if (!achado.isEmpty()
        && (linha.value(u"DATA"_s) != achado.value(u"DATA"_s) || linha.value(u"CD_CLIENTE"_s) != achado.value(u"CD_CLIENTE"_s)))
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    const db::Result cheques = tx.execute(kChequesDoPagamento, {{u"PCDPGTO"_s, pagamento}});
    // A single cheque with CD_TIPOSAIDA set blocks the whole reversal, before anything is deleted.
    for (int i = 0; i < cheques.rowCount(); ++i) {
        if (!cheques.value(i, u"CD_TIPOSAIDA"_s).isNull())
            throw app::Recusa(textoChequeBaixado());
    }
    // After the check above, the condition on CD_TIPOSAIDA matches every cheque of this receipt.
    tx.execute(kApagaCheques, {{u"PCDPGTO"_s, pagamento}});
    // a receipt gone already is reported by the procedure itself
    tx.execute(kEstorna, {{u"PCDPGTO"_s, pagamento},
                          {u"PTOTAL"_s, dinheiro(linha.value(u"VALORTOTAL"_s)).toDouble()},
                          {u"PCDCLI"_s, linha.value(u"CD_CLIENTE"_s)},
                          {u"PDATA"_s, linha.value(u"DATA"_s)}});
    // Logs the amount read from the locked row, that is, what was paid without the discount.
    app::registraOperacao(tx, app::operacao::RecebimentoEstornado,
                          u"PAGAMENTO %1, %2"_s.arg(pagamento)
                              .arg(app::chaveComNome(tx, app::Cadastro::Cliente, linha.value(u"CD_CLIENTE"_s).toInt())),
                          {{u"PAGO"_s, dinheiro(linha.value(u"VALORTOTAL"_s))}});
}

} // namespace sales
