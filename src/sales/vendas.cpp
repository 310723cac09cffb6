/*
 * Checks and stores sales. confereItem and confereVenda throw app::Recusa for a line or a sale
 * that must not be taken, and partesDaVenda splits the total among cheque, cash and note by the
 * method's two-letter code. Inside a caller's transaction, gravaVenda checks again, adds to the
 * day's cash sums, raises the customer's debt, locks the products and inserts payment, order, link
 * and lines. lancaNotaDeAbertura stores a note-only sale without lines. apagaVenda refuses a sale
 * already received or with a cheque used, then subtracts what gravaVenda added, following the same
 * lock order: day, customer, products.
 */
#include "sales/vendas.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "app/travas.h"
#include "db/database.h"
#include "sales/caixavendas.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// A counter sale is added only to a day whose LANCADO is 'N'; a late sale uses kSomaAoDia without
// that condition. In both cases exactly one CAIXA row must change.
const QString kSomaAoDiaAberto = u"UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + :PVENDAAVISTA, "
                                 "VENDAAPRAZO = VENDAAPRAZO + :PVENDAAPRAZO WHERE DATA = :PDATA AND LANCADO = 'N'"_s;
const QString kSomaAoDia = u"UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + :PVENDAAVISTA, "
                           "VENDAAPRAZO = VENDAAPRAZO + :PVENDAAPRAZO WHERE DATA = :PDATA"_s;
// Every payment a sale creates is written with PEDIDO 'S'.
const QString kPagamento = u"INSERT INTO PAGAMENTO (CD_PAGAMENTO, CD_FORMAPAGAMENTO, DATA, CD_CLIENTE, VALOR_CH, "
                           "VALOR_DN, VALORTOTAL, PEDIDO) VALUES (:PCDPAGAMENTO, :PCDFORMAPAGAMENTO, :PDATA, "
                           ":PCDCLIENTE, :PVALORCH, :PVALORDN, :PVALORTOTAL, 'S')"_s;
const QString kPedido = u"INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, CD_PAGAMENTO, VALOR_TOTAL, DESCONTO, "
                        "FALTA, DT_VENCIMENTO, TIPO, PAGO) VALUES (:PCDPEDIDO, :PDATA, :PCDCLIENTE, :PCDPAGAMENTO, "
                        ":PVALORTOTAL, :PDESCONTO, :PFALTA, :PDTVENCIMENTO, :PTIPO, :PPAGO)"_s;
// the database gives each line its key
const QString kItem = u"INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, VALOR_UNITARIO, "
                      "QUANTIDADE, PESO) VALUES (1, :PCDPEDIDO, :PCDPRODUTO, :PVALORUNITARIO, :PQUANTIDADE, :PPESO)"_s;
const QString kItensPagamento = u"INSERT INTO ITENSPAGAMENTO (CDITENS,CD_PAGAMENTO,CD_PEDIDO,VALOR) "
                                "VALUES(:PCDITENS,:PCDPAGAMENTO,:PCDPEDIDO,:PVALOR)"_s;
const QString kDebito = u"update cliente set debito = debito + :pdebito where cd_cliente = :pcdcliente"_s;

const QString kLePedido = u"SELECT CD_CLIENTE, DATA FROM PEDIDO WHERE CD_PEDIDO = :PCDPEDIDO"_s;
// This is the locked read of the order. apagaVenda makes it after locking the day and customer
// found by kLePedido, then compares the two reads.
const QString kTravaPedido = u"SELECT CD_CLIENTE, CD_PAGAMENTO, DATA, VALOR_TOTAL, FALTA FROM PEDIDO "
                             "WHERE CD_PEDIDO = :PCDPEDIDO WITH LOCK"_s;
const QString kProdutosDoPedido = u"SELECT CD_PRODUTO FROM ITENS_PEDIDOS WHERE CD_PEDIDO = :PCDPEDIDO"_s;
// a payment other than the sale's own applied to it: a receipt
const QString kRecebida = u"SELECT FIRST 1 1 AS R FROM ITENSPAGAMENTO WHERE CD_PEDIDO = :PCDPEDIDO "
                          "AND CD_PAGAMENTO IS DISTINCT FROM :PCDPAGAMENTO"_s;
