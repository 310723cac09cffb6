#pragma once

#include <QDate>
#include <QList>

namespace db {
class Transaction;
}

// The order of the locks.
//
// Every action takes the rows it changes, or must read unchanged, in one
// order. Two actions that want the same rows then queue behind one another;
// in any other order each could hold a row the other waits for, and one of
// them would give up after the lock wait ("em uso") although nothing was
// wrong. An action takes no row of a step before every row it needs of the
// earlier steps:
//
//   1. the sales cash day (CAIXA) of its date: a sale, a late sale, the
//      deletion of a sale, a receipt and its reversal, the closing and the
//      re-posting of a day;
//   2. the customer (CLIENTE) whose balance it moves: the same actions;
//   3. the customer's notes (PEDIDO), lowest number first: the deletion of
//      a sale, a receipt and its reversal;
//   4. the stock of the products (PRODUTO), lowest code first: the lines
//      of a sale and of its deletion (moved by the database), returns,
//      production runs and butter packing, purchases, milk and cream
//      intake;
//   5. the supplier (FORNECEDOR): vouchers, payment sheets;
//   6. the days of the general cash book (SALDOCAIXA), earliest first, as
//      SALDOCAIXA_LANCA takes them for every entry stored, altered or
//      deleted: cash-book entries, vouchers, payment sheets, the closing of
//      a sales day;
//   7. the company (EMPRESA) that pays a remittance to the bank: held while
//      the remittance draws the company's next number and records its
//      payments, so that two workstations take turns and a number is never
//      given twice. (The bank's return writes only its payments,
//      REMESSA_PAGAMENTO, in the file's order.)
//
// The rows an action creates (an order, a payment, its lines, cheques) are
// nobody else's until it ends, and come in any order. What is read to find
// the rows (the customer and the day of a note) is read again once they
// are locked.

namespace app {

// Step 1: the day's row, held until the action ends. False when the date
// has no cash day.
bool travaCaixa(db::Transaction &tx, const QDate &dia);
// Step 2: the customer's row; false when there is no such customer.
bool travaCliente(db::Transaction &tx, int cliente);
// Step 4: the stock rows of these products, lowest code first, before the
// action's statements (or the database's rules on its lines) move them in
// the order they were typed. Codes may repeat; 0 and below are none.
void travaProdutos(db::Transaction &tx, QList<int> produtos);

} // namespace app
