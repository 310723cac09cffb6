#pragma once

#include "app/recusa.h"

#include <QString>

namespace db {
class Transaction;
}

// The writes of the customer registry that reach beyond the customer's own
// row. Each takes the transaction of the user's action.
namespace sales {

QString textoClienteComDebito();
QString textoClienteComMovimento();
QString textoClienteComCheques();

// Whether a balance forbids deleting the customer: any balance other than
// zero, owed or overpaid.
bool debitoImpedeExclusao(const QVariant &debito);

// Deletes the customer with its special prices, so that a new customer
// given the same code later inherits none of them. The customer's row is
// locked first and every check is made on what the database holds then:
// refused, with nothing deleted, while the customer owes or is owed
// anything (textoClienteComDebito), has a sale or a payment
// (textoClienteComMovimento) or a cheque (textoClienteComCheques), and with
// the text for a row changed elsewhere when the customer is gone already.
void apagaCliente(db::Transaction &tx, int cdCliente);

} // namespace sales
