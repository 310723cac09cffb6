/*
 * Lists the cheques found by the criteria panel so they can be corrected in the grid, marked, and
 * written off with a chosen type and the date in "DT BAIXA". A write-off can also be undone, or a
 * cheque deleted. The list dataset belongs to the panel; this form only sets its columns and edits
 * it. Every change stays pending there until grava writes it through app::AplicaAlteracoes in one
 * transaction, together with the undone write-offs held in m_desfeitas and any record the calling
 * action adds. The list is re-read only after abandonaAlteracoes agreed or after a successful
 * write.
 */
#include "cheques/frmalteracheque.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/barrabusca.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/formulario.h"
#include "app/globais.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "cheques/lancamento.h"
#include "cheques/painelcriterios.h"
#include "db/dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

app::RegistroJanela<FrmAlteraCheque> registro(u"Alteracao_e_baixa_de_cheques"_s);

// The ten search criteria, handed to PainelCriterios as its legends.
const QStringList kLegendas = {u"DATA VENCIMENTO"_s, u"DATA RECEBIMENTO"_s, u"PORTADOR"_s, u"EMITENTE"_s,
                               u"TIPO SAIDA"_s, u"N. CHEQUE"_s, u"CONTA"_s, u"TODOS A VENCER"_s,
                               u"BAIXADOS (POR DATA)"_s, u"BAIXADOS (TODOS)"_s};

} // namespace

