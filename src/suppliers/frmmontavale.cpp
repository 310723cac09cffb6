/*
 * Issues and corrects supplier vouchers on two tabs. On the issuing tab, active suppliers are
 * listed with a tick and a typed amount: one row or every ticked row is issued at the chosen date
 * inside a transaction, and the list is then reread. On the second tab, suppliers with a debit are
 * listed, and their open vouchers follow as a detail list in which description and date can be
 * edited and reversals made. A voucher row is recorded through gravaCorrecao whenever the cursor
 * leaves it, the tab changes, the supplier scrolls or the window closes, and a refusal there
 * blocks each of those moves.
 */
#include "suppliers/frmmontavale.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "db/numberformat.h"
#include "suppliers/listafornecedores.h"
#include "suppliers/vales.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Registers the window under the item name "Lancar_Haver_Fornecedores".
app::RegistroJanela<FrmMontaVale> registro(u"Lancar_Haver_Fornecedores"_s);

// Field names in the issuing list for the tick and the typed amount; kChave is the supplier key
// and also links the vouchers to their supplier.
const QString kMarca = u"MONTAVALE"_s;
const QString kValorVale = u"VALORVALE"_s;
const QString kChave = u"CD_FORNECEDOR"_s;

// The bold title of a band.
QLabel *titulo(const QString &texto, QWidget *pai)
{
    // Bold and 1.3 times the label's usual point size; for example, 9 points becomes 11.7.
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

// A list whose rows are only edited, each recorded as the cursor leaves it.
void listaSemAcrescimo(app::GradeLancamento *grade)
{
    // No new rows can be added, and the question on leaving a row is cleared, so a changed row is
    // recorded without asking.
    grade->opcoes.acrescenta = false;
    grade->opcoes.perguntaAoSair.clear();
}

} // namespace

FrmMontaVale::FrmMontaVale(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmMontaVale"_s);
    setWindowTitle(u"Manutenção de Vale"_s);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    principal->addWidget(PageControl);
    montaAbaMontar();
    montaAbaEstornar();

    // Entering the reversal tab rereads the debts, since issuing may have changed them, and stays
    // on the current supplier; leaving it records the voucher still being corrected.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        app::protege([this] {
            // 0 is the key passed when the list is empty.
            if (PageControl->currentWidget() == TabSheet_Estornar)
                releDebitos(Tb_FornecedorDebito->isEmpty() ? 0 : Tb_FornecedorDebito->value(kChave).toInt());
            else
                Grid_Vales->registraLinha();
        });
    });

    // FormCreate: every list read, on the issuing tab, where work starts at
    // the vouchers' date (empty until typed)
    Tb_Fornecedor->open();
    // Opening the debt list also fills the vouchers of its first supplier, through the master
    // link.
    Tb_FornecedorDebito->open();
    PageControl->setCurrentWidget(TabSheet_Montar);
    setFocoInicial(EDIT_DATA);
}

