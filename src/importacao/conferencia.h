#pragma once

#include "app/ficha.h"
#include "csv/reader.h"
#include "importacao/especies.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Transaction;
} // namespace db

// The check of a spreadsheet before anything of it is stored: each row's
// cells read as the values the database would keep (texts in upper case as
// the registry's boxes take them, tax numbers and telephones as digits,
// numbers and dates in the file's own form), checked as the registry
// window checks a row (the subsystem's confere... function), against what
// is stored already (the same CPF or CNPJ, the same name in the same city;
// for a balance, the supplier or customer it names) and against the file's
// other rows. Nothing here writes.
namespace importacao {

// What the user changed in the preview: a cell typed anew (by row of the
// table and field) and rows left out.
struct Ajustes
{
    QHash<QPair<int, int>, QString> celulas;
    QSet<int> deixadas;
};

// A supplier or customer a balance may name.
struct Pessoa
{
    qint64 codigo = 0;
    QString nome = {};
    bool ativo = true;
    int prazo = 0; // a customer's term in days
};

// What the checks need of the database, read once, in one snapshot (or in
// the import's own transaction, when it stores).
struct Contexto
{
    Especie especie = Especie::Fornecedores;
    QDate hoje;
    QVariant precoLeite; // the configuration's good-milk price
    // The registry as stored: by tax number, and by name and city (products
    // by name alone), each with the code and name of the row that has it.
    QHash<QString, Pessoa> porDocumento;
    QHash<QString, Pessoa> porNomeECidade;
    // Product types by code, and their codes by name.
    QHash<qint64, QString> tipos;
    QHash<QString, qint64> tiposPorNome;
    // For a balance: the suppliers or customers, by code; their codes by
    // tax number and by name.
    QHash<qint64, Pessoa> pessoas;
    QHash<QString, QList<qint64>> pessoasPorDocumento;
    QHash<QString, QList<qint64>> pessoasPorNome;
};
Contexto leContexto(db::Transaction &tx, Especie especie, const QDate &hoje = QDate::currentDate());

// What is wrong with a row: the field (its index in the kind's fields, -1
// for the row as a whole) and why.
struct Problema
{
    int campo = -1;
    QString texto = {};
};

struct LinhaConferida
{
    int indice = 0;      // of the table's rows
    int linha = 0;       // of the file, where the row starts
    bool deixada = false; // left out by the user
    // The values as they would be stored, by column (the defaults a new
    // row takes included).
    app::Ficha ficha;
    QList<Problema> problemas;
    // A balance's supplier or customer.
    qint64 referencia = 0;
    QString nomeReferencia;

    bool aceita() const { return !deixada && problemas.isEmpty(); }
};

struct Conferencia
{
    Especie especie = Especie::Fornecedores;
    QList<LinhaConferida> linhas;
    // About the file as a whole: a required field no column fills.
    QStringList avisos;
    int aceitas = 0;
    int recusadas = 0;
    int deixadas = 0;
};

// A name (and city) as rows are told apart by it: accents, case, blanks and
// punctuation aside.
QString chaveDeNome(const QString &nome, const QString &cidade = {});

// The text a field takes in a row: what the user typed for it, or the cell
// of the column it is mapped to (empty without a column).
QString textoDoCampo(const csv::Table &tabela, const Mapeamento &mapeamento, const Ajustes &ajustes, int linha,
                     int campo);

// Checks every row of the table.
Conferencia confere(db::Connection &conexao, const Contexto &contexto, const csv::Table &tabela,
                    const Mapeamento &mapeamento, const Ajustes &ajustes = {});

// A value as the preview shows it, as it is stored: numbers with the
// decimal comma and the decimals of their column, dates dd/mm/aaaa, tax
// numbers and telephones with their punctuation; a product's type with its
// name (from the context, when given).
QString textoDoValor(const app::CampoFicha &campo, const QVariant &valor, const Contexto *contexto = nullptr);

// "Linha 12, coluna CPF/CNPJ (CPF/CGC): CPF/CGC inválido: ..." for a
// problem of a row (its line, the file's column and the field, and why).
QString descreve(const csv::Table &tabela, const Mapeamento &mapeamento, Especie especie, const LinhaConferida &linha,
                 const Problema &problema);

} // namespace importacao
