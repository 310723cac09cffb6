/*
 * Reads the production runs of a period and prints the production report. FiltroProducao supplies
 * both the statement's order and its parameters. leProducaoDoPeriodo runs the optional type-name
 * lookup and the run list in one snapshot, and sums the six total columns row by row as it reads.
 * montaRelatorioProducao only prints what was read: the filter in the title, one line per run, and
 * the precomputed totals beneath the matching columns.
 */
#include "production/imprelproducao.h"

#include "production/relatorios.h"
#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

db::Params FiltroProducao::parametros() const
{
    // With no type, PCDTIPO is bound as an empty QVariant. That makes "CAST(:PCDTIPO AS INTEGER)
    // IS NULL" true in the statement, so runs of every type pass.
    return {{u"pDTINICIO"_s, inicio},
            {u"pDTFIM"_s, fim},
            {u"PCDTIPO"_s, tipo.isValid() && !tipo.isNull() ? tipo : QVariant()}};
}

QString sqlProducaoDoPeriodo(FiltroProducao::Ordem ordem)
{
    // Both dates are inclusive, and the order only changes the ORDER BY. P.CD_PRODUCAO comes last
    // in both orders, so runs on the same day keep a fixed order.
    return u"SELECT P.CD_PRODUCAO, P.DT_PRODUCAO, P.TOTAL_PRIMARIO, P.TOTAL_SECUNDARIO, P.TOTAL_REAPROVEITADO, "
           "P.TOTAL_FABRICADO, P.TOTAL_LANCADO, T.NOME, T.CD_TIPO_FABRICADOS,P.PESO,P.RENDIMENTO "
           "FROM PRODUCAO P, TIPO_PRODUTOS_FABRICADOS T WHERE P.CD_TIPO_FABRICADOS = T.CD_TIPO_FABRICADOS "
           "AND P.DT_PRODUCAO >= :pDTINICIO AND P.DT_PRODUCAO <= :pDTFIM "
           "AND (CAST(:PCDTIPO AS INTEGER) IS NULL OR P.CD_TIPO_FABRICADOS = :PCDTIPO) "_s
        + (ordem == FiltroProducao::Ordem::Produto ? u"ORDER BY T.NOME, P.DT_PRODUCAO, P.CD_PRODUCAO"_s
                                                   : u"ORDER BY P.DT_PRODUCAO, P.CD_PRODUCAO"_s);
}

QString sqlItensProduzidos()
{
    return u"SELECT I.CD_ITENSPRODUZIDOS, I.QUANTIDADE, P.NOME FROM ITENS_PRODUCAO I, PRODUTO P WHERE "
           "(I.CD_PRODUTO = P.CD_PRODUTO) AND (I.CD_PRODUCAO = :pCD_PRODUCAO) ORDER BY P.NOME"_s;
}

// Built once. The position of each entry is also its position in somas, in textos() and in the
// totals band. For example, index 4 is PESO and is printed under the PESO column.
const std::array<TotaisProducao::Coluna, 6> &TotaisProducao::colunas()
{
    static const std::array<Coluna, 6> c = {{
        {u"TOTAL_PRIMARIO"_s, u"PRIMÁRIO"_s, u"PRIMÁRIO"_s},
        {u"TOTAL_SECUNDARIO"_s, u"SECUNDÁRIO"_s, u"SECUNDÁRIO"_s},
        {u"TOTAL_REAPROVEITADO"_s, u"REAPROVEITADO"_s, u"REAPROVEITADO"_s},
        {u"TOTAL_LANCADO"_s, u"PRODUZIDO"_s, u"PRODUZIDO"_s},
        {u"PESO"_s, u"PESO TOTAL"_s, u"TOT PESO"_s},
        {u"RENDIMENTO"_s, u"RENDIMENTO"_s, u"TOT RENDIDO"_s},
    }};
    return c;
}

QStringList TotaisProducao::textos() const
{
    QStringList t;
    // One text per sum, in the order of colunas().
    for (const db::Decimal &s : somas)
        t << db::formatNumber(s, reports::fmt::Thousands);
    return t;
}

