#pragma once

#include "csv/reader.h"
#include "db/decimal.h"
#include "importacao/conferencia.h"
#include "importacao/especies.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// The import of a spreadsheet: its rows, checked again in the action's own
// transaction, stored all together or not at all, and recorded as one row
// of the record of operations (what, how many, the file's name and its
// SHA-256).
namespace importacao {

// A file as the user chose it.
struct Planilha
{
    QString arquivo;      // its path
    QByteArray sha256;    // of its bytes, in hex
    csv::Table tabela;
};
// Reads the file (throws csv::Error, in the user's words).
Planilha lePlanilha(const QString &caminho, const csv::Options &opcoes = {});

// What an import stored.
struct Importados
{
    Especie especie = Especie::Fornecedores;
    int quantos = 0;
    db::Decimal total{0, 2}; // of a balance's amounts
};

QString textoLinhasRecusadas(int recusadas);
QString textoNadaAImportar();
// "Este arquivo já foi importado em 01/03/2026 10:15 por ADMIN."
QString textoJaImportada(const QString &quando);
// "300 fornecedores importados." / "12 vales em aberto importados, total
// 1.234,56."
QString textoImportados(const Importados &importados);

// When and by whom the same file (by its SHA-256) was imported before
// ("01/03/2026 10:15 por ADMIN"), if it was.
std::optional<QString> jaImportada(db::Transaction &tx, const QByteArray &sha256);

// The import. Every row is checked again here, against the database as it
// is inside the action: a row refused (textoLinhasRecusadas), no row left to
// import (textoNadaAImportar), and a balance file imported before
// (textoJaImportada) unless `deNovo`, refuse it whole, and nothing is
// stored. Otherwise every accepted row is stored: a registry's rows with
// codes from the database's generators and what a new row of its window
// starts with; a balance through the same actions as a voucher or a note
// typed by hand. Last, one row in the record of operations.
Importados importa(db::Transaction &tx, Especie especie, const Planilha &planilha, const Mapeamento &mapeamento,
                   const Ajustes &ajustes = {}, bool deNovo = false, const QDate &hoje = QDate::currentDate());

} // namespace importacao
