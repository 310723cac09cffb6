#pragma once

#include "app/ficha.h"

#include <QDate>
#include <QList>
#include <QVariant>

// The supplier registry's row: its fields, the values a new supplier
// starts with, and the checks made before one is stored. The registry
// window (FrmCadFornecedor) and the import of a spreadsheet make the same.
namespace suppliers {

// NOME, FAZENDA, CPF, RG, ENDERECO, CIDADE, TELEFONE, CONTATO, AG, CONTA
// and PRECO, as the window names them; only the name is required.
const QList<app::CampoFicha> &camposDoFornecedor();

// "Digite o nome do Fornecedor !" within the required-fields notice.
QString textoFornecedorSemNome();

// What a new supplier starts with besides what is typed: active, registered
// today, no debit, no voucher being prepared.
app::Ficha novoFornecedor(const QDate &hoje);

// The milk price of a supplier recorded with none: the dairy's good-milk
// price (PRECO_LEITE of the configuration); a typed price stays.
QVariant precoDoFornecedor(const QVariant &digitado, const QVariant &precoGeral);

// The checks of a supplier's row (app::confereCampos over its fields): the
// name, the CPF's check digits, and what the columns of FORNECEDOR hold.
QList<app::Recusa> confereFornecedor(app::Colunas &colunas, const app::Ficha &ficha);

} // namespace suppliers
