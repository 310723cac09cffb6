/*
 * Production output form. The consultation list shows a day's runs (Tb_Producao); each run has
 * output lines taken from stock (Tb_Saida) and produced items (Tb_Itens). Inserting or altering a
 * run reads the products again and records the run's stored lines in m_guardado, so disponivel can
 * add back what the run already took before subtracting the other lines typed. Each line's product
 * pick and its acceptance go through that availability, by stock or by returned quantity according
 * to category. Saving applies all three datasets together through gravaProducao. Weight and yield
 * typed in the list are posted at once, and produced items are entered in FrmItensProduzidos.
 */
#include "production/frmsaidaproducao.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/datasetsproducao.h"
#include "production/frmitensproduzidos.h"
#include "production/impsaidaproducao.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroJanela<FrmSaidaProducao> registro(u"Saida_para_Producao"_s);

const QString kProduto = u"PRODUTO"_s; // the product's name, looked up
const QString kTitulo = u"ESCOLHA OS PRODUTOS ABAIXO PARA FABRICAR - "_s;
const QString kSemCategoria = u"Escolha primeiro a Categoria do produto!"_s;

// Only P, S and R are categories; anything else, blank included, makes a line unusable for
// choosing a product or for being kept.
bool categoriaValida(const QString &categoria)
{
    return categoria == u"P"_s || categoria == u"S"_s || categoria == u"R"_s;
}

// The key of m_guardado is D or E plus the product code, which keeps a product's returned and
// ordinary stock apart; e.g. product 15 gives D15 or E15.
QString chaveEstoque(bool devolvida, int produto)
{
    return (devolvida ? u"D"_s : u"E"_s) + QString::number(produto);
}

