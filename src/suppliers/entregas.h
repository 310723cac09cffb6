#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}

// The writes of milk intake. Each takes the transaction of the user's
// action and moves the stock of milk (product 1) in it, so a delivery and
// its stock are stored together or not at all.
namespace suppliers {

// A delivery as the user types it: one supplier, one date, one kind of
// milk; a supplier who brought both kinds on a day has two deliveries.
struct EntregaLeite
{
    int fornecedor = 0;
    QDate dia;
    bool bom = true;           // good milk ("Bom"); acid milk ("Acido") otherwise
    db::Decimal litros{0, 2};
};

QString textoCampos();
QString textoDuplicada();
QString textoPaga();

// Another delivery of the supplier on the date holds the same kind already.
class EntregaDuplicada : public app::Recusa
{
public:
    EntregaDuplicada() : app::Recusa(textoDuplicada(), {}, Gravidade::Erro, Tipo::Duplicado) {}
};

// Nothing missing: a date, a supplier and litres above zero.
bool entregaCompleta(const EntregaLeite &entrega);

// Stores a new delivery (not yet paid) and adds its litres to the stock;
// returns the key the database gave it. Refused when something is missing
// (textoCampos), for litres their column cannot hold (named QUANTIDADE,
// with the most it takes), and as a duplicate (EntregaDuplicada). Litres
// that would push the stock of milk past its limit are refused by the
// database.
int gravaEntrega(db::Transaction &tx, const EntregaLeite &entrega);
// Gives the stored delivery the supplier, kind and litres typed; its date
// stays (entrega.dia is not read). The stock loses what the row holds in
// the database and gains the new litres. Refused when something is
// missing, as a duplicate of another delivery, when the delivery is gone
// (the relationship text) and when a posted payment sheet settled it
// (textoPaga).
void alteraEntrega(db::Transaction &tx, int chave, const EntregaLeite &entrega);
// Deletes the delivery and takes its litres out of the stock. Refused when
// it is gone or settled, as above.
void apagaEntrega(db::Transaction &tx, int chave);

} // namespace suppliers
