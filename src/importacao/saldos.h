#pragma once

#include "app/ficha.h"
#include "importacao/conferencia.h"

#include <QList>

namespace db {
class Transaction;
}

// Opening balances: a supplier's open vouchers and a customer's open notes,
// as a spreadsheet of the dairy's former records gives them.
namespace importacao {

// The checks of a balance's row besides reading its cells: its fields as
// their columns hold them (app::confereCampos), the one supplier or
// customer it names by code, tax number or name (all those given must fit
// the same one; a voucher's supplier active), and the rule of the voucher
// or note itself (suppliers::recusaDoVale, sales::recusaDaNota). Sets the
// row's referencia and nomeReferencia, and a note's due date when the file
// gives none: its date plus the customer's term, as a sale proposes it.
QList<app::Recusa> confereSaldo(const Contexto &ctx, app::Colunas &colunas, LinhaConferida &linha);

// Stores the accepted rows through the same actions as a voucher or a note
// typed by hand (suppliers::lancaValeDeAbertura, sales::lancaNotaDeAbertura),
// suppliers or customers in the order of their codes (app/travas.h).
// Returns the total stored.
db::Decimal guardaSaldos(db::Transaction &tx, const Conferencia &conferencia);

} // namespace importacao