// A cheque of this payment with an exit type or a settlement date counts as already used, and
// blocks the deletion.
const QString kChequeBaixado = u"SELECT FIRST 1 1 AS B FROM CHEQUE WHERE CD_PAGAMENTO = :PCDPAGAMENTO "
                               "AND (CD_TIPOSAIDA IS NOT NULL OR DTBAIXA IS NOT NULL)"_s;

QVariant nuloSeZero(int codigo)
{
    // A customer code of 0 (no customer) is stored as NULL in PAGAMENTO and PEDIDO.
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

db::Decimal centavos(const QVariant &v)
{
    // A value read from the database is taken in cents, at scale 2 whatever the column returned.
    return db::Decimal::fromVariant(v, 2).rescaled(2);
}

const db::Decimal kZero(0, 2);

// The amounts of a sale (PEDIDO, PAGAMENTO) are NUMERIC(15,2).
const int kDigitos = 15;
// The name the line total goes by in the limit refusal.
const QString kCampoTotalDoItem = u"TOTAL"_s;

// The note's debt on exactly one customer.
void sobeDebito(db::Transaction &tx, int cliente, const db::Decimal &nota)
{
    // An update that reaches no customer row, or more than one, is refused with the
    // unknown-customer message.
    if (tx.execute(kDebito, {{u"pdebito"_s, nota.toVariant()}, {u"pcdcliente"_s, cliente}}).affectedRows() != 1)
        throw app::Recusa(textoClienteInexistente());
}

// The order, its payment and the link between the two, as a sale stores
// them (its lines aside).
void gravaPedido(db::Transaction &tx, const Venda &venda, const Partes &p)
{
    const QVariant cliente = nuloSeZero(venda.cliente);
    tx.execute(kPagamento, {{u"PCDPAGAMENTO"_s, venda.pagamento},
                            {u"PCDFORMAPAGAMENTO"_s, venda.formaPagamento},
                            {u"PDATA"_s, venda.dia},
                            {u"PCDCLIENTE"_s, cliente},
                            {u"PVALORCH"_s, p.cheque.toVariant()},
                            {u"PVALORDN"_s, p.dinheiro.toVariant()},
                            {u"PVALORTOTAL"_s, p.total.toVariant()}});
    // FALTA holds the note part, and PAGO stays 'N' while any note part remains. DN with 70.00
    // cash and 30.00 note stores FALTA 30.00 and PAGO 'N'. TIPO is the method code, and an invalid
    // due date is stored as NULL.
    tx.execute(kPedido, {{u"PCDPEDIDO"_s, venda.pedido},
                         {u"PDATA"_s, venda.dia},
                         {u"PCDCLIENTE"_s, cliente},
                         {u"PCDPAGAMENTO"_s, venda.pagamento},
                         {u"PVALORTOTAL"_s, p.total.toVariant()},
                         {u"PDESCONTO"_s, venda.desconto.rescaled(2).toVariant()},
                         {u"PFALTA"_s, p.nota.toVariant()},
                         {u"PDTVENCIMENTO"_s, venda.vencimento.isValid() ? QVariant(venda.vencimento) : QVariant()},
                         {u"PTIPO"_s, venda.metodo},
                         {u"PPAGO"_s, p.nota > kZero ? u"N"_s : u"S"_s}});
    // The link row carries the whole total under the sale's own payment key. kRecebida tells this
    // row apart from later receipts by that key.
    const int cdItens = tx.execute(u"EXECUTE PROCEDURE INCREMENTA_ITENS_PAGAMENTO"_s).value(u"CODIGO"_s).toInt();
    tx.execute(kItensPagamento, {{u"PCDITENS"_s, cdItens},
                                 {u"PCDPAGAMENTO"_s, venda.pagamento},
                                 {u"PCDPEDIDO"_s, venda.pedido},
                                 {u"PVALOR"_s, p.total.toVariant()}});
}

} // namespace

