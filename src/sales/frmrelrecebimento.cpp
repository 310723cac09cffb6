#include "sales/frmrelrecebimento.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "sales/imprecebimento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

app::RegistroJanela<FrmRelRecebimento> registro(u"Relatorio_Pagamentos"_s);

const QString kRecebimentos =
    u"SELECT P.CD_PAGAMENTO, P.DATA, P.VALORTOTAL, C.NOME, C.CD_CLIENTE, F.TIPO,P.OBS FROM PAGAMENTO P, CLIENTE C, "
    "FORMA_PAGAMENTO F WHERE (P.CD_CLIENTE = C.CD_CLIENTE) AND (P.CD_FORMAPAGAMENTO = F.CD_FORMAPAGAMENTO) AND "
    "(P.PEDIDO = 'N') AND (P.DATA >= :DATAINICIO) AND (P.DATA <= :DATAFINAL)"_s;
const QString kDoCliente = u" AND (C.CD_CLIENTE = :PCDCLIENTE)"_s;
const QString kPorNome = u" ORDER BY C.NOME, P.DATA"_s;
const QString kPorData = u" ORDER BY P.DATA, C.NOME"_s;
const QString kItens = u"SELECT I.VALOR, P.CD_PEDIDO, P.VALOR_TOTAL, P.DATA FROM ITENSPAGAMENTO I, PEDIDO P WHERE "
                       "(I.CD_PAGAMENTO = :pCDPGTO) AND (I.CD_PEDIDO = P.CD_PEDIDO) ORDER BY P.CD_PEDIDO, P.DATA"_s;
const QString kMoeda = u"#,##0.00"_s;

QPushButton *botao(QWidget *pai, QHBoxLayout *barra, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    barra->addWidget(b);
    return b;
}

} // namespace

FrmRelRecebimento::FrmRelRecebimento(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmRelRecebimento"_s);
    setWindowTitle(u"Relatório de Recebimento"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Q_Clientes = new db::Dataset(conexao, u"SELECT CD_CLIENTE, NOME, municipio FROM CLIENTE ORDER BY NOME"_s, this);
    Q_Clientes->setObjectName(u"Q_Clientes"_s);
    Q_Pagamentos = new db::Dataset(conexao, kRecebimentos + kPorData, this);
    Q_Pagamentos->setObjectName(u"Q_Pagamentos"_s);
    Q_Pagamentos->model()->setColumns({{u"DATA"_s, u"DATA"_s, 11},
                                       {u"NOME"_s, u"CLIENTE"_s, 35},
                                       {u"TIPO"_s, u"FORMA PGTO"_s, 12},
                                       db::DatasetModel::Column::formatted(u"VALORTOTAL"_s, u"VALOR"_s, kMoeda),
                                       {u"OBS"_s, u"OBS"_s, 40}});
    Q_Itens = new db::Dataset(conexao, kItens, this);
    Q_Itens->setObjectName(u"Q_Itens"_s);
    Q_Itens->setMaster(Q_Pagamentos, {{u"pCDPGTO"_s, u"CD_PAGAMENTO"_s}});
    Q_Itens->model()->setColumns({{u"CD_PEDIDO"_s, u"Nº PEDIDO"_s, 10},
                                  {u"DATA"_s, u"DATA"_s, 11},
                                  db::DatasetModel::Column::formatted(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s, kMoeda),
                                  db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, kMoeda)});

    auto *v = new QVBoxLayout(this);
    auto *aba = new QGroupBox(u"Relatório de Pagamentos"_s, this);
    auto *va = new QVBoxLayout(aba);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(u"CLIENTE"_s, aba));
    LKP_CLIENTE = new app::CampoEscolha(aba);
    LKP_CLIENTE->setObjectName(u"LKP_CLIENTE"_s);
    LKP_CLIENTE->setMaximumWidth(110);
    LKP_CLIENTE->setLista(Q_Clientes, u"CD_CLIENTE"_s, u"CLIENTE"_s,
                          {{u"NOME"_s, u"CLIENTE"_s}, {u"MUNICIPIO"_s, u"CIDADE"_s}});
    filtros->addWidget(LKP_CLIENTE);
    bt_TodosClientes = new QToolButton(aba);
    bt_TodosClientes->setObjectName(u"bt_TodosClientes"_s);
    bt_TodosClientes->setText(u"X"_s);
    bt_TodosClientes->setToolTip(u"Todos os clientes"_s);
    bt_TodosClientes->setFocusPolicy(Qt::NoFocus);
    filtros->addWidget(bt_TodosClientes);
    lb_NomeCliente = new QLabel(aba);
    lb_NomeCliente->setObjectName(u"lb_NomeCliente"_s);
    lb_NomeCliente->setMinimumWidth(220);
    filtros->addWidget(lb_NomeCliente);
    auto data = [&](const QString &nome, const QString &rotulo) {
        auto *l = new QLabel(rotulo, aba);
        auto *e = new app::EditData(aba);
        e->setObjectName(nome);
        e->setMaximumWidth(140);
        l->setBuddy(e);
        filtros->addWidget(l);
        filtros->addWidget(e);
        return e;
    };
    EDIT_DATAINICIAL = data(u"EDIT_DATAINICIAL"_s, u"DATA INICIAL"_s);
    EDIT_DATAFINAL = data(u"EDIT_DATAFINAL"_s, u"DATA FINAL"_s);
    auto *ordem = new QGroupBox(u"ORDENAR POR"_s, aba);
    auto *ho = new QHBoxLayout(ordem);
    RB_Nome = new QRadioButton(u"Nome"_s, ordem);
    RB_Nome->setObjectName(u"RB_Nome"_s);
    RB_Data = new QRadioButton(u"Data"_s, ordem);
    RB_Data->setObjectName(u"RB_Data"_s);
    RB_Data->setChecked(true);
    ho->addWidget(RB_Nome);
    ho->addWidget(RB_Data);
    filtros->addWidget(ordem);
    filtros->addStretch(1);
    Localizar = botao(aba, filtros, u"Localizar"_s, u"&Localizar"_s);
    Imprimir = botao(aba, filtros, u"Imprimir"_s, u"Imprimir "_s);
    Sair = botao(aba, filtros, u"Sair"_s, u"&Sair"_s);
    va->addLayout(filtros);

    auto *divisao = new QSplitter(Qt::Vertical, aba);
    auto *pagamentos = new QGroupBox(u"PAGAMENTOS"_s, divisao);
    auto *vp = new QVBoxLayout(pagamentos);
    Grid_Pagamentos = new app::GradeDados(pagamentos);
    Grid_Pagamentos->setObjectName(u"Grid_Pagamentos"_s);
    Grid_Pagamentos->setDataset(Q_Pagamentos);
    vp->addWidget(Grid_Pagamentos);
    auto *itens = new QGroupBox(u"ITENS DO PAGAMENTO"_s, divisao);
    auto *vi = new QVBoxLayout(itens);
    Grid_Itens = new app::GradeDados(itens);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    Grid_Itens->setDataset(Q_Itens);
    vi->addWidget(Grid_Itens);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    va->addWidget(divisao, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"TOTAL PAGAMENTOS:   R$"_s, aba));
    lb_Total = new QLabel(aba);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(120);
    lb_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lb_Total);
    va->addLayout(rodape);
    v->addWidget(aba);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(LKP_CLIENTE, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeCliente->setText(Q_Clientes->lookup(u"CD_CLIENTE"_s, LKP_CLIENTE->chave(), u"NOME"_s).toString());
    });
    app::conecta(bt_TodosClientes, &QToolButton::clicked, this, [this] {
        LKP_CLIENTE->setChave({});
        lb_NomeCliente->clear();
    });

    // FormCreate
    Q_Clientes->open();
}

