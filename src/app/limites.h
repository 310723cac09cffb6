#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QString>

namespace db {
class Transaction;
}

// What the user is told of a value its field cannot hold: the field as the
// window names it, and the most it takes.

namespace app {

// The largest value of `digitos` digits, `decimais` of them after the
// comma, as the user reads it ("9.999.999.999.999,99").
QString maiorValor(int digitos, int decimais);
// "Valor acima do limite do campo TOTAL.\nO maior valor aceito é
// 9.999.999.999.999,99."
QString textoAcimaDoLimite(const QString &campo, int digitos, int decimais);
// The same with the largest value as the user reads it, for a limit that
// depends on other values (a price times litres).
QString textoAcimaDoLimite(const QString &campo, const QString &maior);
// "O campo DESCRIÇÃO aceita até 30 caracteres."
QString textoLongoDemais(const QString &campo, int caracteres);
// Refused (app::Recusa about the field, textoAcimaDoLimite) when the value,
// either way from zero, has more digits before the comma than a number of
// `digitos` digits with `decimais` decimals keeps.
void confereLimite(const db::Decimal &valor, int digitos, int decimais, const QString &campo);
// The same check, told rather than refused.
bool cabeNoLimite(const db::Decimal &valor, int digitos, int decimais);
// The same against the column of a table that the value is stored in, as
// the database declares it (a NUMERIC's digits and decimals; a text's
// length, textoLongoDemais): an action refuses the value under the field's
// name (`campo`, as the window shows it) before the database would refuse
// it under a parameter's; the refusal is about the column (Recusa::campo).
void confereNaColuna(db::Transaction &tx, const db::Decimal &valor, const QString &tabela, const QString &coluna,
                     const QString &campo);
void confereNaColuna(db::Transaction &tx, const QString &texto, const QString &tabela, const QString &coluna,
                     const QString &campo);
// The refusal of confereNaColuna for a value known to be over the limit (a
// product no number holds).
Recusa acimaDaColuna(db::Transaction &tx, const QString &tabela, const QString &coluna, const QString &campo);

} // namespace app
