/*
 * Lists the sales of a date range in a grid, for one customer or for all, with the selected sale's
 * lines in a second grid. A footer shows the total sold and the selected sale's customer and
 * value. LocalizarClick is the one refresh path: the constructor, the Localizar button and a
 * deletion all end in it, and it reopens the lookup tables, rebuilds the sales query and
 * recomputes the total. Q_Itens follows Q_Vendas as its detail through the PCDPEDIDO parameter.
 * Every open, close, row change or scroll of Q_Vendas refreshes the footer and the delete action's
 * state.
 */
#include "sales/frmverpedido.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/titulo.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "sales/caixavendas.h"
#include "sales/campocliente.h"
#include "sales/impverpedido.h"
#include "sales/itensvenda.h"
#include "sales/vendas.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Static object built at program start with this window's key name; what the key is used for lives
// in app::RegistroJanela.
app::RegistroJanela<FrmVerpedido> registro(u"Manutencao_de_Vendas"_s);

// Both sales queries share this column list, so the grid columns and the CLIENTE lookup set up in
// the constructor fit whichever query LocalizarClick picks.
const QString kCampos =
    u"SELECT P.cd_pedido,P.CD_CLIENTE,P.CD_PAGAMENTO,P.data,P.valor_total,P.desconto,P.DT_VENCIMENTO,P.TIPO,P.falta "_s;
// Has no ORDER BY, unlike kDeTodos, so one customer's sales come in the server's order.
const QString kDoCliente = kCampos
                           + u"FROM PEDIDO P WHERE (P.DATA between :PDTINICIAL and :PDTFINAL) "
                             "AND P.CD_CLIENTE = :PCDCLIENTE "_s;
// a sale without customer is never listed
const QString kDeTodos = kCampos
                         + u"FROM PEDIDO P, CLIENTE C WHERE (P.DATA between :PDTINICIAL and :PDTFINAL) "
                           "and C.CD_CLIENTE=P.CD_CLIENTE ORDER BY NOME "_s;
// Confirmation text shown before a sale is deleted.
const QString kApagar = u"Dejesa Realmente Apagar VENDA  Selecionada?\r\r Isto Aumentará a quantidade do produto no "
                        "estoque e dimuirá do debito do cliente"_s;


// Builds a named label for the footer values, at least 140 pixels wide so the numbers have room.
QLabel *valor(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(140);
    return l;
}

} // namespace

