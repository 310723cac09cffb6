#include "sales/relvendas.h"

#include "reports/listagem.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The lines of the period summed per product (per day, of the customer),
// then the names read once per row of the result rather than once per
// line. The lines of every customer are read by their own date (the sale's,
// kept on each line by the database), without a join to their sales: a
// year of 180.000 lines in a third of the time; one customer's through the
// index of his sales.
QString consulta(ModoRelVendas modo, bool umProduto)
{
    const bool porDia = modo != ModoRelVendas::Geral;
    const bool doCliente = modo == ModoRelVendas::PorCliente;
    const QString data = doCliente ? u"PE.DATA"_s : u"I.DATA"_s;
    const QString dia = porDia ? u", "_s + data : QString();
    const QString cliente = doCliente ? u", PE.CD_CLIENTE"_s : QString();
    QString linhas = u"SELECT I.CD_PRODUTO"_s + dia + cliente
                     + u", SUM(I.QUANTIDADE) AS QUANT, SUM(I.PESO) AS PESO, "
                       "SUM(ROUND(I.PESO * I.VALOR_UNITARIO, 2)) AS TOTAL FROM ITENS_PEDIDOS I"_s;
    if (doCliente)
        linhas += u" JOIN PEDIDO PE ON PE.CD_PEDIDO = I.CD_PEDIDO"_s;
    linhas += u" WHERE "_s + data + u" >= :pDTINICIO AND "_s + data + u" <= :pDTFIM"_s;
    if (doCliente)
        linhas += u" AND PE.CD_CLIENTE = :PCDCLIENTE"_s;
    if (umProduto)
        linhas += u" AND I.CD_PRODUTO = :PCDPRODUTO"_s;
    linhas += u" GROUP BY I.CD_PRODUTO"_s + dia + cliente;
    return u"SELECT X.CD_PRODUTO, P.NOME, X.QUANT, X.PESO, X.TOTAL"_s + (porDia ? u", X.DATA"_s : QString())
           + (doCliente ? u", C.NOME AS CLIENTE"_s : QString()) + u" FROM ("_s + linhas
           + u") X JOIN PRODUTO P ON P.CD_PRODUTO = X.CD_PRODUTO"_s
           + (doCliente ? u" JOIN CLIENTE C ON C.CD_CLIENTE = X.CD_CLIENTE"_s : QString())
           + u" ORDER BY P.NOME, X.CD_PRODUTO"_s + (porDia ? u", X.DATA"_s : QString());
}

} // namespace

RelVendas leRelVendas(db::Connection &conexao, const FiltroRelVendas &filtro)
{
    RelVendas r;
    const bool umCliente = filtro.cliente.isValid() && !filtro.cliente.isNull();
    const bool umProduto = filtro.produto.isValid() && !filtro.produto.isNull();
    r.modo = umCliente ? ModoRelVendas::PorCliente : filtro.porDia ? ModoRelVendas::PorDia : ModoRelVendas::Geral;
    db::Params params = {{u"pDTINICIO"_s, filtro.inicio}, {u"pDTFIM"_s, filtro.fim}};
    if (umCliente)
        params.push_back({u"PCDCLIENTE"_s, filtro.cliente});
    // the product chosen read by its index, rather than every product read
    // and the others left out afterwards
    if (umProduto)
        params.push_back({u"PCDPRODUTO"_s, filtro.produto});
    const QString sql = consulta(r.modo, umProduto);
    r.linhas = conexao.snapshot([&](db::Transaction &tx) { return tx.execute(sql, params); });
    r.peso = r.linhas.sum(u"PESO"_s);
    r.total = r.linhas.sum(u"TOTAL"_s);
    return r;
}

QString textoPesoVendas(const db::Decimal &peso)
{
    return db::formatNumber(peso, u"#,##"_s);
}

QString textoValorVendas(const db::Decimal &valor)
{
    return u"R$ "_s + db::formatNumber(valor, u"#,##0.00"_s);
}

void montaImpRelVendas(reports::PageReport &r, const RelVendas &vendas, const TextosRelVendas &textos,
                       const QString &razaoSocial)
{
    const bool geral = vendas.modo == ModoRelVendas::Geral;
    QList<QList<reports::Rotulo>> subtitulos = {
        {{u"INICIO:"_s, textos.inicio}, {u"FINAL:"_s, textos.fim}, {u"PRODUTO: "_s, textos.produto}}};
    if (vendas.modo == ModoRelVendas::PorCliente)
        subtitulos.append({{u"CLIENTE:"_s, textos.cliente}});
    std::vector<reports::Column> colunas;
    if (!geral)
        colunas.push_back({u"DATA"_s, u"DATA"_s, 25});
    colunas.insert(colunas.end(), {{u"PRODUTO"_s, u"NOME"_s, geral ? 95.0 : 70.0},
                                   {u"PESO"_s, u"PESO"_s, 35, reports::Align::Right, reports::fmt::Money},
                                   {u"QUANT."_s, u"QUANT"_s, 30, reports::Align::Right, u",0.##"_s},
                                   {u"VALOR"_s, u"TOTAL"_s, 40, reports::Align::Right, reports::fmt::Money}});
    reports::montaListagem(r, {.legenda = u"Relatório de Vendas"_s,
                               .empresa = razaoSocial,
                               .cabecalho = reports::Cabecalho::DataEmpresaHora,
                               .margens = {10, 3, 3, 10},
                               .titulo = u"RELATORIO DE VENDAS"_s,
                               .subtitulos = subtitulos,
                               .colunas = colunas,
                               .resumo = u"TOTAIS"_s,
                               .totais = {{geral ? u"PESO(KG)"_s : u"PESO"_s, textos.peso, u"PESO"_s},
                                          {u"TOTAL"_s, textos.valor, u"TOTAL"_s}}});
    r.setRows(vendas.linhas);
}

} // namespace sales
