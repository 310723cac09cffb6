/*
 * Prints the returns of a period: the shared period heading, one row per return with its returned
 * and reused quantities, and the two totals boxed under their columns. The totals are printed as
 * the text the window already shows, not summed here.
 */
#include "sales/impreaproveitados.h"

#include "reports/pagereport.h"
#include "sales/impperiodo.h"

using namespace Qt::StringLiterals;

namespace sales {

void montaImpReaproveitados(reports::PageReport &r, const DevolucoesListadas &lista, const QString &razaoSocial)
{
    cabecalhoDoPeriodo(r, u"Produtos Reaproveitados"_s, u"RELATORIO DEVOLUÇÃO DE PRODUTOS"_s, razaoSocial, lista.inicial, lista.final);
    r.addColumns({{u"DT DEVOLUÇAO"_s, u"DT_DEVOLUCAO"_s, 30},
                  {u"PRODUTO"_s, u"NOME"_s, 75.9},
                  {u"QUANT DEVOLVIDA"_s, u"QUANT_DEVOLVIDA"_s, 45, reports::Align::Center, u",0.##"_s},
                  {u"QUANT REAPROVEITADA"_s, u"QUANT_REAPROVEITADA"_s, 45, reports::Align::Center, u",0.##"_s}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true,
                  .style = reports::LineStyle::Dotted});
    r.setRows(lista.devolucoes);

    auto &resumo = r.summary(12);
    resumo.text(40, 2, 65, u"QUANTIDADE TOTAL"_s).height(8).bold();
    // The boxes line up with the quantity columns: 30+75.9 = 105.9 is where QUANT DEVOLVIDA
    // starts, and 105.9+45 = 150.9 is where QUANT REAPROVEITADA starts.
    resumo.box(105.9, 2, 45, 8);
    resumo.text(105.9, 2, 45, lista.totalDevolvida).center().height(8).bold();
    resumo.box(150.9, 2, 45, 8);
    resumo.text(150.9, 2, 45, lista.totalReaproveitada).center().height(8).bold();
}

} // namespace sales
