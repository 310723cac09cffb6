/*
 * Builds the common body of the milk and products payment sheet windows and runs it. abreFolha
 * loads the FOLHAPGTO row and the supplier lines for the current sheet date, decides whether the
 * side is posted, and ties the voucher grid and an optional detail dataset to the current line.
 * Each change goes through executa or efetuaPagamento, which run one action in a transaction;
 * releFolha then rereads the sheet, lines and details, and ajustaEstado enables or disables the
 * controls. A refusal of kind Encerrado makes the window read-only through ficaSomenteLeitura,
 * which rebinds the details to the posted statements. Subclasses fill the layouts left empty and
 * override the virtual hooks.
 */
#include "suppliers/janelafolha.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/barrabotoes.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// PDATA is bound in abreFolha; this row holds the side's posted flag and the totals named in
// Opcoes.
const QString kFolha = u"SELECT * FROM FOLHAPGTO WHERE DATA = :PDATA"_s;
const QString kPergunta = u"Esta operação não pode ser revertida !Deseja Realmente pagar fornecedores escolhidos ?"_s;
const QString kSucesso = u"Pagamento efetuado com sucesso!"_s;
// Display mask for the sheet totals only; the line amounts use the window's own formatoLinha.
const QString kMoeda = u"R$ #,##0.00"_s;