void FrmMontaVale::montaAbaMontar()
{
    // The issuing list of active suppliers; its tick and amount remain unsaved in memory until
    // issued.
    Tb_Fornecedor = fornecedoresAtivos(this);
    // the debit moves only with the vouchers themselves, never from here
    Tb_Fornecedor->setReadOnlyFields({u"TOTAL_DEBITO"_s});
    // The tick column comes first with no title, followed by name, current debit and the amount to
    // issue.
    Tb_Fornecedor->model()->setColumns({db::DatasetModel::Column::check(kMarca, QString(), true),
                                        {u"NOME"_s, u"NOME"_s, 50},
                                        colunaMoeda(u"TOTAL_DEBITO"_s, u"TOTAL DEBITO"_s),
                                        colunaMoeda(kValorVale, u"VALOR VALE"_s)});

    TabSheet_Montar = new QWidget;
    TabSheet_Montar->setObjectName(u"TabSheet_Montar"_s);
    auto *v = new QVBoxLayout(TabSheet_Montar);
    auto *banda = new QHBoxLayout;
    banda->addWidget(titulo(u"LANÇAMENTO DE VALES"_s, TabSheet_Montar));
    banda->addSpacing(20);
    auto *rotuloData = new QLabel(u"DATA LANCAMENTO"_s, TabSheet_Montar);
    EDIT_DATA = new app::EditData(TabSheet_Montar);
    EDIT_DATA->setObjectName(u"EDIT_DATA"_s);
    EDIT_DATA->setMaximumWidth(140);
    rotuloData->setBuddy(EDIT_DATA);
    banda->addWidget(rotuloData);
    banda->addWidget(EDIT_DATA);
    auto *rotuloConsulta = new QLabel(u"CONSULTA POR NOME"_s, TabSheet_Montar);
    EDIT_CONSULTA = new app::EditTexto(TabSheet_Montar);
    EDIT_CONSULTA->setObjectName(u"EDIT_CONSULTA"_s);
    EDIT_CONSULTA->setMaximumWidth(300);
    rotuloConsulta->setBuddy(EDIT_CONSULTA);
    banda->addWidget(rotuloConsulta);
    banda->addWidget(EDIT_CONSULTA);
    CB_MarcarTodos = new QCheckBox(u"Marcar/Desmarcar Todos"_s, TabSheet_Montar);
    CB_MarcarTodos->setObjectName(u"CB_MarcarTodos"_s);
    banda->addWidget(CB_MarcarTodos);
    banda->addStretch(1);
    v->addLayout(banda);

    Grid_Fornecedor = new app::GradeLancamento(TabSheet_Montar);
    Grid_Fornecedor->setObjectName(u"Grid_Fornecedor"_s);
    // Selection by cell, so the tick and the amount are edited one cell at a time.
    Grid_Fornecedor->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_Fornecedor->setDataset(Tb_Fornecedor);
    listaSemAcrescimo(Grid_Fornecedor);
    // the mark is a check box in its cell (a blank ticks it); the amount is typed
    Grid_Fornecedor->setColunas({app::GradeLancamento::Coluna::texto(kMarca),
                                 app::GradeLancamento::Coluna::decimal(kValorVale, 2)});
    Lancar_este_vale = new QAction(u"Lançar este vale"_s, Grid_Fornecedor);
    Lancar_este_vale->setObjectName(u"Lancar_este_vale"_s);
    Lancar_vales_marcados = new QAction(u"Lançar vales marcados"_s, Grid_Fornecedor);
    Lancar_vales_marcados->setObjectName(u"Lancar_vales_marcados"_s);
    Grid_Fornecedor->addAction(Lancar_este_vale);
    Grid_Fornecedor->addAction(Lancar_vales_marcados);
    // The grid's own actions make up its right-click menu.
    Grid_Fornecedor->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Fornecedor, 1);
    lb_Status = new QLabel(TabSheet_Montar);
    lb_Status->setObjectName(u"lb_Status"_s);
    lb_Status->setFrameShape(QFrame::StyledPanel);
    lb_Status->setFrameShadow(QFrame::Sunken);
    v->addWidget(lb_Status);
    PageControl->addTab(TabSheet_Montar, u"Montar Vales  "_s);

    app::conecta(Lancar_este_vale, &QAction::triggered, this, [this] { Lancar_este_valeClick(); });
    app::conecta(Lancar_vales_marcados, &QAction::triggered, this, [this] { Lancar_vales_marcadosClick(); });
    app::conecta(CB_MarcarTodos, &QCheckBox::clicked, this, [this] { CB_MarcarTodosClick(); });
    app::conecta(EDIT_CONSULTA, &QLineEdit::textChanged, this, [this] { ConsultaChange(); });
    // Sorting by a clicked column happens only after the current row is recorded; a refused row
    // keeps the old order.
    connect(Grid_Fornecedor, &app::GradeDados::tituloClicado, this, [this](const QString &campo) {
        app::protege([&] {
            if (Grid_Fornecedor->registraLinha())
                Tb_Fornecedor->setIndexFieldNames({campo});
        });
    });
}