// The label keeps its parent's font apart from bold; the title and the total captions use it.
QLabel *negrito(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

FrmSaidaProducao::FrmSaidaProducao(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmSaidaProducao"_s);
    setWindowTitle(u"Saida Para Produção"_s);
    PageControl->setTabText(PageControl->indexOf(TabSheet_Manutencao), u"Saida Produção"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;
    m_config = leConfiguracao(*conexao);

    // --- datasets -------------------------------------------------------------
    Tb_Tipo = new db::Dataset(conexao, u"SELECT * FROM TIPO_PRODUTOS_FABRICADOS ORDER BY NOME"_s, this);
    Tb_Tipo->setObjectName(u"Tb_Tipo"_s);
    Tb_Produto = new db::Dataset(conexao, u"select * from produto ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    // what the pick list offers of each product to the line being typed
    Tb_Produto->addCalculatedField(u"DISPONIVEL"_s, [this](const db::RowView &r) {
        // It reads m_categoriaEscolha, which escolheProduto sets just before the pick list opens,
        // and leaves out Tb_Saida's current row so a line does not count against itself.
        return disponivel(m_categoriaEscolha, r.value(u"CD_PRODUTO"_s).toInt(), Tb_Saida->recNo()).toVariant();
    });

    Tb_Producao = new db::Dataset(conexao, sqlProducoesDoDia(), this);
    Tb_Producao->setObjectName(u"Tb_Producao"_s);
    // The butter type, when configured, is passed to the day's query through parametroTipo.
    Tb_Producao->setParam(u"PCDTIPO"_s, parametroTipo(m_config.tipoManteiga));
    Tb_Producao->addLookupField(u"PRODUTO_FABRICADO"_s, u"CD_TIPO_FABRICADOS"_s, Tb_Tipo, u"CD_TIPO_FABRICADOS"_s,
                                u"NOME"_s);
    // PESO and RENDIMENTO are made writable so they can be typed in the list itself.
    auto editavel = [](const QString &campo, const QString &titulo) {
        auto c = db::DatasetModel::Column::formatted(campo, titulo, u"#,##0.00"_s);
        c.readOnly = false;
        c.width = 12;
        return c;
    };
    Tb_Producao->model()->setColumns(
        {{u"PRODUTO_FABRICADO"_s, u"PRODUTO FABRICADO"_s, 30},
         db::DatasetModel::Column::formatted(u"TOTAL_PRIMARIO"_s, u"QNT PRIMÁRIO"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"TOTAL_SECUNDARIO"_s, u"QNT SECUNDÁRIO"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"TOTAL_LANCADO"_s, u"TOTAL FABRICADO"_s, u"#,##0.00"_s),
         editavel(u"PESO"_s, u"PESO"_s), editavel(u"RENDIMENTO"_s, u"RENDIMENTO"_s)});

    // Lines and items are built over the run and the product table; Tb_Itens is the dataset
    // FrmItensProduzidos edits later.
    Tb_Saida = saidasDaProducao(Tb_Producao, Tb_Produto, this);
    Tb_Saida->setObjectName(u"Tb_Saida"_s);
    Tb_Itens = itensDaProducao(Tb_Producao, Tb_Produto, this);
    Tb_Itens->setObjectName(u"Tb_Itens"_s);
    // a new line starts as a primary input
    Tb_Saida->OnNewRecord = [this, chave = Tb_Saida->OnNewRecord] {
        chave();
        Tb_Saida->setValue(u"CATEGORIA"_s, u"P"_s);
    };

    // --- "Consulta": the date, Inserir / Imprimir / Sair, the runs -----------
    auto *topo = static_cast<QHBoxLayout *>(Painel_Consulta1->layout());
    auto *rotuloData = new QLabel(u"Data Produção"_s, Painel_Consulta1);
    Edit_Data = new app::EditData(Painel_Consulta1);
    Edit_Data->setObjectName(u"Edit_Data"_s);
    Edit_Data->setMaximumWidth(140);
    rotuloData->setBuddy(Edit_Data);
    topo->insertWidget(0, rotuloData);
    topo->insertWidget(1, Edit_Data);
    topo->insertSpacing(2, 20);
    Imprimir = new QPushButton(u"Imprimir"_s, DBNavigator_Triagem);
    Imprimir->setObjectName(u"Imprimir"_s);
    Imprimir->setFocusPolicy(Qt::NoFocus);
    // Imprimir goes second in the navigator's row and takes no focus.
    static_cast<QHBoxLayout *>(DBNavigator_Triagem->layout())->insertWidget(1, Imprimir);
    // Lancar_Produtos is an action of the runs list; mostraRun enables it only when a run exists.
    Lancar_Produtos = app::acaoDaLista(Grid_Consulta, u"Lancar_Produtos"_s, u"Lancar  produtos no Estoque"_s);
    // weight and yield are typed into the list itself
    Grid_Consulta->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Single cells are selected, so one value at a time can be edited.
    Grid_Consulta->setSelectionBehavior(QAbstractItemView::SelectItems);

    // --- "Saida Produção": the run, its lines, its sums ----------------------
    QGridLayout *dados = layoutDados();
    auto *fabricacao = new QGroupBox(u"FABRICAÇÃO"_s, Painel_Dados);
    fabricacao->setObjectName(u"GB_Fabricacao"_s);
    auto *campos = new QFormLayout(fabricacao);
    LKP_Tipo = app::campoLigado<app::ComboLookup>(campos, Tb_Producao, u"LKP_Tipo"_s, u"PRODUTO A SER FABRICADO"_s,
                                                  u"CD_TIPO_FABRICADOS"_s, 360, fabricacao);
    LKP_Tipo->setLista(Tb_Tipo, u"CD_TIPO_FABRICADOS"_s, u"NOME"_s);
    LKP_Tipo->setToolTip(u"Escolha o Produto a ser Fabricado"_s);
    EDIT_DATAPRODUCAO = app::campoLigado<app::EditData>(campos, Tb_Producao, u"EDIT_DATAPRODUCAO"_s,
                                                        u"DATA PRODUÇÃO"_s, u"DT_PRODUCAO"_s, 140, fabricacao);
    // The run's date comes from the chosen day and cannot be changed on the form.
    EDIT_DATAPRODUCAO->setEnabled(false);
    dados->addWidget(fabricacao, 0, 0, 1, 3);

    auto *barra = new QHBoxLayout;
    Bt_InserirSaida = app::botaoDaBarra(Painel_Dados, barra, u"Bt_InserirSaida"_s, u"Inserir"_s);
    lb_Titulo = negrito(kTitulo, Painel_Dados);
    lb_Titulo->setObjectName(u"lb_Titulo"_s);
    barra->addWidget(lb_Titulo, 1);
    dados->addLayout(barra, 1, 0, 1, 3);

    Grid_Saida = new app::GradeLancamento(Painel_Dados);
    Grid_Saida->setObjectName(u"Grid_Saida"_s);
    Apagar_Saida = app::acaoDaLista(Grid_Saida, u"Apagar_Saida"_s, u"Apagar esta Saida de Produção            "_s);
    dados->addWidget(Grid_Saida, 2, 0, 1, 3);
    dados->setRowStretch(2, 1);
    configuraLinhas();

    auto *totais = new QHBoxLayout;
    auto total = [&](const QString &rotulo, const QString &nome, const QString &campo) {
        totais->addWidget(negrito(rotulo, Painel_Dados));
        auto *l = new QLabel(Painel_Dados);
        l->setObjectName(nome);
        l->setMinimumWidth(100);
        app::liga(l, Tb_Producao, campo, u"#,##0.00"_s);
        totais->addWidget(l);
        totais->addSpacing(20);
        return l;
    };
    lb_TotalPrimario = total(u"TOTAL PRIMÁRIO:"_s, u"lb_TotalPrimario"_s, u"TOTAL_PRIMARIO"_s);
    lb_TotalSecundario = total(u"TOTAL SECUNDÁRIO:"_s, u"lb_TotalSecundario"_s, u"TOTAL_SECUNDARIO"_s);
    lb_TotalReaproveitado = total(u"TOTAL REAPROVEITADO:"_s, u"lb_TotalReaproveitado"_s, u"TOTAL_REAPROVEITADO"_s);
    totais->addStretch(1);
    dados->addLayout(totais, 3, 0, 1, 3);
    dados->addWidget(new QLabel(u"Atenção!  - Quantidade de manteiga em Kilo\n"
                                "- Quantidade de outros produtos em unidade"_s,
                                Painel_Dados),
                     4, 0, 1, 3);
    // the lines take the room the form's spacer had
    static_cast<QVBoxLayout *>(TabSheet_Manutencao->layout())->setStretchFactor(Painel_Dados, 100);

    // --- handlers -------------------------------------------------------------
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Bt_InserirSaida, &QPushButton::clicked, this, [this] { Bt_InserirSaidaClick(); });
    app::conecta(Apagar_Saida, &QAction::triggered, this, [this] { Apagar_SaidaClick(); });
    app::conecta(Lancar_Produtos, &QAction::triggered, this, [this] { Lancar_ProdutosClick(); });
    app::conecta(Edit_Data, &app::EditData::editingFinished, this, [this] { Edit_DataExit(); });
    app::conecta(LKP_Tipo, &app::ComboLookup::escolhido, this, [this] { mostraTitulo(); });
    auto mostraRun = [this] {
        mostraTitulo();
        Lancar_Produtos->setEnabled(Tb_Producao->isActive() && !Tb_Producao->isEmpty());
    };
    connect(Tb_Producao, &db::Dataset::scrolled, this, mostraRun);
    connect(Tb_Producao, &db::Dataset::rowsChanged, this, mostraRun);
    // The write is queued instead of done inside the signal, so the value change finishes before
    // aplicaPesoRendimento posts it.
    connect(Tb_Producao, &db::Dataset::valueChanged, this, [this](const QString &campo) {
        // a weight or yield typed into the list is written at once
        if (campo == u"PESO"_s || campo == u"RENDIMENTO"_s)
            QMetaObject::invokeMethod(this, [this] { app::protege([this] { aplicaPesoRendimento(); }); },
                                      Qt::QueuedConnection);
    });
    // Deleting a line is enabled only while Tb_Saida is open and not empty; this is checked when
    // it opens and whenever rows change.
    auto apagarLigado = [this] { Apagar_Saida->setEnabled(Tb_Saida->isActive() && !Tb_Saida->isEmpty()); };
    connect(Tb_Saida, &db::Dataset::opened, this, apagarLigado);
    connect(Tb_Saida, &db::Dataset::rowsChanged, this, apagarLigado);
    // A change of category clears the line's product and quantity through CategoriaAlterada.
    connect(Tb_Saida, &db::Dataset::valueChanged, this, [this](const QString &campo) {
        if (campo == u"CATEGORIA"_s)
            app::protege([this] { CategoriaAlterada(); });
    });

    // --- FormCreate -------------------------------------------------------------
    Tb_Tipo->open();
    Tb_Produto->open();
    // The form starts on today's date, and m_dia is always the day Tb_Producao was opened for.
    m_dia = QDate::currentDate();
    Edit_Data->setData(m_dia);
    Tb_Producao->setParam(u"PDATA"_s, m_dia);
    primeiroCampo = LKP_Tipo;
    opcoes.vazioAlterar = u"O Banco de Dados está vazio !!!"_s;
    opcoes.perguntaDeletar = u"Deseja realmente deletar o registro ?"_s;
    opcoes.perguntaAntesDasVerificacoes = true;
    inicia(Tb_Producao);
    // This runs once now, so the title and Lancar_Produtos reflect the opened runs before any
    // signal fires.
    mostraRun();
}

void FrmSaidaProducao::configuraLinhas()
{
    using Coluna = app::GradeLancamento::Coluna;
    auto quant = db::DatasetModel::Column::formatted(u"QUANT"_s, u"QUANT"_s, u"#,##0.00"_s);
    quant.width = 14;
    Tb_Saida->model()->setColumns({{u"CATEGORIA"_s, u"CATEGORIA"_s, 10},
                                   {kProduto, u"PRODUTO"_s, 34},
                                   {u"UNIDADE"_s, u"UNIDADE"_s, 8},
                                   quant});
    Grid_Saida->setDataset(Tb_Saida);
    // The product column is a pick through escolheProduto that writes CD_PRODUTO; quantity is a
    // decimal with two places.
    Grid_Saida->setColunas({Coluna::texto(u"CATEGORIA"_s),
                            Coluna::escolha(kProduto, u"CD_PRODUTO"_s,
                                            [this](db::Dataset &linha, QWidget *) { return escolheProduto(linha); }),
                            Coluna::decimal(u"QUANT"_s, 2)});
    // the lines go into the list; the run is written with them by "Gravar"
    Grid_Saida->opcoes.perguntaAoSair.clear();
    // Blank means no product and no quantity, complete means both, so a line with only one of them
    // is neither.
    Grid_Saida->linhaEmBranco = [](const db::Dataset &linha) {
        return linha.isNull(u"CD_PRODUTO"_s) && linha.isNull(u"QUANT"_s);
    };
    Grid_Saida->linhaCompleta = [](const db::Dataset &linha) {
        return !linha.isNull(u"CD_PRODUTO"_s) && !linha.isNull(u"QUANT"_s);
    };
    // Before a line is accepted, recusaLinha checks its category and the stock available.
    Grid_Saida->recusaLinha = [this](const db::Dataset &) { return recusaLinha(); };
    // too much taken is a warning (with a single Yes), as when typed
    Grid_Saida->avisoRecusa = [](const app::Recusa &r) {
        if (r.campo() == u"QUANT"_s)
            app::msg::mostra(QMessageBox::Warning, r.texto(), QMessageBox::Yes);
        else
            app::msg::informacao(r.texto());
    };
    // After each line is written, empty lines are dropped and the run's totals recomputed.
    Grid_Saida->depoisDeGravar = [this](bool) { tiraLinhasVazias(); };
}

// ---------------------------------------------------------------------------
// the list of runs

void FrmSaidaProducao::abreDia(const QDate &dia)
{
    // Reopening with the new day replaces the runs listed.
    m_dia = dia;
    Edit_Data->setData(dia);
    Tb_Producao->close();
    Tb_Producao->setParam(u"PDATA"_s, dia);
    Tb_Producao->open();
}

void FrmSaidaProducao::Edit_DataExit()
{
    // a date typed and left, or picked in the calendar; not while a message
    // or a dialog holds the focus, nor while a run is typed
    if (QApplication::activeModalWidget())
        return;
    const QDate d = Edit_Data->data();
    // While editing, or with an invalid date, the field goes back to the open day and the runs do
    // not change.
    if (editando() || !d.isValid()) {
        Edit_Data->setData(m_dia);
        return;
    }
    if (d != m_dia)
        abreDia(d);
}

void FrmSaidaProducao::mostraTitulo()
{
    // With no current run, the lookup is asked for an empty key.
    const QVariant tipo = Tb_Producao->isActive() && !Tb_Producao->isEmpty()
                              ? Tb_Producao->value(u"CD_TIPO_FABRICADOS"_s)
                              : QVariant();
    lb_Titulo->setText(kTitulo + Tb_Tipo->lookup(u"CD_TIPO_FABRICADOS"_s, tipo, u"NOME"_s).toString());
}

void FrmSaidaProducao::aplicaPesoRendimento()
{
    // only the weight and yield of a listed run: a run being typed waits
    // for "Gravar"
    if (Painel_Dados->isEnabled() || Tb_Producao->state() != db::Dataset::State::Edit)
        return;
    // A run being typed on the form has Painel_Dados enabled, so only a listed run in edit gets
    // here; its row is posted, then applied on its own.
    Tb_Producao->post();
    app::AplicaAlteracoes(*Tb_Producao);
}

void FrmSaidaProducao::leProdutos()
{
    // Products and types are closed and reopened to read current stock, and the type combo reloads
    // from the new list.
    Tb_Produto->close();
    Tb_Produto->open();
    Tb_Tipo->close();
    Tb_Tipo->open();
    LKP_Tipo->recarrega();
}

// ---------------------------------------------------------------------------
// inserting, altering, saving, cancelling a run

void FrmSaidaProducao::AdicionarClick()
{
    // This is ignored while a run is already being typed.
    if (editando())
        return;
    // the stock the lines are checked against, as it is now
    leProdutos();
    FormCadastro::AdicionarClick();
    // For a new run the lines are read after the base class starts it, so lines of the run listed
    // before are not added back as available.
    leGuardado();
}

void FrmSaidaProducao::AlterarClick()
{
    if (editando())
        return;
    leProdutos();
    // Here the stored lines are read before editing starts, so their quantities count as available
    // again; e.g. stock 20 with 5 already held lets a single line take up to 25.
    leGuardado();
    FormCadastro::AlterarClick();
}

void FrmSaidaProducao::novosValores()
{
    // The new run is filled in for m_dia by iniciaProducao.
    iniciaProducao(*Tb_Producao, *Tb_Saida, *Tb_Itens, m_dia);
    mostraTitulo();
}

void FrmSaidaProducao::GravarClick()
{
    if (!editando())
        return;
    if (!Grid_Saida->registraLinha())
        return; // a refused line stays as typed
    // Empty lines go before the check, so a run whose lines were all blank counts as having none.
    tiraLinhasVazias();
    if (Tb_Producao->isNull(u"CD_TIPO_FABRICADOS"_s) || Tb_Saida->isEmpty()) {
        app::principal()->AvisaCampos(u"\"Produto a ser Fabricado\" | \"Saidas para producao\""_s);
        return;
    }
    // tentaAplicar returns the refusal instead of showing it, so the form can stay in edit.
    const std::optional<app::Recusa> recusa = app::tentaAplicar(
        {Tb_Producao, Tb_Saida, Tb_Itens},
        [this](db::Transaction &tx) { gravaProducao(tx, *Tb_Producao, *Tb_Saida, *Tb_Itens); }, kGravaOsDatasets);
    if (recusa) {
        // nothing stored: the run stays as typed
        Tb_Producao->edit();
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Warning));
        return;
    }
    // Disabling the data panel ends the typing state that aplicaPesoRendimento checks.
    Painel_Dados->setEnabled(false);
    botoesEdicao(false);
}