// A right-aligned, framed, empty label; its text comes later from app::liga, once it is bound to a
// dataset field.
QLabel *valor(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(120);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

JanelaFolha::JanelaFolha(const Opcoes &opcoes, QWidget *pai) : app::Janela(pai), m_opcoes(opcoes)
{
    db::Connection *conn = app::principal()->DB_Corvena;
    Tb_Folha = new db::Dataset(conn, kFolha, this);
    Tb_Folha->setObjectName(u"Tb_Folha"_s);
    Q_Linhas = new db::Dataset(conn, opcoes.sqlLinhas, this);
    Q_Linhas->setObjectName(u"Q_Linhas"_s);
    // Q_Vales gets no SQL here; ligaDetalhes sets it once abreFolha knows whether the side is
    // posted.
    Q_Vales = new db::Dataset(conn, this);
    Q_Vales->setObjectName(u"Q_Vales"_s);
    // The voucher grid shows the mark in ACAO as a check column, and VALOR with two decimals in a
    // 14-wide column.
    auto valorVale = db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, u",0.00"_s);
    valorVale.width = 14;
    Q_Vales->model()->setColumns({db::DatasetModel::Column::check(u"ACAO"_s, {}),
                                  {u"DTVALE"_s, u"DT VALE"_s, 10},
                                  {u"DESCRICAO"_s, u"DESCRIÇÃO"_s, 33},
                                  valorVale});

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);

    // the top band
    auto *banda = new QHBoxLayout;
    Label_Titulo = new QLabel(opcoes.titulo, this);
    Label_Titulo->setObjectName(u"Label_Titulo"_s);
    QFont negrito = Label_Titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    Label_Titulo->setFont(negrito);
    banda->addWidget(Label_Titulo);
    banda->addSpacing(30);
    Edit_DataFolha = app::campoNaLinha(banda, new app::EditData(this), u"Edit_DataFolha"_s, u"DATA FOLHA"_s);
    Edit_DataFolha->setReadOnly(true);
    Edit_DataFolha->setMaximumWidth(140);
    Edit_DataFolha->setFocusPolicy(Qt::NoFocus);
    Edit_DataFolha->editor()->setFocusPolicy(Qt::NoFocus);
    banda->addSpacing(30);
    // Left empty here for the window's own buttons, which a subclass reaches through bandaTopo().
    m_botoes = new QHBoxLayout;
    banda->addLayout(m_botoes);
    banda->addStretch(1);
    Bt_Sair = app::botaoDaBarra(this, banda, u"Bt_Sair"_s, u"&Sair"_s, {.tomaFoco = true});
    principal->addLayout(banda);

    // the lines, and beside them the current line
    auto *meio = new QHBoxLayout;
    auto *colunaGrade = new QVBoxLayout;
    Grid_Fornecedores = new app::GradeDados(this);
    Grid_Fornecedores->setObjectName(u"Grid_Fornecedores"_s);
    Grid_Fornecedores->setDataset(Q_Linhas);
    Grid_Fornecedores->setContextMenuPolicy(Qt::ActionsContextMenu);
    colunaGrade->addWidget(Grid_Fornecedores, 1);
    // m_sobGrade and m_ladoGrade stay empty here; subclasses fill them through sobGrade() and
    // ladoGrade().
    m_sobGrade = new QVBoxLayout;
    colunaGrade->addLayout(m_sobGrade);
    meio->addLayout(colunaGrade, 1);
    m_ladoGrade = new QVBoxLayout;
    auto *grupoLinha = new QGroupBox(opcoes.tituloLinha, this);
    grupoLinha->setObjectName(u"GB_Linha"_s);
    auto *linha = new QFormLayout(grupoLinha);
    lb_Credito = valor(grupoLinha, u"lb_Credito"_s);
    lb_Haver = valor(grupoLinha, u"lb_Haver"_s);
    lb_Liquido = valor(grupoLinha, u"lb_Liquido"_s);
    linha->addRow(u"CREDITO"_s, lb_Credito);
    linha->addRow(u"HAVER"_s, lb_Haver);
    linha->addRow(u"LIQUIDO"_s, lb_Liquido);
    auto *lado = new QVBoxLayout;
    lado->addLayout(m_ladoGrade);
    lado->addWidget(grupoLinha);
    lado->addStretch(1);
    meio->addLayout(lado);
    principal->addLayout(meio, 3);

    // the details, and beside them the sheet
    auto *baixo = new QHBoxLayout;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    TabSheet_Vales = new QWidget(PageControl);
    TabSheet_Vales->setObjectName(u"TabSheet_Vales"_s);
    auto *vales = new QVBoxLayout(TabSheet_Vales);
    auto *topoVales = new QHBoxLayout;
    topoVales->addWidget(new QLabel(u"HAVER"_s, TabSheet_Vales));
    topoVales->addSpacing(30);
    CK_MarcarTodos = new QCheckBox(u"Marcar/Desmarcar Todos"_s, TabSheet_Vales);
    CK_MarcarTodos->setObjectName(u"CK_MarcarTodos"_s);
    topoVales->addWidget(CK_MarcarTodos);
    topoVales->addStretch(1);
    vales->addLayout(topoVales);
    Grid_Vales = new app::GradeDados(TabSheet_Vales);
    Grid_Vales->setObjectName(u"Grid_Vales"_s);
    Grid_Vales->setDataset(Q_Vales);
    // Context actions of the voucher grid; ajustaVales is the only code that enables them.
    Desmarcar_Este = app::acaoDaLista(Grid_Vales, u"Desmarcar_Este"_s, u"Desmarcar Este"_s);
    Marcar_Este = app::acaoDaLista(Grid_Vales, u"Marcar_Este"_s, u"Marcar Este"_s);
    vales->addWidget(Grid_Vales, 1);
    PageControl->addTab(TabSheet_Vales, u"VALES"_s);
    baixo->addWidget(PageControl, 1);

    auto *folha = new QVBoxLayout;
    GB_TotalFolha = new QGroupBox(opcoes.tituloTotais, this);
    GB_TotalFolha->setObjectName(u"GB_TotalFolha"_s);
    auto *totais = new QFormLayout(GB_TotalFolha);
    lb_TotalCredito = valor(GB_TotalFolha, u"lb_TotalCredito"_s);
    lb_TotalHaver = valor(GB_TotalFolha, u"lb_TotalHaver"_s);
    lb_TotalLiquido = valor(GB_TotalFolha, u"lb_TotalLiquido"_s);
    totais->addRow(u"TOTAL  CREDITO"_s, lb_TotalCredito);
    totais->addRow(u"TOTAL HAVER"_s, lb_TotalHaver);
    totais->addRow(u"TOTAL LIQUIDO"_s, lb_TotalLiquido);
    folha->addWidget(GB_TotalFolha);
    Bt_Pagar = app::botaoDaBarra(this, folha, u"Bt_Pagar"_s, u"PAGAR"_s, {.tomaFoco = true});
    Bt_Imprimir = app::botaoDaBarra(this, folha, u"Bt_Imprimir"_s, u"IMPRIMIR"_s, {.tomaFoco = true});
    folha->addStretch(1);
    baixo->addLayout(folha);
    principal->addLayout(baixo, 2);

    // The line labels follow the current record of Q_Linhas; the total labels follow the single
    // Tb_Folha row.
    app::liga(lb_Credito, Q_Linhas, opcoes.credito, opcoes.formatoLinha);
    app::liga(lb_Haver, Q_Linhas, opcoes.haver, opcoes.formatoLinha);
    app::liga(lb_Liquido, Q_Linhas, opcoes.liquido, opcoes.formatoLinha);
    app::liga(lb_TotalCredito, Tb_Folha, opcoes.totalCredito, kMoeda);
    app::liga(lb_TotalHaver, Tb_Folha, opcoes.totalHaver, kMoeda);
    app::liga(lb_TotalLiquido, Tb_Folha, opcoes.totalLiquido, kMoeda);

    Imprimir_Lista_Geral = acaoDaGrade(u"Imprimir_Lista_Geral"_s, u"Imprimir Lista geral"_s);

    app::conecta(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(Bt_Pagar, &QPushButton::clicked, this, [this] { Bt_PagarClick(); });
    app::conecta(Bt_Imprimir, &QPushButton::clicked, this, [this] { imprime(Impressao::ListaGeral); });
    app::conecta(Imprimir_Lista_Geral, &QAction::triggered, this, [this] { imprime(Impressao::ListaGeral); });
    app::conecta(Marcar_Este, &QAction::triggered, this, [this] { Marcar_EsteClick(); });
    app::conecta(Desmarcar_Este, &QAction::triggered, this, [this] { Desmarcar_EsteClick(); });
    app::conecta(CK_MarcarTodos, &QCheckBox::clicked, this, [this] { CK_MarcarTodosClick(); });
    // Clicking a column title sorts the lines by that field, which also sets the order naTela
    // hands to the printouts.
    connect(Grid_Fornecedores, &app::GradeDados::tituloClicado, this,
            [this](const QString &campo) { Q_Linhas->setIndexFieldNames({campo}); });
    connect(Q_Linhas, &db::Dataset::scrolled, this, [this] { app::protege([this] { mostraLinha(); }); });
    // Each open or close of Q_Vales recomputes the voucher actions and the "all" box, so neither
    // reflects a closed dataset.
    connect(Q_Vales, &db::Dataset::opened, this, [this] { ajustaVales(); });
    connect(Q_Vales, &db::Dataset::closed, this, [this] { ajustaVales(); });
    // work starts at the suppliers' lines (never at "Sair", which a stray
    // Enter would press)
    setFocoInicial(Grid_Fornecedores);
}