void FrmMontaVale::montaAbaEstornar()
{
    db::Connection *conexao = app::principal()->DB_Corvena;
    // Only suppliers whose debit is above zero, in name order.
    Tb_FornecedorDebito = new db::Dataset(
        conexao, u"SELECT * FROM FORNECEDOR WHERE TOTAL_DEBITO > 0 order by NOME ascending"_s, this);
    Tb_FornecedorDebito->setObjectName(u"Tb_FornecedorDebito"_s);
    Tb_FornecedorDebito->model()->setColumns({{u"NOME"_s, u"FORNECEDOR"_s, 50},
                                              {u"FAZENDA"_s, u"FAZENDA"_s, 40},
                                              colunaMoeda(u"TOTAL_DEBITO"_s, u"TOTAL DEBITO"_s)});
    // the open vouchers of the supplier chosen above
    Tb_Vales = new db::Dataset(conexao,
                               u"select * from ADIANTAMENTO where PAGO <> 'S' and CD_FORNECEDOR = :CD_FORNECEDOR "
                               "order by DTVALE, CD_ADIANTAMENTO"_s,
                               this);
    Tb_Vales->setObjectName(u"Tb_Vales"_s);
    // The vouchers' :CD_FORNECEDOR parameter follows the current supplier of the debt list.
    Tb_Vales->setMaster(Tb_FornecedorDebito, {{kChave, kChave}});
    // FORNECEDOR shows the supplier's name, looked up by key in the debt list.
    Tb_Vales->addLookupField(u"FORNECEDOR"_s, kChave, Tb_FornecedorDebito, kChave, u"NOME"_s);
    Tb_Vales->model()->setColumns({{u"FORNECEDOR"_s, u"FORNECEDOR"_s, 40},
                                   {u"DESCRICAO"_s, u"DESCRIÇÃO"_s, 40},
                                   colunaMoeda(u"VALOR"_s, u"VALOR"_s, 18),
                                   {u"DTVALE"_s, u"DATA VALE"_s, 12}});

    TabSheet_Estornar = new QWidget;
    TabSheet_Estornar->setObjectName(u"TabSheet_Estornar"_s);
    auto *v = new QVBoxLayout(TabSheet_Estornar);
    v->addWidget(titulo(u"   FORNECEDOR"_s, TabSheet_Estornar));
    Grid_FornecedorDebito = new app::GradeDados(TabSheet_Estornar);
    Grid_FornecedorDebito->setObjectName(u"Grid_FornecedorDebito"_s);
    Grid_FornecedorDebito->setDataset(Tb_FornecedorDebito);
    v->addWidget(Grid_FornecedorDebito, 1);
    v->addWidget(titulo(u"   VALES DO FORNECEDOR"_s, TabSheet_Estornar));
    auto *baixo = new QHBoxLayout;
    Grid_Vales = new app::GradeLancamento(TabSheet_Estornar);
    Grid_Vales->setObjectName(u"Grid_Vales"_s);
    Grid_Vales->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_Vales->setDataset(Tb_Vales);
    listaSemAcrescimo(Grid_Vales);
    // the amount and the supplier of a voucher are never changed: a wrong
    // voucher is reversed and issued again
    Grid_Vales->setColunas({app::GradeLancamento::Coluna::texto(u"DESCRICAO"_s),
                            app::GradeLancamento::Coluna::data(u"DTVALE"_s)});
    // A row is recorded by gravaCorrecao rather than by writing the dataset directly.
    Grid_Vales->gravaLinha = [this](db::Dataset &linha) { return gravaCorrecao(linha); };
    // When a correction could not be recorded, the debts are reread, so a voucher removed or
    // settled elsewhere drops out of the list.
    Grid_Vales->depoisDeGravar = [this](bool gravada) {
        if (!gravada)
            releDebitos(Tb_FornecedorDebito->isEmpty() ? 0 : Tb_FornecedorDebito->value(kChave).toInt());
    };
    Estornar_este_Vale = new QAction(u"Estornar este Vale"_s, Grid_Vales);
    Estornar_este_Vale->setObjectName(u"Estornar_este_Vale"_s);
    Grid_Vales->addAction(Estornar_este_Vale);
    Grid_Vales->setContextMenuPolicy(Qt::ActionsContextMenu);
    baixo->addWidget(Grid_Vales, 1);
    auto *total = new QVBoxLayout;
    total->addWidget(new QLabel(u"TOTAL DÉBITO"_s, TabSheet_Estornar));
    lb_TotalDebito = new QLabel(TabSheet_Estornar);
    lb_TotalDebito->setObjectName(u"lb_TotalDebito"_s);
    QFont f = lb_TotalDebito->font();
    f.setBold(true);
    lb_TotalDebito->setFont(f);
    lb_TotalDebito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb_TotalDebito->setMinimumWidth(120);
    total->addWidget(lb_TotalDebito);
    total->addStretch(1);
    baixo->addLayout(total);
    v->addLayout(baixo, 1);
    PageControl->addTab(TabSheet_Estornar, u"Estornar/ Alterar Vales"_s);

    app::conecta(Estornar_este_Vale, &QAction::triggered, this, [this] { Estornar_este_ValeClick(); });
    // the voucher being corrected is recorded before another supplier's are shown
    Tb_FornecedorDebito->BeforeScroll = [this] {
        if (!Grid_Vales->registraLinha())
            throw db::Abort();
    };
    // The total follows both the opening and the closing of the voucher list, so it goes to zero
    // when the list closes.
    connect(Tb_Vales, &db::Dataset::opened, this, [this] { app::protege([this] { mostraTotal(); }); });
    connect(Tb_Vales, &db::Dataset::closed, this, [this] { app::protege([this] { mostraTotal(); }); });
}

