/*
 * Reads the sales of a date range in one snapshot, totals their VALOR_TOTAL, and lays them out as
 * a printed listing. leConsultaVendas appends to the shared SELECT either a sort by method, for
 * all methods, or a filter on one method. montaImpConsultaVendas takes the rows together with the
 * texts the window showed, so the printout repeats those strings instead of formatting its own.
 */
#include "sales/consultavendas.h"

#include "reports/listagem.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The customer's name comes with the sale, so that a long list needs no
// look-up per row; a sale without customer keeps an empty name.
const QString kVendas = u"SELECT P.cd_pedido,P.CD_CLIENTE,P.CD_PAGAMENTO,P.data,P.valor_total,P.desconto,"
                        "P.DT_VENCIMENTO,P.TIPO,P.falta,C.NOME "
                        "FROM PEDIDO P LEFT JOIN CLIENTE C ON C.CD_CLIENTE = P.CD_CLIENTE "
                        "WHERE (P.DATA between :PDTINICIAL and :PDTFINAL) "_s;

} // namespace

ConsultaVendas leConsultaVendas(db::Connection &conexao, const QDate &inicio, const QDate &fim, const QString &tipo)
{
    // with no cash day open the window has no dates: nothing is found
    auto data = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // An invalid date is bound as null, and BETWEEN with a null bound matches no row, so the
    // result comes back empty.
    db::Params params = {{u"PDTINICIAL"_s, data(inicio)}, {u"PDTFINAL"_s, data(fim)}};
    QString sql = kVendas;
    // kVendas ends with a space, which lets the ORDER BY or AND clause be appended directly.
    if (tipo.isEmpty()) {
        sql += u"order by p.tipo, p.cd_pedido"_s;
    } else {
        sql += u"AND P.TIPO = :PTIPO order by p.cd_pedido"_s;
        params.push_back({u"PTIPO"_s, tipo});
    }
    ConsultaVendas c;
    // The query runs inside the snapshot's transaction, and its result is returned out of the
    // lambda.
    c.vendas = conexao.snapshot([&](db::Transaction &tx) { return tx.execute(sql, params); });
    // The total is summed over the rows read, so it always matches the list shown.
    c.total = c.vendas.sum(u"VALOR_TOTAL"_s);
    return c;
}

QString textoTotalVendas(const db::Decimal &total)
{
    return u"R$ "_s + db::formatNumber(total, u"##,#0.00"_s);
}

void montaImpConsultaVendas(reports::PageReport &r, const ConsultaVendas &consulta,
                            const TextosConsultaVendas &textos, const QString &razaoSocial)
{
    const QString titulo = u"CONSULTA DE VENDAS POR TIPO :"_s;
    reports::montaListagem(
        r, {.legenda = u"IMPRESSÃO DE VENDAS"_s,
            .empresa = razaoSocial,
            .cabecalho = reports::Cabecalho::Empresa,
            .titulo = textos.tipo.isEmpty() ? titulo : titulo + u' ' + textos.tipo,
            .subtitulos = {{{u"Horário"_s, {}, true},
                            {u"Data Inicial"_s, textos.inicio},
                            {u"Data Final"_s, textos.fim}}},
            .colunas = {{u"N. PEDIDO"_s, u"CD_PEDIDO"_s, 20, reports::Align::Right},
                        {u"CLIENTE"_s, u"NOME"_s, 54},
                        {u"DESCONTO"_s, u"DESCONTO"_s, 23, reports::Align::Right, reports::fmt::Money},
                        {u"VALOR TOTAL"_s, u"VALOR_TOTAL"_s, 27, reports::Align::Right, reports::fmt::Money},
                        {u"VALOR NOTA"_s, u"FALTA"_s, 25, reports::Align::Right, reports::fmt::Money},
                        {u"DT VENCIMENTO"_s, u"DT_VENCIMENTO"_s, 29},
                        {u"TIPO"_s, u"TIPO"_s, 10}},
            .resumo = u"TOTAL VENDIDO"_s,
            .totais = {{{}, textos.total, u"VALOR_TOTAL"_s}}});
    r.setRows(consulta.vendas);
}

} // namespace sales