void FrmSaidaProducao::CancelarClick()
{
    if (!editando())
        return;
    if (Tb_Saida->isEditing())
        Tb_Saida->cancel();
    // the run as stored; its lines and items follow it, read again
    Tb_Producao->cancelUpdates();
    Painel_Dados->setEnabled(false);
    botoesEdicao(false);
    // The title is refreshed, since the run's type may have gone back to the stored one.
    mostraTitulo();
}

bool FrmSaidaProducao::verificaExclusao()
{
    // A run without produced items is deleted without this extra question; with items, the user
    // must confirm.
    if (Tb_Itens->isEmpty())
        return true;
    return app::msg::confirma(u"JÁ EXISTE PRODUÇÃO LANÇADA PARA ESTA SAIDA! Deseja realmente deletar?"_s);
}

bool FrmSaidaProducao::apagaRegistro()
{
    // the deletion and its row in the record of who did what, together
    const QVariant chave = Tb_Producao->value(u"CD_PRODUCAO"_s);
    const QVariant tipo = Tb_Producao->value(u"CD_TIPO_FABRICADOS"_s);
    // Key and type are read before remove, because the row is gone afterwards; they reach
    // registraProducaoApagada inside the same apply.
    Tb_Producao->remove();
    return app::AplicaAlteracoes(*Tb_Producao,
                                 [&](db::Transaction &tx) { registraProducaoApagada(tx, chave, tipo); });
}

