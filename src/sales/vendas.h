#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace db {
class Connection;
class Transaction;
} // namespace db

// The writes of a sale at the counter and of its deletion. A sale is one
// order (PEDIDO) with its product lines (ITENS_PEDIDOS, whose stock the
// database lowers), the payment made with it (PAGAMENTO) and the link
// between the two (ITENSPAGAMENTO); the part left on the customer's account
// raises his balance, and the day's cash sums take the rest. Prices are
// per kilogram: a line costs its price times its weight, and its quantity
// (units) is what leaves the stock. Amounts are exact cents.
namespace sales {

QString textoSemCaixa();               // "Não Existe Caixa Aberto"
QString textoCaixaFechado();           // the sale's day is no longer open (or gone)
QString textoCamposVazios();           // INSERIR without product, quantity, weight or total
// "O valor de PESO(KG) não pode ser negativo!"
QString textoNegativo(const QString &campo);
QString textoQuantidadeInsuficiente();
QString textoSemProdutos();
QString textoEscolhaForma();
QString textoClienteInexistente();
QString textoValoresDiferentes();
QString textoDescontoMaior();
QString textoValorInvalido();
QString textoNaoPodeApagar();          // a sale received, with a cheque written off, or gone

// The field a refusal of confereItem or confereVenda is about
// (app::Recusa::campo()).
inline const QString kCampoPreco = QStringLiteral("VALOR_UNITARIO");
inline const QString kCampoQuantidade = QStringLiteral("QUANTIDADE");
inline const QString kCampoPeso = QStringLiteral("PESO");
inline const QString kCampoForma = QStringLiteral("FORMA_PGTO");
inline const QString kCampoDesconto = QStringLiteral("DESCONTO");
inline const QString kCampoTotal = QStringLiteral("TOTAL_A_PAGAR");

// The payment methods by their code (LANCAMENTO): what each needs.
bool metodoDeNota(const QString &metodo);   // NT, DN, CN: a customer, part on his account
bool metodoDeCheque(const QString &metodo); // CH, CD, CN: the cheque dialog afterwards
bool metodoDeTotalDigitado(const QString &metodo); // DO, PE: the total to pay as the user typed it

// One product line.
struct ItemVenda
{
    int produto = 0;
    db::Decimal preco{0, 3};       // per kilogram
    db::Decimal quantidade{0, 2};  // units: what leaves the stock
    db::Decimal peso{0, 2};        // kilograms: what is paid
};

// The line's total: its price times its weight, in cents.
db::Decimal totalDoItem(const ItemVenda &item);
// The same, or nothing when it is more than a sale's total holds (the
// amounts of a sale are NUMERIC(15,2): 13 digits before the comma).
std::optional<db::Decimal> totalQueCabe(const ItemVenda &item);
// The weight proposed for a quantity: the product's weight per unit times
// the quantity, in the two decimals the line keeps.
db::Decimal pesoProposto(const db::Decimal &pesoUnitario, const db::Decimal &quantidade);
// INSERIR: no negative price, quantity or weight (textoNegativo, about
// kCampoPreco, kCampoQuantidade, kCampoPeso); a product, a quantity and a
// weight above zero and a total that is not zero (textoCamposVazios), a
// total a sale holds (about "TOTAL",
// app::textoAcimaDoLimite), and no more than the stock still available to
// this sale (textoQuantidadeInsuficiente).
void confereItem(const ItemVenda &item, const db::Decimal &disponivel);

// A sale as the window holds it when it is closed.
struct Venda
{
    int pedido = 0;                 // keys drawn when the sale started
    int pagamento = 0;
    QDate dia;                      // its cash day
    // A late sale, entered on a chosen day open or closed; otherwise the
    // day must still be the open one when the sale is recorded.
    bool atrasada = false;
    int cliente = 0;                // 0: none
    int formaPagamento = 0;         // CD_FORMAPAGAMENTO; 0: none chosen
    QString metodo;                 // its code (LANCAMENTO)
    QVector<ItemVenda> itens;
    db::Decimal desconto{0, 2};
    db::Decimal totalDigitado{0, 2};  // TOTAL A PAGAR as shown (DO, PE)
    db::Decimal nota{0, 2};           // the amount fields as shown (CN, DN, CD)
    db::Decimal dinheiro{0, 2};
    db::Decimal cheque{0, 2};
    QDate vencimento;
};

db::Decimal totalDosProdutos(const Venda &venda);

// What the sale is paid with: the total to pay (the products less the
// discount, or as typed for DO and PE) and its parts. A single method
// takes the whole total (DI in cash, CH in cheque, NT on the note); CN,
// DN and CD keep the amounts typed; DO, PE and DV fill none.
struct Partes
{
    db::Decimal total{0, 2};
    db::Decimal nota{0, 2};       // left on the customer's account (FALTA)
    db::Decimal dinheiro{0, 2};
    db::Decimal cheque{0, 2};
    // What the day counts as sold at sight: cash and cheque, or the whole
    // total for DO and PE.
    db::Decimal aVista() const;
};
Partes partesDaVenda(const Venda &venda);

// The checks of the closing, in the order the user meets them: some
// product, each line as confereItem takes it (the stock aside); a method chosen (kCampoForma); a customer for a note
// (textoClienteInexistente, kCampoForma); a discount no larger than the
// products (kCampoDesconto); products that a sale's total holds (about
// "TOTAL DOS PRODUTOS"); no negative total or part (textoValorInvalido);
// unless DO or PE, parts that add up to the total to the cent.
void confereVenda(const Venda &venda);

// The keys of a new sale, drawn from the database's generators: never
// handed out twice, and not given back when the sale is abandoned.
struct ChavesVenda
{
    int pedido = 0;
    int pagamento = 0;
};
ChavesVenda novasChaves(db::Transaction &tx);

// The price proposed for a product: the customer's special price when he
// has one, otherwise the product's list price.
db::Decimal precoProposto(db::Transaction &tx, int cliente, int produto, const db::Decimal &precoDeLista);
// A customer's special price follows the last price charged to him; no
// special price is created where there was none.
void atualizaPrecoEspecial(db::Transaction &tx, int cliente, int produto, const db::Decimal &preco);

// Records the sale, checked again as confereVenda checks it, and returns
// its parts. The day's sums are raised first: a day that is no longer open
// (closed by another workstation meanwhile), or for a late sale a day
// that is gone, refuses the sale with textoCaixaFechado. The note raises
// the balance of exactly one customer, or the sale is refused with
// textoClienteInexistente (a customer deleted meanwhile).
Partes gravaVenda(db::Transaction &tx, const Venda &venda);

// A note a customer owed before the dairy kept its sales here (an opening
// balance, read from a spreadsheet): what a sale on the note (NT) leaves on
// the customer's account, dated `data` and due on `vencimento`: the order
// (PEDIDO, its whole value still to pay), its payment (PAGAMENTO, method NT)
// and the link between the two, and his DEBITO raised by the amount, so a
// receipt settles it like any other note. No products (no stock moves) and
// no cash day (it was sold before), and no row of its own in the record of
// operations (the import carrying it has one).
struct NotaDeAbertura
{
    int cliente = 0;
    QDate data;
    QDate vencimento;
    db::Decimal valor{0, 2};
};
QString textoNotaSemValorOuData();
// Why the note may not be stored, if it may not: a customer, a date and an
// amount above zero are needed (textoNotaSemValorOuData).
std::optional<app::Recusa> recusaDaNota(const NotaDeAbertura &nota);
// Stores it with keys drawn from the generators; returns them. Refused as
// recusaDaNota says, with textoClienteInexistente when the customer is
// gone, and when the database has no payment method NT.
ChavesVenda lancaNotaDeAbertura(db::Transaction &tx, const NotaDeAbertura &nota);

// Deletes a sale and undoes it, as the sale's own row holds it (read
// locked): the customer's balance loses what is still open on it, its day
// the amounts the sale added, its payment and the cheques of that payment
// still held are deleted, and the database gives its lines back to the
// stock. A day already closed is posted again into the cash book. Refused
// with textoNaoPodeApagar when a receipt settled part of it, when one of
// its cheques was written off, and when the sale is gone.
void apagaVenda(db::Transaction &tx, int pedido);

} // namespace sales
