/*
 * A window for receiving payment on customers' open notes on one cash day, held in m_dia and used
 * by every read and booking. Without an open day the constructor stops before building anything
 * and sets Tag. The first tab lists open notes, searchable by number and filterable by customer.
 * Pagar_esta_Nota or picking a customer starts a receipt, which locks search, filter and grid and
 * enables the payment panel. PAGARClick checks the amounts, books them with recebe in one action,
 * hands cheques to the cheque module, rereads and resets. The second tab lists the day's receipts,
 * their items and total, and can reverse one.
 */
#include "sales/frmrecebimento.h"

#include "app/abas.h"
#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Registers the window under "Recebimentos", with fechaRecebimentoMarcado as its check.
app::RegistroJanela<FrmRecebimento> registro(u"Recebimentos"_s, fechaRecebimentoMarcado);

// The DATA of a cash row not yet LANCADO; an empty or null result means no open day.
const QString kCaixaAberto = u"SELECT DATA FROM CAIXA WHERE LANCADO = 'N'"_s;
// Any row returned means a cash day exists on that date, whether launched or not.
const QString kCaixaDoDia = u"SELECT DATA FROM CAIXA WHERE DATA = :PDATA"_s;
const QString kClientes = u"SELECT CD_CLIENTE, NOME, MUNICIPIO FROM CLIENTE ORDER BY NOME"_s;
// Read when all of a customer's notes are paid at once, as the total to pay.
const QString kDebito = u"SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE"_s;
// The open notes of every customer (notes without a customer never
// appear): only the columns the list shows and the receipt takes, in
// number order, which is unique, so they come from the key without a sort.
const QString kNotas = u"SELECT P.CD_PEDIDO, P.CD_CLIENTE, P.DATA, P.VALOR_TOTAL, P.FALTA FROM PEDIDO P, CLIENTE C "
                       "WHERE P.FALTA > 0 AND C.CD_CLIENTE = P.CD_CLIENTE ORDER BY P.CD_PEDIDO"_s;
// Only payment methods whose LANCAMENTO holds no "N".
const QString kFormas = u"select * from Forma_pagamento where not (lancamento like '%N%')"_s;
// The day's receipts with PEDIDO = 'N'; kTotalDoDia sums the same rows, so the label matches the
// grid.
const QString kPagamentos =
    u"SELECT * FROM PAGAMENTO WHERE (DATA= :pDATA) AND (PEDIDO = 'N') ORDER BY DATA, CD_PAGAMENTO"_s;
const QString kTotalDoDia = u"SELECT SUM (VALORTOTAL) AS TOTAL FROM PAGAMENTO WHERE (DATA= :pDATA) AND (PEDIDO = 'N')"_s;
// A receipt's items with their note's total and date; pCDPGTO is filled from the current receipt
// by setMaster.
const QString kItens = u"SELECT I.CDITENS, I.CD_PEDIDO, I.VALOR, P.VALOR_TOTAL, P.DATA FROM ITENSPAGAMENTO I, "
                       "PEDIDO P WHERE (I.CD_PEDIDO = P.CD_PEDIDO) AND (I.CD_PAGAMENTO = :pCDPGTO)"_s;

// Money shown with grouping and exactly two decimals.
const QString kMoeda = u"#,##0.00"_s;

// A money column, 12 wide, in kMoeda.
db::DatasetModel::Column moeda(const QString &campo, const QString &titulo)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, kMoeda);
    c.width = 12;
    return c;
}

// A money field in kMoeda, at most 160 wide.
app::EditDecimal *decimal(QWidget *pai, const QString &nome)
{
    auto *e = new app::EditDecimal(pai);
    e->setObjectName(nome);
    e->setFormatoExibicao(kMoeda);
    e->setMaximumWidth(160);
    return e;
}

// Bold at 1.3 times the label's size: a 10-point font becomes 13 points.
QLabel *titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

} // namespace

// Only when the window is open and marked (Tag above zero) is it closed and false returned; a
// closed window gives aberta false, w null, and true.
bool fechaRecebimentoMarcado(bool aberta)
{
    FrmRecebimento *w = aberta ? app::janela<FrmRecebimento>() : nullptr;
    if (w && w->Tag > 0) {
        w->close();
        return false;
    }
    return true;
}

