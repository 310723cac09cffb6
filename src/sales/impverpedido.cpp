#include "sales/impverpedido.h"

#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace sales {

void montaImpVerPedido(reports::PageReport &r, const VendasListadas &lista, const QString &razaoSocial)
{
    r.setCaption(u"IMPRESSÃO DE VENDAS"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(16);
    titulo.text(45, 1, 100, u"CONSULTA DE VENDAS"_s).center().bold().size(11);
    titulo.text(150, 1, 16, u"Horário"_s);
    titulo.systemTime(166, 1, 29.9).right();
    titulo.text(0, 9, 25, u"Data Inicial"_s);
    titulo.text(25, 9, 25, lista.inicial.toString(u"dd/MM/yyyy"_s));
    titulo.text(60, 9, 25, u"Data Final"_s);
    titulo.text(85, 9, 25, lista.final.toString(u"dd/MM/yyyy"_s));

    r.columnHeader(7).setFont({.bold = true});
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
    resumo.text(150, 2, 45.9, lista.total).right().bold();
}

} // namespace sales
