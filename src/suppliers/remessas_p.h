#pragma once

#include "bank/cnab240.h"
#include "suppliers/folhapagamento.h"

namespace db {
class Transaction;
}

// What the remittances and the returns share.
namespace suppliers::detalhe {

// The side as the remittances record it: "L" the milk, "P" the products.
QString letraDoLado(LadoFolha lado);
// "LEITE", "PRODUTOS".
QString nomeDoLado(LadoFolha lado);

// The dairy that pays: its name, CNPJ, address, account and agreement.
// Refused (textoContaDaEmpresa) when one of them is missing or wrong.
bank::Payer pagador(db::Transaction &tx, int empresa);

} // namespace suppliers::detalhe