FrmRecebimento::FrmRecebimento(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmRecebimento"_s);
    setWindowTitle(u"Recebimento"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    // without an open cash day there is nothing to book receipts on
    const QVariant aberto = conexao->execute(kCaixaAberto).value(u"DATA"_s);
    // No open day: a warning, Tag 1, and the constructor returns before any dataset, tab or
    // connection is made.
    if (!aberto.isValid() || aberto.isNull()) {
        app::msg::aviso(u"Não Existe Caixa Aberto!\n Abra um Caixa antes de lançar o recebimento"_s);
        Tag = 1;
        return;
    }
    // The receipts are read and booked on this day until EDIT_DATACAIXAChange accepts another.
    m_dia = aberto.toDate();

    // The customer list serves the CLIENTE lookups of notes and receipts and the customer chooser.
    Q_Clientes = new db::Dataset(conexao, kClientes, this);
    Q_Clientes->setObjectName(u"Q_Clientes"_s);
    Q_Clientes->model()->setColumns({{u"NOME"_s, u"CLIENTE"_s, 40}, {u"MUNICIPIO"_s, u"CIDADE"_s, 25}});
    Q_Formas = new db::Dataset(conexao, kFormas, this);
    Q_Formas->setObjectName(u"Q_Formas"_s);
    Q_Notas = new db::Dataset(conexao, kNotas, this);
    Q_Notas->setObjectName(u"Q_Notas"_s);
    Q_Notas->addLookupField(u"CLIENTE"_s, u"CD_CLIENTE"_s, Q_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Q_Notas->model()->setColumns({{u"CD_PEDIDO"_s, u"Nº PEDIDO"_s, 10},
                                  {u"DATA"_s, u"DATA"_s, 11},
                                  {u"CLIENTE"_s, u"CLIENTE"_s, 35},
                                  moeda(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s),
                                  moeda(u"FALTA"_s, u"FALTA"_s)});
    Q_Pagamentos = new db::Dataset(conexao, kPagamentos, this);
    Q_Pagamentos->setObjectName(u"Q_Pagamentos"_s);
    Q_Pagamentos->addLookupField(u"CLIENTE"_s, u"CD_CLIENTE"_s, Q_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Q_Pagamentos->addLookupField(u"FORMA"_s, u"CD_FORMAPAGAMENTO"_s, Q_Formas, u"CD_FORMAPAGAMENTO"_s, u"TIPO"_s);
    Q_Pagamentos->model()->setColumns({{u"CLIENTE"_s, u"CLIENTE"_s, 35},
                                       {u"FORMA"_s, u"FORMA PGTO"_s, 12},
                                       moeda(u"VALORTOTAL"_s, u"VALOR"_s),
                                       moeda(u"DESCONTO"_s, u"DESCONTO"_s),
                                       {u"OBS"_s, u"OBS"_s, 40}});
    Q_Itens = new db::Dataset(conexao, kItens, this);
    Q_Itens->setObjectName(u"Q_Itens"_s);
    // The items follow the current receipt: pCDPGTO takes the CD_PAGAMENTO of the receipts'
    // current row.
    Q_Itens->setMaster(Q_Pagamentos, {{u"pCDPGTO"_s, u"CD_PAGAMENTO"_s}});
    Q_Itens->model()->setColumns({{u"CD_PEDIDO"_s, u"NUMERO"_s, 10},
                                  {u"DATA"_s, u"DATA"_s, 11},
                                  moeda(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s),
                                  moeda(u"VALOR"_s, u"VALOR PAGO"_s)});

    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addStretch(1);
    auto *rotuloDia = new QLabel(u"DATA CAIXA"_s, this);
    EDIT_DATACAIXA = new app::EditData(this);
    EDIT_DATACAIXA->setObjectName(u"EDIT_DATACAIXA"_s);
    EDIT_DATACAIXA->setMaximumWidth(140);
    rotuloDia->setBuddy(EDIT_DATACAIXA);
    topo->addWidget(rotuloDia);
    topo->addWidget(EDIT_DATACAIXA);
    v->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    v->addWidget(PageControl, 1);
    TabSheet_Recebimento = new QWidget;
    TabSheet_Recebimento->setObjectName(u"TabSheet_Recebimento"_s);
    montaRecebimento(TabSheet_Recebimento);
    PageControl->addTab(TabSheet_Recebimento, u"Recebimento Diario "_s);
    TabSheet_Manutencao = new QWidget;
    TabSheet_Manutencao->setObjectName(u"TabSheet_Manutencao"_s);
    montaManutencao(TabSheet_Manutencao);
    PageControl->addTab(TabSheet_Manutencao, u"Manutenção de Recebimento"_s);

    // the day chosen when its calendar closes or the date typed is left
    // (not while a message or a dialog holds the focus)
    app::conecta(EDIT_DATACAIXA, &app::EditData::editingFinished, this, [this] {
        if (!QApplication::activeModalWidget())
            EDIT_DATACAIXAChange();
    });
    // Before a tab change, PageControlChanging decides whether it may happen.
    app::guardaTrocaDeAba(PageControl, [this](int de, int para) { return PageControlChanging(de, para); });
    // The context actions are re-enabled whenever notes or receipts open, close or change rows, so
    // each is on only while its list has a row.
    for (db::Dataset *ds : {Q_Notas, Q_Pagamentos}) {
        connect(ds, &db::Dataset::opened, this, [this] { ajustaAcoes(); });
        connect(ds, &db::Dataset::closed, this, [this] { ajustaAcoes(); });
        connect(ds, &db::Dataset::rowsChanged, this, [this] { ajustaAcoes(); });
    }

    // FormCreate
    EDIT_DATACAIXA->setData(m_dia);
    // Lists read first, then CANCELARClick leaves the window idle with the payment panel disabled.
    leDados();
    CANCELARClick();
}

void FrmRecebimento::montaRecebimento(QWidget *aba)
{
    auto *v = new QVBoxLayout(aba);
    auto *filtros = new QHBoxLayout;
    GroupBox_Busca = new QGroupBox(u"Busca"_s, aba);
    GroupBox_Busca->setObjectName(u"GroupBox_Busca"_s);
    auto *busca = new QFormLayout(GroupBox_Busca);
    EDIT_PEDIDO = new app::EditTexto(GroupBox_Busca);
    EDIT_PEDIDO->setObjectName(u"EDIT_PEDIDO"_s);
    EDIT_PEDIDO->setMaximumWidth(120);
    busca->addRow(u"Nº PEDIDO"_s, EDIT_PEDIDO);
    filtros->addWidget(GroupBox_Busca);

    GroupBox_Filtro = new QGroupBox(u"Filtro"_s, aba);
    GroupBox_Filtro->setObjectName(u"GroupBox_Filtro"_s);
    auto *filtro = new QHBoxLayout(GroupBox_Filtro);
    RB_TodosClientes = new QRadioButton(u"TODOS CLIENTES"_s, GroupBox_Filtro);
    RB_TodosClientes->setObjectName(u"RB_TodosClientes"_s);
    RB_FiltrarCliente = new QRadioButton(u"FILTRAR UM CLIENTE"_s, GroupBox_Filtro);
    RB_FiltrarCliente->setObjectName(u"RB_FiltrarCliente"_s);
    // The customer chooser, enabled only by filtraCliente(true); picking a customer starts a
    // receipt of all that customer's notes.
    LKP_CLIENTE = new app::CampoEscolha(GroupBox_Filtro);
    LKP_CLIENTE->setObjectName(u"LKP_CLIENTE"_s);
    LKP_CLIENTE->setMaximumWidth(110);
    LKP_CLIENTE->setLista(Q_Clientes, u"CD_CLIENTE"_s, u"CLIENTE"_s,
                          {{u"NOME"_s, u"CLIENTE"_s}, {u"MUNICIPIO"_s, u"CIDADE"_s}});
    lb_NomeCliente = new QLabel(GroupBox_Filtro);
    lb_NomeCliente->setObjectName(u"lb_NomeCliente"_s);
    filtro->addWidget(RB_TodosClientes);
    filtro->addWidget(RB_FiltrarCliente);
    filtro->addWidget(new QLabel(u"CLIENTE"_s, GroupBox_Filtro));
    filtro->addWidget(LKP_CLIENTE);
    filtro->addWidget(lb_NomeCliente, 1);
    filtros->addWidget(GroupBox_Filtro, 1);
    v->addLayout(filtros);

    auto *meio = new QHBoxLayout;
    Grid_Notas = new app::GradeDados(aba);
    Grid_Notas->setObjectName(u"Grid_Notas"_s);
    Grid_Notas->setDataset(Q_Notas);
    // Right-clicking a note offers to pay it.
    Pagar_esta_Nota = new QAction(u"Pagar esta Nota"_s, Grid_Notas);
    Pagar_esta_Nota->setObjectName(u"Pagar_esta_Nota"_s);
    Grid_Notas->addAction(Pagar_esta_Nota);
    Grid_Notas->setContextMenuPolicy(Qt::ActionsContextMenu);
    meio->addWidget(Grid_Notas, 3);

    Painel_Pagamento = new QGroupBox(u"TOTAL A PAGAR"_s, aba);
    Painel_Pagamento->setObjectName(u"Painel_Pagamento"_s);
    auto *pagamento = new QFormLayout(Painel_Pagamento);
    LKP_FORMA = new app::ComboLookup(Painel_Pagamento);
    LKP_FORMA->setObjectName(u"LKP_FORMA"_s);
    LKP_FORMA->setLista(Q_Formas, u"CD_FORMAPAGAMENTO"_s, u"TIPO"_s);
    pagamento->addRow(u"FORMA PAGAMENTO"_s, LKP_FORMA);
    // Read only; iniciaRecebimento fills it with what is owed, and recusaValores checks the
    // amounts against it.
    EDIT_TOTAL = decimal(Painel_Pagamento, u"EDIT_TOTAL"_s);
    EDIT_TOTAL->setReadOnly(true);
    EDIT_TOTAL->setFocusPolicy(Qt::NoFocus);
    pagamento->addRow(u"TOTAL A PAGAR"_s, EDIT_TOTAL);
    EDIT_VALOR = decimal(Painel_Pagamento, u"EDIT_VALOR"_s);
    pagamento->addRow(u"VALOR PAGAMENTO"_s, EDIT_VALOR);
    EDIT_DESCONTO = decimal(Painel_Pagamento, u"EDIT_DESCONTO"_s);
    pagamento->addRow(u"VALOR DESCONTO"_s, EDIT_DESCONTO);
    // A row holding one amount field, returned through edit. CANCELARClick hides it, and
    // LKP_FORMAChange shows it for methods launched as "CD".
    auto painelValor = [&](const QString &nome, const QString &rotulo, app::EditDecimal *&edit, const QString &nomeEdit) {
        auto *p = new QWidget(Painel_Pagamento);
        p->setObjectName(nome);
        auto *f = new QFormLayout(p);
        f->setContentsMargins(0, 0, 0, 0);
        edit = decimal(p, nomeEdit);
        f->addRow(rotulo, edit);
        pagamento->addRow(p);
        return p;
    };
    Painel_Cheque = painelValor(u"Painel_Cheque"_s, u"VALOR CHEQUE"_s, EDIT_CHEQUE, u"EDIT_CHEQUE"_s);
    Painel_Dinheiro = painelValor(u"Painel_Dinheiro"_s, u"VALOR DINHEIRO"_s, EDIT_DINHEIRO, u"EDIT_DINHEIRO"_s);
    // an amount takes no more digits than the column it is stored in
    for (const auto &[campo, coluna] : {std::pair{EDIT_VALOR, u"VALORTOTAL"_s}, std::pair{EDIT_DESCONTO, u"DESCONTO"_s},
                                        std::pair{EDIT_CHEQUE, u"VALOR_CH"_s}, std::pair{EDIT_DINHEIRO, u"VALOR_DN"_s}})
        app::ajustaAColuna(campo, app::principal()->DB_Corvena, u"PAGAMENTO"_s, coluna);
    EDIT_OBS = new app::EditTexto(Painel_Pagamento);
    EDIT_OBS->setObjectName(u"EDIT_OBS"_s);
    EDIT_OBS->setMaxLength(200);
    pagamento->addRow(u"OBS:"_s, EDIT_OBS);
    auto *botoes = new QHBoxLayout;
    CANCELAR = new QPushButton(u"CANCELAR"_s, Painel_Pagamento);
    CANCELAR->setObjectName(u"CANCELAR"_s);
    PAGAR = new QPushButton(u"PAGAR"_s, Painel_Pagamento);
    PAGAR->setObjectName(u"PAGAR"_s);
    botoes->addWidget(CANCELAR);
    botoes->addWidget(PAGAR);
    pagamento->addRow(botoes);
    meio->addWidget(Painel_Pagamento, 2);
    v->addLayout(meio, 1);

    // Typing a whole number moves the notes list to that note, so "123 " finds note 123; other
    // text, or a closed list, does nothing.
    app::conecta(EDIT_PEDIDO, &QLineEdit::textChanged, this, [this] {
        bool ok = false;
        const int pedido = EDIT_PEDIDO->text().trimmed().toInt(&ok);
        if (ok && Q_Notas->isActive())
            Q_Notas->locate(u"CD_PEDIDO"_s, pedido);
    });
    // CANCELARClick resets everything and calls filtraCliente(false) itself.
    app::conecta(RB_TodosClientes, &QRadioButton::clicked, this, [this] { CANCELARClick(); });
    app::conecta(RB_FiltrarCliente, &QRadioButton::clicked, this, [this] { filtraCliente(true); });
    app::conecta(LKP_CLIENTE, &app::CampoEscolha::escolhido, this, [this] { LKP_CLIENTEChange(); });
    app::conecta(LKP_FORMA, &app::ComboLookup::escolhido, this, [this] { LKP_FORMAChange(); });
    app::conecta(Pagar_esta_Nota, &QAction::triggered, this, [this] { Pagar_esta_NotaClick(); });
    app::conecta(PAGAR, &QPushButton::clicked, this, [this] { PAGARClick(); });
    app::conecta(CANCELAR, &QPushButton::clicked, this, [this] { CANCELARClick(); });
}

void FrmRecebimento::montaManutencao(QWidget *aba)
{
    auto *v = new QVBoxLayout(aba);
    v->addWidget(titulo(u"PAGAMENTOS DO DIA"_s, aba), 0, Qt::AlignHCenter);
    Grid_Pagamentos = new app::GradeDados(aba);
    Grid_Pagamentos->setObjectName(u"Grid_Pagamentos"_s);
    Grid_Pagamentos->setDataset(Q_Pagamentos);
    Estornar_este_recebimento = new QAction(u"Estornar este recebimento"_s, Grid_Pagamentos);
    Estornar_este_recebimento->setObjectName(u"Estornar_este_recebimento"_s);
    Grid_Pagamentos->addAction(Estornar_este_recebimento);
    Grid_Pagamentos->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Pagamentos, 2);
    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(u"TOTAL PAGAMENTO"_s, aba));
    lb_TotalPagamento = new QLabel(aba);
    lb_TotalPagamento->setObjectName(u"lb_TotalPagamento"_s);
    lb_TotalPagamento->setMinimumWidth(120);
    lb_TotalPagamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(lb_TotalPagamento);
    v->addLayout(total);
    auto *itens = new QGroupBox(u"ITENS DO PAGAMENTO"_s, aba);
    auto *vi = new QVBoxLayout(itens);
    vi->addWidget(new QLabel(u"NOTAS"_s, itens));
    Grid_Itens = new app::GradeDados(itens);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    Grid_Itens->setDataset(Q_Itens);
    vi->addWidget(Grid_Itens);
    v->addWidget(itens, 1);
    // Reversal is offered from the receipts grid's context menu.
    app::conecta(Estornar_este_recebimento, &QAction::triggered, this, [this] { Estornar_este_recebimentoClick(); });
}

bool FrmRecebimento::pagando() const
{
    // A receipt is under way exactly while the payment panel is enabled; with no panel the answer
    // is false.
    return Painel_Pagamento && Painel_Pagamento->isEnabled();
}

void FrmRecebimento::ajustaAcoes()
{
    Pagar_esta_Nota->setEnabled(Q_Notas->isActive() && !Q_Notas->isEmpty());
    Estornar_este_recebimento->setEnabled(Q_Pagamentos->isActive() && !Q_Pagamentos->isEmpty());
}

// Customers and methods are reread before the notes and receipts that look them up.
void FrmRecebimento::leDados()
{
    Q_Clientes->close();
    Q_Clientes->open();
    Q_Formas->close();
    Q_Formas->open();
    Q_Notas->close();
    Q_Notas->open();
    leRecebimentosDoDia();
}

// The receipts of m_dia; the total comes from a separate SUM over the same rows.
void FrmRecebimento::leRecebimentosDoDia()
{
    Q_Pagamentos->close();
    Q_Pagamentos->setParam(u"pDATA"_s, m_dia);
    Q_Pagamentos->open();
    const QVariant total =
        Q_Pagamentos->connection()->execute(kTotalDoDia, {{u"pDATA"_s, m_dia}}).value(u"TOTAL"_s);
    lb_TotalPagamento->setText(db::formatNumber(db::Decimal::fromVariant(total, 2), kMoeda));
}

// ---------------------------------------------------------------------------
// the cash day

void FrmRecebimento::EDIT_DATACAIXAChange()
{
    // An invalid date, or the day already in use, just puts m_dia back in the field and reads
    // nothing.
    const QDate dia = EDIT_DATACAIXA->data();
    if (!dia.isValid() || dia == m_dia) {
        EDIT_DATACAIXA->setData(m_dia);
        return;
    }
    const bool existe = !Q_Notas->connection()->execute(kCaixaDoDia, {{u"PDATA"_s, dia}}).isEmpty();
    if (!existe) {
        // receipts stay on the day in use; the next click of the menu item
        // closes the window
        EDIT_DATACAIXA->setData(m_dia);
        Tag = 1;
        app::msg::aviso(u"Não Existe Caixa Aberto Nesta data!\n Impossivel lançar nesta data"_s);
        return;
    }
    // Accepted: the day changes, the mark is cleared, all lists are reread and any receipt under
    // way is dropped.
    m_dia = dia;
    Tag = 0;
    leDados();
    CANCELARClick();
}

// ---------------------------------------------------------------------------
// starting a receipt

void FrmRecebimento::iniciaRecebimento(Recebimento::Modo modo, const db::Decimal &total)
{
    // The amount paid starts at the full total; the mode decides whether recebe pays one note or
    // all the customer's notes.
    m_modo = modo;
    EDIT_TOTAL->setValor(total);
    EDIT_VALOR->setValor(total);
    Painel_Pagamento->setEnabled(true);
    GroupBox_Busca->setEnabled(false);
    GroupBox_Filtro->setEnabled(false);
    Grid_Notas->setEnabled(false);
    LKP_FORMA->setFocus();
}

void FrmRecebimento::Pagar_esta_NotaClick()
{
    // Ignored while a receipt is under way or when no note is shown.
    if (pagando() || !Q_Notas->isActive() || Q_Notas->isEmpty())
        return;
    // One note: its number, its customer, and what it still owes (FALTA) as the total.
    m_pedido = Q_Notas->value(u"CD_PEDIDO"_s).toInt();
    m_cliente = Q_Notas->value(u"CD_CLIENTE"_s).toInt();
    iniciaRecebimento(Recebimento::Modo::Nota, Q_Notas->decimal(u"FALTA"_s));
}

// Either way the chosen customer is cleared and every note is shown again; only true enables the
// chooser and gives it focus.
void FrmRecebimento::filtraCliente(bool filtra)
{
    RB_FiltrarCliente->setChecked(filtra);
    RB_TodosClientes->setChecked(!filtra);
    LKP_CLIENTE->setEnabled(filtra);
    LKP_CLIENTE->setChave({});
    lb_NomeCliente->clear();
    Q_Notas->setFiltered(false);
    if (filtra)
        LKP_CLIENTE->setFocus();
}

void FrmRecebimento::LKP_CLIENTEChange()
{
    const QVariant chave = LKP_CLIENTE->chave();
    // A cleared or null choice is ignored.
    if (chave.isNull() || !chave.isValid())
        return;
    const int cliente = chave.toInt();
    lb_NomeCliente->setText(Q_Clientes->lookup(u"CD_CLIENTE"_s, cliente, u"NOME"_s).toString());
    // The notes list keeps only this customer's notes. With none left, the message is shown and no
    // receipt starts.
    Q_Notas->setFilter([cliente](const db::RowView &r) { return r.value(u"CD_CLIENTE"_s).toInt() == cliente; });
    Q_Notas->setFiltered(true);
    if (Q_Notas->isEmpty()) {
        app::msg::informacao(u"Cliente sem Débito!"_s);
        LKP_CLIENTE->setFocus();
        return;
    }
    // all the customer's notes: what the customer owes, read afresh
    m_cliente = cliente;
    m_pedido = 0;
    const QVariant debito = Q_Notas->connection()->execute(kDebito, {{u"PCDCLIENTE"_s, cliente}}).value(u"DEBITO"_s);
    iniciaRecebimento(Recebimento::Modo::Todas, db::Decimal::fromVariant(debito, 2));
}

void FrmRecebimento::LKP_FORMAChange()
{
    const QVariant chave = LKP_FORMA->chave();
    if (!chave.isValid() || !Q_Formas->locate(u"CD_FORMAPAGAMENTO"_s, chave))
        return;
    // For a method launched as "CD", the cheque and cash amounts are shown and reset to 0.00, so
    // the payment can be split between them.
    if (Q_Formas->text(u"LANCAMENTO"_s).trimmed() == u"CD"_s) {
        Painel_Cheque->show();
        Painel_Dinheiro->show();
        EDIT_CHEQUE->setValor(db::Decimal(0, 2));
        EDIT_DINHEIRO->setValor(db::Decimal(0, 2));
    }
}

// ---------------------------------------------------------------------------
// paying, cancelling

QWidget *FrmRecebimento::campoDaRecusa(const QString &campo) const
{
    // Maps a refused field name to its edit; any other name gives the payment value field.
    if (campo == kCampoValorDesconto)
        return EDIT_DESCONTO;
    if (campo == kCampoCheque)
        return EDIT_CHEQUE;
    if (campo == kCampoDinheiro)
        return EDIT_DINHEIRO;
    return EDIT_VALOR;
}

void FrmRecebimento::PAGARClick()
{
    // Ignored unless a receipt is under way.
    if (!pagando())
        return;
    const QVariant forma = LKP_FORMA->chave();
    // No payment method, or no payment value, stops with textoPreencha().
    if (!forma.isValid() || forma.isNull() || !EDIT_VALOR->valor()) {
        app::msg::informacao(textoPreencha());
        return;
    }
    // The receipt joins what iniciaRecebimento chose (mode, note, customer) with the typed
    // amounts; empty amount fields count as zero.
    Recebimento r;
    r.modo = m_modo;
    r.pedido = m_pedido;
    r.cliente = m_cliente;
    r.formaPagamento = forma.toInt();
    r.pago = EDIT_VALOR->valorOuZero();
    r.desconto = EDIT_DESCONTO->valorOuZero();
    r.cheque = EDIT_CHEQUE->valorOuZero();
    r.dinheiro = EDIT_DINHEIRO->valorOuZero();
    r.obs = EDIT_OBS->text().trimmed();
    r.dia = m_dia;
    // the amounts against what the window shows; the receipt checks them
    // again against what is owed when it is booked
    const QString lancamento = Q_Formas->lookup(u"CD_FORMAPAGAMENTO"_s, forma, u"LANCAMENTO"_s).toString();
    if (std::optional<app::Recusa> recusa = recusaValores(r, lancamento, EDIT_TOTAL->valorOuZero())) {
        app::msg::aviso(recusa->texto());
        // The refusal names the field that takes the focus.
        campoDaRecusa(recusa->campo())->setFocus();
        return;
    }
    Recebido feito;
    // recebe runs inside one transaction; on failure the panel stays as it was and focus returns
    // to the value for another try.
    if (!app::executaAcao(*Q_Notas->connection(), [&](db::Transaction &tx) { feito = recebe(tx, r); })) {
        EDIT_VALOR->setFocus();
        return;
    }
    // The cheque step and the message may end with this window destroyed; eu then turns null and
    // the rereading is skipped.
    QPointer<FrmRecebimento> eu(this);
    // Only a receipt that carries cheques is passed to the cheque module, with its payment,
    // customer and cheque amount on m_dia.
    if (feito.levaCheques())
        cheques::lancaChequesDoPagamento(
            {feito.pagamento, feito.cliente, feito.nomeCliente, feito.valorCheque, m_dia});
    app::msg::informacao(textoPagamentoEfetuado(feito));
    if (!eu)
        return;
    // Rereading drops paid notes from the list and adds the receipt to the day's list.
    leDados();
    CANCELARClick();
}

void FrmRecebimento::CANCELARClick()
{
    // Back to idle: fields and method cleared, cheque and cash rows hidden, panel disabled, filter
    // off, search and notes enabled, and no note or customer chosen.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{EDIT_TOTAL, EDIT_VALOR, EDIT_DESCONTO, EDIT_CHEQUE,
                                                            EDIT_DINHEIRO, EDIT_OBS, EDIT_PEDIDO})
        e->clear();
    LKP_FORMA->setChave({});
    Painel_Cheque->hide();
    Painel_Dinheiro->hide();
    Painel_Pagamento->setEnabled(false);
    filtraCliente(false);
    GroupBox_Busca->setEnabled(true);
    GroupBox_Filtro->setEnabled(true);
    Grid_Notas->setEnabled(true);
    m_pedido = m_cliente = 0;
    EDIT_PEDIDO->setFocus();
}