FrmAlteraCheque::FrmAlteraCheque(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmAlteraCheque"_s);
    setWindowTitle(u"Alteração e Baixa de Cheques"_s);

    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(u"Alteração e Baixa de Cheques"_s, this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    topo->addWidget(titulo, 1);
    auto *rotuloBaixa = new QLabel(u"DT BAIXA"_s, this);
    EDIT_DTBAIXA = new app::EditData(this);
    EDIT_DTBAIXA->setObjectName(u"EDIT_DTBAIXA"_s);
    EDIT_DTBAIXA->setMaximumWidth(140);
    rotuloBaixa->setBuddy(EDIT_DTBAIXA);
    topo->addWidget(rotuloBaixa);
    topo->addWidget(EDIT_DTBAIXA);
    v->addLayout(topo);

    auto *busca = new QHBoxLayout;
    Criterios = new PainelCriterios(kLegendas, this);
    // Not created here: the grid and every action work on the panel's dataset, so
    // Criterios->localiza() refills the same object the grid shows.
    Q_Cheques = Criterios->Q_Cheques;
    // a cheque another workstation changed since it was read is not
    // overwritten in the cells changed here
    Q_Cheques->setCheckChangedCells(true);
    busca->addWidget(Criterios, 1);
    Localizar = app::botaoDaBarra(this, busca, u"Localizar"_s, u"&Localizar"_s, {.tomaFoco = true});
    Gravar = app::botaoDaBarra(this, busca, u"Gravar"_s, u"&Gravar"_s, {.tomaFoco = true});
    Sair = app::botaoDaBarra(this, busca, u"Sair"_s, u"&Sair"_s, {.tomaFoco = true});
    v->addLayout(busca);

    auto *marcas = new QHBoxLayout;
    CB_MarcarTodos = new QCheckBox(u"Marcar/Desmarcar Todos"_s, this);
    CB_MarcarTodos->setObjectName(u"CB_MarcarTodos"_s);
    marcas->addWidget(CB_MarcarTodos);
    marcas->addSpacing(30);
    marcas->addWidget(Criterios->Painel_Ordem);
    marcas->addStretch(1);
    v->addLayout(marcas);

    Q_Cheques->model()->setColumns({db::DatasetModel::Column::check(u"MARCOU"_s, QString(), true),
                                    {u"DT_VENCIMENTO"_s, u"DT VENC"_s, 11},
                                    {u"DT_RECEBIMENTO"_s, u"DT REC"_s, 11},
                                    {u"DTBAIXA"_s, u"DT BAIXA"_s, 11},
                                    {u"NUM_CHEQUE"_s, u"N. CHEQUE"_s, 10},
                                    {u"CONTA"_s, u"CONTA"_s, 10},
                                    {u"BANCO"_s, u"BANCO"_s, 16},
                                    db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, u"#,##0.00"_s),
                                    {u"CLIENTE"_s, u"PORTADOR"_s, 30},
                                    {u"EMITENTE"_s, u"EMITENTE"_s, 30},
                                    {u"TIPO"_s, u"TIPO SAIDA"_s, 16},
                                    {u"OBS"_s, u"OBS"_s, 30}});
    Grid_Cheques = new app::GradeLancamento(this);
    Grid_Cheques->setObjectName(u"Grid_Cheques"_s);
    Grid_Cheques->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_Cheques->setDataset(Q_Cheques);
    Grid_Cheques->opcoes.acrescenta = false;
    Grid_Cheques->opcoes.perguntaAoSair.clear(); // a row only goes into the list; "&Gravar" writes it
    using Coluna = app::GradeLancamento::Coluna;
    // the mark is a check box in its cell; number and value are not typed
    Grid_Cheques->setColunas({Coluna::texto(u"MARCOU"_s), Coluna::data(u"DT_VENCIMENTO"_s),
                              Coluna::data(u"DT_RECEBIMENTO"_s), Coluna::data(u"DTBAIXA"_s),
                              Coluna::texto(u"CONTA"_s), Coluna::texto(u"BANCO"_s),
                              Coluna::escolha(u"CLIENTE"_s, u"CD_CLIENTE"_s, Criterios->Q_Clientes, u"CD_CLIENTE"_s,
                                              u"Localize o cliente"_s, {{u"NOME"_s, u"CLIENTE"_s}}),
                              Coluna::texto(u"EMITENTE"_s),
                              Coluna::escolha(u"TIPO"_s, u"CD_TIPOSAIDA"_s, Criterios->Q_TipoSaida,
                                              u"CD_TIPOSAIDA"_s, u"Localize o tipo"_s, {{u"NOME"_s, u"TIPO"_s}}),
                              Coluna::texto(u"OBS"_s)});
    // Each action is owned by the grid and added to it, so the ActionsContextMenu policy set below
    // lists it in the grid's context menu.
    auto acao = [&](const QString &nome, const QString &legenda) {
        auto *a = new QAction(legenda, Grid_Cheques);
        a->setObjectName(nome);
        Grid_Cheques->addAction(a);
        return a;
    };
    Apagar_Este_Cheque = acao(u"Apagar_Este_Cheque"_s, u"Apagar Este Cheque"_s);
    Apagar_tipo_saida = acao(u"Apagar_tipo_saida"_s, u"Apagar tipo saida"_s);
    Colocar_Tipo_Saida = acao(u"Colocar_Tipo_Saida"_s, u"Colocar Tipo Saida em Cheques Marcados"_s);
    Grid_Cheques->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Cheques, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    lb_TotalCheques = app::totalDoRodape(rodape, u"TOTAL CHEQUES"_s, u"lb_TotalCheques"_s, this);
    lb_TotalMarcado = app::totalDoRodape(rodape, u"TOTAL MARCADO"_s, u"lb_TotalMarcado"_s, this);
    Totalizar = app::botaoDaBarra(this, rodape, u"Totalizar"_s, u"Totalizar Marcados"_s, {.tomaFoco = true});
    v->addLayout(rodape);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(CB_MarcarTodos, &QCheckBox::clicked, this, [this] { CB_MarcarTodosClick(); });
    app::conecta(Apagar_Este_Cheque, &QAction::triggered, this, [this] { Apagar_Este_ChequeClick(); });
    app::conecta(Apagar_tipo_saida, &QAction::triggered, this, [this] { Apagar_tipo_saidaClick(); });
    app::conecta(Colocar_Tipo_Saida, &QAction::triggered, this, [this] { Colocar_Tipo_SaidaClick(); });
    app::conecta(Totalizar, &QPushButton::clicked, this, [this] { TotalizarClick(); });
    // A row still being typed is registered into the dataset before the panel reorders the list.
    Criterios->antesDeOrdenar = [this] { Grid_Cheques->registraLinha(); };
    // The actions are re-evaluated whenever the list opens, closes or its rows change.
    for (auto sinal : {&db::Dataset::opened, &db::Dataset::closed, &db::Dataset::rowsChanged})
        connect(Q_Cheques, sinal, this, [this] { ajustaAcoes(); });

    // FormCreate: the customers and types; no cheque until the first search
    Criterios->abre();
    // Called once here because no signal has fired yet; with no cheque read, all three actions
    // start disabled.
    ajustaAcoes();
}

// Deleting needs rows and a master user (UsuarioMaster equal to "S" after trimming); clearing or
// setting a write-off type needs only rows.
void FrmAlteraCheque::ajustaAcoes()
{
    const bool temLinhas = Q_Cheques->isActive() && !Q_Cheques->isEmpty();
    Apagar_Este_Cheque->setEnabled(temLinhas && app::UsuarioMaster.trimmed() == u"S"_s);
    Apagar_tipo_saida->setEnabled(temLinhas);
    Colocar_Tipo_Saida->setEnabled(temLinhas);
}

