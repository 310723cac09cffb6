/*
 * Reads one day's production runs and prints the daily production report. The read runs in one
 * snapshot and drops packing runs by negating condicaoEmbalagem, with the butter type bound
 * through parametroTipo. The report builds its own page header and title (print time, print date
 * and the day read), then framed money-formatted columns and an empty summary.
 */
#include "production/impsaidaproducao.h"

#include "production/producao.h"
#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

ProducaoDoDia leProducaoDoDia(db::Connection &conexao, const QDate &dia, const std::optional<int> &tipoManteiga)
{
    // The LEFT JOIN keeps a run whose type row is missing, with a null NOME. PCDTIPO comes from
    // parametroTipo, so a missing butter type binds -1 rather than a null.
    return conexao.snapshot([&](db::Transaction &tx) {
        return ProducaoDoDia{
            dia, tx.execute(u"SELECT T.NOME, P.TOTAL_PRIMARIO, P.TOTAL_SECUNDARIO, P.TOTAL_REAPROVEITADO, "
                            "P.TOTAL_LANCADO FROM PRODUCAO P LEFT JOIN TIPO_PRODUTOS_FABRICADOS T "
                            "ON T.CD_TIPO_FABRICADOS = P.CD_TIPO_FABRICADOS "
                            "WHERE P.DT_PRODUCAO = :PDATA AND NOT "_s
                                + condicaoEmbalagem(u"P"_s) + u" ORDER BY P.CD_PRODUCAO"_s,
                            {{u"PDATA"_s, dia}, {u"PCDTIPO"_s, parametroTipo(tipoManteiga)}})};
    });
}

void montaRelatorioProducao(reports::PageReport &r, const ProducaoDoDia &dia, const QString &razaoSocial)
{
    r.setCaption(u"Relatório Diário de Produção"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    // The company name is centred across the whole page width in the page header.
    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(14);

    auto &titulo = r.title(16);
    titulo.text(0, 2, 16, u"Horário"_s);
    titulo.systemTime(16, 2, 24);
    titulo.text(45, 2, 100, u"RELATÓRIO DIARIO DE PRODUÇÃO"_s).center().bold().size(12);
    titulo.text(145, 2, 30, u"Data de Impressão"_s);
    titulo.systemDate(175, 2, 20.9).right();
    // The day shown is the one stored in ProducaoDoDia, so it matches the rows even if the
    // window's date has changed since.
    titulo.text(45, 9, 100, dia.dia.toString(reports::fmt::Date)).center();

    r.columnHeader(7).setFont({.bold = true});
    const QString mascara = reports::fmt::Money;
    r.addColumns({{u"PROD. FABRICADO"_s, u"NOME"_s, 64},
                  {u"QNT PRIMÁRIO"_s, u"TOTAL_PRIMARIO"_s, 33, reports::Align::Right, mascara},
                  {u"QNT SECUNDÁRIO"_s, u"TOTAL_SECUNDARIO"_s, 33, reports::Align::Right, mascara},
                  {u"QNT REAPROVEIT."_s, u"TOTAL_REAPROVEITADO"_s, 33, reports::Align::Right, mascara},
                  {u"TOT LANÇADO"_s, u"TOTAL_LANCADO"_s, 32.9, reports::Align::Right, mascara}},
                 {.verticalRules = true, .ruleUnderHeader = true});
    r.setRows(dia.producoes);
    // A short summary band closes the list.
    r.summary(4); // no totals
}

} // namespace production