// ---------------------------------------------------------------------------
// the day's receipts

void FrmRecebimento::Estornar_este_recebimentoClick()
{
    if (!Q_Pagamentos->isActive() || Q_Pagamentos->isEmpty())
        return;
    // The key is read before the confirmation, from the current receipt.
    const int pagamento = Q_Pagamentos->value(u"CD_PAGAMENTO"_s).toInt();
    if (!app::msg::confirma(u"Deseja Realmente Estornar este Pagamento?"_s))
        return;
    app::executaAcao(*Q_Pagamentos->connection(), [&](db::Transaction &tx) { estornaRecebimento(tx, pagamento); });
    // reversed here or elsewhere: the lists show what is stored now
    Q_Notas->close();
    Q_Notas->open();
    leRecebimentosDoDia();
}

// ---------------------------------------------------------------------------
// leaving

bool FrmRecebimento::PageControlChanging(int deAba, int)
{
    // Only leaving the receipt tab while a receipt is under way needs confirming. Refusing keeps
    // the tab; confirming drops the receipt and lets the change happen.
    if (PageControl->widget(deAba) != TabSheet_Recebimento || !pagando())
        return true;
    if (!app::FormCadastro::confirmaCancelamento())
        return false;
    CANCELARClick();
    return true;
}

bool FrmRecebimento::FormClose()
{
    // Closing during a receipt needs the same confirmation; otherwise it is always allowed.
    if (pagando() && !app::FormCadastro::confirmaCancelamento())
        return false;
    return true;
}

bool FrmRecebimento::FormKeyDown(QKeyEvent *evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Enter in the notes field moves the focus to PAGAR and goes no further.
    if (enter && EDIT_OBS && EDIT_OBS->hasFocus()) {
        PAGAR->setFocus();
        return true;
    }
    // a character typed on a note offers to pay it
    const QString texto = evento->text();
    // The key is consumed whether or not the payment is confirmed, so it never reaches the grid;
    // any other key goes to the base window.
    if (!enter && Grid_Notas && Grid_Notas->hasFocus() && !pagando() && !texto.isEmpty() && texto.at(0).isPrint()
        && Q_Notas->isActive() && !Q_Notas->isEmpty()) {
        if (app::msg::pergunta(u"pagar Nota Selecionada "_s, QMessageBox::Information))
            Pagar_esta_NotaClick();
        return true;
    }
    return app::Janela::FormKeyDown(evento);
}

} // namespace sales