bool FrmSaidaProducao::FormClose()
{
    // When the base class refuses to close, nothing else happens; otherwise products and types are
    // closed.
    if (!FormCadastro::FormClose())
        return false;
    Tb_Produto->close();
    Tb_Tipo->close();
    return true;
}

bool FrmSaidaProducao::FormKeyDown(QKeyEvent *evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Enter with focus inside the date field applies the date at once, as leaving the field does.
    if (enter && Edit_Data->isAncestorOf(QApplication::focusWidget())) {
        Edit_DataExit();
        return true;
    }
    // Enter in the list confirms the cell editor and writes at once, without waiting for the
    // queued write.
    if (enter && Grid_Consulta->temFoco()) {
        // Enter in the list writes the weight and yield typed
        Grid_Consulta->confirmaEdicao();
        aplicaPesoRendimento();
        return true;
    }
    return FormCadastro::FormKeyDown(evento);
}

// ---------------------------------------------------------------------------
// output lines

bool FrmSaidaProducao::escolheProduto(db::Dataset &linha)
{
    // The category is read trimmed, and an invalid one refuses the pick.
    const QString categoria = linha.text(u"CATEGORIA"_s).trimmed();
    if (!categoriaValida(categoria)) {
        app::msg::informacao(kSemCategoria);
        return false;
    }
    // the products of the line's category, with what each has available
    m_categoriaEscolha = categoria;
    const bool devolvida = usaDevolvida(categoria);
    // Returned-stock categories list every product with something still available, whatever the
    // product's own category; other categories list the products of that category, with no
    // availability check.
    Tb_Produto->setFilter([this, categoria, devolvida](const db::RowView &r) {
        if (devolvida)
            return disponivel(categoria, r.value(u"CD_PRODUTO"_s).toInt(), Tb_Saida->recNo()) > db::Decimal(0, 2);
        return r.value(u"CATEGORIA"_s).toString().trimmed() == categoria;
    });
    Tb_Produto->setFiltered(true);
    std::optional<QVariant> escolhido;
    // The filter is removed on both paths, including when the pick list throws, so the product
    // table is left unfiltered for lookups.
    try {
        escolhido = app::escolheNaLista(Tb_Produto, u"CD_PRODUTO"_s, linha.value(u"CD_PRODUTO"_s),
                                        u"Escolha o Produto base (Primario)"_s,
                                        {{u"NOME"_s, u"NOME"_s}, {u"UNIDADE"_s, u"UNIDADE"_s},
                                         {u"DISPONIVEL"_s, devolvida ? u"QUANT DEVOLVIDA"_s : u"ESTOQUE"_s}},
                                        this);
    } catch (...) {
        Tb_Produto->setFiltered(false);
        throw;
    }
    Tb_Produto->setFiltered(false);
    // With no choice made, the line keeps its product.
    if (!escolhido)
        return false;
    linha.edit();
    linha.setValue(u"CD_PRODUTO"_s, *escolhido);
    return true;
}

