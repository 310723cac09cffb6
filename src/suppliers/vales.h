#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// The writes of supplier vouchers (cash advances). A voucher raises its
// supplier's open debit and takes its money out of cash-book account 1; a
// reversal undoes both and deletes it. Each takes the transaction of the
// user's action, so a voucher, its debit and its cash row are stored
// together or not at all. The debit only ever moves by the voucher's own
// value: what a list showed of it is never written back.
namespace suppliers {

// A voucher to issue: its supplier and amount (VALORVALE of the list).
struct Vale
{
    int fornecedor = 0;
    db::Decimal valor{0, 2};
};

QString textoSemValorOuData();
QString textoSemData();
QString textoValeFechado();
// The voucher is ticked in the payment sheet of that date, not yet posted.
QString textoValeNaFolha(const QDate &folha);
QString textoDataVaziaVale();

// "Vale do dia DD/MM/YY - " and the first 15 characters of the name.
QString descricaoVale(const QString &nome, const QDate &hoje);

// Why the voucher may not be issued on that date, if it may not: an amount
// above zero and a date are needed (textoSemValorOuData).
std::optional<app::Recusa> recusaDoVale(const Vale &vale, const QDate &data);

// Issues the voucher dated `data`: the ADIANTAMENTO row (open, counted in
// the payment sheets), the debit row "VALE ..." of `hoje` in account 1, the
// supplier's TOTAL_DEBITO raised by the amount and its VALORVALE 0,
// MONTAVALE "N". Returns the voucher's key. Refused without an amount
// above zero or without a date (textoSemValorOuData), and when the
// supplier is gone.
int lancaVale(db::Transaction &tx, const Vale &vale, const QDate &data, const QDate &hoje = QDate::currentDate());
// An open voucher the supplier owed before the dairy kept its vouchers
// here (an opening balance, read from a spreadsheet): the ADIANTAMENTO row
// and the supplier's TOTAL_DEBITO as lancaVale makes them, so the payment
// sheet of that date or later deducts it and the debit is right; but no
// cash-book row, for its money left the cash before the program kept the
// cash book (the sheet that settles it books it back as it does every
// voucher, which leaves on that day what was really paid), and no row of
// its own in the record of operations (the import carrying it has one).
// The description is the one given, or lancaVale's with the voucher's own
// date. Returns the voucher's key; refused as lancaVale is.
int lancaValeDeAbertura(db::Transaction &tx, const Vale &vale, const QDate &data, const QString &descricao = {});
// Issues, in their order, the marked vouchers that have an amount above
// zero; the others are skipped (and keep their mark). Returns how many
// were issued. Refused without a date (textoSemData).
int lancaValesMarcados(db::Transaction &tx, const QList<Vale> &marcados, const QDate &data,
                       const QDate &hoje = QDate::currentDate());

// Reverses an open voucher: its supplier's TOTAL_DEBITO lowered by the
// stored amount, the credit row "ESTORNO VALE ..." of `hoje` in account 1,
// the voucher deleted. Refused when it is settled or gone
// (textoValeFechado), and while a payment sheet still being built counts
// it (textoValeNaFolha): it must be unticked there first.
void estornaVale(db::Transaction &tx, int chave, const QDate &hoje = QDate::currentDate());

// Corrects the description and date of an open voucher. Refused without a
// date (textoDataVaziaVale, about "DTVALE") and when the voucher is
// settled or gone (textoValeFechado).
void corrigeVale(db::Transaction &tx, int chave, const QString &descricao, const QDate &data);

} // namespace suppliers