// ---------------------------------------------------------------------------
// issuing

void FrmMontaVale::ConsultaChange()
{
    // Moves to a supplier whose name matches the text as it is typed.
    Tb_Fornecedor->locate(u"NOME"_s, EDIT_CONSULTA->text(), true, true);
}

void FrmMontaVale::CB_MarcarTodosClick()
{
    // Ticks or unticks every row of the issuing list to match the check box.
    marcaTodos(*Tb_Fornecedor, kMarca, CB_MarcarTodos->isChecked());
}

// Issues with the issuing list passed in; pending changes are kept, and rule messages use the
// information icon. Returns whether the issue went through.
bool FrmMontaVale::lancaComALista(const std::function<void(db::Transaction &)> &lanca)
{
    app::OpcoesAplicacao opcoes;
    opcoes.manterPendentes = true;
    opcoes.modo.iconeDasRegras = QMessageBox::Information;
    return app::AplicaAlteracoes({Tb_Fornecedor}, lanca, opcoes);
}

void FrmMontaVale::Lancar_este_valeClick()
{
    // The typed row is recorded first, so the amount read is the one on screen; an empty list
    // issues nothing.
    if (!Grid_Fornecedor->registraLinha() || Tb_Fornecedor->isEmpty())
        return;
    // Key, amount and name are read before issuing, because the list is reread afterwards.
    const Vale vale{Tb_Fornecedor->value(kChave).toInt(), Tb_Fornecedor->decimal(kValorVale)};
    const QString nome = Tb_Fornecedor->text(u"NOME"_s).trimmed();
    const QDate data = EDIT_DATA->data();
    if (!lancaComALista([&](db::Transaction &tx) { lancaVale(tx, vale, data); }))
        return;
    // Rereading shows the new debit and returns to the same supplier.
    releLista(vale.fornecedor);
    // cash went out without a question: the window says what was issued
    lb_Status->setText(u"Vale lançado: %1 - R$ %2"_s.arg(nome, db::formatNumber(vale.valor, u"#,##0.00"_s)));
}

void FrmMontaVale::Lancar_vales_marcadosClick()
{
    if (!Grid_Fornecedor->registraLinha())
        return;
    QList<Vale> marcados;
    // Every ticked row is collected with its amount at two places, whatever the current row is.
    for (int linha = 0; linha < Tb_Fornecedor->recordCount(); ++linha) {
        if (marcado(*Tb_Fornecedor, linha, kMarca))
            marcados.append({Tb_Fornecedor->value(linha, kChave).toInt(),
                             db::Decimal::fromVariant(Tb_Fornecedor->value(linha, kValorVale), 2)});
    }
    const QDate data = EDIT_DATA->data();
    if (!lancaComALista([&](db::Transaction &tx) { lancaValesMarcados(tx, marcados, data); }))
        return;
    // After the reread, the cursor returns to whichever supplier was current before.
    releLista(Tb_Fornecedor->isEmpty() ? 0 : Tb_Fornecedor->value(kChave).toInt());
    // The mark-all box is unticked with its signals blocked, so nothing reacts to the change.
    const QSignalBlocker semMarcar(CB_MarcarTodos);
    CB_MarcarTodos->setChecked(false);
}

