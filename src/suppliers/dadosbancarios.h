#pragma once

#include "bank/checks.h"

#include <QString>

#include <functional>
#include <optional>

// Where a supplier's money goes: his bank account (bank, branch, account,
// their digits, the kind of account and, when the account is not his own,
// its holder's CPF or CNPJ) and his PIX key, as the supplier registry keeps
// them (FORNECEDOR: BANCO, AG, AG_DV, CONTA, CONTA_DV, TIPO_CONTA,
// CPF_CNPJ_TITULAR, TIPO_PIX, CHAVE_PIX).
namespace suppliers {

struct DadosBancarios
{
    QString banco, agencia, agenciaDv, conta, contaDv, tipoConta, cpfCnpjTitular, tipoPix, chavePix;
    QString cpfFornecedor; // the supplier's own CPF (FORNECEDOR.CPF)
};

// A supplier's bank data from the columns of his registry (BANCO, AG,
// AG_DV, CONTA, CONTA_DV, TIPO_CONTA, CPF_CNPJ_TITULAR, TIPO_PIX, CHAVE_PIX
// and CPF), each as `coluna` gives it, trimmed: a row read or the
// registry's form.
DadosBancarios dadosBancariosDe(const std::function<QString(const QString &coluna)> &coluna);

// A bank is named: the account is meant to be paid into (a branch and an
// account typed without a bank, as release 1.0.0 kept them, are only
// notes).
bool temConta(const DadosBancarios &d);
bool temPix(const DadosBancarios &d);

// The checks as the registry records a supplier: a PIX key of its kind;
// with a bank named, a complete account (bank::checkAccount), its kind,
// and the CPF or CNPJ of its holder (the supplier's own CPF unless another
// holder's is typed), each with its check digits. Refused (app::Recusa)
// with the text naming the field and the field's column as the refusal's
// field.
void confereDadosBancarios(const DadosBancarios &d);
// The same without refusing: the first problem, if any.
std::optional<bank::Problem> problemaDosDadosBancarios(const DadosBancarios &d);

// The column of the supplier registry that a check names.
QString colunaDoCampo(bank::Field campo);

// The PIX key as the bank takes it and the registry stores it.
QString chaveNormalizada(const DadosBancarios &d);
// The CPF or CNPJ of the account's holder (or the key's owner): the
// holder's when typed, else the supplier's.
QString documentoDoTitular(const DadosBancarios &d);

// Where a payment goes, as the remittance records it and the statement
// tells it: "PIX TELEFONE +5535991234567", "BANCO DO BRASIL S.A. AG
// 1584-9 CONTA 210169-6 CORRENTE".
QString destino(const DadosBancarios &d);

} // namespace suppliers
