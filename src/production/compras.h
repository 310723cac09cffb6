#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Transaction;
}

// The writes of product purchases: anything but milk bought from a
// supplier, one ENTRADA_PRODUTO row each, unpaid until a product payment
// sheet settles it. Each takes the transaction of the user's action and
// moves the purchased product's stock in it, so a purchase and its stock
// are stored together or not at all.
namespace production {

// A purchase as the user types it. The amount to pay is not typed: it is
// always the kilograms times the price per kilogram.
struct CompraProduto
{
    QDate dia;
    int fornecedor = 0;
    int produto = 0;
    std::optional<db::Decimal> quantidade; // units, the quantity that enters stock
    std::optional<db::Decimal> totalKg;
    std::optional<db::Decimal> valorKg;    // price per kilogram
};

// The messages of a purchase refused.
QString textoCampos();   // no date, supplier or quantity (a quantity of 0 or less counts as none)
QString textoProduto();  // no product
QString textoNegativo(); // kilograms or price below zero
QString textoSemTotal(); // no kilograms or no price: nothing to pay
QString textoPaga();     // settled by a posted product sheet

// What keeps the purchase from being stored, as the user is told it;
// empty when nothing does.
QString faltaNaCompra(const CompraProduto &compra);

// The kilograms proposed for a quantity: units times the product's unit
// weight, to cents. Nothing without a quantity, or for a product without a
// unit weight (the user types the kilograms then).
std::optional<db::Decimal> pesoDaCompra(const std::optional<db::Decimal> &quantidade, const QVariant &pesoUnitario);
// The amount to pay: kilograms times the price per kilogram, to cents;
// nothing while either is missing, or when no number holds it.
std::optional<db::Decimal> totalAPagar(const std::optional<db::Decimal> &totalKg,
                                       const std::optional<db::Decimal> &valorKg);

// Stores a new purchase (unpaid) and raises the product's stock by its
// quantity; returns the key the database gave it. Refused with the texts
// of faltaNaCompra, and for a value or an amount to pay that its column
// cannot hold (named as the window names it, with the most it takes).
int gravaCompra(db::Transaction &tx, const CompraProduto &compra);
// Gives the stored purchase the product, quantity, kilograms and price
// typed; its date and supplier stay (compra.dia and compra.fornecedor are
// not read). The product and quantity the row holds in the database leave
// stock and the new ones enter it. Refused as faltaNaCompra says, when the
// purchase is gone (textoAlteradoEmOutraEstacao) and when it is settled
// (textoPaga).
void alteraCompra(db::Transaction &tx, int chave, const CompraProduto &compra);
// Deletes the purchase and takes what the row holds out of stock. Refused
// when it is gone or settled, as above.
void apagaCompra(db::Transaction &tx, int chave);

} // namespace production