// Closing and reopening rereads the suppliers; locating by key returns to the given supplier, and
// 0 is passed when the list was empty.
void FrmMontaVale::releLista(int fornecedor)
{
    Tb_Fornecedor->close();
    Tb_Fornecedor->open();
    Tb_Fornecedor->locate(kChave, fornecedor);
}

// ---------------------------------------------------------------------------
// correcting and reversing

void FrmMontaVale::releDebitos(int fornecedor)
{
    // Rereads nothing while the voucher being corrected cannot be recorded, leaving that supplier
    // in place.
    if (!Grid_Vales->registraLinha())
        return;
    Tb_FornecedorDebito->close();
    Tb_FornecedorDebito->open();
    Tb_FornecedorDebito->locate(kChave, fornecedor);
}

void FrmMontaVale::mostraTotal()
{
    // Adds up the open vouchers at two places, for example 10.50 + 4.25 = 14.75, and gives 0.00
    // when the list is closed.
    db::Decimal total(0, 2);
    if (Tb_Vales->isActive()) {
        for (int i = 0; i < Tb_Vales->recordCount(); ++i)
            total += db::Decimal::fromVariant(Tb_Vales->value(i, u"VALOR"_s), 2);
    }
    lb_TotalDebito->setText(app::FormataNumero(total, 2));
    // Reversing is offered only while the current supplier has open vouchers.
    Estornar_este_Vale->setEnabled(Tb_Vales->isActive() && !Tb_Vales->isEmpty());
}

bool FrmMontaVale::gravaCorrecao(db::Dataset &linha)
{
    // Key, trimmed description and date are read from the edited row; amount and supplier are not
    // sent.
    const int chave = linha.value(u"CD_ADIANTAMENTO"_s).toInt();
    const QString descricao = linha.text(u"DESCRICAO"_s).trimmed();
    const QDate data = linha.value(u"DTVALE"_s).toDate();
    const std::optional<app::Recusa> recusa =
        app::tentaAcao(*linha.connection(), [&](db::Transaction &tx) { corrigeVale(tx, chave, descricao, data); });
    if (recusa && !recusa->campo().isEmpty())
        throw *recusa; // the row stays as typed, the cursor on the field
    if (recusa)
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Warning)); // gone or settled meanwhile
    return !recusa;
}

// Records any pending correction first, then asks before reversing; key and supplier are read
// before the question while the row is still current.
void FrmMontaVale::Estornar_este_ValeClick()
{
    if (!Tb_Vales->isActive() || Tb_Vales->isEmpty() || !Grid_Vales->registraLinha())
        return;
    const int chave = Tb_Vales->value(u"CD_ADIANTAMENTO"_s).toInt();
    const int fornecedor = Tb_Vales->value(kChave).toInt();
    if (!app::msg::confirma(u"Deseja realmente Estornar este Vale?"_s))
        return;
    const std::optional<app::Recusa> recusa =
        app::tentaAcao(*Tb_Vales->connection(), [&](db::Transaction &tx) { estornaVale(tx, chave); });
    // Debts are reread whether or not the reversal was refused, so the lists show what the
    // database now holds.
    releDebitos(fornecedor);
    // the issuing list shows the new debit, unless marks or amounts typed
    // there still wait for the next issue
    if (!Tb_Fornecedor->hasPendingChanges() && !Tb_Fornecedor->isEditing())
        releLista(Tb_Fornecedor->isEmpty() ? 0 : Tb_Fornecedor->value(kChave).toInt());
    // Any refusal is shown only after the lists are reread.
    if (recusa)
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Warning));
}

// ---------------------------------------------------------------------------

void FrmMontaVale::mostraAba(QWidget *aba)
{
    // Switching tabs here also runs the currentChanged hook: debts are reread, or the pending
    // voucher is recorded.
    PageControl->setCurrentWidget(aba);
}

bool FrmMontaVale::FormClose()
{
    // corrections of the vouchers are saved; a refused one keeps the window
    if (!Grid_Vales->registraLinha())
        return false;
    // marks and amounts not issued are dropped
    Tb_Fornecedor->close();
    // Returning true lets the window close; returning false above keeps it open with the refused
    // row.
    Tb_FornecedorDebito->close();
    return true;
}

} // namespace suppliers