// Builds the datasets first, because the grids and the lookup field are bound to them. The
// constructor ends by running a search, so the window opens with a list already shown.
FrmVerpedido::FrmVerpedido(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmVerpedido"_s);
    setWindowTitle(u"Manutenção de Vendas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_Clientes = new db::Dataset(conexao, u"SELECT NOME,CD_CLIENTE FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Clientes->setObjectName(u"Tb_Clientes"_s);
    Tb_Produtos = new db::Dataset(conexao, u"SELECT CD_PRODUTO, NOME FROM PRODUTO"_s, this);
    Tb_Produtos->setObjectName(u"Tb_Produtos"_s);
    Q_Vendas = new db::Dataset(conexao, kDeTodos, this);
    Q_Vendas->setObjectName(u"Q_Vendas"_s);
    // CLIENTE is not in the query; it is the customer's NOME looked up in Tb_Clientes by
    // CD_CLIENTE, which is why Tb_Clientes must be open before Q_Vendas is read.
    Q_Vendas->addLookupField(u"CLIENTE"_s, u"CD_CLIENTE"_s, Tb_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Q_Vendas->model()->setColumns({{u"CD_PEDIDO"_s, u"Nº PEDIDO"_s, 10},
                                   {u"CLIENTE"_s, u"CLIENTE"_s, 35},
                                   db::DatasetModel::Column::formatted(u"DESCONTO"_s, u"DESCONTO"_s, u"#,##0.00"_s),
                                   db::DatasetModel::Column::formatted(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s, u"#,##0.00"_s),
                                   db::DatasetModel::Column::formatted(u"FALTA"_s, u"VALOR NOTA"_s, u"#,##0.00"_s),
                                   {u"DT_VENCIMENTO"_s, u"DT VENCIMENTO"_s, 12},
                                   {u"TIPO"_s, u"TIPO PGTO"_s, 8}});
    // Only these five columns are shown, in this order; the item helper builds the PRODUTO name
    // and the TOTAL.
    Q_Itens = itensDaVenda(conexao, Tb_Produtos,
                           {u"PRODUTO"_s, u"PESO"_s, u"VALOR_UNITARIO"_s, u"TOTAL"_s, u"QUANTIDADE"_s}, this);
    Q_Itens->setObjectName(u"Q_Itens"_s);
    // Binds the items' PCDPEDIDO parameter to the current sale's CD_PEDIDO, so the lines grid
    // follows the selected sale.
    Q_Itens->setMaster(Q_Vendas, {{u"PCDPEDIDO"_s, u"CD_PEDIDO"_s}});

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(u"MANUTENÇÃO DE VENDAS"_s, this);
    v->addWidget(Label_Titulo);

    auto *vendas = new QGroupBox(u"VENDAS"_s, this);
    auto *criterios = new QHBoxLayout(vendas);
    EDIT_DTINICIAL =
        app::campoNaLinha(criterios, new app::EditData(vendas), u"EDIT_DTINICIAL"_s, u"DATA INICIAL"_s);
    EDIT_DTINICIAL->setMaximumWidth(140);
    EDIT_DTFINAL = app::campoNaLinha(criterios, new app::EditData(vendas), u"EDIT_DTFINAL"_s, u"DATA FINAL"_s);
    EDIT_DTFINAL->setMaximumWidth(140);
    LKP_CLIENTE = app::campoNaLinha(criterios, new CampoCliente(vendas), u"LKP_CLIENTE"_s, u"NOME CLIENTE"_s);
    LKP_CLIENTE->setToolTip(u"Localizar Cliente"_s);
    LKP_CLIENTE->setMinimumWidth(300);
    Localizar = app::botaoDaBarra(vendas, criterios, u"Localizar"_s, u"&Localizar"_s, {.tomaFoco = true});
    Imprimir = app::botaoDaBarra(vendas, criterios, u"Imprimir"_s, u"&Imprimir"_s, {.tomaFoco = true});
    Sair = app::botaoDaBarra(vendas, criterios, u"Sair"_s, u"&Sair"_s, {.tomaFoco = true});
    criterios->addStretch(1);
    v->addWidget(vendas);

    Grid_Vendas = new app::GradeDados(this);
    Grid_Vendas->setObjectName(u"Grid_Vendas"_s);
    Grid_Vendas->setDataset(Q_Vendas);
    APAGAR_VENDA_SELECIONADA =
        app::acaoDaLista(Grid_Vendas, u"APAGAR_VENDA_SELECIONADA"_s, u"APAGAR VENDA SELECIONADA"_s);
    v->addWidget(Grid_Vendas, 2);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"TOTAL VENDIDO"_s, this));
    lb_TotalVendido = valor(this, u"lb_TotalVendido"_s);
    rodape->addWidget(lb_TotalVendido);
    rodape->addSpacing(30);
    rodape->addWidget(new QLabel(u"CLIENTE"_s, this));
    lb_Cliente = valor(this, u"lb_Cliente"_s);
    lb_Cliente->setMinimumWidth(300);
    rodape->addWidget(lb_Cliente);
    rodape->addWidget(new QLabel(u"VALOR"_s, this));
    lb_Valor = valor(this, u"lb_Valor"_s);
    rodape->addWidget(lb_Valor);
    rodape->addStretch(1);
    v->addLayout(rodape);

    Grid_Itens = new app::GradeDados(this);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    Grid_Itens->setDataset(Q_Itens);
    v->addWidget(Grid_Itens, 1);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(APAGAR_VENDA_SELECIONADA, &QAction::triggered, this, [this] { APAGAR_VENDA_SELECIONADAClick(); });
    // These four signals cover every way the current row can change, so the footer labels and the
    // delete action never show a row other than the current one.
    for (auto sinal : {&db::Dataset::opened, &db::Dataset::closed, &db::Dataset::rowsChanged, &db::Dataset::scrolled})
        connect(Q_Vendas, sinal, this, [this] { mostraSelecionada(); });

    // FormCreate
    LKP_CLIENTE->setClientes(Tb_Clientes);
    // setClientes must come first, because LocalizarClick reads and restores the customer through
    // LKP_CLIENTE.
    LocalizarClick();
}

void FrmVerpedido::ajustaMenu()
{
    // Delete is allowed only on a listed row and only when app::UsuarioMaster, trimmed, is exactly
    // "S".
    APAGAR_VENDA_SELECIONADA->setEnabled(Q_Vendas->isActive() && !Q_Vendas->isEmpty()
                                         && app::UsuarioMaster.trimmed() == u"S"_s);
}

