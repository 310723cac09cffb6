/*
 * Builds the table of the five kinds a spreadsheet can import, and proposes which file column
 * fills each of their fields. The three registries take their fields from the registry modules and
 * add header synonyms keyed by column name. The two balances define their own fields: a code, a
 * tax number and a name that point at the supplier or customer. Definitions are built once into a
 * static list indexed by the enum, so especies(), definicao() and the enum must keep the same
 * order. propoeMapeamento compares headers only after normalizaCabecalho has put both sides into
 * one form.
 */
#include "importacao/especies.h"

#include "production/cadastro.h"
#include "sales/clientes.h"
#include "suppliers/cadastro.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

using T = app::CampoFicha::Tipo;

// The registry's fields, each with the headers that name it.
QList<Campo> doCadastro(const QList<app::CampoFicha> &campos, const QHash<QString, QStringList> &cabecalhos)
{
    // Fields keep the registry's order. A column with no entry in cabecalhos gets an empty list,
    // so only its own name or caption can propose it.
    QList<Campo> lista;
    for (const app::CampoFicha &c : campos)
        lista << Campo{c, cabecalhos.value(c.coluna)};
    return lista;
}

DefinicaoEspecie fornecedores()
{
    // Positions follow DefinicaoEspecie: kind, window name, command, table, plural, fields, key
    // column and generator. The reference list is empty because a registry row names no other row.
    return {Especie::Fornecedores, u"Fornecedores"_s, u"fornecedores"_s, u"FORNECEDOR"_s, u"FORNECEDORES"_s,
            doCadastro(suppliers::camposDoFornecedor(),
                       {{u"NOME"_s, {u"NOME"_s, u"FORNECEDOR"_s, u"PRODUTOR"_s, u"RAZAO SOCIAL"_s}},
                        {u"FAZENDA"_s, {u"PROPRIEDADE"_s, u"SITIO"_s}},
                        {u"CPF"_s, {u"CPF CNPJ"_s, u"DOCUMENTO"_s}},
                        {u"RG"_s, {u"IDENTIDADE"_s}},
                        {u"ENDERECO"_s, {u"LOGRADOURO"_s}},
                        {u"CIDADE"_s, {u"MUNICIPIO"_s}},
                        {u"TELEFONE"_s, {u"FONE"_s, u"TEL"_s, u"CELULAR"_s}},
                        {u"AG"_s, {u"AGENCIA"_s}},
                        {u"CONTA"_s, {u"CONTA CORRENTE"_s}},
                        {u"PRECO"_s, {u"PRECO"_s, u"PRECO DO LEITE"_s}}}),
            u"CD_FORNECEDOR"_s,
            u"GEN_FORNECEDOR"_s,
            {}};
}

DefinicaoEspecie clientes()
{
    return {Especie::Clientes, u"Clientes"_s, u"clientes"_s, u"CLIENTE"_s, u"CLIENTES"_s,
            doCadastro(sales::camposDoCliente(),
                       {{u"NOME"_s, {u"CLIENTE"_s, u"NOME DO CLIENTE"_s, u"RAZAO SOCIAL"_s}},
                        {u"ENDERECO"_s, {u"LOGRADOURO"_s}},
                        {u"BAIRRO_ZONA"_s, {u"BAIRRO ZONA"_s, u"ZONA"_s}},
                        {u"PONTO_REFERENCIA"_s, {u"PONTO DE REFERENCIA"_s, u"REFERENCIA"_s}},
                        {u"MUNICIPIO"_s, {u"MUNICIPIO"_s}},
                        {u"UF"_s, {u"ESTADO"_s}},
                        {u"CPF_CGC"_s, {u"CPF"_s, u"CNPJ"_s, u"CPF CNPJ"_s, u"CGC"_s, u"DOCUMENTO"_s}},
                        {u"RG"_s, {u"IDENTIDADE"_s}},
                        {u"TELEFONE"_s, {u"FONE"_s, u"TEL"_s, u"CELULAR"_s}},
                        {u"PRAZO"_s, {u"PRAZO DIAS"_s, u"DIAS"_s}}}),
            u"CD_CLIENTE"_s,
            u"GEN_CLIENTE"_s,
            {}};
}

