#include "sales/frmrelvendas.h"

#include "app/barrabusca.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmRelVendas> registro(u"Relatorio_Produtos"_s);
}

FrmRelVendas::FrmRelVendas(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmRelVendas"_s);
    setWindowTitle(u"Relatório de Vendas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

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

    auto *principal = new QVBoxLayout(this);
    auto *abas = new QTabWidget(this);
    abas->setObjectName(u"PageControl"_s);
    principal->addWidget(abas);
    auto *aba = new QWidget;
    aba->setObjectName(u"TabSheet_Vendas"_s);
    abas->addTab(aba, u"Relatório de Vendas"_s);
    auto *v = new QVBoxLayout(aba);
    v->addWidget(app::tituloDeLista(u"VENDAS"_s, aba, 1.5));
    app::BarraBusca busca(aba);
    LKP_PRODUTO = new app::ComboLookup;
    LKP_PRODUTO->setMinimumWidth(220);
    busca.campo(LKP_PRODUTO, u"LKP_PRODUTO"_s, u"PRODUTO"_s);
    EDIT_DTINICIAL = new app::EditData;
    busca.campo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, u"DATA INICIAL"_s);
    EDIT_DTFINAL = new app::EditData;
    busca.campo(EDIT_DTFINAL, u"EDIT_DTFINAL"_s, u"DATA FINAL"_s);
    auto *precos = new QGroupBox(u"PREÇOS"_s);
    auto *radios = new QHBoxLayout(precos);
    RB_PorDia = new QRadioButton(u"Venda por dia"_s, precos);
    RB_PorDia->setObjectName(u"RB_PorDia"_s);
    RB_Geral = new QRadioButton(u"Venda Geral"_s, precos);
    RB_Geral->setObjectName(u"RB_Geral"_s);
    RB_Geral->setChecked(true);
    radios->addWidget(RB_PorDia);
    radios->addWidget(RB_Geral);
    busca.campo(precos, u"RG_Precos"_s);
    busca.quebraLinha();
    LKP_CLIENTE = new app::CampoEscolha;
    LKP_CLIENTE->setMaximumWidth(110);
    LKP_CLIENTE->setLimpavel(true);
    LKP_CLIENTE->setLista(Tb_Cliente, u"CD_CLIENTE"_s, u"Escolha o Cliente"_s,
                          {{u"NOME"_s, u"NOME"_s}, {u"CD_CLIENTE"_s, u"CODIGO"_s}});
    busca.campo(LKP_CLIENTE, u"LKP_CLIENTE"_s, u"CLIENTE"_s);
    lb_cliente = new QLabel;
    lb_cliente->setMinimumWidth(250);
    busca.campo(lb_cliente, u"lb_cliente"_s);
    bt_localizar = busca.botao(u"bt_localizar"_s, u"&Localizar"_s);
    bt_imprimir = busca.botao(u"bt_imprimir"_s, u"Imprimir "_s);
    bt_sair = busca.botao(u"bt_sair"_s, u"&Sair"_s);
    v->addWidget(busca.widget());

    Grid_Vendas = new app::GradeDados(aba);
    Grid_Vendas->setObjectName(u"Grid_Vendas"_s);
    Grid_Vendas->setDataset(Q_Vendas);
    v->addWidget(Grid_Vendas, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    lb_peso = app::totalDoRodape(rodape, u"TOTAIS:  PESO"_s, u"lb_peso"_s, aba);
    lb_valor = app::totalDoRodape(rodape, u"VALOR "_s, u"lb_valor"_s, aba);
    v->addLayout(rodape);

    app::conecta(bt_localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(bt_imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(bt_sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(LKP_CLIENTE, &app::CampoEscolha::escolhido, this, [this] { mostraCliente(); });

    // FormCreate: the products, a blank one first for all of them
    Tb_Produto->open();
    Tb_Cliente->open();
    LKP_PRODUTO->setLista(Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s);
    LKP_PRODUTO->insertItem(0, QString());
    LKP_PRODUTO->setCurrentIndex(0);
}

void FrmRelVendas::mostraCliente()
{
    lb_cliente->setText(Tb_Cliente->lookup(u"CD_CLIENTE"_s, LKP_CLIENTE->chave(), u"NOME"_s).toString().trimmed());
}

void FrmRelVendas::LocalizarClick()
{
    if (!EDIT_DTINICIAL->data().isValid() || !EDIT_DTFINAL->data().isValid()) {
        app::msg::informacao(u"Preencha as Datas para a busca !"_s);
        return;
    }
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
    if (m_vendas.linhas.isEmpty())
        return;
    reports::PageReport relatorio;
    montaImpRelVendas(relatorio, m_vendas,
                      {EDIT_DTINICIAL->texto(), EDIT_DTFINAL->texto(), LKP_PRODUTO->currentText().trimmed(),
                       lb_cliente->text(), lb_peso->text(), lb_valor->text()},
                      app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace sales