db::Decimal FrmSaidaProducao::disponivel(const QString &categoria, int produto, int exceto) const
{
    const bool devolvida = usaDevolvida(categoria);
    // Returned categories count QUANT_DEVOLVIDA, the others ESTOQUE_ATUAL.
    const QString coluna = devolvida ? u"QUANT_DEVOLVIDA"_s : u"ESTOQUE_ATUAL"_s;
    QVariant estoque = Tb_Produto->lookup(u"CD_PRODUTO"_s, produto, coluna);
    if (!estoque.isValid()) {
        // a product registered since the list was read: its own row
        estoque = Tb_Produto->connection()
                      ->execute(u"SELECT %1 FROM PRODUTO WHERE CD_PRODUTO = :PCDPRODUTO"_s.arg(coluna),
                                {{u"PCDPRODUTO"_s, produto}})
                      .value(coluna);
    }
    db::Decimal d = db::Decimal::fromVariant(estoque, 2) + m_guardado.value(chaveEstoque(devolvida, produto),
                                                                          db::Decimal(0, 2));
    // exceto is the row being checked, so its own quantity is not subtracted, and lines of the
    // other stock kind do not count.
    for (int i = 0; Tb_Saida->isActive() && i < Tb_Saida->recordCount(); ++i) {
        if (i == exceto || Tb_Saida->value(i, u"CD_PRODUTO"_s).toInt() != produto
            || usaDevolvida(Tb_Saida->value(i, u"CATEGORIA"_s).toString()) != devolvida)
            continue;
        d -= db::Decimal::fromVariant(Tb_Saida->value(i, u"QUANT"_s), 2);
    }
    return d;
}