QAction *JanelaFolha::acaoDaGrade(const QString &nome, const QString &legenda)
{
    return app::acaoDaLista(Grid_Fornecedores, nome, legenda);
}

// The tab is inserted at index 0 and made current, so it comes before VALES. Only one detail is
// kept, and a second call replaces it. The detail is bound at the next ligaDetalhes, so calling
// this before abreFolha binds it from the start.
void JanelaFolha::abaDetalhe(const QString &titulo, const QString &objeto, QWidget *conteudo, db::Dataset *detalhe,
                             std::function<QString(bool)> sql)
{
    conteudo->setObjectName(objeto);
    PageControl->insertTab(0, conteudo, titulo);
    PageControl->setCurrentIndex(0);
    m_detalhe = detalhe;
    m_sqlDetalhe = std::move(sql);
}

// ---------------------------------------------------------------------------
// reading the sheet

void JanelaFolha::abreFolha()
{
    // The date comes from the global at each call; later rereads through releFolha keep this
    // m_data.
    m_data = app::DataFolhaAtual;
    Edit_DataFolha->setData(m_data);
    Tb_Folha->setParam(u"PDATA"_s, m_data);
    Tb_Folha->open();
    const QString lancado = m_opcoes.lado == LadoFolha::Leite ? u"FOLHALANCADA"_s : u"PRODUTOSPAGOS"_s;
    // The side counts as posted when the global says so, when the date has no FOLHAPGTO row, or
    // when the side's flag (FOLHALANCADA for milk, PRODUTOSPAGOS for products) is "S" after
    // trimming, so " S" counts and "N" does not.
    m_lancada = app::FolhaJaLancada || Tb_Folha->isEmpty() || Tb_Folha->text(lancado).trimmed() == u"S"_s;
    std::optional<app::Recusa> recusa;
    if (!m_lancada) {
        // the sheet's totals as its lines make them
        recusa = app::tentaAcao(
            *Tb_Folha->connection(), [&](db::Transaction &tx) { somaTotais(tx, m_opcoes.lado, m_data); },
            app::FalhaDoBanco::Erro);
        if (recusa && recusa->tipo() == app::Recusa::Tipo::Encerrado)
            m_lancada = true;
    }
    // The details are bound only after the posted state is final, so they get the right statement.
    // Tb_Folha is then refreshed to show the totals somaTotais wrote.
    ligaDetalhes();
    Tb_Folha->refresh();
    Q_Linhas->setParam(u"PDTPAGAMENTO"_s, m_data);
    Q_Linhas->open();
    ajustaEstado();
    // The refusal is shown last, after the window already shows the sheet as it was read.
    if (recusa)
        app::mostraRecusa(*recusa);
}

