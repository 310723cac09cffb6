#pragma once

#include "db/database.h"
#include "db/decimal.h"
#include "reports/rows.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

// The milk intake report: for a period, per day and supplier, the litres of
// good and acid milk delivered and their value at the general prices or at
// each supplier's own price, with their totals.
namespace suppliers {

struct FiltroEntradaLeite
{
    QDate inicio;
    QDate fim;
    QVariant fornecedor; // a supplier code, or nothing for every supplier
    // Both kinds of milk at the supplier's PRECO; otherwise good milk at the
    // configured PRECO_LEITE and acid milk at PRECOLEITEACIDO.
    bool precoIndividual = false;

    db::Params parametros() const;
};

// The statement of a filter's rows: DTENTRADA, NOME, CD_FORNECEDOR, QBOM,
// TOTBOM, QACIDO, TOTACIDO and TOTAL (TOTBOM + TOTACIDO), one row per day
// and supplier, by day and then name; the values at today's prices,
// rounded to the cent for each row. Other products are never counted.
QString sqlEntradaLeite(bool precoIndividual);
// Their sums: QBOM, TOTBOM, QACIDO, TOTACIDO and TOTAL.
QString sqlTotaisEntradaLeite(bool precoIndividual);

// The totals under the list.
struct TotaisEntradaLeite
{
    db::Decimal litrosBom{0, 2}, valorBom{0, 2}, litrosAcido{0, 2}, valorAcido{0, 2}, geral{0, 2};

    void soma(const QVariant &qBom, const QVariant &totBom, const QVariant &qAcido, const QVariant &totAcido,
              const QVariant &total);
    // Litres grouped by thousands without decimals ("#,##": zero is empty),
    // amounts as "R$ " and "#,##0.00".
    QString textoLitrosBom() const;
    QString textoValorBom() const;
    QString textoLitrosAcido() const;
    QString textoValorAcido() const;
    QString textoGeral() const;
};

// What the report prints: the rows the window shows, in its order, the
// period of the search that found them and the totals as shown.
struct RelatorioEntradaLeite
{
    QDate inicio;
    QDate fim;
    reports::Rows linhas;
    TotaisEntradaLeite totais;
};

// Opens the window's list on the rows of the filter (sqlEntradaLeite), its
// first rows at once and the rest as they are wanted, and returns their
// totals, asked of the database in the snapshot the rows are read in.
TotaisEntradaLeite abreEntradaLeite(db::Dataset &lista, const FiltroEntradaLeite &filtro);

// The report (FrmImpRelEntradaProducao, "RELATÓRIO ENTRADA DE LEITE"):
// Letter portrait, one line per row, the totals at the end.
void montaRelatorioEntradaLeite(reports::PageReport &relatorio, const RelatorioEntradaLeite &dados,
                                const QString &razaoSocial);

} // namespace suppliers
