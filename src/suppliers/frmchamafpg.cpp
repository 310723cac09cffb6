/*
 * Lists the payment sheets by date and hands one of them to a sheet window. A new sheet is created
 * for a typed date and opens in FrmMontaFPG. An existing sheet opens its milk side in FrmMontaFPG
 * or its products side in FrmMontaFPGproduto, and a sheet with neither side posted can be deleted.
 * The chosen sheet reaches those windows through app::DataFolhaAtual and app::FolhaJaLancada, set
 * just before the window opens, after which this window closes itself. segueLista runs on every
 * open, close, row change and scroll of Tb_Folhas, so the context-menu actions always follow the
 * current row.
 */
#include "suppliers/frmchamafpg.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmmontafpg.h"
#include "suppliers/frmmontafpgproduto.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Registers FrmChamaFPG with app::RegistroJanela under the name Pagar_Fornecedores, during static
// initialisation.
app::RegistroJanela<FrmChamaFPG> registro(u"Pagar_Fornecedores"_s);

const QString kApagar = u"Deseja Realmente Apagar esta Folha"_s;

// A money column with thousands grouping and two decimals, 16 wide: 12345.6 shows as 12,345.60 in
// this pattern.
db::DatasetModel::Column valor(const QString &campo, const QString &titulo)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, u"#,##0.00"_s);
    c.width = 16;
    return c;
}

} // namespace

FrmChamaFPG::FrmChamaFPG(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmChamaFPG"_s);
    setWindowTitle(u"Pagamento Fornecedores"_s);
    setMaximizada(false);
    setCentrada(true);
    resize(820, 420);

    // Every sheet, ordered by DATA, so the last() call at the end of the constructor lands on the
    // newest date.
    Tb_Folhas = new db::Dataset(app::principal()->DB_Corvena, u"select * from FOLHAPGTO order by  DATA"_s, this);
    Tb_Folhas->setObjectName(u"Tb_Folhas"_s);
    // PRODUTOSPAGOS and FOLHALANCADA hold the "S" flags that segueLista and both view actions
    // read; they get width 1 because only the flag is shown.
    Tb_Folhas->model()->setColumns({{u"DATA"_s, u"DATA"_s, 10},
                                    valor(u"TOTALCREDITO"_s, u"TOTAL CREDITO"_s),
                                    valor(u"TOTALDEBITO"_s, u"TOTAL DEBITO"_s),
                                    valor(u"TOTALPAGO"_s, u"TOTAL PAGO"_s),
                                    valor(u"TOTALOUTROS"_s, u"TOTAL PRODUTOS"_s),
                                    {u"PRODUTOSPAGOS"_s, u"PG PRODUTOS"_s, 1},
                                    {u"FOLHALANCADA"_s, u"LANCADO"_s, 1}});

    auto *v = new QVBoxLayout(this);
    Label_Titulo = new QLabel(u"Pagamento de Fornecedores"_s, this);
    Label_Titulo->setObjectName(u"Label_Titulo"_s);
    Label_Titulo->setAlignment(Qt::AlignCenter);
    QFont f = Label_Titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    Label_Titulo->setFont(f);
    v->addWidget(Label_Titulo);

    auto *nova = new QHBoxLayout;
    auto *rotulo = new QLabel(u"DATA FOLHA"_s, this);
    EDIT_DATA = new app::EditData(this);
    EDIT_DATA->setObjectName(u"EDIT_DATA"_s);
    EDIT_DATA->setMaximumWidth(140);
    rotulo->setBuddy(EDIT_DATA);
    Bt_CriarFolha = new QPushButton(u"Criar Nova Folha"_s, this);
    Bt_CriarFolha->setObjectName(u"Bt_CriarFolha"_s);
    nova->addWidget(rotulo);
    nova->addWidget(EDIT_DATA);
    nova->addWidget(Bt_CriarFolha);
    nova->addStretch();
    v->addLayout(nova);

    Grid_Folhas = new app::GradeDados(this);
    Grid_Folhas->setObjectName(u"Grid_Folhas"_s);
    Grid_Folhas->setDataset(Tb_Folhas);
    Grid_Folhas->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each action is parented to the grid and added to it; with ActionsContextMenu the grid's
    // right-click menu lists them in the order added.
    auto acao = [this](const QString &nome, const QString &legenda) {
        auto *a = new QAction(legenda, Grid_Folhas);
        a->setObjectName(nome);
        Grid_Folhas->addAction(a);
        return a;
    };
    Visualizar_Folha_Leite = acao(u"Visualizar_Folha_Leite"_s, u"Visualizar  Folha de  Leite"_s);
    Visualizar_Folha_Produtos = acao(u"Visualizar_Folha_Produtos"_s, u"Visualizar Folha de  Produtos"_s);
    Apagar_Folha = acao(u"Apagar_Folha"_s, u"Apagar Folha Selecionada"_s);
    v->addWidget(Grid_Folhas, 1);

    app::conecta(Bt_CriarFolha, &QPushButton::clicked, this, [this] { Bt_CriarFolhaClick(); });
    app::conecta(Visualizar_Folha_Leite, &QAction::triggered, this, [this] { Visualizar_Folha_LeiteClick(); });
    app::conecta(Visualizar_Folha_Produtos, &QAction::triggered, this, [this] { Visualizar_Folha_ProdutosClick(); });
    app::conecta(Apagar_Folha, &QAction::triggered, this, [this] { Apagar_FolhaClick(); });
    // Any change of the dataset's state or current row re-evaluates which actions apply.
    connect(Tb_Folhas, &db::Dataset::opened, this, [this] { segueLista(); });
    connect(Tb_Folhas, &db::Dataset::closed, this, [this] { segueLista(); });
    connect(Tb_Folhas, &db::Dataset::rowsChanged, this, [this] { segueLista(); });
    connect(Tb_Folhas, &db::Dataset::scrolled, this, [this] { segueLista(); });

    // work starts at the date of a new sheet
    setFocoInicial(EDIT_DATA);

    // FormCreate: the sheets, on the newest
    Tb_Folhas->open();
    Tb_Folhas->last();
    segueLista();
}

