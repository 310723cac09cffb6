#include "production/imprelestoque.h"

#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

QString sqlEstoque()
{
    return u"SELECT * FROM PRODUTO ORDER BY NOME, CD_PRODUTO"_s;
}

db::Decimal pesoAproximado(const QVariant &estoque, const QVariant &pesoUnitario)
{
    return db::Decimal::fromVariant(estoque, 2).multipliedBy(db::Decimal::fromVariant(pesoUnitario, 3), 3);
}

EstoqueDosProdutos leEstoque(db::Connection &conexao)
{
    return conexao.snapshot([](db::Transaction &tx) { return EstoqueDosProdutos{tx.execute(sqlEstoque())}; });
}

void montaRelatorioEstoque(reports::PageReport &r, const EstoqueDosProdutos &e, const QString &razaoSocial)
{
    r.setCaption(u"Relatório de Estoque"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    r.pageHeader(9).companyName(0, 1, 0).center().size(14);

    auto &titulo = r.title(10);
    titulo.text(0, 2, 16, u"Horário"_s);
    titulo.systemTime(16, 2, 24);
    titulo.text(45, 1, 100, u"RELATÓRIO DE ESTOQUE"_s).center().bold().size(12);
    titulo.text(145, 2, 30, u"Data de Impressão"_s);
    titulo.systemDate(175, 2, 20.9).right();

    r.columnHeader(7).setFont({.size = 8, .bold = true});
    r.addColumns({{u"PRODUTO"_s, u"NOME"_s, 75},
                  {u"PREÇO VENDA"_s, u"PRECO_VENDA"_s, 30, reports::Align::Right, reports::fmt::Money},
                  {u"ESTOQUE ATUAL"_s, u"ESTOQUE_ATUAL"_s, 30, reports::Align::Right},
                  {u"QNT DEVOLVIDA"_s, u"QUANT_DEVOLVIDA"_s, 30, reports::Align::Right},
                  {u"PESO APROX(KG)"_s, kPesoAproximado, 30.9, reports::Align::Right, kFormatoPeso}},
                 {.ruleUnderHeader = true});
    reports::Rows linhas = reports::Rows::fromResult(e.produtos);
    linhas.addColumn(kPesoAproximado, [](const reports::Row &p) {
        return pesoAproximado(p.value(u"ESTOQUE_ATUAL"_s), p.value(u"PESO"_s)).toVariant();
    });
    r.setRows(linhas);
    r.summary(4);
}

} // namespace production