QString textoSemCaixa()
{
    return u"Não Existe Caixa Aberto"_s;
}

QString textoCaixaFechado()
{
    return u"O caixa desta venda não está mais aberto!"_s;
}

QString textoCamposVazios()
{
    return u"Campos vazios !, [produto,quantidade,total]"_s;
}

QString textoNegativo(const QString &campo)
{
    return u"O valor de %1 não pode ser negativo!"_s.arg(campo);
}

QString textoQuantidadeInsuficiente()
{
    return u"Quantidade Insuficiente !"_s;
}

QString textoSemProdutos()
{
    return u"Não existe produto inserido!"_s;
}

QString textoEscolhaForma()
{
    return u"Escolha a Forma de Pagamento !"_s;
}

QString textoClienteInexistente()
{
    return u"CLIENTE INEXISTENTE !"_s;
}

QString textoValoresDiferentes()
{
    return u"O valor Total não pode ser diferente dos valores Digitados !"_s;
}

QString textoDescontoMaior()
{
    return u"Desconto maior que o total dos produtos!"_s;
}

QString textoValorInvalido()
{
    return u"Valor inválido!"_s;
}

QString textoNaoPodeApagar()
{
    return u"Esta venda não pode ser mais apagada, verifique se ela já foi quitada"_s;
}

// Methods with a note part: NT for the whole total, DN and CN for part of it. These need a
// customer and show the due date.
bool metodoDeNota(const QString &metodo)
{
    return metodo == u"NT"_s || metodo == u"DN"_s || metodo == u"CN"_s;
}

// Methods with a cheque part, whose cheques are entered after the sale closes.
bool metodoDeCheque(const QString &metodo)
{
    return metodo == u"CH"_s || metodo == u"CD"_s || metodo == u"CN"_s;
}

// DO and PE take the total as typed, and their parts are not matched against it.
bool metodoDeTotalDigitado(const QString &metodo)
{
    return metodo == u"DO"_s || metodo == u"PE"_s;
}

db::Decimal totalDoItem(const ItemVenda &item)
{
    // A line's total is price times weight, not quantity: 4.500 a kg times 2.30 kg gives 10.35 at
    // two decimals.
    return item.preco.multipliedBy(item.peso, 2);
}

// Returns nullopt both when the result exceeds NUMERIC(15,2) and when the multiplication itself
// throws db::Error.
std::optional<db::Decimal> totalQueCabe(const ItemVenda &item)
{
    try {
        const db::Decimal total = totalDoItem(item);
        if (app::cabeNoLimite(total, kDigitos, 2))
            return total;
    } catch (const db::Error &) {
        // beyond what even the arithmetic holds
    }
    return std::nullopt;
}

db::Decimal pesoProposto(const db::Decimal &pesoUnitario, const db::Decimal &quantidade)
{
    // The weight suggested for a quantity is unit weight times quantity at two decimals: 0.50
    // times 3.00 gives 1.50.
    return pesoUnitario.multipliedBy(quantidade, 2);
}

void confereItem(const ItemVenda &item, const db::Decimal &disponivel)
{
    // a negative quantity would give stock back through a sale, a negative
    // weight or price make a negative total: each is said by its field,
    // not taken for one left empty
    const struct
    {
        const db::Decimal &valor;
        const QString &campo;
        const char16_t *nome;
    } sinais[] = {{item.preco, kCampoPreco, u"PREÇO"},
                  {item.quantidade, kCampoQuantidade, u"QUANTIDADE"},
                  {item.peso, kCampoPeso, u"PESO(KG)"}};
    // Signs come first, each naming its own field, then empty values, then the total's limit and
    // sign, and stock last.
    for (const auto &s : sinais) {
        if (s.valor.isNegative())
            throw app::Recusa(textoNegativo(QString::fromUtf16(s.nome)), s.campo);
    }
    // A zero counts as empty, just like a missing product.
    if (item.produto <= 0 || item.quantidade <= kZero || item.peso <= kZero)
        throw app::Recusa(textoCamposVazios());
    const std::optional<db::Decimal> total = totalQueCabe(item);
    if (!total)
        throw app::Recusa(app::textoAcimaDoLimite(kCampoTotalDoItem, kDigitos, 2), kCampoTotalDoItem);
    // A positive price and weight can still round to a zero total, as 0.001 times 0.01 does, and
    // that is refused as empty.
    if (*total <= kZero)
        throw app::Recusa(textoCamposVazios());
    // A quantity equal to what is available passes; only more than that is refused.
    if (item.quantidade > disponivel)
        throw app::Recusa(textoQuantidadeInsuficiente());
}

