/*
 * Purchase report window. Products and suppliers are loaded once as lookup sources, and Q_Compras
 * lists the purchases with product and supplier names looked up by code. LocalizarClick builds a
 * FiltroCompras from the period and the two optional choices, reopens the query and sums weight
 * and amount into the footer. The filter is kept, so ImprimirClick reads the same search again for
 * the printed report.
 */
#include "production/frmrelcompra.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {
// A static object, so the window is registered under this key when the program loads.
app::RegistroJanela<FrmRelcompra> registro(u"Relatorio_Compra_Produtos"_s);
}

FrmRelcompra::FrmRelcompra(QWidget *pai) : JanelaRelatorio(u"Relatório de Compras"_s, u"VENDAS"_s, true, pai)
{
    setObjectName(u"FrmRelcompra"_s);
    setWindowTitle(u"Relatório de Compras"_s);
    db::Connection *conn = app::principal()->DB_Corvena;

    // Both lookup tables are read whole, ordered by name, and opened at the end of the
    // constructor, after the pick fields are built on them.
    Tb_Produto = new db::Dataset(conn, u"SELECT * FROM PRODUTO ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    Tb_Fornecedor = new db::Dataset(conn, u"SELECT * FROM FORNECEDOR ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    Q_Compras = new db::Dataset(conn, sqlComprasDoPeriodo(), this);
    Q_Compras->setObjectName(u"Q_Compras"_s);
    // PRODUTO and FORNECEDOR are lookup fields: the NOME that matches the row's code in the tables
    // above.
    Q_Compras->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s);
    Q_Compras->addLookupField(u"FORNECEDOR"_s, u"CD_FORNECEDOR"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s);
    Q_Compras->model()->setColumns({{u"DTENTRADA"_s, u"DT ENTRADA"_s, 10},
                                    {u"PRODUTO"_s, u"PRODUTO"_s, 30},
                                    {u"QUANT"_s, u"QUANTIDADE(UN)"_s, 14},
                                    {u"TOTALKG"_s, u"TOTAL KG"_s, 12},
                                    db::DatasetModel::Column::formatted(u"VLRUNIT"_s, u"VALOR KG"_s, u",0.##"_s),
                                    db::DatasetModel::Column::formatted(u"VLRTOTAL"_s, u"VALOR A PAGAR"_s, u",0.##"_s),
                                    {u"FORNECEDOR"_s, u"FORNECEDOR"_s, 40}});

    // The pick fields use the same tables; their chosen keys, which may be empty, go into the
    // filter.
    LKP_Produto = escolha(u"LKP_Produto"_s, u"PRODUTO"_s, Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s,
                          u"Escolha o Produto"_s, {{u"NOME"_s, u"PRODUTO"_s}, {u"UNIDADE"_s, u"UNIDADE"_s}});
    LKP_Fornecedor = escolha(u"LKP_Fornecedor"_s, u"FORNECEDOR"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s,
                             u"Escolha o Cliente"_s, {{u"NOME"_s, u"NOME"_s}, {u"FAZENDA"_s, u"FAZENDA"_s}});
    campoPeriodo();

    Grid_Compras = grade(u"Grid_Compras"_s, Q_Compras);
    Rodape &totais = rodape(u"TOTAIS:  "_s);
    lb_TotalPeso = totais.total(u"PESO"_s, u"lb_TotalPeso"_s);
    lb_TotalValor = totais.total(u"VALOR  A PAGAR"_s, u"lb_TotalValor"_s);

    Tb_Produto->open();
    Tb_Fornecedor->open();
}

void FrmRelcompra::LocalizarClick()
{
    if (!periodoPreenchido())
        return;
    // The filter is taken from the fields at search time, so changing them later without searching
    // again does not change what is printed.
    m_filtro = FiltroCompras{Edit_DataInicial->data(), Edit_DataFinal->data(), LKP_Produto->chave(),
                             LKP_Fornecedor->chave()};
    reabre(Q_Compras, m_filtro->parametros());
    TotaisCompras totais;
    // The totals run over every listed row: TOTALKG for the weight label and VLRTOTAL for the
    // amount.
    for (int i = 0; i < Q_Compras->recordCount(); ++i)
        totais.soma(Q_Compras->value(i, u"TOTALKG"_s), Q_Compras->value(i, u"VLRTOTAL"_s));
    lb_TotalPeso->setText(totais.textoPeso());
    lb_TotalValor->setText(totais.textoValor());
}

void FrmRelcompra::ImprimirClick()
{
    // nothing listed, nothing printed
    if (!m_filtro || !Q_Compras->isActive() || Q_Compras->isEmpty())
        return;
    // The print reads the purchases again with the stored filter through leComprasDoPeriodo
    // instead of using the grid's rows.
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaRelatorioCompras(relatorio, leComprasDoPeriodo(*Q_Compras->connection(), *m_filtro), razaoSocial);
    });
}

} // namespace production
