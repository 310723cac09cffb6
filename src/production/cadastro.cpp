/*
 * Defines the product row's fields, category letters, refusal texts and starting values, and
 * checks a product row against them. confereProduto runs the generic field check over
 * camposDoProduto, then asks the caller whether a given type code exists.
 */
#include "production/cadastro.h"

#include "db/decimal.h"

using namespace Qt::StringLiterals;

namespace production {

const QList<app::CampoFicha> &camposDoProduto()
{
    using T = app::CampoFicha::Tipo;
    // Built once, on the first call. CATEGORIA accepts only the keys of categorias(): P and S.
    static const QList<app::CampoFicha> campos = {
        {u"NOME"_s, u"NOME DO PRODUTO"_s, T::Texto, true},
        {u"UNIDADE"_s, u"UNIDADE"_s, T::Texto, true},
        {u"PESO"_s, u"PESO"_s, T::Numero},
        {u"CD_TIPO_FABRICADOS"_s, u"TIPO PRODUTO"_s, T::Codigo, true},
        {u"PRECO_VENDA"_s, u"PREÇO DE VENDA"_s, T::Numero},
        {u"CATEGORIA"_s, u"CATEGORIA"_s, T::Letra, false, db::Document::None, categorias().keys()},
    };
    return campos;
}

const QMap<QString, QString> &categorias()
{
    static const QMap<QString, QString> nomes = {{u"P"_s, u"PRIMÁRIO"_s}, {u"S"_s, u"SECUNDÁRIO"_s}};
    return nomes;
}

QString textoProdutoIncompleto()
{
    return u"Preencha todos os campos!"_s;
}

QString textoTipoInexistente()
{
    return u"Este tipo de produto não está cadastrado."_s;
}

app::Ficha novoProduto()
{
    // Stock and the returned quantity start at zero, with two decimals.
    return {{u"ESTOQUE_ATUAL"_s, db::Decimal(0, 2).toVariant()}, {u"QUANT_DEVOLVIDA"_s, db::Decimal(0, 2).toVariant()}};
}

QList<app::Recusa> confereProduto(app::Colunas &colunas, const app::Ficha &ficha,
                                  const std::function<bool(qint64 tipo)> &tipoExiste)
{
    // Missing required fields are reported with textoProdutoIncompleto as information.
    QList<app::Recusa> recusas = app::confereCampos(colunas, u"PRODUTO"_s, camposDoProduto(), ficha,
                                                    app::Recusa::informacao(textoProdutoIncompleto()));
    const QVariant tipo = ficha.value(u"CD_TIPO_FABRICADOS"_s);
    // An empty type is left to the required-field check, so tipoExiste is asked only about a typed
    // code. An unknown type is a warning of kind EmUso on CD_TIPO_FABRICADOS.
    if (!app::vazio(tipo) && !tipoExiste(tipo.toLongLong()))
        recusas << app::Recusa(textoTipoInexistente(), u"CD_TIPO_FABRICADOS"_s, app::Recusa::Gravidade::Aviso,
                               app::Recusa::Tipo::EmUso);
    return recusas;
}

} // namespace production
