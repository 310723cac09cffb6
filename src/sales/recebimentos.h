#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// The writes of the receipts of open notes: a sale left on account keeps
// what is still owed in FALTA of its PEDIDO until the customer pays it. A
// receipt is one PAGAMENTO row (PEDIDO "N"), one ITENSPAGAMENTO link per
// note it settled, the notes' FALTA lowered (PAGO "S" once nothing is left),
// the customer's DEBITO lowered and the cash day's RECEBIMENTO raised, all
// by what was paid plus the discount given.
namespace sales {

// A receipt as the user fills it in.
struct Recebimento
{
    enum class Modo {
        Nota,   // "N": the one note `pedido`
        Todas,  // "T": every open note of `cliente`, oldest (lowest number) first
    };
    Modo modo = Modo::Nota;
    int pedido = 0;
    int cliente = 0;
    int formaPagamento = 0;          // CD_FORMAPAGAMENTO
    db::Decimal pago{0, 2};          // "VALOR PAGAMENTO"
    db::Decimal desconto{0, 2};      // "VALOR DESCONTO"
    db::Decimal cheque{0, 2};        // "VALOR CHEQUE" (method CD)
    db::Decimal dinheiro{0, 2};      // "VALOR DINHEIRO" (method CD)
    QString obs;
    QDate dia;                       // the cash day it is booked on
};

// What a receipt stored.
struct Recebido
{
    int pagamento = 0;               // CD_PAGAMENTO
    int cliente = 0;
    QString nomeCliente;
    QString lancamento;              // the method's code ("DI", "CH", "CD", ...)
    db::Decimal valorCheque{0, 2};   // VALOR_CH
    int notasPagas = 0;              // notes settled in full
    bool parcela = false;            // a note was left partly paid
    db::Decimal total{0, 2};         // paid + discount

    // The cheques of the receipt are taken after it (methods CH and CD).
    bool levaCheques() const;
};

// The fields a refusal is about (app::Recusa::campo).
inline const QString kCampoValor = QStringLiteral("VALOR PAGAMENTO");
inline const QString kCampoValorDesconto = QStringLiteral("VALOR DESCONTO");
inline const QString kCampoCheque = QStringLiteral("VALOR CHEQUE");
inline const QString kCampoDinheiro = QStringLiteral("VALOR DINHEIRO");

QString textoPreencha();
QString textoValorZero();
QString textoExcede();
QString textoChequeEDinheiro();
QString textoValorInvalido(); // one text with the sale's (vendas.cpp)
QString textoCaixaInexistente();
QString textoChequeBaixado();
// "PAGAMENTO EFETUADO!", the notes paid, a note partly paid, the total.
QString textoPagamentoEfetuado(const Recebido &recebido);

// Whether the payment method with this code may settle notes: the codes
// that leave an amount on a note (NT, DN, CN) may not.
bool formaDeRecebimento(const QString &lancamento);

// Why the amounts may not be received, if they may not: no amount is
// negative ("Valor inválido!"); paid + discount is above zero and at most
// `limite` + 1,00 (a receipt may overpay by up to one real); with method
// CD the cheque and the cash add up to what is paid.
std::optional<app::Recusa> recusaValores(const Recebimento &r, const QString &lancamento,
                                         const db::Decimal &limite);

// Books the receipt. The notes it settles are read and locked here: a
// receipt of another workstation in between is seen, never overwritten.
// The limit of recusaValores is the locked note's FALTA (mode N; a note
// with nothing left is refused with textoExcede) or the customer's DEBITO
// read here (mode T; a customer without an open note left is refused with
// textoExcede too). Refused, nothing stored, for any rule above, for a
// method that is not a receipt's, and with textoCaixaInexistente when the
// day has no cash day any more.
Recebido recebe(db::Transaction &tx, const Recebimento &r);

// Undoes a receipt through EXTORNA_PAGAMENTO, which reads amount,
// discount, customer and day from the receipt's own row: its notes get
// back what it settled, the customer's balance and the day's receipts go
// back by paid + discount. The receipt's cheques still held go with it; a
// receipt with a cheque written off is refused (textoChequeBaixado).
void estornaRecebimento(db::Transaction &tx, int pagamento);

} // namespace sales