void FrmRelRecebimento::LocalizarClick()
{
    if (!EDIT_DATAINICIAL->data().isValid() || !EDIT_DATAFINAL->data().isValid()) {
        app::msg::informacao(u"Preencha as Datas para a busca !"_s);
        return;
    }
    const QVariant cliente = LKP_CLIENTE->chave();
    const bool umCliente = cliente.isValid() && !cliente.isNull();
    Q_Pagamentos->close();
    Q_Pagamentos->clearParams();
    Q_Pagamentos->setSql(kRecebimentos + (umCliente ? kDoCliente : QString()) + (RB_Nome->isChecked() ? kPorNome : kPorData));
    Q_Pagamentos->setParam(u"DATAINICIO"_s, EDIT_DATAINICIAL->data());
    Q_Pagamentos->setParam(u"DATAFINAL"_s, EDIT_DATAFINAL->data());
    if (umCliente)
        Q_Pagamentos->setParam(u"PCDCLIENTE"_s, cliente);
    Q_Pagamentos->open();
    m_inicio = EDIT_DATAINICIAL->texto();
    m_fim = EDIT_DATAFINAL->texto();
    // the amounts paid; discounts are not part of the total
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Pagamentos->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Pagamentos->value(i, u"VALORTOTAL"_s), 2);
    lb_Total->setText(db::formatNumber(total, kMoeda));
}

void FrmRelRecebimento::ImprimirClick()
{
    if (!Q_Pagamentos->isActive() || Q_Pagamentos->isEmpty()) {
        app::msg::informacao(u"Não exite dados para a impressão!"_s);
        return;
    }
    reports::PageReport relatorio;
    montaImpRecebimento(relatorio, impRecebimento(*Q_Pagamentos, m_inicio, m_fim, lb_Total->text()),
                        app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace sales