db::Decimal totalDosProdutos(const Venda &venda)
{
    // Starts from a scale-2 zero, so a sale without lines totals 0.00.
    db::Decimal total = kZero;
    for (const ItemVenda &item : venda.itens)
        total += totalDoItem(item);
    return total;
}

db::Decimal Partes::aVista() const
{
    // Everything but the note counts as paid at once: cash and cheque, or the whole typed total
    // for DO and PE.
    return total - nota;
}

Partes partesDaVenda(const Venda &venda)
{
    Partes p;
    // Example: products 100.00 and discount 10.00 give a total of 90.00. With CN and 60.00 typed
    // as cheque and 30.00 as note, the parts are cheque 60.00 and note 30.00.
    p.total = metodoDeTotalDigitado(venda.metodo) ? venda.totalDigitado.rescaled(2)
                                                  : totalDosProdutos(venda) - venda.desconto.rescaled(2);
    // DI, CH and NT put the whole total in one part, while CN, DN and CD take two typed amounts.
    // For DO, PE or any other code, no part is set here.
    if (venda.metodo == u"DI"_s) {
        p.dinheiro = p.total;
    } else if (venda.metodo == u"CH"_s) {
        p.cheque = p.total;
    } else if (venda.metodo == u"NT"_s) {
        p.nota = p.total;
    } else if (venda.metodo == u"CN"_s) {
        p.cheque = venda.cheque.rescaled(2);
        p.nota = venda.nota.rescaled(2);
    } else if (venda.metodo == u"DN"_s) {
        p.dinheiro = venda.dinheiro.rescaled(2);
        p.nota = venda.nota.rescaled(2);
    } else if (venda.metodo == u"CD"_s) {
        p.cheque = venda.cheque.rescaled(2);
        p.dinheiro = venda.dinheiro.rescaled(2);
    }
    return p;
}

void confereVenda(const Venda &venda)
{
    if (venda.itens.isEmpty())
        throw app::Recusa(textoSemProdutos());
    // every line as INSERIR takes it, whoever sends the sale: none gives
    // stock back (the stock itself is the database's to count)
    for (const ItemVenda &item : venda.itens)
        confereItem(item, item.quantidade);
    // The refusal is marked Aviso and Vazio, so the sale screen sends the cursor to FORMA PGTO
    // instead of reopening the list of methods.
    if (venda.formaPagamento <= 0 || venda.metodo.isEmpty())
        throw app::Recusa(textoEscolhaForma(), kCampoForma, app::Recusa::Gravidade::Aviso, app::Recusa::Tipo::Vazio);
    // A note part needs a customer to carry the debt.
    if (metodoDeNota(venda.metodo) && venda.cliente <= 0)
        throw app::Recusa(textoClienteInexistente(), kCampoForma);
    // deleting a line can bring the products below a discount given earlier
    app::confereLimite(totalDosProdutos(venda), kDigitos, 2, u"TOTAL DOS PRODUTOS"_s);
    if (venda.desconto > totalDosProdutos(venda))
        throw app::Recusa(textoDescontoMaior(), kCampoDesconto);
    const Partes p = partesDaVenda(venda);
    // The total can be negative when typed for DO or PE, or when the discount runs past the
    // products; a typed part can be negative on its own.
    if (p.total.isNegative() || p.nota.isNegative() || p.dinheiro.isNegative() || p.cheque.isNegative())
        throw app::Recusa(textoValorInvalido(), kCampoTotal);
    // In the CN example, 60.00 plus 30.00 equals 90.00 and passes, while 60.00 plus 25.00 is
    // refused. DO and PE skip this check.
    if (!metodoDeTotalDigitado(venda.metodo) && p.nota + p.dinheiro + p.cheque != p.total)
        throw app::Recusa(textoValoresDiferentes());
}