void JanelaFolha::ligaDetalhes()
{
    // being built: by supplier and date; posted: what each line settled
    QList<QPair<QString, QString>> ligacoes = {{u"PCDFORNECEDOR"_s, u"CD_FORNECEDOR"_s},
                                               {u"PDATA"_s, u"DATAFOLHA"_s}};
    // A third parameter, PCDPAGFORNECEDOR, is bound only on a posted side, matching the posted
    // statements from sqlValesDaLinha and m_sqlDetalhe.
    if (m_lancada)
        ligacoes.append({u"PCDPAGFORNECEDOR"_s, u"CD_PAG_FORNECEDOR"_s});
    // Q_Vales is always bound; m_detalhe is null unless abaDetalhe set one, and a null entry is
    // skipped.
    const std::pair<db::Dataset *, std::function<QString(bool)>> detalhes[] = {{Q_Vales, sqlValesDaLinha},
                                                                              {m_detalhe, m_sqlDetalhe}};
    for (const auto &[ds, sql] : detalhes) {
        if (!ds)
            continue;
        // Each detail is closed before its SQL is replaced, because the statement depends on
        // m_lancada.
        ds->close();
        ds->setSql(sql(m_lancada));
        ds->setMaster(Q_Linhas, ligacoes);
    }
}

void JanelaFolha::releFolha()
{
    Tb_Folha->refresh();
    Q_Linhas->refresh();
    mostraLinha();
    ajustaEstado();
}

void JanelaFolha::ficaSomenteLeitura()
{
    // A repeated call does nothing. The first call rebinds the details to the posted statements;
    // every caller then runs releFolha to refresh them and the controls.
    if (m_lancada)
        return;
    m_lancada = true;
    ligaDetalhes();
}

void JanelaFolha::ajustaEstado()
{
    // Posting and "mark all" are disabled on a posted side; ajustaEdicao lets the subclass follow
    // the same state.
    Bt_Pagar->setEnabled(!m_lancada);
    CK_MarcarTodos->setEnabled(!m_lancada);
    ajustaVales();
    ajustaEdicao();
}

void JanelaFolha::ajustaVales()
{
    // The single-voucher actions need an unposted side and at least one voucher on the current
    // line.
    const bool marcaveis = !m_lancada && Q_Vales->isActive() && !Q_Vales->isEmpty();
    Marcar_Este->setEnabled(marcaveis);
    Desmarcar_Este->setEnabled(marcaveis);
    marcaTodosNaCaixa();
}

void JanelaFolha::marcaTodosNaCaixa()
{
    // ticked when every voucher of the line is
    bool todos = Q_Vales->isActive() && !Q_Vales->isEmpty();
    // The loop stops at the first voucher whose ACAO is not "S". For example, marks S, S, N leave
    // the box unticked, and a line with no vouchers also leaves it unticked.
    for (int i = 0; todos && i < Q_Vales->recordCount(); ++i)
        todos = Q_Vales->value(i, u"ACAO"_s).toString().trimmed() == u"S"_s;
    CK_MarcarTodos->setChecked(todos);
}

db::Decimal JanelaFolha::somaDasLinhas(const QString &campo) const
{
    // Each value is read at scale 2 before it is added, so 10.5 and 3.25 sum to 13.75. The sum
    // covers every line, not only the current one.
    db::Decimal soma(0, 2);
    for (int i = 0; i < Q_Linhas->recordCount(); ++i)
        soma += db::Decimal::fromVariant(Q_Linhas->value(i, campo), 2);
    return soma;
}

FolhaNaTela JanelaFolha::naTela()
{
    FolhaNaTela f;
    f.lado = m_opcoes.lado;
    f.data = m_data;
    f.lancada = m_lancada;
    f.linhas = Q_Linhas;
    // The totals are read from the FOLHAPGTO row as shown, while the litres are summed from the
    // lines; linhas is the live dataset, so printouts see its sort and current record.
    f.totalCredito = Tb_Folha->decimal(m_opcoes.totalCredito);
    f.totalHaver = Tb_Folha->decimal(m_opcoes.totalHaver);
    f.totalLiquido = Tb_Folha->decimal(m_opcoes.totalLiquido);
    f.litrosBom = somaDasLinhas(u"QUANTLTBOM"_s);
    f.litrosAcido = somaDasLinhas(u"QUANTLTACIDO"_s);
    f.janela = this;
    return f;
}

// ---------------------------------------------------------------------------
// actions

