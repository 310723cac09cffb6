#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace reports {
class PageReport;
}

// "Relatório de Vendas": the quantities, weights and values sold per
// product over a period, in total, per day, or to one customer. A product's
// value is the sum of its lines, each weight × unit price rounded to cents
// as the sale computes it, before the sale's discount.
namespace sales {

enum class ModoRelVendas {
    Geral,      // one row per product
    PorDia,     // one row per product and day
    PorCliente, // one row per product and day, of one customer's sales
};

struct FiltroRelVendas
{
    QDate inicio;         // both included
    QDate fim;
    QVariant produto = {}; // CD_PRODUTO; invalid: every product
    QVariant cliente = {}; // CD_CLIENTE; given: per customer, whatever porDia says
    bool porDia = false;
};

struct RelVendas
{
    ModoRelVendas modo = ModoRelVendas::Geral;
    // CD_PRODUTO, NOME (the product's), QUANT, PESO, TOTAL, and per day and
    // per customer DATA, per customer CLIENTE (the customer's name); by
    // product name, then day
    db::Result linhas;
    db::Decimal peso;  // of PESO
    db::Decimal total; // of TOTAL
};

RelVendas leRelVendas(db::Connection &conexao, const FiltroRelVendas &filtro);

// The footer's totals as the window shows them: the weight in whole
// kilograms ("#,##", nothing for 0), the value as "R$ " and "#,##0.00".
QString textoPesoVendas(const db::Decimal &peso);
QString textoValorVendas(const db::Decimal &valor);

// The texts of the window the printout repeats, as shown there.
struct TextosRelVendas
{
    QString inicio;  // the dates
    QString fim;
    QString produto; // the product chosen, empty for all
    QString cliente; // the customer chosen (per customer)
    QString peso;    // the footer's totals
    QString valor;
};

// The printout of the mode the rows were read in: "RELATORIO DE VENDAS" in
// total (FrmImpRelVendasGERAL), per day (FrmImpRelVendasPDIAS) or for the
// customer (FrmImpRelVendascliente).
void montaImpRelVendas(reports::PageReport &relatorio, const RelVendas &vendas, const TextosRelVendas &textos,
                       const QString &razaoSocial);

} // namespace sales
