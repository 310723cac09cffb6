#pragma once

#include "app/ficha.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a spreadsheet can bring into the program: the registries of
// suppliers, customers and products, and the opening balances (a
// supplier's open vouchers, a customer's open notes). Each kind has its
// fields, which the registry's own (suppliers::camposDoFornecedor, ...), and
// the header names that propose which column of the file fills each.
namespace importacao {

enum class Especie { Fornecedores, Clientes, Produtos, Vales, Notas };

// One field the file's columns fill.
struct Campo
{
    app::CampoFicha ficha = {};
    // Header names that propose this field, as spreadsheets write them
    // (case, accents, blanks and punctuation aside); the column's name and
    // the caption count too.
    QStringList cabecalhos = {};
};

struct DefinicaoEspecie
{
    Especie especie = Especie::Fornecedores;
    QString nome = {};    // as the window lists it: "Fornecedores"
    QString comando = {}; // as corvena-db takes it: "fornecedores"
    QString tabela = {};  // where its rows go (the registry's; the balances' own)
    QString plural = {};  // how the record of operations counts its rows: "FORNECEDORES"
    QList<Campo> campos = {};
    // A registry's key column and the generator its codes are drawn from
    // (none for a balance, whose actions draw their own keys).
    QString chave = {};
    QString gerador = {};
    // The fields of the supplier or customer a balance belongs to (code, tax
    // number, name): one of them at least, and together they name one.
    QStringList referencia = {};
};

// Every kind, in the order the window lists them.
const QList<Especie> &especies();
const DefinicaoEspecie &definicao(Especie especie);
std::optional<Especie> especieDoComando(const QString &comando);
bool ehSaldo(Especie especie);

// Which column of the file fills each field: for campos[i],
// mapeamento[i] is the index of the file's column, -1 for none.
using Mapeamento = QList<int>;

// A header as it is compared: upper case, without accents, punctuation
// and extra blanks ("Preço de venda:" -> "PRECO DE VENDA").
QString normalizaCabecalho(const QString &texto);
// Each field takes the first column whose header is one of its names; a
// column fills one field at most.
Mapeamento propoeMapeamento(Especie especie, const QStringList &colunas);

} // namespace importacao
