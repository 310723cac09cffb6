/*
 * Reads the purchases of a period, optionally narrowed to one product and one supplier, and prints
 * them as a page report with weight and amount totals. leComprasDoPeriodo does every read in one
 * snapshot: the filtered product's name, the purchases through sqlComprasDoPeriodo with
 * FiltroCompras::parametros, and the totals summed row by row in TotaisCompras. It also reads two
 * code-to-name tables, which add computed PRODUTO and FORNECEDOR columns to the rows.
 * montaRelatorioCompras only reads the resulting ComprasDoPeriodo.
 */
#include "production/imprelcompra.h"

#include "reports/format.h"
#include "reports/pagereport.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// An unset (invalid) variant and a null one both become an invalid QVariant, so callers can test
// for "no filter" with isValid alone.
QVariant ouNulo(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v : QVariant();
}

// Every name of a table by its code (a join would look each one up again
// for every purchase).
QHash<int, QString> nomes(db::Transaction &tx, const QString &sql)
{
    QHash<int, QString> n;
    const db::Result r = tx.execute(sql);
    for (int i = 0; i < r.rowCount(); ++i)
        n.insert(r.value(i, u"CODIGO"_s).toInt(), r.value(i, u"NOME"_s).toString());
    return n;
}

// A column with the name of the code in another column.
void colunaDeNome(reports::Rows &linhas, const QString &coluna, const QString &codigo, const QHash<int, QString> &nomes)
{
    // The name is computed for each row. A null code gives a null cell, and a code missing from
    // the table gives an empty name, because QHash::value returns a default QString.
    linhas.addColumn(coluna, [codigo, nomes](const reports::Row &r) -> QVariant {
        const QVariant c = r.value(codigo);
        return c.isNull() ? QVariant() : QVariant(nomes.value(c.toInt()));
    });
}

} // namespace

db::Params FiltroCompras::parametros() const
{
    // A missing product or supplier is sent as null, and the statement reads a null parameter as
    // "every product" or "every supplier".
    return {{u"PDTINICIAL"_s, inicio},
            {u"PDTFINAL"_s, fim},
            {u"PCDPRODUTO"_s, ouNulo(produto)},
            {u"PCDFORNECEDOR"_s, ouNulo(fornecedor)}};
}

QString sqlComprasDoPeriodo()
{
    // Product code 1 is always left out. The CAST gives each parameter a type for its null test.
    // For example, product 7 with no supplier lists only product 7's entries, from any supplier.
    return u"SELECT * FROM entrada_produto WHERE CD_PRODUTO <> 1 AND DTENTRADA BETWEEN :PDTINICIAL AND :PDTFINAL "
           "AND (CAST(:PCDPRODUTO AS INTEGER) IS NULL OR CD_PRODUTO = :PCDPRODUTO) "
           "AND (CAST(:PCDFORNECEDOR AS INTEGER) IS NULL OR CD_FORNECEDOR = :PCDFORNECEDOR) "
           "ORDER BY DTENTRADA, CD_ENTRADA"_s;
}

void TotaisCompras::soma(const QVariant &totalKg, const QVariant &vlrTotal)
{
    // Both sums are kept at two decimals; for example, TOTALKG values of 100.5 and 20 give a peso
    // of 120.50.
    peso += db::Decimal::fromVariant(totalKg, 2);
    valor += db::Decimal::fromVariant(vlrTotal, 2);
}

QString TotaisCompras::textoPeso() const
{
    return db::formatNumber(peso, reports::fmt::Thousands);
}

QString TotaisCompras::textoValor() const
{
    return db::formatNumber(valor, reports::fmt::Currency);
}

