#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}

// The writes of cream intake. Each takes the transaction of the user's
// action and moves the stock of the cream product (CDCREME of the
// configuration) in it, so an intake and its stock are stored together or
// not at all.
namespace production {

// An intake of cream: a date and kilograms; no supplier, no price.
struct EntradaCreme
{
    QDate dia;
    db::Decimal peso{0, 2};
};

QString textoCamposCreme();

// A date and a weight above zero.
bool entradaCremeCompleta(const EntradaCreme &entrada);

// Stores a new intake and raises the cream stock by its weight; returns the
// key the database gave it. Refused when something is missing
// (textoCamposCreme), for a weight its column cannot hold (named QUANTIDADE
// CREME, with the most it takes) and when the cream product is not
// registered.
int gravaEntradaCreme(db::Transaction &tx, int creme, const EntradaCreme &entrada);
// Gives the stored intake the date and weight typed (an intake may move to
// another date); the stock loses the weight the row holds in the database
// and gains the new one. Refused when something is missing, and when the
// intake is gone.
void alteraEntradaCreme(db::Transaction &tx, int creme, int chave, const EntradaCreme &entrada);
// Deletes the intake and lowers the stock by the weight the row holds.
void apagaEntradaCreme(db::Transaction &tx, int creme, int chave);

} // namespace production
