/*
 * Prints the receipts of a period as "RELATORIO DE PAGAMENTO". impRecebimento copies the window's
 * list and texts into an ImpRecebimento, and montaImpRecebimento lays it out. The period and total
 * reach the page as report parameters, which the title and summary print by name.
 */
#include "sales/imprecebimento.h"

#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace sales {

ImpRecebimento impRecebimento(const db::Dataset &lista, const QString &inicio, const QString &fim,
                              const QString &total)
{
    // Only these four fields are copied, in the list's current order.
    return {inicio, fim,
            reports::Rows::fromDataset(lista, {u"DATA"_s, u"NOME"_s, u"TIPO"_s, u"VALORTOTAL"_s}), total};
}

void montaImpRecebimento(reports::PageReport &r, const ImpRecebimento &dados, const QString &razaoSocial)
{
    r.setCaption(u"Impressão"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10, 3, 3, 10);
    r.setCompanyName(razaoSocial);
    // The parameter names set here must match those read by param() in the title and summary
    // below.
    r.setParam(u"INICIO"_s, dados.inicio);
    r.setParam(u"FINAL"_s, dados.fim);
    r.setParam(u"TOTAL"_s, dados.total);

    auto &cabecalho = r.pageHeader(8);
    cabecalho.text(0, 1, 10, u"Data"_s);
    cabecalho.systemDate(10, 1, 22);
    cabecalho.companyName(40, 1, 120).center().bold().size(12);
    cabecalho.text(165, 1, 10, u"Hora"_s);
    cabecalho.systemTime(175, 1, 22).right();

    auto &titulo = r.title(10);
    titulo.text(50, 2, 100, u"RELATORIO DE PAGAMENTO"_s).center().bold().size(12);
    titulo.text(150, 1, 15, u"INICIO:"_s).size(8);
    titulo.param(165, 1, 32, u"INICIO"_s).size(8);
    titulo.text(150, 5, 15, u"FINAL:"_s).size(8);
    titulo.param(165, 5, 32, u"FINAL"_s).size(8);

    r.columnHeader(7).setFont({.bold = true});
    // The widths add up to 25+95+40+37 = 197. The summary's TOTAL parameter, at 150 with width 47,
    // ends on that same edge.
    r.addColumns({{u"DATA"_s, u"DATA"_s, 25},
                  {u"CLIENTE"_s, u"NOME"_s, 95},
                  {u"FORMA PGTO"_s, u"TIPO"_s, 40},
                  {u"VALOR"_s, u"VALORTOTAL"_s, 37, reports::Align::Right, reports::fmt::Money}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true,
                  .style = reports::LineStyle::Dotted});
    r.setRows(dados.linhas);

    auto &resumo = r.summary(9);
    resumo.hline(1);
    resumo.text(120, 3, 30, u"TOTAL:  R$"_s).bold();
    resumo.param(150, 3, 47, u"TOTAL"_s).right().bold();
}

} // namespace sales
