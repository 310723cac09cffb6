/*
 * Builds the milk intake report from the ENTRADA_LEITE_DIAS procedure and a second query that sums
 * its rows. One call opens a dataset on the rows and fetches the sums with the same bindings. soma
 * accumulates those sums as two-decimal amounts for the summary. montaRelatorioEntradaLeite lays
 * out the page header, the title, seven columns and a summary whose cells sit under the five
 * quantity and value columns.
 */
#include "suppliers/relentradaleite.h"

#include "db/dataset.h"
#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;
using reports::Align;

namespace suppliers {

namespace {

const QString kLitros = u",0.##"_s;

QVariant ouNulo(const QVariant &v)
{
    // Invalid and null values both become an invalid QVariant, so a missing supplier code is bound
    // as NULL.
    return v.isValid() && !v.isNull() ? v : QVariant();
}

} // namespace

db::Params FiltroEntradaLeite::parametros() const
{
    // The names match the placeholders of sqlEntradaLeite, and abreEntradaLeite passes this same
    // list to both the rows and the totals query.
    return {{u"pDTINICIO"_s, inicio}, {u"pDTFIM"_s, fim}, {u"PCDFORNECEDOR"_s, ouNulo(fornecedor)}};
}

QString sqlEntradaLeite(bool precoIndividual)
{
    // the database's procedure reads a period of every supplier a day at a
    // time: the first day's rows come before the rest are grouped
    return u"SELECT DTENTRADA, NOME, CD_FORNECEDOR, QBOM, TOTBOM, QACIDO, TOTACIDO, TOTAL\n"
           "FROM ENTRADA_LEITE_DIAS(:pDTINICIO, :pDTFIM, :PCDFORNECEDOR, '%1')"_s
        .arg(precoIndividual ? u"S"_s : u"N"_s);
}

QString sqlTotaisEntradaLeite(bool precoIndividual)
{
    // Wraps the row statement as derived table X, so the sums cover exactly the rows and price
    // choice that the list shows.
    return u"SELECT SUM(X.QBOM) AS QBOM, SUM(X.TOTBOM) AS TOTBOM, SUM(X.QACIDO) AS QACIDO, "
           "SUM(X.TOTACIDO) AS TOTACIDO, SUM(X.TOTAL) AS TOTAL FROM ("_s
        + sqlEntradaLeite(precoIndividual) + u") X"_s;
}

TotaisEntradaLeite abreEntradaLeite(db::Dataset &lista, const FiltroEntradaLeite &filtro)
{
    // Closed before its statement and parameters change; openAsking reopens it.
    lista.close();
    lista.setSql(sqlEntradaLeite(filtro.precoIndividual));
    const db::Params params = filtro.parametros();
    for (const db::Param &p : params)
        lista.setParam(p.name, p.value);
    // the sums of the rows, asked in the snapshot the rows are read in
    const db::Result somas = lista.openAsking(sqlTotaisEntradaLeite(filtro.precoIndividual), params);
    // The totals start at zero with two decimals, and the single row of sums is added to them.
    TotaisEntradaLeite t;
    t.soma(somas.value(u"QBOM"_s), somas.value(u"TOTBOM"_s), somas.value(u"QACIDO"_s), somas.value(u"TOTACIDO"_s),
           somas.value(u"TOTAL"_s));
    return t;
}

void TotaisEntradaLeite::soma(const QVariant &qBom, const QVariant &totBom, const QVariant &qAcido,
                              const QVariant &totAcido, const QVariant &total)
{
    // Each value is added rather than assigned, so repeated calls accumulate; every amount is held
    // with two decimals.
    litrosBom += db::Decimal::fromVariant(qBom, 2);
    valorBom += db::Decimal::fromVariant(totBom, 2);
    litrosAcido += db::Decimal::fromVariant(qAcido, 2);
    valorAcido += db::Decimal::fromVariant(totAcido, 2);
    geral += db::Decimal::fromVariant(total, 2);
}

namespace {

// Litres as the sheets show them: their decimals when they have them
// ("1.848,5", never rounded to "1.849"); a zero total stays empty.
QString textoLitros(const db::Decimal &litros)
{
    // A zero total returns an empty string, so the summary cell stays blank instead of printing 0;
    // amounts below print even when zero.
    if (litros == db::Decimal(0, 2))
        return {};
    return db::formatNumber(litros, u"#,##0.##"_s);
}

} // namespace

QString TotaisEntradaLeite::textoLitrosBom() const
{
    return textoLitros(litrosBom);
}

QString TotaisEntradaLeite::textoValorBom() const
{
    return db::formatNumber(valorBom, reports::fmt::Currency);
}

QString TotaisEntradaLeite::textoLitrosAcido() const
{
    return textoLitros(litrosAcido);
}

QString TotaisEntradaLeite::textoValorAcido() const
{
    return db::formatNumber(valorAcido, reports::fmt::Currency);
}

QString TotaisEntradaLeite::textoGeral() const
{
    return db::formatNumber(geral, reports::fmt::Currency);
}

void montaRelatorioEntradaLeite(reports::PageReport &r, const RelatorioEntradaLeite &d, const QString &razaoSocial)
{
    r.setCaption(u"Relatório de Entrada de Leite"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial.trimmed());
    // The printable width between the margins; the right-hand title fields and the last column are
    // placed from it.
    const double largura = r.contentWidth();

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(18);
    titulo.text(0, 1, 16, u"Horário"_s);
    titulo.systemTime(16, 1, 24);
    // The centred title starts at 45 and ends at largura - 45, leaving room for the time on the
    // left and the print date on the right.
    titulo.text(45, 1, largura - 90, u"RELATÓRIO ENTRADA DE LEITE"_s).center().bold().size(10);
    titulo.text(largura - 55, 1, 33, u"Data de Impressão"_s);
    titulo.systemDate(largura - 22, 1, 22).right();
    titulo.text(0, 9, 24, u"Data Inicial: "_s).bold().size(9);
    titulo.text(24, 9, 30, reports::formatValue(d.inicio)).bold().size(9);
    titulo.text(60, 9, 20, u"Data Final: "_s).bold().size(9);
    titulo.text(80, 9, 30, reports::formatValue(d.fim)).bold().size(9);

    // the widths of the columns, for the summary's labels too
    const double larguras[] = {20, 62, 20, 24, 20, 24, largura - 170};
    r.columnHeader(6).setFont({.size = 7, .bold = true});
    r.detail(5).setFont({.size = 7});
    // The last column takes what the six fixed widths leave: they add up to 170, so a content
    // width of 190 would give TOTAL GERAL 20.
    r.addColumns({{u"DATA"_s, u"DTENTRADA"_s, larguras[0]},
                  {u"FORNECEDOR"_s, u"NOME"_s, larguras[1]},
                  {u"QNT LT BOM"_s, u"QBOM"_s, larguras[2], Align::Center, kLitros},
                  {u"TOTAL LT BOM"_s, u"TOTBOM"_s, larguras[3], Align::Right, reports::fmt::Money},
                  {u"QNT LT ÁCIDO"_s, u"QACIDO"_s, larguras[4], Align::Center, kLitros},
                  {u"TOTAL LT ÁCIDO"_s, u"TOTACIDO"_s, larguras[5], Align::Right, reports::fmt::Money},
                  {u"TOTAL GERAL"_s, u"TOTAL"_s, larguras[6], Align::Right, reports::fmt::Money}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true});
    r.setRows(d.linhas);

    // under the columns of the quantities and values
    auto &resumo = r.summary(13);
    resumo.setFont({.size = 7, .bold = true});
    resumo.text(0, 7, larguras[0], u"TOTAIS"_s);
    const struct
    {
        QString rotulo;
        QString valor;
    } totais[] = {{u"QNT LT BOM "_s, d.totais.textoLitrosBom()},
                  {u"TOT LT BOM"_s, d.totais.textoValorBom()},
                  {u"QNT LT ÁCIDO"_s, d.totais.textoLitrosAcido()},
                  {u"TOT LT ÁCIDO"_s, d.totais.textoValorAcido()},
                  {u"GERAL"_s, d.totais.textoGeral()}};
    // The first total starts past the DATA and FORNECEDOR columns, at 20 + 62 = 82. Each later one
    // moves right by the width of the column it labels.
    double x = larguras[0] + larguras[1];
    // There are five totals, matching the entries of totais and larguras[2] to larguras[6]. Each
    // label goes on the upper line with its value below, both centred.
    for (int i = 0; i < 5; ++i) {
        resumo.text(x, 2, larguras[2 + i], totais[i].rotulo).center();
        resumo.text(x, 7, larguras[2 + i], totais[i].valor).center();
        x += larguras[2 + i];
    }
}

} // namespace suppliers
