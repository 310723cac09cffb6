/*
 * Reads the cream intakes of a period and lays them out as a page report. leEntradasCreme runs
 * sqlEntradasCreme in one snapshot, keeps the rows and sums their PESO at two decimals.
 * montaRelatorioCreme only reads that struct: it prints the rows as framed date and weight lines,
 * and puts the total, written by textoKilos, in the summary.
 */
#include "production/impentcreme.h"

#include "production/producao.h"
#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

QString sqlEntradasCreme()
{
    return u"SELECT * FROM ENTRADA_CREME WHERE DTENTRADA BETWEEN :PDTINICIAL AND :PDTFINAL "
           "ORDER BY DTENTRADA, CD_ENTRADACREME"_s;
}

EntradasCreme leEntradasCreme(db::Connection &conexao, const QDate &inicio, const QDate &fim)
{
    // The total starts at zero with two decimals, so a period with no intakes keeps a zero total
    // and an empty result.
    EntradasCreme periodo{inicio, fim, {}, db::Decimal(0, 2)};
    periodo.entradas = conexao.snapshot([&](db::Transaction &tx) {
        return tx.execute(sqlEntradasCreme(), {{u"PDTINICIAL"_s, inicio}, {u"PDTFINAL"_s, fim}});
    });
    for (int i = 0; i < periodo.entradas.rowCount(); ++i)
        periodo.total += db::Decimal::fromVariant(periodo.entradas.value(i, u"PESO"_s), 2);
    return periodo;
}

QString textoKilos(const db::Decimal &peso)
{
    return textoQuantidade(peso) + u" KILOS"_s;
}

void montaRelatorioCreme(reports::PageReport &r, const EntradasCreme &periodo, const QString &razaoSocial)
{
    r.setCaption(u"Relatório de Entrada de Creme"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    auto &cabecalho = r.pageHeader(10);
    cabecalho.text(0, 2, 10, u"Data"_s);
    cabecalho.systemDate(10, 2, 22);
    cabecalho.companyName(35, 1, 125).center().bold().size(14);
    cabecalho.text(163, 2, 10, u"Hora"_s);
    cabecalho.systemTime(173, 2, 22.9).right();

    auto &titulo = r.title(16);
    titulo.text(0, 1, 0, u"RELATORIO DE ENTRADA DE CREME"_s).center().bold().size(12);
    titulo.text(45, 9, 16, u"INICIO:"_s).bold();
    titulo.text(61, 9, 30, periodo.inicio.toString(reports::fmt::Date));
    titulo.text(100, 9, 16, u"FINAL:"_s).bold();
    titulo.text(116, 9, 30, periodo.fim.toString(reports::fmt::Date));

    r.columnHeader(7).setFont({.bold = true});
    r.addColumns({{u"DT ENTRADA"_s, u"DTENTRADA"_s, 40},
                  {u"PESO"_s, u"PESO"_s, 40, reports::Align::Right, reports::fmt::Money}},
                 {.x = 58, .verticalRules = true, .ruleUnderHeader = true});
    r.setRows(periodo.entradas);

    // TOTAL sits at x 58 and the weight at x 98, each 40 wide. These match the date and PESO
    // columns placed above, which start at 58 and are 40 wide each.
    auto &resumo = r.summary(9);
    resumo.text(58, 2, 40, u"TOTAL"_s).bold();
    resumo.text(98, 2, 40, textoKilos(periodo.total)).right().bold();
}

} // namespace production