DefinicaoEspecie produtos()
{
    return {Especie::Produtos, u"Produtos"_s, u"produtos"_s, u"PRODUTO"_s, u"PRODUTOS"_s,
            doCadastro(production::camposDoProduto(),
                       {{u"NOME"_s, {u"PRODUTO"_s, u"DESCRICAO"_s}},
                        {u"UNIDADE"_s, {u"UN"_s, u"UND"_s}},
                        {u"PESO"_s, {u"PESO KG"_s}},
                        {u"CD_TIPO_FABRICADOS"_s, {u"TIPO"_s, u"TIPO DO PRODUTO"_s}},
                        {u"PRECO_VENDA"_s, {u"PRECO"_s, u"PRECO VENDA"_s}}}),
            u"CD_PRODUTO"_s,
            u"GEN_PRODUTO"_s,
            {}};
}

// A supplier's open vouchers: whose (by code, CPF or name), when, how much.
DefinicaoEspecie vales()
{
    // The code, CPF and name fields are the three listed in referencia, so a row may name its
    // supplier by any of them. Key and generator stay empty.
    const QString f = u"FORNECEDOR"_s;
    const QString a = u"ADIANTAMENTO"_s;
    return {Especie::Vales,
            u"Vales em aberto de fornecedores"_s,
            u"vales"_s,
            a,
            u"VALES"_s,
            {{{u"CD_FORNECEDOR"_s, u"CÓDIGO DO FORNECEDOR"_s, T::Inteiro, false, {}, {}, f},
              {u"CODIGO"_s, u"COD"_s, u"CODIGO DO FORNECEDOR"_s, u"CODIGO FORNECEDOR"_s}},
             {{u"CPF"_s, u"CPF"_s, T::Documento, false, db::Document::Cpf, {}, f}, {u"CPF CNPJ"_s}},
             {{u"NOME"_s, u"FORNECEDOR"_s, T::Texto, false, {}, {}, f},
              {u"NOME"_s, u"NOME DO FORNECEDOR"_s, u"PRODUTOR"_s}},
             {{u"DTVALE"_s, u"DATA DO VALE"_s, T::Data, true}, {u"DATA"_s, u"DATA VALE"_s, u"DT VALE"_s}},
             {{u"VALOR"_s, u"VALOR"_s, T::Numero, true}, {u"VALOR DO VALE"_s, u"VALOR VALE"_s, u"SALDO"_s}},
             {{u"DESCRICAO"_s, u"DESCRIÇÃO"_s}, {u"HISTORICO"_s, u"OBS"_s}}},
            {},
            {},
            {u"CD_FORNECEDOR"_s, u"CPF"_s, u"NOME"_s}};
}

// A customer's open notes: whose (by code, CPF/CNPJ or name), when, due
// when, how much is still owed.
DefinicaoEspecie notas()
{
    // Same shape as vales(), except that notes go to PEDIDO and the customer is named by code,
    // CPF/CNPJ (db::Document::CpfCnpj, where vouchers take Cpf alone) or name.
    const QString c = u"CLIENTE"_s;
    const QString p = u"PEDIDO"_s;
    return {Especie::Notas,
            u"Notas em aberto de clientes"_s,
            u"notas"_s,
            p,
            u"NOTAS"_s,
            {{{u"CD_CLIENTE"_s, u"CÓDIGO DO CLIENTE"_s, T::Inteiro, false, {}, {}, c},
              {u"CODIGO"_s, u"COD"_s, u"CODIGO DO CLIENTE"_s, u"CODIGO CLIENTE"_s}},
             {{u"CPF_CGC"_s, u"CPF/CGC"_s, T::Documento, false, db::Document::CpfCnpj, {}, c},
              {u"CPF"_s, u"CNPJ"_s, u"CPF CNPJ"_s, u"CGC"_s}},
             {{u"NOME"_s, u"CLIENTE"_s, T::Texto, false, {}, {}, c}, {u"NOME"_s, u"NOME DO CLIENTE"_s}},
             {{u"DATA"_s, u"DATA DA NOTA"_s, T::Data, true}, {u"DATA"_s, u"EMISSAO"_s, u"DATA NOTA"_s, u"DATA DA VENDA"_s}},
             {{u"DT_VENCIMENTO"_s, u"VENCIMENTO"_s, T::Data},
              {u"DATA DE VENCIMENTO"_s, u"DATA VENCIMENTO"_s, u"VENCTO"_s, u"DT VENCTO"_s}},
             {{u"FALTA"_s, u"VALOR"_s, T::Numero, true}, {u"VALOR"_s, u"SALDO"_s, u"VALOR EM ABERTO"_s, u"VALOR DA NOTA"_s}}},
            {},
            {},
            {u"CD_CLIENTE"_s, u"CPF_CGC"_s, u"NOME"_s}};
}

} // namespace