ComprasDoPeriodo leComprasDoPeriodo(db::Connection &conexao, const FiltroCompras &filtro)
{
    return conexao.snapshot([&](db::Transaction &tx) {
        ComprasDoPeriodo c;
        c.filtro = filtro;
        // The name is looked up only when a product filter is set. Otherwise nomeProduto stays
        // empty, and the title shows nothing after "PRODUTO:".
        if (ouNulo(filtro.produto).isValid())
            c.nomeProduto = tx.execute(u"SELECT NOME FROM PRODUTO WHERE CD_PRODUTO = :PCDPRODUTO"_s,
                                       {{u"PCDPRODUTO"_s, filtro.produto}})
                                .value(u"NOME"_s)
                                .toString();
        const db::Result compras = tx.execute(sqlComprasDoPeriodo(), filtro.parametros());
        // The totals are taken from the raw result before it becomes Rows, so the computed name
        // columns play no part in them.
        for (int i = 0; i < compras.rowCount(); ++i)
            c.totais.soma(compras.value(i, u"TOTALKG"_s), compras.value(i, u"VLRTOTAL"_s));
        c.compras = reports::Rows::fromResult(compras);
        // Each name table is read whole, once, and the lookup per row is done in memory.
        colunaDeNome(c.compras, u"PRODUTO"_s, u"CD_PRODUTO"_s,
                     nomes(tx, u"SELECT CD_PRODUTO AS CODIGO, NOME FROM PRODUTO"_s));
        colunaDeNome(c.compras, u"FORNECEDOR"_s, u"CD_FORNECEDOR"_s,
                     nomes(tx, u"SELECT CD_FORNECEDOR AS CODIGO, NOME FROM FORNECEDOR"_s));
        return c;
    });
}

void montaRelatorioCompras(reports::PageReport &r, const ComprasDoPeriodo &c, const QString &razaoSocial)
{
    r.setCaption(u"Relatório de Compras"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    auto &cabecalho = r.pageHeader(10);
    cabecalho.text(0, 2, 10, u"Data"_s).size(8);
    cabecalho.systemDate(10, 2, 22).size(8);
    cabecalho.companyName(35, 1, 125).center().size(14);
    cabecalho.text(163, 2, 10, u"Hora"_s).size(8);
    cabecalho.systemTime(173, 2, 22.9).right().size(8);

    auto &titulo = r.title(16);
    titulo.text(0, 1, 0, u"RELATORIO DE COMPRA DE PRODUTOS"_s).center().bold().size(12);
    titulo.text(0, 9, 20, u"PRODUTO: "_s).bold();
    titulo.text(20, 9, 90, c.nomeProduto.trimmed());
    titulo.text(125, 9, 16, u"INICIO:"_s).bold();
    titulo.text(141, 9, 22, reports::formatValue(c.filtro.inicio));
    titulo.text(163, 9, 13, u"FINAL:"_s).bold();
    titulo.text(176, 9, 19.9, reports::formatValue(c.filtro.fim));

    r.columnHeader(7).setFont({.bold = true});
    r.addColumns({{u"DT ENTRADA"_s, u"DTENTRADA"_s, 22, reports::Align::Center},
                  {u"PRODUTO"_s, u"PRODUTO"_s, 50},
                  {u"TOTAL KG"_s, u"TOTALKG"_s, 22, reports::Align::Center},
                  {u"VALOR KG"_s, u"VLRUNIT"_s, 22, reports::Align::Right, reports::fmt::Money},
                  {u"VALOR A PAGAR"_s, u"VLRTOTAL"_s, 27, reports::Align::Right, reports::fmt::Money},
                  {u"FORNECEDOR"_s, u"FORNECEDOR"_s, 52.9}},
                 {.ruleUnderHeader = true});
    r.setRows(c.compras);

    auto &resumo = r.summary(14);
    resumo.setFont({.bold = true});
    resumo.hline(1);
    // The x positions follow the column widths above. 72 is the width of the first two columns (22
    // + 50), and 116 adds the next two (22 + 22). So the weight lines up with TOTAL KG and the
    // amount with VALOR A PAGAR.
    resumo.text(72, 3, 22, u"PESO(KG)"_s).center();
    resumo.text(116, 3, 27, u"TOTAL"_s).right();
    resumo.text(0, 8, 30, u"TOTAIS"_s);
    resumo.text(72, 8, 22, c.totais.textoPeso()).center();
    resumo.text(116, 8, 27, c.totais.textoValor()).right();
}

} // namespace production