ChavesVenda novasChaves(db::Transaction &tx)
{
    ChavesVenda c;
    // The payment key is drawn before the order key, each from the CODIGO its procedure returns.
    c.pagamento = tx.execute(u"EXECUTE PROCEDURE INCREMENTA_PAGAMENTO"_s).value(u"CODIGO"_s).toInt();
    c.pedido = tx.execute(u"EXECUTE PROCEDURE INCREMENTA_PEDIDO"_s).value(u"CODIGO"_s).toInt();
    return c;
}

db::Decimal precoProposto(db::Transaction &tx, int cliente, int produto, const db::Decimal &precoDeLista)
{
    const QVariant especial =
        tx.execute(u"SELECT PRECO FROM CLIENTE_PRODUTO_DESCONTO WHERE CD_CLIENTE = :PCDCLIENTE AND CD_PRODUTO = :PCDPRODUTO"_s,
                   {{u"PCDCLIENTE"_s, cliente}, {u"PCDPRODUTO"_s, produto}})
            .value(u"PRECO"_s);
    // A special price that is present and not null wins over the list price. Both are returned at
    // scale 3.
    if (especial.isValid() && !especial.isNull())
        return db::Decimal::fromVariant(especial, 3).rescaled(3);
    return precoDeLista.rescaled(3);
}

void atualizaPrecoEspecial(db::Transaction &tx, int cliente, int produto, const db::Decimal &preco)
{
    // Updates only a row that already exists; a customer without a special price for the product
    // is left without one.
    tx.execute(u"UPDATE CLIENTE_PRODUTO_DESCONTO SET PRECO = :PPRECO WHERE CD_CLIENTE = :PCDCLIENTE AND CD_PRODUTO = :PCDPRODUTO"_s,
               {{u"PPRECO"_s, preco.rescaled(3).toVariant()}, {u"PCDCLIENTE"_s, cliente}, {u"PCDPRODUTO"_s, produto}});
}

Partes gravaVenda(db::Transaction &tx, const Venda &venda)
{
    // Checked again inside the transaction, so a caller that skipped confereVenda still cannot
    // store a refused sale.
    confereVenda(venda);
    const Partes p = partesDaVenda(venda);

    // in the order of the locks (app/travas.h): the day first, its row
    // locked until the sale is stored, so a closing at another workstation
    // either posts this sale or refuses it
    if (tx.execute(venda.atrasada ? kSomaAoDia : kSomaAoDiaAberto,
                   {{u"PVENDAAVISTA"_s, p.aVista().toVariant()},
                    {u"PVENDAAPRAZO"_s, p.nota.toVariant()},
                    {u"PDATA"_s, venda.dia}})
            .affectedRows()
        != 1)
        throw app::Recusa(textoCaixaFechado());
    // then the customer: the note's debt must land on one
    if (metodoDeNota(venda.metodo))
        sobeDebito(tx, venda.cliente, p.nota);
    // then the stock of its products, which the database lowers line by line
    QList<int> produtos;
    // One entry per line, so a product on two lines appears twice.
    for (const ItemVenda &item : venda.itens)
        produtos.append(item.produto);
    app::travaProdutos(tx, produtos);

    // Payment, order and link go in before the lines, which carry the order's key.
    gravaPedido(tx, venda, p);
    for (const ItemVenda &item : venda.itens) {
        tx.execute(kItem, {{u"PCDPEDIDO"_s, venda.pedido},
                           {u"PCDPRODUTO"_s, item.produto},
                           {u"PVALORUNITARIO"_s, item.preco.rescaled(3).toVariant()},
                           {u"PQUANTIDADE"_s, item.quantidade.rescaled(2).toVariant()},
                           {u"PPESO"_s, item.peso.rescaled(2).toVariant()}});
    }
    // Logs the keys, the customer and each part under an operation that tells late sales from
    // counter sales.
    app::registraOperacao(tx, venda.atrasada ? app::operacao::VendaAtrasadaGravada : app::operacao::VendaGravada,
                          u"PEDIDO %1, PAGAMENTO %2, %3"_s.arg(venda.pedido).arg(venda.pagamento)
                              .arg(app::chaveComNome(tx, app::Cadastro::Cliente, venda.cliente)),
                          {{u"TOTAL"_s, p.total}, {u"NOTA"_s, p.nota}, {u"DINHEIRO"_s, p.dinheiro}, {u"CHEQUE"_s, p.cheque}});
    return p;
}

