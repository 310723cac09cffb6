#pragma once

#include "db/database.h"

#include <QString>
#include <QVariant>

namespace reports {
class PageReport;
}

namespace production {

// Every product, by name, as the stock report lists it.
QString sqlEstoque();

// The approximate weight of a product's stock, in kilograms: the stock
// times the unit weight, to grams; 0 for a product without a unit weight,
// negative for a negative stock.
db::Decimal pesoAproximado(const QVariant &estoque, const QVariant &pesoUnitario);
// The column of the approximate weight in the list and the report, and its
// display format.
inline const QString kPesoAproximado = QStringLiteral("PESO_APROX");
inline const QString kFormatoPeso = QStringLiteral(",0.###");

// The products with their stock, as the report prints them.
struct EstoqueDosProdutos
{
    db::Result produtos;
};

// Reads them from the database, in one snapshot.
EstoqueDosProdutos leEstoque(db::Connection &conexao);

// The stock report ("RELATÓRIO DE ESTOQUE"): Letter, portrait, one line per
// product with its sale price, stock, returned quantity and approximate
// weight; no totals.
void montaRelatorioEstoque(reports::PageReport &relatorio, const EstoqueDosProdutos &estoque,
                           const QString &razaoSocial);

} // namespace production