void FrmSaidaProducao::leGuardado()
{
    // The map is rebuilt from nothing. Lines without a product are skipped, and repeats add up;
    // e.g. two lines of the same stock kind for product 15, with 3 and 2, give 5 under its key.
    m_guardado.clear();
    for (int i = 0; i < Tb_Saida->recordCount(); ++i) {
        const QVariant produto = Tb_Saida->value(i, u"CD_PRODUTO"_s);
        if (produto.isNull())
            continue;
        const QString chave =
            chaveEstoque(usaDevolvida(Tb_Saida->value(i, u"CATEGORIA"_s).toString()), produto.toInt());
        m_guardado[chave] = m_guardado.value(chave, db::Decimal(0, 2))
                            + db::Decimal::fromVariant(Tb_Saida->value(i, u"QUANT"_s), 2);
    }
}

std::optional<app::Recusa> FrmSaidaProducao::recusaLinha()
{
    // The checks run in order: category, then a missing product or a quantity of zero or less,
    // then availability.
    const QString categoria = Tb_Saida->text(u"CATEGORIA"_s).trimmed();
    if (!categoriaValida(categoria))
        return app::Recusa(kSemCategoria, u"CATEGORIA"_s);
    const db::Decimal quant = Tb_Saida->decimal(u"QUANT"_s);
    if (Tb_Saida->isNull(u"CD_PRODUTO"_s) || quant <= db::Decimal(0, 2))
        return std::nullopt; // an empty line goes once posted
    // The line's own row is left out, so its quantity is compared against all that is left; e.g.
    // 10 available accepts 10 and refuses 10.01.
    const db::Decimal livre = disponivel(categoria, Tb_Saida->value(u"CD_PRODUTO"_s).toInt(), Tb_Saida->recNo());
    if (quant <= livre)
        return std::nullopt;
    // refused: the line stays, taking nothing
    Tb_Saida->setValue(u"QUANT"_s, db::Decimal(0, 2).toVariant());
    // The refusal names QUANT, so avisoRecusa shows it as a warning.
    return app::Recusa(textoInsuficiente(livre), u"QUANT"_s);
}