QString textoNotaSemValorOuData()
{
    return u"Nota sem cliente, sem data ou sem valor!"_s;
}

std::optional<app::Recusa> recusaDaNota(const NotaDeAbertura &nota)
{
    // A missing customer, an invalid date and a value of zero or less all get the same message.
    if (nota.cliente <= 0 || !nota.data.isValid() || nota.valor <= kZero)
        return app::Recusa(textoNotaSemValorOuData());
    return std::nullopt;
}

ChavesVenda lancaNotaDeAbertura(db::Transaction &tx, const NotaDeAbertura &nota)
{
    if (const auto recusa = recusaDaNota(nota))
        throw *recusa;
    // Uses the lowest-coded method whose LANCAMENTO is 'NT'; without one, the note is refused.
    const QVariant forma =
        tx.execute(u"SELECT FIRST 1 CD_FORMAPAGAMENTO FROM FORMA_PAGAMENTO WHERE LANCAMENTO = 'NT' "
                   "ORDER BY CD_FORMAPAGAMENTO"_s)
            .value(u"CD_FORMAPAGAMENTO"_s);
    if (!forma.isValid() || forma.isNull())
        throw app::Recusa(u"Não há forma de pagamento NT (nota) cadastrada."_s);
    Venda venda;
    const ChavesVenda chaves = novasChaves(tx);
    venda.pedido = chaves.pedido;
    venda.pagamento = chaves.pagamento;
    venda.dia = nota.data;
    venda.cliente = nota.cliente;
    venda.formaPagamento = forma.toInt();
    venda.metodo = u"NT"_s;
    venda.vencimento = nota.vencimento;
    Partes p;
    // Total and note are both the note's value at scale 2. Unlike gravaVenda, no day sums change
    // and no lines are stored.
    p.total = p.nota = nota.valor.rescaled(2);
    // the customer first, as a sale takes him (app/travas.h)
    sobeDebito(tx, nota.cliente, p.nota);
    gravaPedido(tx, venda, p);
    return chaves;
}

