#pragma once

#include "db/database.h"
#include "reports/rows.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace reports {
class PageReport;
}

namespace production {

// Which purchases the purchase report lists: a period (both days
// included), and optionally one product and one supplier.
struct FiltroCompras
{
    QDate inicio;
    QDate fim;
    QVariant produto;    // a product code, or nothing for every product
    QVariant fornecedor; // a supplier code, or nothing for every supplier

    db::Params parametros() const;
};

// The statement of the purchases of a filter, in date order (then as
// entered); milk deliveries are never among them. The report window lists
// it (the names looked up in its pick lists), and the printout reads it
// again.
QString sqlComprasDoPeriodo();

// The totals under the list: the kilograms and the amount to pay.
struct TotaisCompras
{
    db::Decimal peso{0, 2};
    db::Decimal valor{0, 2};

    void soma(const QVariant &totalKg, const QVariant &vlrTotal);
    // The kilograms grouped by thousands, without decimals ("#,##").
    QString textoPeso() const;
    // "R$ " and the amount, "#,##0.00".
    QString textoValor() const;
};

// The purchases of a filter as the report prints them.
struct ComprasDoPeriodo
{
    FiltroCompras filtro;
    QString nomeProduto; // of the product filtered by; empty for every product
    // the purchases, with the names of their product (PRODUTO) and
    // supplier (FORNECEDOR)
    reports::Rows compras;
    TotaisCompras totais;
};

// Reads them from the database, in one snapshot.
ComprasDoPeriodo leComprasDoPeriodo(db::Connection &conexao, const FiltroCompras &filtro);

// The purchase report ("RELATORIO DE COMPRA DE PRODUTOS"): Letter,
// portrait, one line per purchase, the kilograms and the amount to pay
// totalled at the end.
void montaRelatorioCompras(reports::PageReport &relatorio, const ComprasDoPeriodo &compras, const QString &razaoSocial);

} // namespace production