void FrmSaidaProducao::CategoriaAlterada()
{
    // a product of one category is no choice for another: the line starts
    // again, and what it took goes back
    if (!Tb_Saida->isEditing() || Tb_Saida->isNull(u"CD_PRODUTO"_s))
        return;
    // Only a line in edit that has a product is cleared; clearing QUANT as well stops its old
    // amount counting against availability.
    Tb_Saida->setValue(u"CD_PRODUTO"_s, QVariant());
    Tb_Saida->setValue(u"QUANT"_s, QVariant());
}

void FrmSaidaProducao::tiraLinhasVazias()
{
    tiraVazias(*Tb_Saida, [this](int i) {
        // A line goes if its category is invalid, its product missing, or its quantity zero or
        // less.
        return !categoriaValida(Tb_Saida->value(i, u"CATEGORIA"_s).toString().trimmed())
               || Tb_Saida->value(i, u"CD_PRODUTO"_s).isNull()
               || db::Decimal::fromVariant(Tb_Saida->value(i, u"QUANT"_s), 2) <= db::Decimal(0, 2);
    });
    calculaTotais();
}

void FrmSaidaProducao::calculaTotais()
{
    // Totals are written only while the run is in edit; while browsing, they stay as stored.
    if (!Tb_Producao->isEditing())
        return;
    // Only the outputs are summed here; the items are left out.
    const Totais t = totaisDe(Tb_Saida, nullptr);
    Tb_Producao->setValue(u"TOTAL_PRIMARIO"_s, t.primario.toVariant());
    Tb_Producao->setValue(u"TOTAL_SECUNDARIO"_s, t.secundario.toVariant());
    Tb_Producao->setValue(u"TOTAL_REAPROVEITADO"_s, t.reaproveitado.toVariant());
}