// The view actions only need a row; deleting also needs both flags unset. For example, a sheet
// with FOLHALANCADA "S" and PRODUTOSPAGOS "N" can be viewed but not deleted. The values are
// trimmed, so a padded "S " still counts as set.
void FrmChamaFPG::segueLista()
{
    const bool temFolhas = Tb_Folhas->isActive() && !Tb_Folhas->isEmpty();
    Visualizar_Folha_Leite->setEnabled(temFolhas);
    Visualizar_Folha_Produtos->setEnabled(temFolhas);
    // a sheet with either side posted is the record of a payment: never deleted
    const bool lancada = temFolhas
                         && (Tb_Folhas->text(u"FOLHALANCADA"_s).trimmed() == u"S"_s
                             || Tb_Folhas->text(u"PRODUTOSPAGOS"_s).trimmed() == u"S"_s);
    Apagar_Folha->setEnabled(temFolhas && !lancada);
}

// Finds an open W through app::janela; when that window refuses close(), the result is false and
// the caller stops before touching the globals or opening anything.
template <class W>
bool FrmChamaFPG::liberaJanela()
{
    // a sheet window shows one sheet from its opening to its closing
    W *aberta = app::janela<W>();
    return !aberta || aberta->close();
}

// The date and posted flag go into the globals before W is opened, so W opens with them already
// set. This window then closes, and true means the hand-off went through.
template <class W>
bool FrmChamaFPG::abreFolha(const QDate &data, bool lancada)
{
    if (!liberaJanela<W>())
        return false;
    app::DataFolhaAtual = data;
    app::FolhaJaLancada = lancada;
    app::abreJanela<W>();
    close();
    return true;
}

// Needs a valid date: an empty or invalid field shows the choose-date message and puts focus back
// on the field.
void FrmChamaFPG::Bt_CriarFolhaClick()
{
    const QDate data = EDIT_DATA->data();
    if (!data.isValid()) {
        app::msg::informacao(textoEscolhaData());
        EDIT_DATA->setFocus();
        return;
    }
    // The milk sheet window is freed before anything is written, so a refused close leaves no new
    // sheet behind.
    if (!liberaJanela<FrmMontaFPG>())
        return;
    // criaFolha runs in one transaction through app::tentaAcao. On a refusal, the list is
    // refreshed to show the sheets as they now stand and the refusal is shown. On success, the new
    // sheet opens unposted.
    if (const std::optional<app::Recusa> recusa =
            app::tentaAcao(*Tb_Folhas->connection(), [&](db::Transaction &tx) { criaFolha(tx, data); })) {
        Tb_Folhas->refresh();
        app::mostraRecusa(*recusa);
        return;
    }
    abreFolha<FrmMontaFPG>(data, false);
}

// Opens the current row's date in the milk window; the sheet counts as posted when FOLHALANCADA is
// "S".
void FrmChamaFPG::Visualizar_Folha_LeiteClick()
{
    if (!Tb_Folhas->isActive() || Tb_Folhas->isEmpty())
        return;
    abreFolha<FrmMontaFPG>(Tb_Folhas->value(u"DATA"_s).toDate(),
                           Tb_Folhas->text(u"FOLHALANCADA"_s).trimmed() == u"S"_s);
}

// Same as the milk view, but for the products window, with the posted flag read from PRODUTOSPAGOS
// instead.
void FrmChamaFPG::Visualizar_Folha_ProdutosClick()
{
    if (!Tb_Folhas->isActive() || Tb_Folhas->isEmpty())
        return;
    abreFolha<FrmMontaFPGproduto>(Tb_Folhas->value(u"DATA"_s).toDate(),
                                  Tb_Folhas->text(u"PRODUTOSPAGOS"_s).trimmed() == u"S"_s);
}

// Two phases: confereApagarFolha runs in a read snapshot, and only when it passes is the user
// asked. After a yes, apagaFolha runs in its own write transaction. A no returns at once, with the
// list untouched.
void FrmChamaFPG::Apagar_FolhaClick()
{
    if (!Tb_Folhas->isActive() || Tb_Folhas->isEmpty())
        return;
    const QDate data = Tb_Folhas->value(u"DATA"_s).toDate();
    // a sheet that may not go is refused before anything is asked (posted
    // or deleted at another workstation since the list was read, too)
    std::optional<app::Recusa> recusa = app::confereRegras(
        [&] { Tb_Folhas->connection()->snapshot([&](db::Transaction &tx) { confereApagarFolha(tx, data); }); });
    if (!recusa) {
        if (!app::msg::perguntaDestrutiva(kApagar, QMessageBox::Warning))
            return;
        recusa = app::tentaAcao(*Tb_Folhas->connection(), [&](db::Transaction &tx) { apagaFolha(tx, data); });
    }
    // Reopened whatever happened, so even a refused delete shows the list as it stands now. The
    // zero-based row is kept and clamped: with 5 rows and row 4 deleted, 4 rows remain and
    // setRecNo gets min(4, 3) = 3, the new last row.
    const int linha = Tb_Folhas->recNo();
    Tb_Folhas->close();
    Tb_Folhas->open();
    if (!Tb_Folhas->isEmpty())
        Tb_Folhas->setRecNo(std::min(linha, Tb_Folhas->recordCount() - 1));
    // The refusal is shown only after the reload, with a critical icon.
    if (recusa)
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Critical));
}

} // namespace suppliers