ProducaoDoPeriodo leProducaoDoPeriodo(db::Connection &conexao, const FiltroProducao &filtro)
{
    return conexao.snapshot([&](db::Transaction &tx) {
        ProducaoDoPeriodo p;
        p.filtro = filtro;
        // The type name is looked up only when a type was chosen; otherwise nomeTipo stays empty
        // and the title shows nothing after "Produto: ".
        if (filtro.tipo.isValid() && !filtro.tipo.isNull())
            p.nomeTipo = tx.execute(u"SELECT NOME FROM TIPO_PRODUTOS_FABRICADOS WHERE CD_TIPO_FABRICADOS = :PCDTIPO"_s,
                                    {{u"PCDTIPO"_s, filtro.tipo}})
                             .value(u"NOME"_s)
                             .toString()
                             .trimmed();
        p.producoes = tx.execute(sqlProducaoDoPeriodo(filtro.ordem), filtro.parametros());
        // Each run is added to the totals through a lambda that reads the named field from row i.
        for (int i = 0; i < p.producoes.rowCount(); ++i)
            p.totais.soma([&](const QString &campo) { return p.producoes.value(i, campo); });
        return p;
    });
}

void montaRelatorioProducao(reports::PageReport &r, const ProducaoDoPeriodo &p, const QString &razaoSocial)
{
    auto &titulo = iniciaRelatorio(r, u"Relatório de Produção"_s, u"RELATÓRIO  DE PRODUÇÃO"_s, 16, razaoSocial);
    titulo.text(0, 9, 17, u"Produto: "_s).bold();
    titulo.text(17, 9, 80, p.nomeTipo);
    titulo.text(104, 9, 24, u"Data Inicial: "_s).bold();
    titulo.text(128, 9, 22, reports::formatValue(p.filtro.inicio));
    titulo.text(152, 9, 21, u"Data Final: "_s).bold();
    titulo.text(173, 9, 22.9, reports::formatValue(p.filtro.fim));

    constexpr double kNome = 51, kNumero = 24;
    r.columnHeader(7).setFont({.size = 7, .bold = true});
    r.addColumns({{u"PROD. FABRICADO"_s, u"NOME"_s, kNome},
                  {u"QNT PRIMÁRIO"_s, u"TOTAL_PRIMARIO"_s, kNumero, reports::Align::Right},
                  {u"QNT SECUNDÁRIO"_s, u"TOTAL_SECUNDARIO"_s, kNumero, reports::Align::Right},
                  {u"QNT REAPROVEIT."_s, u"TOTAL_REAPROVEITADO"_s, kNumero, reports::Align::Right},
                  {u"TOT LANÇADO"_s, u"TOTAL_LANCADO"_s, kNumero, reports::Align::Right},
                  {u"PESO"_s, u"PESO"_s, kNumero, reports::Align::Center},
                  {u"  RENDIMENTO"_s, u"RENDIMENTO"_s, kNumero, reports::Align::Right}},
                 {.ruleUnderHeader = true});
    r.setRows(p.producoes);

    // each total under its column
    auto &resumo = r.summary(14);
    resumo.setFont({.bold = true});
    resumo.hline(1);
    resumo.text(0, 8, kNome, u"TOTAIS"_s);
    const QStringList textos = p.totais.textos();
    // The totals sit under the list's numeric columns, which all have width kNumero after the name
    // column. Index i gives x = 51 + 24·i, so i = 0 lands at 51 (QNT PRIMÁRIO) and i = 5 at 171
    // (RENDIMENTO).
    for (size_t i = 0; i < TotaisProducao::colunas().size(); ++i) {
        const double x = kNome + kNumero * static_cast<double>(i);
        // Each total has a small caption at height 3 and its value at height 8, both right-aligned
        // to the column.
        resumo.text(x, 3, kNumero, TotaisProducao::colunas()[i].relatorio).right().size(7);
        resumo.text(x, 8, kNumero, textos[static_cast<int>(i)]).right();
    }
}

} // namespace production
