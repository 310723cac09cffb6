/*
 * Reads a supplier's bank and Pix data from named columns, checks it, and renders it as a payment
 * destination. dadosBancariosDe trims each column into a DadosBancarios. problemaDosDadosBancarios
 * returns the first problem found as a bank::Problem, and confereDadosBancarios throws it as an
 * app::Recusa naming the column through colunaDoCampo. An account counts as present only when a
 * bank is filled, and destino prefers Pix over the account when both are set.
 */
#include "suppliers/dadosbancarios.h"

#include "app/recusa.h"
#include "bank/banks.h"
#include "db/documentformat.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Trims each part, so the account check never sees surrounding spaces.
bank::AccountData conta(const DadosBancarios &d)
{
    return {d.banco.trimmed(), d.agencia.trimmed(), d.agenciaDv.trimmed(), d.conta.trimmed(), d.contaDv.trimmed()};
}

// Joins a number and its check digit with a hyphen, as "1234" and "5" give "1234-5"; an empty
// digit leaves the trimmed number alone.
QString comDigito(const QString &numero, const QString &digito)
{
    return digito.trimmed().isEmpty() ? numero.trimmed() : numero.trimmed() + u'-' + digito.trimmed();
}

} // namespace

bool temConta(const DadosBancarios &d)
{
    return !d.banco.trimmed().isEmpty();
}

DadosBancarios dadosBancariosDe(const std::function<QString(const QString &coluna)> &coluna)
{
    const auto valor = [&](const QString &c) { return coluna(c).trimmed(); };
    DadosBancarios d;
    d.banco = valor(u"BANCO"_s);
    d.agencia = valor(u"AG"_s);
    d.agenciaDv = valor(u"AG_DV"_s);
    d.conta = valor(u"CONTA"_s);
    d.contaDv = valor(u"CONTA_DV"_s);
    d.tipoConta = valor(u"TIPO_CONTA"_s);
    d.cpfCnpjTitular = valor(u"CPF_CNPJ_TITULAR"_s);
    d.tipoPix = valor(u"TIPO_PIX"_s);
    d.chavePix = valor(u"CHAVE_PIX"_s);
    d.cpfFornecedor = valor(u"CPF"_s);
    return d;
}

bool temPix(const DadosBancarios &d)
{
    return bank::pixKeyTypeOf(d.tipoPix) != bank::PixKeyType::None && !d.chavePix.trimmed().isEmpty();
}

// PixKey breaks out to the final return, which also covers any value the cases don't name.
QString colunaDoCampo(bank::Field campo)
{
    switch (campo) {
    case bank::Field::Bank:
        return u"BANCO"_s;
    case bank::Field::Branch:
        return u"AG"_s;
    case bank::Field::BranchDigit:
        return u"AG_DV"_s;
    case bank::Field::Account:
        return u"CONTA"_s;
    case bank::Field::AccountDigit:
        return u"CONTA_DV"_s;
    case bank::Field::AccountType:
        return u"TIPO_CONTA"_s;
    case bank::Field::HolderTaxNumber:
        return u"CPF_CNPJ_TITULAR"_s;
    case bank::Field::PixKeyType:
        return u"TIPO_PIX"_s;
    case bank::Field::PixKey:
        break;
    }
    return u"CHAVE_PIX"_s;
}

std::optional<bank::Problem> problemaDosDadosBancarios(const DadosBancarios &d)
{
    const bank::PixKeyType tipo = bank::pixKeyTypeOf(d.tipoPix);
    // A filled Pix type that names no known type is refused before the key is looked at. An empty
    // type reaches checkPixKey as None.
    if (tipo == bank::PixKeyType::None && !d.tipoPix.trimmed().isEmpty())
        return bank::Problem{bank::Field::PixKeyType,
                             u"TIPO DA CHAVE PIX: CPF, CNPJ, E-MAIL, TELEFONE ou ALEATÓRIA."_s};
    if (auto p = bank::checkPixKey(tipo, d.chavePix))
        return p;
    // The holder's document is compared as digits only. A filled holder field must be a valid CPF
    // or CNPJ even when no bank is given.
    const QString titular = db::digitsOf(d.cpfCnpjTitular);
    if (!d.cpfCnpjTitular.trimmed().isEmpty() && !db::validTaxNumber(titular, db::Document::CpfCnpj))
        return bank::Problem{bank::Field::HolderTaxNumber,
                             u"CPF/CNPJ DO TITULAR: %1 não é um CPF nem um CNPJ válido; confira os números."_s.arg(
                                 db::formatDocument(titular, db::Document::CpfCnpj))};
    // Without a bank, the branch, account and account type are not checked at all.
    if (!temConta(d))
        return std::nullopt;
    if (auto p = bank::checkAccount(conta(d)))
        return p;
    if (!bank::accountTypeOf(d.tipoConta))
        return bank::Problem{bank::Field::AccountType, u"TIPO DA CONTA: CORRENTE, POUPANÇA ou PAGAMENTO."_s};
    // An account with no holder document falls back to the supplier's own CPF, which must then be
    // valid.
    if (titular.isEmpty() && !db::validTaxNumber(db::digitsOf(d.cpfFornecedor), db::Document::Cpf))
        return bank::Problem{bank::Field::HolderTaxNumber,
                             u"CPF/CNPJ DO TITULAR: uma conta precisa do CPF ou CNPJ de quem a tem; digite o CPF do "
                             "fornecedor, ou aqui o do titular quando a conta não é dele."_s};
    return std::nullopt;
}

void confereDadosBancarios(const DadosBancarios &d)
{
    if (const auto p = problemaDosDadosBancarios(d))
        throw app::Recusa(p->text, colunaDoCampo(p->field));
}

QString chaveNormalizada(const DadosBancarios &d)
{
    return bank::normalizedPixKey(bank::pixKeyTypeOf(d.tipoPix), d.chavePix);
}

QString documentoDoTitular(const DadosBancarios &d)
{
    const QString titular = db::digitsOf(d.cpfCnpjTitular);
    // The holder's digits win. Otherwise the supplier's CPF digits are used, which may be empty.
    return titular.isEmpty() ? db::digitsOf(d.cpfFornecedor) : titular;
}

QString destino(const DadosBancarios &d)
{
    if (temPix(d))
        return u"PIX %1 %2"_s.arg(d.tipoPix.trimmed(), chaveNormalizada(d));
    // When bankName gives nothing, the text shows "BANCO " followed by bankCode's result in place
    // of the name.
    const QString nome = bank::bankName(d.banco);
    return u"%1 AG %2 CONTA %3 %4"_s.arg(nome.isEmpty() ? u"BANCO "_s + bank::bankCode(d.banco) : nome,
                                         comDigito(d.agencia, d.agenciaDv), comDigito(d.conta, d.contaDv),
                                         d.tipoConta.trimmed());
}

} // namespace suppliers
