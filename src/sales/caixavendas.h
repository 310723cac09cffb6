#pragma once

#include "app/recusa.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
class Transaction;
}

// The writes of the sales cash day (CAIXA): one row per date, at most one
// of them open (LANCADO "N"); sales and receipts add their amounts to it
// by relative updates. Closing it posts two credits into the general cash
// book: the day's cash sales on account 2 ("VENDA A VISTA") and its
// receipts on account 4 ("RECEBIMENTO"). The keys of those two entries are
// kept in the day's row (MOV_VENDAAVISTA, MOV_RECEBIMENTO), so that posting
// the day again replaces exactly them and never an entry typed in the cash
// book on the same accounts.
namespace sales {

QString textoCaixaExistente();
QString textoEncerradoEmOutraEstacao();

// The two entries a posting wrote.
struct Postagem
{
    int vendaAVista = 0;  // MOVIMENTO key, account 2
    int recebimento = 0;  // MOVIMENTO key, account 4
};

// The date of the newest cash day, open or closed; none when there is no
// cash day yet.
QDate ultimoDia(db::Connection &conexao);

// Opens the cash day of the date with its sums at 0. Refused with
// textoCaixaExistente() while a day is open or when the date has a day
// already (checked by the database too, so two workstations opening at
// the same moment cannot both succeed).
void abreCaixa(db::Transaction &tx, const QDate &dia);

// Closes the open day of the date: posts its cash sales and receipts as
// its row holds them at this moment (the row is locked, so a sale of
// another workstation either comes before and is posted, or waits), in
// place of the entries an earlier re-post of the day wrote, and marks it
// closed. Refused with textoEncerradoEmOutraEstacao() when the day is
// closed already, and with app::textoAlteradoEmOutraEstacao() when it is
// gone.
Postagem encerraCaixa(db::Transaction &tx, const QDate &dia);

// Posts the day again, open or closed: its two automatic entries are
// replaced by two with its sums of this moment; LANCADO stays. Late sales
// and receipts, and deleted sales, reach the cash book of a closed day
// this way. Refused when the day is gone. The user's action "alter the
// day" is recorded as such; repostaDia is the same as part of another
// action (a sale deleted), recorded by that one.
Postagem repostaCaixa(db::Transaction &tx, const QDate &dia);
Postagem repostaDia(db::Transaction &tx, const QDate &dia);

} // namespace sales