void apagaVenda(db::Transaction &tx, int pedido)
{
    // in the order of the locks (app/travas.h): the sale's day and customer,
    // found on its row, then the row itself, read again locked
    const db::Result achada = tx.execute(kLePedido, {{u"PCDPEDIDO"_s, pedido}});
    // An order that is not found is refused with the same message as one that can no longer be
    // deleted.
    if (achada.isEmpty())
        throw app::Recusa(textoNaoPodeApagar());
    app::travaCaixa(tx, achada.value(u"DATA"_s).toDate());
    if (!achada.value(u"CD_CLIENTE"_s).isNull())
        app::travaCliente(tx, achada.value(u"CD_CLIENTE"_s).toInt());
    const db::Result venda = tx.execute(kTravaPedido, {{u"PCDPEDIDO"_s, pedido}});
    if (venda.isEmpty())
        throw app::Recusa(textoNaoPodeApagar());
    // If the day or customer changed between the two reads, the locks taken may not be this row's,
    // so the deletion is refused.
    if (venda.value(u"DATA"_s) != achada.value(u"DATA"_s) || venda.value(u"CD_CLIENTE"_s) != achada.value(u"CD_CLIENTE"_s))
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    // then the stock its lines give back
    const db::Result linhas = tx.execute(kProdutosDoPedido, {{u"PCDPEDIDO"_s, pedido}});
    QList<int> produtos;
    for (const auto &linha : linhas.rows())
        produtos.append(linha[0].toInt());
    app::travaProdutos(tx, produtos);
    const QVariant pagamento = venda.value(u"CD_PAGAMENTO"_s);
    // Any link of this order under another payment counts as a receipt. That includes every link
    // when the sale's own payment is NULL.
    if (!tx.execute(kRecebida, {{u"PCDPEDIDO"_s, pedido}, {u"PCDPAGAMENTO"_s, pagamento}}).isEmpty())
        throw app::Recusa(textoNaoPodeApagar());
    if (!pagamento.isNull()
        && !tx.execute(kChequeBaixado, {{u"PCDPAGAMENTO"_s, pagamento}}).isEmpty())
        throw app::Recusa(textoNaoPodeApagar());

    const db::Decimal falta = centavos(venda.value(u"FALTA"_s));
    const db::Decimal total = centavos(venda.value(u"VALOR_TOTAL"_s));
    // A negative FALTA counts as zero. With total 90.00 and FALTA 30.00, the debt drops by 30.00,
    // VENDAAVISTA by 60.00 and VENDAAPRAZO by 30.00, which is what gravaVenda added.
    const db::Decimal aPrazo = falta > kZero ? falta : kZero;
    const QDate dia = venda.value(u"DATA"_s).toDate();
    if (aPrazo > kZero)
        tx.execute(u"UPDATE CLIENTE SET DEBITO = DEBITO - :PDEBITO WHERE CD_CLIENTE =:PCDCLIENTE"_s,
                   {{u"PDEBITO"_s, aPrazo.toVariant()}, {u"PCDCLIENTE"_s, venda.value(u"CD_CLIENTE"_s)}});
    tx.execute(u"UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA - :PVENDAAVISTA, VENDAAPRAZO =VENDAAPRAZO - :PVENDAAPRAZO "
               "WHERE DATA = :PDATA"_s,
               {{u"PVENDAAVISTA"_s, (total - aPrazo).toVariant()}, {u"PVENDAAPRAZO"_s, aPrazo.toVariant()}, {u"PDATA"_s, dia}});

    // cheques left behind would point at a deleted payment, and keep the
    // same cheque from being entered again
    if (!pagamento.isNull()) {
        // Cheques with an exit type or a settlement date were already refused above, so this
        // deletes all of the payment's remaining cheques.
        tx.execute(u"DELETE FROM CHEQUE WHERE CD_PAGAMENTO = :PCDPAGAMENTO AND CD_TIPOSAIDA IS NULL"_s,
                   {{u"PCDPAGAMENTO"_s, pagamento}});
        tx.execute(u"DELETE FROM PAGAMENTO WHERE CD_PAGAMENTO = :PCDPAGAMENTO"_s, {{u"PCDPAGAMENTO"_s, pagamento}});
    }
    try {
        tx.execute(u"DELETE FROM PEDIDO WHERE CD_PEDIDO = :PCDPEDIDO"_s, {{u"PCDPEDIDO"_s, pedido}});
    } catch (const db::Error &e) {
        // the database's own rules for a sale (a receipt recorded)
        if (!e.exceptionText().isEmpty())
            throw app::Recusa(textoNaoPodeApagar());
        throw;
    }

    // a closed day's cash-book entries follow its sums
    const QVariant lancado = tx.execute(u"SELECT LANCADO FROM CAIXA WHERE DATA = :PDATA"_s, {{u"PDATA"_s, dia}})
                                 .value(u"LANCADO"_s);
    // Only a day whose LANCADO is 'S' has its entries posted again after the sums change.
    if (lancado.toString().trimmed() == u"S"_s)
        repostaDia(tx, dia);
    // Logs the same keys as the storing did, with the total and note that were subtracted.
    app::registraOperacao(tx, app::operacao::VendaApagada,
                          u"PEDIDO %1, PAGAMENTO %2, %3"_s.arg(pedido).arg(pagamento.toInt())
                              .arg(app::chaveComNome(tx, app::Cadastro::Cliente, venda.value(u"CD_CLIENTE"_s).toInt())),
                          {{u"TOTAL"_s, total}, {u"NOTA"_s, aPrazo}});
}

} // namespace sales