void FrmSaidaProducao::Bt_InserirSaidaClick()
{
    mostraTitulo();
    // A new line needs the run's type first.
    if (Tb_Producao->isNull(u"CD_TIPO_FABRICADOS"_s)) {
        app::msg::informacao(u"Escolha o produto a ser fabricado !!!"_s);
        return;
    }
    // While a line is still in edit, focus goes back to it instead of another line being started.
    if (Tb_Saida->isEditing()) {
        Grid_Saida->setFocus();
        return;
    }
    Grid_Saida->novaLinha();
}

void FrmSaidaProducao::Apagar_SaidaClick()
{
    // Lines can be deleted only while a run is being typed.
    if (!editando() || Tb_Saida->isEmpty())
        return;
    if (!app::msg::confirma(u"Deseja realmente apagar esta saida de produção?"_s))
        return;
    apagaAtual(*Tb_Saida);
    calculaTotais();
}

// ---------------------------------------------------------------------------
// produced items and printing

void FrmSaidaProducao::Lancar_ProdutosClick()
{
    // Items are entered only for a saved run while browsing, after the products are read again.
    if (editando() || Tb_Producao->isEmpty())
        return;
    leProdutos();
    // The dialog is modal and lives on the stack; it edits this form's Tb_Producao and Tb_Itens
    // directly.
    FrmItensProduzidos itens(this);
    itens.exec();
}

void FrmSaidaProducao::ImprimirClick()
{
    if (Tb_Producao->isEmpty()) {
        app::msg::mostra(QMessageBox::Information, u"Não existem dados para a impressão"_s, QMessageBox::Yes);
        return;
    }
    // The report reads the whole of m_dia again from the database, with the butter type, instead
    // of using the rows on screen.
    const ProducaoDoDia dia = leProducaoDoDia(*Tb_Producao->connection(), m_dia, m_config.tipoManteiga);
    reports::PageReport relatorio;
    montaRelatorioProducao(relatorio, dia, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace production
