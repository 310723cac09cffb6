/*
 * Builds the supplier registry's row: the field list with each field's type and whether it is
 * required, the values a new supplier starts with, the fallback milk price, and the row check,
 * which hands the field list and the missing-name notice to app::confereCampos.
 */
#include "suppliers/cadastro.h"

#include "db/decimal.h"

using namespace Qt::StringLiterals;

namespace suppliers {

const QList<app::CampoFicha> &camposDoFornecedor()
{
    using T = app::CampoFicha::Tipo;
    // Built once on first call and returned by reference. NOME is the only entry whose fourth
    // value is true (required); CPF and TELEFONE are checked and formatted as documents, and PRECO
    // as a number.
    static const QList<app::CampoFicha> campos = {
        {u"NOME"_s, u"NOME DO FORNECEDOR"_s, T::Texto, true},
        {u"FAZENDA"_s, u"FAZENDA"_s},
        {u"CPF"_s, u"CPF"_s, T::Documento, false, db::Document::Cpf},
        {u"RG"_s, u"RG"_s},
        {u"ENDERECO"_s, u"ENDEREÇO"_s},
        {u"CIDADE"_s, u"CIDADE"_s},
        {u"TELEFONE"_s, u"TELEFONE"_s, T::Documento, false, db::Document::Telefone},
        {u"CONTATO"_s, u"CONTATO"_s},
        {u"AG"_s, u"AGENCIA"_s},
        {u"CONTA"_s, u"CONTA"_s},
        {u"PRECO"_s, u"PREÇO LEITE"_s, T::Numero},
    };
    return campos;
}

QString textoFornecedorSemNome()
{
    return app::textoCamposObrigatorios(u"Digite o nome do Fornecedor !"_s);
}

app::Ficha novoFornecedor(const QDate &hoje)
{
    return {{u"ATIVO"_s, u"S"_s},
            {u"DT_CADASTRO"_s, hoje},
            {u"TOTAL_DEBITO"_s, db::Decimal(0, 2).toVariant()},
            {u"VALORVALE"_s, db::Decimal(0, 2).toVariant()}};
}

QVariant precoDoFornecedor(const QVariant &digitado, const QVariant &precoGeral)
{
    // When the typed value counts as empty for app::vazio, the general price is returned in its
    // place; otherwise the typed value is returned unchanged.
    return app::vazio(digitado) ? precoGeral : digitado;
}

QList<app::Recusa> confereFornecedor(app::Colunas &colunas, const app::Ficha &ficha)
{
    return app::confereCampos(colunas, u"FORNECEDOR"_s, camposDoFornecedor(), ficha,
                              app::Recusa::informacao(textoFornecedorSemNome()));
}

} // namespace suppliers