bool JanelaFolha::executa(const std::function<void(db::Transaction &)> &acao)
{
    // An Encerrado refusal switches the window to read-only before the reread, so the details come
    // back with the posted statements.
    const std::optional<app::Recusa> recusa = app::tentaAcao(*Q_Linhas->connection(), acao);
    if (recusa && recusa->tipo() == app::Recusa::Tipo::Encerrado)
        ficaSomenteLeitura();
    // what the database holds now, changed or not
    releFolha();
    if (recusa)
        app::mostraRecusa(*recusa);
    // True only when the action went through.
    return !recusa;
}

void JanelaFolha::marcaValeAtual(bool marcado)
{
    // There is nothing to mark on a posted side or on a line without vouchers.
    if (m_lancada || Q_Vales->isEmpty())
        return;
    // The line and voucher keys are taken here, before executa rereads everything.
    const int linha = Q_Linhas->value(u"CD_PAG_FORNECEDOR"_s).toInt();
    const int vale = Q_Vales->value(u"CD_ADIANTAMENTO"_s).toInt();
    executa([&](db::Transaction &tx) { marcaVale(tx, m_opcoes.lado, m_data, linha, vale, marcado); });
}

void JanelaFolha::Marcar_EsteClick()
{
    marcaValeAtual(true);
}

void JanelaFolha::Desmarcar_EsteClick()
{
    marcaValeAtual(false);
}

void JanelaFolha::CK_MarcarTodosClick()
{
    // With a posted side or no lines, nothing changes in the database; the box is reset to the
    // vouchers' real state, undoing the toggle the click already made.
    if (m_lancada || Q_Linhas->isEmpty()) {
        marcaTodosNaCaixa();
        return;
    }
    const int linha = Q_Linhas->value(u"CD_PAG_FORNECEDOR"_s).toInt();
    // The box's state after the click decides whether every voucher of the line is marked or
    // unmarked.
    const bool marcado = CK_MarcarTodos->isChecked();
    executa([&](db::Transaction &tx) { marcaTodosVales(tx, m_opcoes.lado, m_data, linha, marcado); });
}

void JanelaFolha::Bt_PagarClick()
{
    if (m_lancada)
        return;
    // The posting rules are checked in a read-only snapshot before the question, so a refused
    // posting never asks for confirmation. Encerrado also makes the window read-only and rereads
    // it.
    if (const std::optional<app::Recusa> r = app::confereRegras([&] {
            Q_Linhas->connection()->snapshot(
                [&](db::Transaction &tx) { confereLancamento(tx, m_opcoes.lado, m_data); });
        })) {
        if (r->tipo() == app::Recusa::Tipo::Encerrado) {
            ficaSomenteLeitura();
            releFolha();
        }
        app::mostraRecusa(*r);
        return;
    }
    if (!app::msg::perguntaDestrutiva(kPergunta, QMessageBox::Warning))
        return;
    // The success message appears only when the posting was not refused; efetuaPagamento has
    // already shown any refusal.
    if (efetuaPagamento())
        app::msg::informacao(kSucesso);
}

bool JanelaFolha::efetuaPagamento()
{
    const bool leite = m_opcoes.lado == LadoFolha::Leite;
    const std::optional<app::Recusa> recusa = app::tentaAcao(*Q_Linhas->connection(), [&](db::Transaction &tx) {
        // Milk posting also records today's date; products posting takes only the sheet date.
        if (leite)
            lancaLeite(tx, m_data, QDate::currentDate());
        else
            lancaProdutos(tx, m_data);
    });
    // After success or Encerrado the side is posted either way, so the window goes read-only; any
    // other refusal leaves it editable.
    if (!recusa || recusa->tipo() == app::Recusa::Tipo::Encerrado)
        ficaSomenteLeitura();
    releFolha();
    if (recusa)
        app::mostraRecusa(*recusa);
    return !recusa;
}

void JanelaFolha::imprime(Impressao impressao)
{
    if (Q_Linhas->isEmpty())
        return; // nothing is printed of a sheet without lines
    imprimeFolha(impressao, naTela());
}

bool JanelaFolha::FormClose()
{
    // closed already, waiting to be freed: its frame is closing too
    if (fechada())
        return true;
    // Returning false keeps the window open when the user declines to drop a line being typed.
    if (emEdicao() && !app::FormCadastro::confirmaCancelamento())
        return false;
    // The details are closed before their master Q_Linhas, and the lines before the sheet row.
    Q_Vales->close();
    if (m_detalhe)
        m_detalhe->close();
    Q_Linhas->close();
    Tb_Folha->close();
    return true;
}

} // namespace suppliers
