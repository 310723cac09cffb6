#pragma once

#include "db/decimal.h"

#include <QString>

// What the user is told of a value its field cannot hold: the field as the
// window names it, and the most it takes.

namespace app {

// The largest value of `digitos` digits, `decimais` of them after the
// comma, as the user reads it ("9.999.999.999.999,99").
QString maiorValor(int digitos, int decimais);
// "Valor acima do limite do campo TOTAL.\nO maior valor aceito é
// 9.999.999.999.999,99."
QString textoAcimaDoLimite(const QString &campo, int digitos, int decimais);
// "O campo DESCRIÇÃO aceita até 30 caracteres."
QString textoLongoDemais(const QString &campo, int caracteres);
// Refused (app::Recusa about the field, textoAcimaDoLimite) when the value,
// either way from zero, has more digits before the comma than a number of
// `digitos` digits with `decimais` decimals keeps.
void confereLimite(const db::Decimal &valor, int digitos, int decimais, const QString &campo);

} // namespace app
