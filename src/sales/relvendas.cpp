#include "sales/relvendas.h"

#include "reports/listagem.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The statement of each mode, in three parts: the product filter goes
// between the conditions and the grouping.
struct Consulta
{
    QString campos;
    QString origem;
    QString agrupamento;
};

Consulta consultaDe(ModoRelVendas modo)
{
    const QString somas = u"SELECT I.cd_produto, P.nome, SUM(I.quantidade) AS QUANT, SUM(I.peso) AS PESO, "
                          "SUM(ROUND(I.PESO * I.valor_unitario, 2)) AS TOTAL"_s;
    const QString periodo = u"WHERE (I.cd_produto = P.cd_produto) AND (I.cd_pedido = PE.cd_pedido) "
                            "AND (PE.DATA >= :pDTINICIO) AND (PE.DATA <= :pDTFIM) "_s;
    switch (modo) {
    case ModoRelVendas::Geral:
        return {somas, u" FROM itens_pedidos I, produto P, pedido PE "_s + periodo,
                u"GROUP BY I.cd_produto, P.nome ORDER BY P.nome"_s};
    case ModoRelVendas::PorDia:
        return {somas + u", PE.data"_s, u" FROM itens_pedidos I, produto P, pedido PE "_s + periodo,
                u"GROUP BY I.cd_produto, P.nome, PE.data ORDER BY P.nome, PE.data"_s};
    case ModoRelVendas::PorCliente:
        break;
    }
    return {somas + u", PE.data, C.NOME AS CLIENTE"_s,
            u" FROM itens_pedidos I, produto P, pedido PE, CLIENTE C "_s + periodo
                + u"AND ( PE.cd_cliente = :PCDCLIENTE) AND (PE.cd_cliente = C.cd_cliente ) "_s,
            u"GROUP BY I.cd_produto, P.nome, C.NOME,PE.DATA ORDER BY P.nome, PE.data"_s};
}

} // namespace

RelVendas leRelVendas(db::Connection &conexao, const FiltroRelVendas &filtro)
{
    RelVendas r;
    const bool umCliente = filtro.cliente.isValid() && !filtro.cliente.isNull();
    const bool umProduto = filtro.produto.isValid() && !filtro.produto.isNull();
    r.modo = umCliente ? ModoRelVendas::PorCliente : filtro.porDia ? ModoRelVendas::PorDia : ModoRelVendas::Geral;
    const Consulta c = consultaDe(r.modo);
    db::Params params = {{u"pDTINICIO"_s, filtro.inicio}, {u"pDTFIM"_s, filtro.fim}};
    QString sql = c.campos + c.origem;
    if (umCliente)
        params.push_back({u"PCDCLIENTE"_s, filtro.cliente});
    // the product chosen, by its index, rather than every product read and
    // the others left out afterwards
    if (umProduto) {
        sql += u"AND (I.cd_produto = :PCDPRODUTO) "_s;
        params.push_back({u"PCDPRODUTO"_s, filtro.produto});
    }
    sql += c.agrupamento;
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
