/*
 * Deletes a write-off type only after a lookup in the same transaction finds no cheque carrying
 * it; otherwise it throws a refusal with the fixed in-use message and deletes nothing.
 */
#include "cheques/tiposaida.h"

#include "db/database.h"

using namespace Qt::StringLiterals;

namespace cheques {

QString textoTipoEmUso()
{
    return u"Não pode ser apagado por pertencer a produtos"_s;
}

void apagaTipoSaida(db::Transaction &tx, int tipo)
{
    const db::Result usos = tx.execute(
        u"SELECT FIRST 1 CD_TIPOSAIDA FROM CHEQUE WHERE CD_TIPOSAIDA = :PCD_TIPOSAIDA"_s, {{u"PCD_TIPOSAIDA"_s, tipo}});
    if (!usos.isEmpty())
        throw app::Recusa(textoTipoEmUso());
    tx.execute(u"DELETE FROM TIPOSAIDA WHERE CD_TIPOSAIDA = :PCD_TIPOSAIDA"_s, {{u"PCD_TIPOSAIDA"_s, tipo}});
}

} // namespace cheques