// False while no list is open. Otherwise it is true for an unregistered grid row or any change the
// dataset holds, marks included, since a mark is an edited cell.
bool FrmAlteraCheque::temAlteracoes()
{
    if (!Q_Cheques->isActive())
        return false;
    const bool linha = Grid_Cheques->linhaPendente();
    return linha || Q_Cheques->hasPendingChanges();
}

// Returns true at once when nothing is pending, and false, leaving everything in place, when the
// user declines. On consent an edit in progress is cancelled before the cached updates are
// discarded. m_desfeitas is cleared too, since its cheques belonged to the discarded changes.
bool FrmAlteraCheque::abandonaAlteracoes()
{
    if (!temAlteracoes())
        return true;
    if (!app::FormCadastro::confirmaCancelamento())
        return false;
    if (Q_Cheques->isEditing())
        Q_Cheques->cancel();
    Q_Cheques->cancelUpdates();
    m_desfeitas = {};
    return true;
}

// Asks nothing: callers have either passed abandonaAlteracoes or just written everything.
void FrmAlteraCheque::releLista()
{
    Criterios->localiza();
    TotalizarClick();
}

void FrmAlteraCheque::LocalizarClick()
{
    if (abandonaAlteracoes())
        releLista();
}

// m_desfeitas is copied before the write, and only a successful write clears it, so after a
// refusal the same cheques are recorded again with the next attempt. With none undone, tambem is
// passed through unchanged, possibly empty.
bool FrmAlteraCheque::grava(const std::function<void(db::Transaction &)> &tambem)
{
    app::OpcoesAplicacao opcoes;
    // what was typed is not lost to a refusal: it stays, to be written again
    opcoes.manterPendentes = true;
    // Names a row in messages by its number, e.g. "CHEQUE Nº 1234".
    opcoes.nomeDaLinha = [](const db::RowView &r) {
        return u"CHEQUE Nº "_s + r.value(u"NUM_CHEQUE"_s).toString();
    };
    const BaixaDesfeita desfeitas = m_desfeitas;
    std::function<void(db::Transaction &)> registra = tambem;
    if (!desfeitas.cheques.isEmpty()) {
        // The undone write-offs are recorded first, then the caller's record, in the same
        // transaction as the list's changes.
        registra = [desfeitas, tambem](db::Transaction &tx) {
            registraBaixaDesfeita(tx, desfeitas);
            if (tambem)
                tambem(tx);
        };
    }
    if (!app::AplicaAlteracoes({Q_Cheques}, registra, opcoes))
        return false;
    m_desfeitas = {};
    return true;
}

void FrmAlteraCheque::GravarClick()
{
    if (!Q_Cheques->isActive() || !Grid_Cheques->registraLinha())
        return;
    grava();
}

// Sets MARCOU to "S" or "N" following the box's new state, skipping rows that already hold that
// mark after trimming. With marks S, N, N and the box checked, only rows 1 and 2 are edited. The
// cursor visits each edited row and returns to its former row when there was one.
void FrmAlteraCheque::CB_MarcarTodosClick()
{
    if (!Q_Cheques->isActive() || !Grid_Cheques->registraLinha())
        return;
    const QString marca = CB_MarcarTodos->isChecked() ? u"S"_s : u"N"_s;
    const int atual = Q_Cheques->recNo();
    for (int i = 0; i < Q_Cheques->recordCount(); ++i) {
        if (Q_Cheques->value(i, u"MARCOU"_s).toString().trimmed() == marca)
            continue;
        Q_Cheques->setRecNo(i);
        Q_Cheques->edit();
        Q_Cheques->setValue(u"MARCOU"_s, marca);
        Q_Cheques->post();
    }
    if (atual >= 0)
        Q_Cheques->setRecNo(atual);
}