// With no open or non-empty list, both labels are cleared rather than keeping the last sale's
// values.
void FrmVerpedido::mostraSelecionada()
{
    const bool tem = Q_Vendas->isActive() && !Q_Vendas->isEmpty();
    lb_Cliente->setText(tem ? Q_Vendas->text(u"CLIENTE"_s).trimmed() : QString());
    lb_Valor->setText(tem ? db::formatNumber(Q_Vendas->decimal(u"VALOR_TOTAL"_s), u"#,##0.00"_s) : QString());
    ajustaMenu();
}

// The chosen customer is read before the tables are reopened and put back with setChave
// afterwards, so the reopen keeps the selection.
void FrmVerpedido::LocalizarClick()
{
    const QVariant cliente = LKP_CLIENTE->confere();
    // the names of this moment: customers and products registered meanwhile
    Tb_Clientes->close();
    Tb_Clientes->open();
    Tb_Produtos->close();
    Tb_Produtos->open();
    LKP_CLIENTE->setChave(cliente);
    // a date missing: the open cash day's sales of every customer; with no
    // day open, the newest day's, or today's when there is no day yet
    const bool semData = !EDIT_DTINICIAL->data().isValid() || !EDIT_DTFINAL->data().isValid();
    if (semData) {
        QDate dia = app::DataCaixa;
        if (!dia.isValid())
            dia = ultimoDia(*Q_Vendas->connection());
        if (!dia.isValid())
            dia = QDate::currentDate();
        EDIT_DTINICIAL->setData(dia);
        EDIT_DTFINAL->setData(dia);
    }
    // The customer filter applies only when both dates were typed. If a date was missing, the
    // fallback day is searched for all customers even when a customer is chosen.
    const bool doCliente = cliente.isValid() && !semData;
    Q_Vendas->close();
    Q_Vendas->setSql(doCliente ? kDoCliente : kDeTodos);
    // Clears the old parameters, since PCDCLIENTE must not stay set when the query switches back
    // to kDeTodos.
    Q_Vendas->clearParams();
    Q_Vendas->setParam(u"PDTINICIAL"_s, EDIT_DTINICIAL->data());
    Q_Vendas->setParam(u"PDTFINAL"_s, EDIT_DTFINAL->data());
    if (doCliente)
        Q_Vendas->setParam(u"PCDCLIENTE"_s, cliente);
    Q_Vendas->open();
    // Sums VALOR_TOTAL over every listed row at two decimals. For example, rows of 10.50 and 4.25
    // give 14.75, which is shown after "R$ ".
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Vendas->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Vendas->value(i, u"VALOR_TOTAL"_s), 2);
    lb_TotalVendido->setText(u"R$ "_s + db::formatNumber(total, u"##,#0.00"_s));
}

void FrmVerpedido::ImprimirClick()
{
    // Nothing listed means nothing to print, and no empty report is opened.
    if (!Q_Vendas->isActive() || Q_Vendas->isEmpty())
        return;
    VendasListadas lista;
    lista.inicial = EDIT_DTINICIAL->data();
    lista.final = EDIT_DTFINAL->data();
    // Rows are copied in the grid's order, and CLIENTE carries the looked-up name, not the code.
    lista.vendas = reports::Rows::fromDataset(*Q_Vendas, {u"CD_PEDIDO"_s, u"CLIENTE"_s, u"DESCONTO"_s, u"VALOR_TOTAL"_s,
                                                          u"FALTA"_s, u"DT_VENCIMENTO"_s, u"TIPO"_s});
    // The printout uses the label text, so its total is exactly the one on screen.
    lista.total = lb_TotalVendido->text();
    reports::PageReport relatorio;
    montaImpVerPedido(relatorio, lista, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

void FrmVerpedido::APAGAR_VENDA_SELECIONADAClick()
{
    // Re-checks the rule before acting, because the action can fire while its enabled state is
    // stale.
    ajustaMenu();
    if (!APAGAR_VENDA_SELECIONADA->isEnabled())
        return;
    if (!app::msg::perguntaDestrutiva(kApagar, QMessageBox::Warning))
        return;
    // Reads the code of the current row after confirmation; the list cannot have moved, because
    // the dialog is in between.
    const int pedido = Q_Vendas->value(u"CD_PEDIDO"_s).toInt();
    // The deletion runs inside the transaction that app::executaAcao hands to the lambda. pedido
    // is captured by reference, which holds because the call returns before pedido goes out of
    // scope.
    app::executaAcao(*Q_Vendas->connection(), [&](db::Transaction &tx) { apagaVenda(tx, pedido); },
                     QMessageBox::Information);
    // Relists so that the deleted sale, its lines and the total disappear.
    LocalizarClick();
}

} // namespace sales
