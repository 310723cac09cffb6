#pragma once

#include "app/ficha.h"
#include "app/recusa.h"

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The customer registry: the checks of a customer's row before it is
// stored (the registry window and the import of a spreadsheet make the
// same), and the writes that reach beyond the customer's own row, each in
// the transaction of the user's action.
namespace sales {

// The longest credit term, in days (PRAZO).
inline constexpr int kPrazoMaximo = 9999;

// NOME, FAZENDA, ENDERECO, BAIRRO_ZONA, PONTO_REFERENCIA, MUNICIPIO, UF,
// CEP, CPF_CGC, RG, TELEFONE, AUTORIZACAO and PRAZO, as the window names
// them; only the name is required.
const QList<app::CampoFicha> &camposDoCliente();
// "O campo nome não pode ser vazio!" within the required-fields notice.
QString textoClienteSemNome();
// "O PRAZO vai de 0 a 9999 dias."
QString textoPrazoInvalido();
// What a new customer starts with besides what is typed: no balance.
app::Ficha novoCliente();
// The checks of a customer's row (app::confereCampos over its fields): the
// name, the CPF's or CNPJ's check digits, what the columns of CLIENTE hold,
// and a term of 0 to kPrazoMaximo days.
QList<app::Recusa> confereCliente(app::Colunas &colunas, const app::Ficha &ficha);

QString textoClienteComDebito();
QString textoClienteComMovimento();
QString textoClienteComCheques();

// Whether a balance forbids deleting the customer: any balance other than
// zero, owed or overpaid.
bool debitoImpedeExclusao(const QVariant &debito);

// Deletes the customer with its special prices, so that a new customer
// given the same code later inherits none of them. The customer's row is
// locked first and every check is made on what the database holds then:
// refused, with nothing deleted, while the customer owes or is owed
// anything (textoClienteComDebito), has a sale or a payment
// (textoClienteComMovimento) or a cheque (textoClienteComCheques), and with
// the text for a row changed elsewhere when the customer is gone already.
void apagaCliente(db::Transaction &tx, int cdCliente);

} // namespace sales
