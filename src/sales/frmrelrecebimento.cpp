/*
 * Builds the receipts report: a customer picker that can be emptied, a period, an order choice,
 * and a splitter with the receipts above and the notes each receipt settled below, plus a total
 * footer. LocalizarClick rebuilds Q_Pagamentos's SQL from fixed query pieces, binds the period
 * and, if chosen, the customer, and sums VALORTOTAL into lb_Total. It also keeps the period text
 * for the printout. Q_Itens is a detail of Q_Pagamentos keyed by CD_PAGAMENTO, so it follows the
 * selected receipt.
 */
#include "sales/frmrelrecebimento.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "sales/imprecebimento.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

app::RegistroJanela<FrmRelRecebimento> registro(u"Relatorio_Pagamentos"_s);

// Only rows with PEDIDO = 'N' are kept, and both period bounds are inclusive. The query ends
// inside its WHERE clause with no ORDER BY, so kDoCliente can add its condition before kPorNome or
// kPorData closes the statement.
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

} // namespace

FrmRelRecebimento::FrmRelRecebimento(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmRelRecebimento"_s);
    setWindowTitle(u"Relatório de Recebimento"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Q_Clientes = new db::Dataset(conexao, u"SELECT CD_CLIENTE, NOME, municipio FROM CLIENTE ORDER BY NOME"_s, this);
    Q_Clientes->setObjectName(u"Q_Clientes"_s);
    // This SQL only gives the dataset a starting query; LocalizarClick replaces it before every
    // open.
    Q_Pagamentos = new db::Dataset(conexao, kRecebimentos + kPorData, this);
    Q_Pagamentos->setObjectName(u"Q_Pagamentos"_s);
    Q_Pagamentos->model()->setColumns({{u"DATA"_s, u"DATA"_s, 11},
                                       {u"NOME"_s, u"CLIENTE"_s, 35},
                                       {u"TIPO"_s, u"FORMA PGTO"_s, 12},
                                       db::DatasetModel::Column::formatted(u"VALORTOTAL"_s, u"VALOR"_s, kMoeda),
                                       {u"OBS"_s, u"OBS"_s, 40}});
    Q_Itens = new db::Dataset(conexao, kItens, this);
    Q_Itens->setObjectName(u"Q_Itens"_s);
    // :pCDPGTO takes the CD_PAGAMENTO of Q_Pagamentos's current row, so the item grid shows that
    // receipt's notes.
    Q_Itens->setMaster(Q_Pagamentos, {{u"pCDPGTO"_s, u"CD_PAGAMENTO"_s}});
    Q_Itens->model()->setColumns({{u"CD_PEDIDO"_s, u"Nº PEDIDO"_s, 10},
                                  {u"DATA"_s, u"DATA"_s, 11},
                                  db::DatasetModel::Column::formatted(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s, kMoeda),
                                  db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, kMoeda)});

    emGrupo(u"Relatório de Pagamentos"_s);
    LKP_CLIENTE = criterio(new app::CampoEscolha, u"LKP_CLIENTE"_s, u"CLIENTE"_s);
    LKP_CLIENTE->setMaximumWidth(110);
    LKP_CLIENTE->setLista(Q_Clientes, u"CD_CLIENTE"_s, u"CLIENTE"_s,
                          {{u"NOME"_s, u"CLIENTE"_s}, {u"MUNICIPIO"_s, u"CIDADE"_s}});
    bt_TodosClientes = criterio(new QToolButton, u"bt_TodosClientes"_s);
    bt_TodosClientes->setText(u"X"_s);
    bt_TodosClientes->setToolTip(u"Todos os clientes"_s);
    bt_TodosClientes->setFocusPolicy(Qt::NoFocus);
    lb_NomeCliente = criterio(new QLabel, u"lb_NomeCliente"_s);
    lb_NomeCliente->setMinimumWidth(220);
    periodo(EDIT_DATAINICIAL, u"EDIT_DATAINICIAL"_s, EDIT_DATAFINAL, u"EDIT_DATAFINAL"_s, false);
    opcoes(u"RG_Ordem"_s, u"ORDENAR POR"_s, {{&RB_Nome, u"RB_Nome"_s, u"Nome"_s}, {&RB_Data, u"RB_Data"_s, u"Data"_s}},
           1);
    Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);

    auto *divisao = new QSplitter(Qt::Vertical, area());
    Grid_Pagamentos = grade(u"Grid_Pagamentos"_s, Q_Pagamentos, 1,
                            new QVBoxLayout(new QGroupBox(u"PAGAMENTOS"_s, divisao)));
    Grid_Itens = grade(u"Grid_Itens"_s, Q_Itens, 1, new QVBoxLayout(new QGroupBox(u"ITENS DO PAGAMENTO"_s, divisao)));
    // When the splitter resizes, the receipts get three parts of the extra height for each part
    // the items get.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    corpo()->addWidget(divisao, 1);
    lb_Total = rodape().total(u"TOTAL PAGAMENTOS:   R$"_s, u"lb_Total"_s);

    app::conecta(LKP_CLIENTE, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeCliente->setText(Q_Clientes->lookup(u"CD_CLIENTE"_s, LKP_CLIENTE->chave(), u"NOME"_s).toString());
    });
    app::conecta(bt_TodosClientes, &QToolButton::clicked, this, [this] {
        // An empty key makes the next search cover every customer.
        LKP_CLIENTE->setChave({});
        lb_NomeCliente->clear();
    });

    // FormCreate
    Q_Clientes->open();
}

void FrmRelRecebimento::LocalizarClick()
{
    if (!periodoPreenchido(EDIT_DATAINICIAL, EDIT_DATAFINAL))
        return;
    const QVariant cliente = LKP_CLIENTE->chave();
    // An invalid key or a null value both mean that no customer is chosen.
    const bool umCliente = cliente.isValid() && !cliente.isNull();
    // The dataset is closed and its parameters cleared before the SQL changes, so a PCDCLIENTE
    // from an earlier one-customer search is not carried into a query without that parameter.
    Q_Pagamentos->close();
    Q_Pagamentos->clearParams();
    // For example, one customer ordered by name gives kRecebimentos + kDoCliente + kPorNome, and
    // all customers by date give kRecebimentos + kPorData.
    Q_Pagamentos->setSql(kRecebimentos + (umCliente ? kDoCliente : QString()) + (RB_Nome->isChecked() ? kPorNome : kPorData));
    Q_Pagamentos->setParam(u"DATAINICIO"_s, EDIT_DATAINICIAL->data());
    Q_Pagamentos->setParam(u"DATAFINAL"_s, EDIT_DATAFINAL->data());
    if (umCliente)
        Q_Pagamentos->setParam(u"PCDCLIENTE"_s, cliente);
    Q_Pagamentos->open();
    // The period is kept as it was typed for this search, so later edits to the fields do not
    // change the printed heading of the rows listed.
    m_inicio = EDIT_DATAINICIAL->texto();
    m_fim = EDIT_DATAFINAL->texto();
    // the amounts paid; discounts are not part of the total
    db::Decimal total(0, 2);
    // The sum covers every row returned, read by index at two decimal places.
    for (int i = 0; i < Q_Pagamentos->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Pagamentos->value(i, u"VALORTOTAL"_s), 2);
    lb_Total->setText(db::formatNumber(total, kMoeda));
}

void FrmRelRecebimento::ImprimirClick()
{
    if (!Q_Pagamentos->isActive() || Q_Pagamentos->isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaImpRecebimento(relatorio, impRecebimento(*Q_Pagamentos, m_inicio, m_fim, lb_Total->text()), razaoSocial);
    });
}

} // namespace sales
