/*
 * Stock report. Q_Estoque lists each product with price, current and returned stock, plus an
 * approximate weight calculated from ESTOQUE_ATUAL and PESO. The query is opened once, in the
 * constructor. Printing reads the stock again through leEstoque and is refused when the list is
 * empty.
 */
#include "production/frmrelestoque.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "production/imprelestoque.h"
#include "reports/format.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {
app::RegistroJanela<FrmRelEstoque> registro(u"Relatorio_Estoque"_s);
}

FrmRelEstoque::FrmRelEstoque(QWidget *pai)
    : JanelaRelatorio(u"Relatório de Estoque de Produtos"_s, u"ESTOQUE DE PRODUTOS"_s, false, pai)
{
    setObjectName(u"FrmRelEstoque"_s);
    setWindowTitle(u"Relatório de Estoque"_s);

    Q_Estoque = new db::Dataset(app::principal()->DB_Corvena, sqlEstoque(), this);
    Q_Estoque->setObjectName(u"Q_Estoque"_s);
    // The weight is worked out per row by pesoAproximado from current stock and unit weight; it is
    // not a column of the query.
    Q_Estoque->addCalculatedField(kPesoAproximado, [](const db::RowView &p) {
        return pesoAproximado(p.value(u"ESTOQUE_ATUAL"_s), p.value(u"PESO"_s)).toVariant();
    });
    Q_Estoque->model()->setColumns(
        {{u"CD_PRODUTO"_s, u"CÓDIGO"_s, 8},
         {u"NOME"_s, u"PRODUTO"_s, 30},
         {u"UNIDADE"_s, u"UNIDADE"_s, 8},
         {u"CATEGORIA"_s, u"CATEGORIA"_s, 10},
         db::DatasetModel::Column::formatted(u"PRECO_VENDA"_s, u"PREÇO VENDA"_s, reports::fmt::Currency),
         {u"ESTOQUE_ATUAL"_s, u"ESTOQUE ATUAL"_s, 14},
         {u"QUANT_DEVOLVIDA"_s, u"QNT. DEVOLVIDA"_s, 14},
         db::DatasetModel::Column::formatted(kPesoAproximado, u"PESO APROX(KG)"_s, kFormatoPeso)});

    Grid_Estoque = grade(u"Grid_Estoque"_s, Q_Estoque);

    // the products as they are now; not read again while the window is open
    Q_Estoque->open();
}

void FrmRelEstoque::ImprimirClick()
{
    // An empty list means there is nothing to print.
    if (Q_Estoque->isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        // The printed figures are read anew, so they can differ from the grid, which was loaded
        // when the window opened.
        montaRelatorioEstoque(relatorio, leEstoque(*Q_Estoque->connection()), razaoSocial);
    });
}

} // namespace production
