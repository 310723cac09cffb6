/*
 * Turns the listed cheques into printable data and lays that data out as a page report.
 * impConsultaCheque copies eight columns of every row of the dataset, the search's date range and
 * the total text into an ImpConsultaCheque. montaImpConsultaCheque then sets report parameters
 * from that structure and places the bands, so the layout depends only on it and the company name.
 */
#include "cheques/impconsultacheque.h"

#include "cheques/consulta.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace cheques {

ImpConsultaCheque impConsultaCheque(const db::Dataset &lista, const Busca &busca, const QString &total)
{
    const auto [inicial, final] = datasDaBusca(busca);
    return {inicial, final,
            reports::Rows::fromDataset(lista, {u"DT_VENCIMENTO"_s, u"DT_RECEBIMENTO"_s, u"NUM_CHEQUE"_s, u"VALOR"_s,
                                               u"EMITENTE"_s, u"CLIENTE"_s, u"DTBAIXA"_s, u"TIPO"_s}),
            total};
}

void montaImpConsultaCheque(reports::PageReport &r, const ImpConsultaCheque &dados, const QString &razaoSocial)
{
    r.setCaption(u"Consulta de Cheques"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);
    // a date the search did not use is an empty text
    r.setParam(u"DATAINICIAL"_s, dados.inicial.isValid() ? QVariant(dados.inicial) : QVariant());
    r.setParam(u"DATAFINAL"_s, dados.final.isValid() ? QVariant(dados.final) : QVariant());
    // The total is printed as text already formatted by the window, not summed again from the
    // rows.
    r.setParam(u"TOTAL"_s, dados.total);

    r.pageHeader(8).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(12);
    titulo.text(0, 1, 22, u"Data Inicial"_s).bold();
    titulo.param(22, 1, 25, u"DATAINICIAL"_s);
    titulo.text(0, 6, 22, u"Data Final"_s).bold();
    titulo.param(22, 6, 25, u"DATAFINAL"_s);
    titulo.text(50, 3, 95, u"CONSULTA DE CHEQUES"_s).center().bold().size(10);
    titulo.text(150, 3, 16, u"Horário"_s);
    // The time ends at 166 + 29.9 = 195.9, the same right edge as the last column and the
    // summary's total.
    titulo.systemTime(166, 3, 29.9).right();

    r.columnHeader(6).setFont({.size = 8, .bold = true});
    r.detail(5).setFont({.size = 8});
    // Widths add up to 19+19+18+25+40+35+19+20.9 = 195.9, so the columns end where the title's
    // time and the summary's total end; changing one width shifts that edge.
    r.addColumns({{u"DT VENC"_s, u"DT_VENCIMENTO"_s, 19},
                  {u"DT REC"_s, u"DT_RECEBIMENTO"_s, 19},
                  {u"N.CHEQUE"_s, u"NUM_CHEQUE"_s, 18, reports::Align::Right},
                  {u"VALOR"_s, u"VALOR"_s, 25, reports::Align::Right, reports::fmt::Currency},
                  {u"EMITENTE"_s, u"EMITENTE"_s, 40},
                  {u"PORTADOR"_s, u"CLIENTE"_s, 35},
                  {u"DT BAIXA"_s, u"DTBAIXA"_s, 19},
                  {u"TIPO SAIDA"_s, u"TIPO"_s, 20.9}});
    r.setRows(dados.linhas);

    auto &resumo = r.summary(9);
    resumo.hline(1);
    resumo.text(110, 3, 35, u"TOTAL CHEQUES"_s).bold();
    // Starts at 145 and ends at 145 + 50.9 = 195.9, right-aligned against the last column's edge.
    resumo.param(145, 3, 50.9, u"TOTAL"_s).right().bold();
}

} // namespace cheques
