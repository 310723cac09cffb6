/*
 * Builds the stock report. leEstoque reads every product row in one snapshot.
 * montaRelatorioEstoque then lays out the columns and adds a computed weight column to those rows
 * before handing them to the report.
 */
#include "production/imprelestoque.h"

#include "production/relatorios.h"
#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

QString sqlEstoque()
{
    return u"SELECT * FROM PRODUTO ORDER BY NOME, CD_PRODUTO"_s;
}

db::Decimal pesoAproximado(const QVariant &estoque, const QVariant &pesoUnitario)
{
    // The stock is read to 2 decimals and the unit weight to 3, and the product is kept to 3. For
    // example, stock 12.50 times weight 0.250 gives 3.125.
    return db::Decimal::fromVariant(estoque, 2).multipliedBy(db::Decimal::fromVariant(pesoUnitario, 3), 3);
}

EstoqueDosProdutos leEstoque(db::Connection &conexao)
{
    return conexao.snapshot([](db::Transaction &tx) { return EstoqueDosProdutos{tx.execute(sqlEstoque())}; });
}

void montaRelatorioEstoque(reports::PageReport &r, const EstoqueDosProdutos &e, const QString &razaoSocial)
{
    iniciaRelatorio(r, u"Relatório de Estoque"_s, u"RELATÓRIO DE ESTOQUE"_s, 10, razaoSocial);

    r.columnHeader(7).setFont({.size = 8, .bold = true});
    r.addColumns({{u"PRODUTO"_s, u"NOME"_s, 75},
                  {u"PREÇO VENDA"_s, u"PRECO_VENDA"_s, 30, reports::Align::Right, reports::fmt::Money},
                  {u"ESTOQUE ATUAL"_s, u"ESTOQUE_ATUAL"_s, 30, reports::Align::Right},
                  {u"QNT DEVOLVIDA"_s, u"QUANT_DEVOLVIDA"_s, 30, reports::Align::Right},
                  {u"PESO APROX(KG)"_s, kPesoAproximado, 30.9, reports::Align::Right, kFormatoPeso}},
                 {.ruleUnderHeader = true});
    reports::Rows linhas = reports::Rows::fromResult(e.produtos);
    // PRODUTO has no weight column, so each row gets one computed from ESTOQUE_ATUAL and PESO. It
    // is named kPesoAproximado so the fifth column above finds it, and it must be added before
    // setRows.
    linhas.addColumn(kPesoAproximado, [](const reports::Row &p) {
        return pesoAproximado(p.value(u"ESTOQUE_ATUAL"_s), p.value(u"PESO"_s)).toVariant();
    });
    r.setRows(linhas);
    // A short summary band with nothing in it closes the report.
    r.summary(4);
}

} // namespace production
