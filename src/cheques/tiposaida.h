#pragma once

#include "app/recusa.h"

#include <QString>

namespace db {
class Transaction;
}

namespace cheques {

QString textoTipoEmUso();

// Deletes a write-off type (TIPOSAIDA). Refused with textoTipoEmUso(),
// nothing deleted, while any cheque carries it, as the cheques stand when
// the deletion is made. A type gone already is simply gone.
void apagaTipoSaida(db::Transaction &tx, int tipo);

} // namespace cheques
