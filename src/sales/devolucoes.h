#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// The writes of returns: products that came back, how much of each and how
// much of that can be used again. The reusable part is kept in the
// product's reusable stock (QUANT_DEVOLVIDA of PRODUTO), which production
// draws on; the rest is written off. A return and the reusable stock it
// moves are stored together or not at all.
namespace sales {

QString textoReaproveitadaMaior();
QString textoQuantidadeInvalida();

// A return as typed.
struct Devolucao
{
    QDate dia;
    int produto = 0;
    db::Decimal devolvida{0, 2};
    std::optional<db::Decimal> reaproveitada; // none typed: nothing reusable
};

// Why the return may not be stored, if it may not: a returned quantity
// above zero and no negative reusable one (textoQuantidadeInvalida), and
// no more reusable than returned (textoReaproveitadaMaior). The required
// fields are the window's.
std::optional<app::Recusa> recusaDevolucao(const Devolucao &devolucao);

// Stores a new return under a key drawn from the database's generator,
// adds its reusable part to its product, and returns the key.
int gravaDevolucao(db::Transaction &tx, const Devolucao &devolucao);

// Gives the stored return the values typed. The reusable part the row
// holds in the database (read locked, whatever the window read before)
// leaves its product, and the new one goes to the new product. Refused
// when the return is gone.
void alteraDevolucao(db::Transaction &tx, int chave, const Devolucao &devolucao);

// Deletes the return and takes the reusable part it holds out of its
// product. Refused when the return is gone.
void apagaDevolucao(db::Transaction &tx, int chave);

} // namespace sales
