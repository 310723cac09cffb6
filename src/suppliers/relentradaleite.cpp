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
    return v.isValid() && !v.isNull() ? v : QVariant();
}

} // namespace

db::Params FiltroEntradaLeite::parametros() const
{
    return {{u"pDTINICIO"_s, inicio}, {u"pDTFIM"_s, fim}, {u"PCDFORNECEDOR"_s, ouNulo(fornecedor)}};
}

namespace {

// The rows of a filter (see sqlEntradaLeite), in no particular order.
QString linhasEntradaLeite(bool precoIndividual)
{
    // the litres of each day and supplier summed first, then valued at the
    // supplier's or the general price and rounded to the cent, so that the
    // totals are the sums of what is shown
    return uR"(SELECT G.DTENTRADA, F.NOME, G.CD_FORNECEDOR,
 G.QBOM, CAST(G.QBOM * %1 AS NUMERIC(18,2)) AS TOTBOM,
 G.QACIDO, CAST(G.QACIDO * %2 AS NUMERIC(18,2)) AS TOTACIDO,
 CAST(G.QBOM * %1 AS NUMERIC(18,2)) + CAST(G.QACIDO * %2 AS NUMERIC(18,2)) AS TOTAL
FROM (SELECT E.DTENTRADA, E.CD_FORNECEDOR,
   COALESCE(SUM(E.QUANTLTBOM), 0) AS QBOM, COALESCE(SUM(E.QUANTLTACIDO), 0) AS QACIDO
  FROM ENTRADA_PRODUTO E
  WHERE E.CD_PRODUTO = 1 AND E.DTENTRADA BETWEEN :pDTINICIO AND :pDTFIM
   AND (CAST(:PCDFORNECEDOR AS INTEGER) IS NULL OR E.CD_FORNECEDOR = :PCDFORNECEDOR)
  GROUP BY E.DTENTRADA, E.CD_FORNECEDOR) G
JOIN FORNECEDOR F ON F.CD_FORNECEDOR = G.CD_FORNECEDOR
LEFT JOIN CONFIGURACAO C ON C.CD_CONFIGURACAO = 1)"_s
        .arg(precoIndividual ? u"COALESCE(F.PRECO, 0)"_s : u"COALESCE(C.PRECO_LEITE, 0)"_s,
             precoIndividual ? u"COALESCE(F.PRECO, 0)"_s : u"COALESCE(C.PRECOLEITEACIDO, 0)"_s);
}

} // namespace

QString sqlEntradaLeite(bool precoIndividual)
{
    return linhasEntradaLeite(precoIndividual) + u"\nORDER BY G.DTENTRADA, F.NOME"_s;
}

TotaisEntradaLeite abreEntradaLeite(db::Dataset &lista, const FiltroEntradaLeite &filtro)
{
    lista.close();
    lista.setSql(sqlEntradaLeite(filtro.precoIndividual));
    const db::Params params = filtro.parametros();
    for (const db::Param &p : params)
        lista.setParam(p.name, p.value);
    // the sums of the rows, asked while the rows are sorted for the list
    const db::Result somas = lista.openAsking(
        u"SELECT SUM(X.QBOM) AS QBOM, SUM(X.TOTBOM) AS TOTBOM, SUM(X.QACIDO) AS QACIDO, "
        "SUM(X.TOTACIDO) AS TOTACIDO, SUM(X.TOTAL) AS TOTAL FROM ("_s
            + linhasEntradaLeite(filtro.precoIndividual) + u") X"_s,
        params);
    TotaisEntradaLeite t;
    t.soma(somas.value(u"QBOM"_s), somas.value(u"TOTBOM"_s), somas.value(u"QACIDO"_s), somas.value(u"TOTACIDO"_s),
           somas.value(u"TOTAL"_s));
    return t;
}

void TotaisEntradaLeite::soma(const QVariant &qBom, const QVariant &totBom, const QVariant &qAcido,
                              const QVariant &totAcido, const QVariant &total)
{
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
    const double largura = r.contentWidth();

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(18);
    titulo.text(0, 1, 16, u"Horário"_s);
    titulo.systemTime(16, 1, 24);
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
    double x = larguras[0] + larguras[1];
    for (int i = 0; i < 5; ++i) {
        resumo.text(x, 2, larguras[2 + i], totais[i].rotulo).center();
        resumo.text(x, 7, larguras[2 + i], totais[i].valor).center();
        x += larguras[2 + i];
    }
}

} // namespace suppliers
