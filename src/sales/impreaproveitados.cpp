#include "sales/impreaproveitados.h"

#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace sales {

void montaImpReaproveitados(reports::PageReport &r, const DevolucoesListadas &lista, const QString &razaoSocial)
{
    r.setCaption(u"Produtos Reaproveitados"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(16);
    titulo.text(35, 1, 110, u"RELATORIO DEVOLUÇÃO DE PRODUTOS"_s).center().bold().size(11);
    titulo.text(150, 1, 16, u"Horário"_s);
    titulo.systemTime(166, 1, 29.9).right();
    titulo.text(0, 9, 25, u"Data Inicial"_s);
    titulo.text(25, 9, 25, lista.inicial.toString(u"dd/MM/yyyy"_s));
    titulo.text(60, 9, 25, u"Data Final"_s);
    titulo.text(85, 9, 25, lista.final.toString(u"dd/MM/yyyy"_s));

    r.columnHeader(7).setFont({.bold = true});
    r.addColumns({{u"DT DEVOLUÇAO"_s, u"DT_DEVOLUCAO"_s, 30},
                  {u"PRODUTO"_s, u"NOME"_s, 75.9},
                  {u"QUANT DEVOLVIDA"_s, u"QUANT_DEVOLVIDA"_s, 45, reports::Align::Center, u",0.##"_s},
                  {u"QUANT REAPROVEITADA"_s, u"QUANT_REAPROVEITADA"_s, 45, reports::Align::Center, u",0.##"_s}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true,
                  .style = reports::LineStyle::Dotted});
    r.setRows(lista.devolucoes);

    auto &resumo = r.summary(12);
    resumo.text(40, 2, 65, u"QUANTIDADE TOTAL"_s).height(8).bold();
    resumo.box(105.9, 2, 45, 8);
    resumo.text(105.9, 2, 45, lista.totalDevolvida).center().height(8).bold();
    resumo.box(150.9, 2, 45, 8);
    resumo.text(150.9, 2, 45, lista.totalReaproveitada).center().height(8).bold();
}

} // namespace sales