// Acts on the current row. Its key and value enter m_desfeitas only when it held a type and is not
// listed yet, so undoing the same cheque twice adds its value once. A row with no type is still
// cleared but not recorded.
void FrmAlteraCheque::Apagar_tipo_saidaClick()
{
    if (!Q_Cheques->isActive() || Q_Cheques->isEmpty() || !Grid_Cheques->registraLinha())
        return;
    // a write-off stored is undone in the record when the list is written
    const int chave = Q_Cheques->value(u"CD_CHEQUE"_s).toInt();
    if (!Q_Cheques->isNull(u"CD_TIPOSAIDA"_s) && !m_desfeitas.cheques.contains(chave)) {
        m_desfeitas.cheques << chave;
        m_desfeitas.total += db::Decimal::fromVariant(Q_Cheques->value(u"VALOR"_s), 2);
    }
    Q_Cheques->edit();
    Q_Cheques->setValue(u"CD_TIPOSAIDA"_s, QVariant());
    Q_Cheques->setValue(u"DTBAIXA"_s, QVariant());
    Q_Cheques->post();
}

void FrmAlteraCheque::Colocar_Tipo_SaidaClick()
{
    if (!Q_Cheques->isActive() || Q_Cheques->isEmpty() || !Grid_Cheques->registraLinha())
        return;
    const std::optional<QVariant> escolhido =
        app::escolheNaLista(Criterios->Q_TipoSaida, u"CD_TIPOSAIDA"_s, {}, u"Localize o tipo"_s,
                            {{u"NOME"_s, u"TIPO"_s}}, this);
    // A cancelled choice gives type 0, refused by the same message as a missing date.
    const int tipo = escolhido ? escolhido->toInt() : 0;
    const QDate baixa = EDIT_DTBAIXA->data();
    if (tipo < 1 || !baixa.isValid()) {
        app::msg::informacao(u"Tipo de Saida Invalido, ou Sem Data da Baixa"_s);
        return;
    }
    // Only rows marked "S" are written off: each gets the type and date and is unmarked. Two
    // marked cheques of 100.00 and 50.50 give keys for both and a total of 150.50. With none
    // marked, the list's other changes are still written, without a write-off record.
    Baixa baixados{{}, tipo, baixa, db::Decimal(0, 2)};
    for (int i = 0; i < Q_Cheques->recordCount(); ++i) {
        if (Q_Cheques->value(i, u"MARCOU"_s).toString().trimmed() != u"S"_s)
            continue;
        Q_Cheques->setRecNo(i);
        Q_Cheques->edit();
        Q_Cheques->setValue(u"CD_TIPOSAIDA"_s, tipo);
        Q_Cheques->setValue(u"DTBAIXA"_s, baixa);
        Q_Cheques->setValue(u"MARCOU"_s, u"N"_s);
        Q_Cheques->post();
        baixados.cheques << Q_Cheques->value(u"CD_CHEQUE"_s).toInt();
        baixados.total += db::Decimal::fromVariant(Q_Cheques->value(u"VALOR"_s), 2);
    }
    // the write-offs with every other change of the list
    if (!grava(baixados.cheques.isEmpty() ? std::function<void(db::Transaction &)>()
                                          : [&](db::Transaction &tx) { registraBaixa(tx, baixados); }))
        return;
    // Reached only after a successful write: the box is cleared to match the now unmarked rows.
    CB_MarcarTodos->setChecked(false);
    releLista();
}

// Recomputed first, so the master-user and non-empty checks reflect the state at the moment the
// action fires.
void FrmAlteraCheque::Apagar_Este_ChequeClick()
{
    ajustaAcoes();
    if (!Apagar_Este_Cheque->isEnabled() || !Grid_Cheques->registraLinha())
        return;
    if (!app::msg::perguntaDestrutiva(u"Deseja Realmente Apagar este cheque ?"_s, QMessageBox::Information))
        return;
    // Key, number and value are read before remove, since the removed row can no longer be read.
    // The list is re-read only if the deletion and its record were written.
    const ChequeApagado apagado{Q_Cheques->value(u"CD_CHEQUE"_s).toInt(), Q_Cheques->value(u"NUM_CHEQUE"_s).toInt(),
                                db::Decimal::fromVariant(Q_Cheques->value(u"VALOR"_s), 2)};
    Q_Cheques->remove();
    if (grava([&](db::Transaction &tx) { registraApagado(tx, apagado); }))
        releLista();
}

// The second label shows the panel's total(true) as the marked total; both are formatted by
// emReais.
void FrmAlteraCheque::TotalizarClick()
{
    lb_TotalCheques->setText(PainelCriterios::emReais(Criterios->total()));
    lb_TotalMarcado->setText(PainelCriterios::emReais(Criterios->total(true)));
}

// Closing goes ahead only when nothing is pending or the user agrees to drop it.
bool FrmAlteraCheque::FormClose()
{
    return abandonaAlteracoes();
}

} // namespace cheques