const QList<Especie> &especies()
{
    // Listed in enum order, which is also the window's order; the window's combo box maps its
    // index back through this list.
    static const QList<Especie> todas = {Especie::Fornecedores, Especie::Clientes, Especie::Produtos, Especie::Vales,
                                         Especie::Notas};
    return todas;
}

const DefinicaoEspecie &definicao(Especie especie)
{
    // Built on first call. Indexing by the enum's integer value works only while this list follows
    // the enum, from Fornecedores at 0 to Notas at 4.
    static const QList<DefinicaoEspecie> definicoes = {fornecedores(), clientes(), produtos(), vales(), notas()};
    return definicoes[static_cast<int>(especie)];
}

std::optional<Especie> especieDoComando(const QString &comando)
{
    // The argument is trimmed and lower-cased before comparing, so " Vales " finds Vales; an
    // unknown command gives nullopt.
    for (Especie e : especies()) {
        if (definicao(e).comando == comando.trimmed().toLower())
            return e;
    }
    return std::nullopt;
}

bool ehSaldo(Especie especie)
{
    return especie == Especie::Vales || especie == Especie::Notas;
}

QString normalizaCabecalho(const QString &texto)
{
    QString plano;
    // NFD splits an accented letter into its base letter and a non-spacing mark, and the mark is
    // dropped. "Razão_Social" becomes "RAZAO SOCIAL": the underscore turns into a blank, and
    // simplified() trims and collapses runs of blanks.
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plano += c.isLetterOrNumber() ? c.toUpper() : QChar(u' ');
    }
    return plano.simplified();
}

Mapeamento propoeMapeamento(Especie especie, const QStringList &colunas)
{
    const QList<Campo> &campos = definicao(especie).campos;
    QStringList normalizadas;
    for (const QString &c : colunas)
        normalizadas << normalizaCabecalho(c);
    Mapeamento m(campos.size(), -1);
    QList<bool> usada(colunas.size(), false);
    // the column's own name or caption first, then the other names
    for (int passo = 0; passo < 2; ++passo) {
        // Fields are tried in definition order, so when two fields want the same column the
        // earlier one wins. Example, vouchers with headers Data, Nome, Valor: pass 0 gives NOME
        // column 1 and VALOR column 2; pass 1 gives DTVALE column 0 through its header DATA; the
        // other fields stay -1.
        for (qsizetype i = 0; i < campos.size(); ++i) {
            // A field found in the first pass is not looked up again in the second.
            if (m[i] >= 0)
                continue;
            QStringList nomes;
            if (passo == 0)
                nomes = {normalizaCabecalho(campos[i].ficha.coluna), normalizaCabecalho(campos[i].ficha.rotulo)};
            else
                for (const QString &n : campos[i].cabecalhos)
                    nomes << normalizaCabecalho(n);
            for (qsizetype c = 0; c < normalizadas.size(); ++c) {
                // Within a field, the leftmost unused matching column is taken, so of two columns
                // both headed Nome only the first is proposed.
                if (!usada[c] && nomes.contains(normalizadas[c])) {
                    m[i] = static_cast<int>(c);
                    usada[c] = true;
                    break;
                }
            }
        }
    }
    return m;
}

} // namespace importacao
