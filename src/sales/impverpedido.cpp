/*
 * Prints the sales list of the maintenance window: the shared period heading, one row per sale
 * with the same seven fields the window shows, and the total sold as the text taken from the
 * window.
 */
#include "sales/impverpedido.h"

#include "reports/pagereport.h"
#include "sales/impperiodo.h"

using namespace Qt::StringLiterals;

namespace sales {

void montaImpVerPedido(reports::PageReport &r, const VendasListadas &lista, const QString &razaoSocial)
{
    cabecalhoDoPeriodo(r, u"IMPRESSÃO DE VENDAS"_s, u"CONSULTA DE VENDAS"_s, razaoSocial, lista.inicial, lista.final);
    // The widths add up to 20+62+22+25+25+28+13.9 = 195.9.
    r.addColumns({{u"N. PEDIDO"_s, u"CD_PEDIDO"_s, 20},
                  {u"CLIENTE"_s, u"CLIENTE"_s, 62},
                  {u"DESCONTO"_s, u"DESCONTO"_s, 22, reports::Align::Right, reports::fmt::Money},
                  {u"VALOR TOTAL"_s, u"VALOR_TOTAL"_s, 25, reports::Align::Right, reports::fmt::Money},
                  {u"VALOR NOTA"_s, u"FALTA"_s, 25, reports::Align::Right, reports::fmt::Money},
                  {u"DT VENCIMENTO"_s, u"DT_VENCIMENTO"_s, 28},
                  {u"TIPO"_s, u"TIPO"_s, 13.9}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true,
                  .style = reports::LineStyle::Dotted});
    r.setRows(lista.vendas);

    auto &resumo = r.summary(10);
    resumo.text(110, 2, 40, u"TOTAL VENDIDO"_s).bold();
    // Starts at 150 and is 45.9 wide, ending at 195.9 like the last column, so the total sits
    // flush with the table's right edge.
    resumo.text(150, 2, 45.9, lista.total).right().bold();
}

} // namespace sales
