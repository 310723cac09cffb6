/*
 * Builds the sales report window: a product combo with a blank first entry, a period, a per-day or
 * general option, an optional customer, a grid, and a footer with weight and value totals.
 * LocalizarClick passes the criteria to leRelVendas, keeps the result in m_vendas, shows its rows
 * through Q_Vendas and writes both totals. ImprimirClick prints m_vendas with the criteria texts
 * taken from the fields at print time.
 */
#include "sales/frmrelvendas.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"

#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmRelVendas> registro(u"Relatorio_Produtos"_s);
}

FrmRelVendas::FrmRelVendas(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmRelVendas"_s);
    setWindowTitle(u"Relatório de Vendas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    // Tb_Produto and Tb_Cliente feed the two pickers. Q_Vendas has no SQL, because its rows come
    // from m_vendas.
    Tb_Produto = new db::Dataset(conexao, u"SELECT * FROM PRODUTO ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    Tb_Cliente = new db::Dataset(conexao, u"SELECT CD_CLIENTE, NOME FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Cliente->setObjectName(u"Tb_Cliente"_s);
    Q_Vendas = new db::Dataset(conexao, this);
    Q_Vendas->setObjectName(u"Q_Vendas"_s);
    const QString dinheiro = u"#,##0.00"_s;
    Q_Vendas->model()->setColumns({{u"DATA"_s, u"DATA"_s, 11},
                                   {u"NOME"_s, u"NOME"_s, 35},
                                   db::DatasetModel::Column::formatted(u"QUANT"_s, u"QUANT (UN)"_s, u",0.##"_s),
                                   db::DatasetModel::Column::formatted(u"PESO"_s, u"PESO(KG)"_s, dinheiro),
                                   db::DatasetModel::Column::formatted(u"TOTAL"_s, u"TOTAL"_s, dinheiro)});

    emAba(u"PageControl"_s, u"TabSheet_Vendas"_s, u"Relatório de Vendas"_s);
    titulo(u"VENDAS"_s);
    LKP_PRODUTO = criterio(new app::ComboLookup, u"LKP_PRODUTO"_s, u"PRODUTO"_s);
    LKP_PRODUTO->setMinimumWidth(220);
    periodo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, EDIT_DTFINAL, u"EDIT_DTFINAL"_s, false);
    opcoes(u"RG_Precos"_s, u"PREÇOS"_s,
           {{&RB_PorDia, u"RB_PorDia"_s, u"Venda por dia"_s}, {&RB_Geral, u"RB_Geral"_s, u"Venda Geral"_s}}, 1);
    // The customer picker starts on a second line of criteria.
    criterios().quebraLinha();
    LKP_CLIENTE = escolha(u"LKP_CLIENTE"_s, u"CLIENTE"_s, Tb_Cliente, u"CD_CLIENTE"_s, u"NOME"_s, u"Escolha o Cliente"_s,
                          {{u"NOME"_s, u"NOME"_s}, {u"CD_CLIENTE"_s, u"CODIGO"_s}}, &lb_cliente, u"lb_cliente"_s);
    bt_localizar = botaoLocalizar(u"bt_localizar"_s);
    bt_imprimir = botaoImprimir(u"bt_imprimir"_s);
    bt_sair = botaoSair(u"bt_sair"_s);

    Grid_Vendas = grade(u"Grid_Vendas"_s, Q_Vendas);
    Rodape &totais = rodape();
    lb_peso = totais.total(u"TOTAIS:  PESO"_s, u"lb_peso"_s);
    lb_valor = totais.total(u"VALOR "_s, u"lb_valor"_s);

    // FormCreate: the products, a blank one first for all of them
    Tb_Produto->open();
    Tb_Cliente->open();
    LKP_PRODUTO->setLista(Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s);
    // The blank entry is inserted after setLista has filled the combo, so it is not replaced, and
    // it is selected so a search starts with no product filter.
    LKP_PRODUTO->insertItem(0, QString());
    LKP_PRODUTO->setCurrentIndex(0);
}

void FrmRelVendas::LocalizarClick()
{
    if (!periodoPreenchido(EDIT_DTINICIAL, EDIT_DTFINAL))
        return;
    // An empty product or customer key is passed as is, and porDia is true only when "Venda por
    // dia" is checked.
    m_vendas = leRelVendas(*Q_Vendas->connection(), {.inicio = EDIT_DTINICIAL->data(),
                                                     .fim = EDIT_DTFINAL->data(),
                                                     .produto = LKP_PRODUTO->chave(),
                                                     .cliente = LKP_CLIENTE->chave(),
                                                     .porDia = RB_PorDia->isChecked()});
    Q_Vendas->open(m_vendas.linhas);
    lb_peso->setText(textoPesoVendas(m_vendas.peso));
    lb_valor->setText(textoValorVendas(m_vendas.total));
}

void FrmRelVendas::ImprimirClick()
{
    // With no rows from the last search, or with no search yet, printing returns without a
    // message.
    if (m_vendas.linhas.isEmpty())
        return;
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        // The heading texts are read from the fields and labels at print time, while the rows come
        // from the last search.
        montaImpRelVendas(relatorio, m_vendas,
                          {EDIT_DTINICIAL->texto(), EDIT_DTFINAL->texto(), LKP_PRODUTO->currentText().trimmed(),
                           lb_cliente->text(), lb_peso->text(), lb_valor->text()},
                          razaoSocial);
    });
}

} // namespace sales
