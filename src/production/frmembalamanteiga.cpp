/*
 * Modal window for packing bulk butter into units on a date. Choosing the date opens that date's
 * butter run, or starts a new one, together with its single output line for the bulk weight and
 * its packed items. Typing in the item grid or in the bulk field feeds calculaTotais, which writes
 * the unit count and the packed weight into the run. GravarClick requires the bulk to equal the
 * packed weight, writes the output line and then saves the run, the line and the items together
 * through gravaEmbalagem. configurada, given to the registration, checks that the butter type,
 * bulk butter and cream are set.
 */
#include "production/frmembalamanteiga.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/datasetsproducao.h"
#include "production/frmescolheproduto.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroModal<FrmEmbalaManteiga> registro(u"Embalamento_de_Manteiga"_s, false, FrmEmbalaManteiga::configurada);

// A two-place zero, the scale of the quantities compared with it here.
db::Decimal zero()
{
    return db::Decimal(0, 2);
}

} // namespace

bool FrmEmbalaManteiga::configurada(bool)
{
    const Configuracao c = leConfiguracao(*app::principal()->DB_Corvena);
    // The first missing setting, checked in the order type, bulk butter, cream, names the message.
    // For example, with the type set but no bulk butter, falta is kRotuloManteigaGranel.
    const QString falta = !c.tipoManteiga     ? kRotuloTipoManteiga
                          : !c.manteigaGranel ? kRotuloManteigaGranel
                          : !c.creme          ? kRotuloCreme
                                              : QString();
    if (falta.isEmpty())
        return true;
    app::msg::erro(textoFaltaConfiguracao(falta));
    return false;
}

FrmEmbalaManteiga::FrmEmbalaManteiga(QWidget *pai) : app::Dialogo(pai)
{
    setObjectName(u"FrmEmbalaManteiga"_s);
    setWindowTitle(u"EMBALAMENTO DE MANTEIGA"_s);
    setModal(true);
    resize(620, 480);
    db::Connection *conexao = app::principal()->DB_Corvena;
    m_config = leConfiguracao(*conexao);

    // --- datasets -------------------------------------------------------------
    Tb_Produto = new db::Dataset(conexao, u"select * from produto ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    // Only runs of the date that also meet condicaoEmbalagem are read. The date is bound later by
    // abreDia, while PCDTIPO is bound now from the configured butter type.
    Tb_Producao = new db::Dataset(conexao,
                                  u"SELECT * FROM PRODUCAO WHERE DT_PRODUCAO = :PDATA AND "_s + condicaoEmbalagem()
                                      + u" ORDER BY CD_PRODUCAO"_s,
                                  this);
    Tb_Producao->setObjectName(u"Tb_Producao"_s);
    Tb_Producao->setParam(u"PCDTIPO"_s, parametroTipo(m_config.tipoManteiga));
    Tb_Saida = saidasDaProducao(Tb_Producao, Tb_Produto, this);
    Tb_Saida->setObjectName(u"Tb_Saida"_s);
    Tb_Itens = itensDaProducao(Tb_Producao, Tb_Produto, this);
    Tb_Itens->setObjectName(u"Tb_Itens"_s);
    // Each row's weight is its units (two places) times the product's unit weight (three places),
    // kept at three places. For example, 10 units of a 0.200 kg pack give 2.000. A row without a
    // quantity gives null.
    Tb_Itens->addCalculatedField(u"PESO_ITEM"_s, [this](const db::RowView &r) {
        if (r.value(u"QUANTIDADE"_s).isNull())
            return QVariant();
        // The unit weight comes from the product list as last read, which is why escolheProduto
        // reopens that list for a product it does not hold.
        const QVariant unitario = Tb_Produto->lookup(u"CD_PRODUTO"_s, r.value(u"CD_PRODUTO"_s), u"PESO"_s);
        return db::Decimal::fromVariant(r.value(u"QUANTIDADE"_s), 2)
            .multipliedBy(db::Decimal::fromVariant(unitario, 3), 3)
            .toVariant();
    });

    // --- components -----------------------------------------------------------
    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *rotuloData = new QLabel(u"DATA FABRICAÇÃO"_s, this);
    Edit_Data = new app::EditData(this);
    Edit_Data->setObjectName(u"Edit_Data"_s);
    Edit_Data->setMaximumWidth(140);
    rotuloData->setBuddy(Edit_Data);
    topo->addWidget(rotuloData);
    topo->addWidget(Edit_Data);
    topo->addStretch(1);
    Gravar = new QPushButton(u"&Gravar"_s, this);
    Gravar->setObjectName(u"Gravar"_s);
    Sair = new QPushButton(u"&Sair"_s, this);
    Sair->setObjectName(u"Sair"_s);
    // The buttons take no focus and are not default buttons, so Enter typed in a field reaches
    // FormKeyDown instead of pressing Gravar.
    for (QPushButton *b : {Gravar, Sair}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        topo->addWidget(b);
    }
    principal->addLayout(topo);

    Painel_Campos = new QWidget(this);
    Painel_Campos->setObjectName(u"Painel_Campos"_s);
    auto *campos = new QFormLayout(Painel_Campos);
    Edit_Granel = new app::EditDecimal(Painel_Campos, 2);
    Edit_Granel->setObjectName(u"Edit_Granel"_s);
    Edit_Granel->setMaximumWidth(120);
    // The field is fitted to the QUANT column of SAIDA_PRODUCAO, the column GravarClick writes it
    // into.
    app::ajustaAColuna(Edit_Granel, conexao, u"SAIDA_PRODUCAO"_s, u"QUANT"_s);
    campos->addRow(u"QUANT A GRANEL (KG)"_s, Edit_Granel);
    lb_TotalUnidades = new QLabel(Painel_Campos);
    lb_TotalUnidades->setObjectName(u"lb_TotalUnidades"_s);
    app::liga(lb_TotalUnidades, Tb_Producao, u"TOTAL_LANCADO"_s, u"#,##0.##"_s);
    campos->addRow(u"TOTAL (UNIDADES)"_s, lb_TotalUnidades);
    lb_Peso = new QLabel(Painel_Campos);
    lb_Peso->setObjectName(u"lb_Peso"_s);
    app::liga(lb_Peso, Tb_Producao, u"PESO"_s, u"#,##0.00"_s);
    campos->addRow(u"PESO (FAB)"_s, lb_Peso);
    principal->addWidget(Painel_Campos);

    Tb_Itens->model()->setColumns(
        {{u"PRODUTO"_s, u"MANTEIGA EMBALADA"_s, 34},
         db::DatasetModel::Column::formatted(u"QUANTIDADE"_s, u"   UNIDADES"_s, u"#,##0.##"_s),
         db::DatasetModel::Column::formatted(u"PESO_ITEM"_s, u"  PESO"_s, u"#,##0.000"_s)});
    Grid_Itens = new app::GradeLancamento(this);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    Grid_Itens->setDataset(Tb_Itens);
    // The product column opens the chooser through escolheProduto. After each recorded row, empty
    // items are dropped and the totals worked out again.
    configuraGradeItens(
        *Grid_Itens, u"PRODUTO"_s, [this](db::Dataset &item, QWidget *) { return escolheProduto(item); },
        [this] { tiraItensVazios(); });
    principal->addWidget(Grid_Itens, 1);

    app::conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { reject(); });
    app::conecta(Edit_Data, &app::EditData::editingFinished, this, [this] { DataAlterada(); });
    app::conecta(Edit_Granel, &QLineEdit::editingFinished, this, [this] { avisaEstoque(); });
    // the units and the weight follow every item as it is typed, not only
    // the rows recorded
    auto totais = [this] { app::protege([this] { calculaTotais(); }); };
    connect(Tb_Itens->model(), &QAbstractItemModel::dataChanged, this, totais);
    connect(Tb_Itens->model(), &QAbstractItemModel::rowsRemoved, this, totais);

    // FormCreate: today's run, open for typing
    Tb_Produto->open();
    Edit_Data->setData(QDate::currentDate());
    abreDia(QDate::currentDate());
    // abreDia leaves m_editando true. Resetting it here means that closing at once, before
    // anything is typed, asks no question.
    m_editando = false;
}

void FrmEmbalaManteiga::showEvent(QShowEvent *evento)
{
    // Centres the dialog on its own screen, or on the primary screen when it has none yet, before
    // it is shown.
    if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    app::Dialogo::showEvent(evento);
}

// ---------------------------------------------------------------------------
// the date

void FrmEmbalaManteiga::abreDia(const QDate &dia)
{
    m_dia = dia;
    // Pending edits and cached updates of all three datasets are thrown away before the run is
    // read again: the items and the line first, then the run.
    for (db::Dataset *ds : {Tb_Itens, Tb_Saida, Tb_Producao}) {
        if (ds->isEditing())
            ds->cancel();
        ds->cancelUpdates();
    }
    Tb_Producao->close();
    Tb_Producao->setParam(u"PDATA"_s, dia);
    Tb_Producao->open();
    // The keys of the runs read for this date are kept and passed to gravaEmbalagem on saving.
    m_vistas.clear();
    for (int i = 0; i < Tb_Producao->recordCount(); ++i)
        m_vistas.append(Tb_Producao->value(i, u"CD_PRODUCAO"_s).toInt());
    if (Tb_Producao->isEmpty()) {
        // a new run, keyed by the database when it is saved
        Tb_Producao->append();
        iniciaProducao(*Tb_Producao, *Tb_Saida, *Tb_Itens, dia);
        Tb_Producao->setValue(u"CD_TIPO_FABRICADOS"_s, m_config.tipoManteiga.value_or(0));
        Tb_Producao->setValue(u"PESO"_s, zero().toVariant());
    } else {
        Tb_Producao->first();
        Tb_Producao->edit();
    }
    // avisaEstoque compares the typed bulk with the stock plus this saved amount. For example, a
    // stock of 5.00 with 3.00 saved allows up to 8.00 without a warning. With no line, the field
    // is left blank rather than showing 0.
    m_granelGravado = Tb_Saida->isEmpty() ? zero() : db::Decimal::fromVariant(Tb_Saida->value(0, u"QUANT"_s), 2);
    Edit_Granel->setValor(Tb_Saida->isEmpty() ? std::nullopt : std::optional(m_granelGravado));
    editaCampos(true);
    m_editando = true;
}

void FrmEmbalaManteiga::DataAlterada()
{
    if (QApplication::activeModalWidget() != this)
        return; // a message or the chooser over the window
    // another date, or the saved one chosen again to be changed
    const QDate d = Edit_Data->data();
    // An invalid date is ignored. The same date reopens only once a save has disabled the fields,
    // so retyping it while editing keeps the typed items.
    if (d.isValid() && (d != m_dia || !Painel_Campos->isEnabled()))
        abreDia(d);
}

void FrmEmbalaManteiga::editaCampos(bool ligado)
{
    Painel_Campos->setEnabled(ligado);
    Grid_Itens->setEnabled(ligado);
}

// ---------------------------------------------------------------------------
// the bulk taken and the items packed

void FrmEmbalaManteiga::avisaEstoque()
{
    if (!Edit_Granel->isEnabled())
        return;
    // With no value in the field, the bulk counts as zero.
    const db::Decimal granel = Edit_Granel->valorConferido().value_or(zero());
    const db::Decimal estoque = db::Decimal::fromVariant(
        Tb_Produto->connection()
            ->execute(u"select estoque_atual from produto where cd_produto = :pcdproduto"_s,
                      {{u"pcdproduto"_s, m_config.manteigaGranel.value_or(0)}})
            .value(u"ESTOQUE_ATUAL"_s),
        2);
    // only a warning: the bulk stock may go below zero
    if (granel > estoque + m_granelGravado)
        app::msg::aviso(u"O estoque disponivel da manteiga é menor do que o valor que está saindo para embalar!\n\n"
                        "                     E S T O Q U E   D A   M A N T E I G A    "_s
                        + textoQuantidade(estoque) + u" KG"_s);
}

bool FrmEmbalaManteiga::escolheProduto(db::Dataset &item)
{
    // neither bulk butter nor cream is packed
    const int escolhido = FrmEscolheProduto::escolhe(m_config.tipoManteiga.value_or(0),
                                                     u"cd_produto <> %1 and cd_produto <> %2"_s.arg(
                                                         m_config.manteigaGranel.value_or(0)).arg(
                                                         m_config.creme.value_or(0)),
                                                     this);
    // Zero or a negative code means nothing was chosen, and the item is left as it was.
    if (escolhido <= 0)
        return false;
    // a product registered since the list was read
    if (!Tb_Produto->lookup(u"CD_PRODUTO"_s, escolhido, u"CD_PRODUTO"_s).isValid()) {
        Tb_Produto->close();
        Tb_Produto->open();
    }
    item.edit();
    item.setValue(u"CD_PRODUTO"_s, escolhido);
    return true;
}

void FrmEmbalaManteiga::tiraItensVazios()
{
    // Items without a product, or with a quantity not above zero, are dropped. The run's totals
    // then follow the rows that remain.
    tiraVazias(*Tb_Itens, [this](int i) { return itemVazio(*Tb_Itens, i); });
    calculaTotais();
}

db::Decimal FrmEmbalaManteiga::pesoEmbalado() const
{
    // The weights are summed at three places and rounded to two only once, on the total, not item
    // by item.
    db::Decimal peso(0, 3);
    for (int i = 0; i < Tb_Itens->recordCount(); ++i)
        peso += db::Decimal::fromVariant(Tb_Itens->value(i, u"PESO_ITEM"_s), 3);
    return peso.rescaled(2);
}

void FrmEmbalaManteiga::calculaTotais()
{
    // Totals are written only while the run is being edited; after a save they stay as stored.
    if (!Tb_Producao->isEditing())
        return;
    Tb_Producao->setValue(u"TOTAL_LANCADO"_s, totaisDe(nullptr, Tb_Itens).lancado.toVariant());
    Tb_Producao->setValue(u"PESO"_s, pesoEmbalado().toVariant());
}

// ---------------------------------------------------------------------------
// saving

void FrmEmbalaManteiga::GravarClick()
{
    if (!Painel_Campos->isEnabled())
        return; // saved: the date chosen again opens it
    // An item row still being typed must be recorded first; if it cannot be, nothing is saved.
    if (!Grid_Itens->registraLinha())
        return;
    tiraItensVazios();
    const db::Decimal granel = Edit_Granel->valorConferido().value_or(zero());
    // Both the bulk and the total of units must be above zero.
    if (granel <= zero() || totaisDe(nullptr, Tb_Itens).lancado <= zero()) {
        app::msg::informacao(u"QUANTIDADE A GRANEL E TOTAL FABRICADO NÃO PODE SER NULO! "_s);
        return;
    }
    // The packed weight at two places must equal the bulk exactly. For example, 20 packs of 0.100
    // give 2.000, which rounds to 2.00 and matches a bulk of 2.00.
    if (pesoEmbalado() != granel.rescaled(2)) {
        app::msg::informacao(u"A QUANTIDADE A GRANEL TEM QUE SER IGUAL AO PESO FABRICADO! "_s);
        return;
    }
    // the one line, the bulk butter taken: added whole or not at all
    if (Tb_Saida->isEmpty()) {
        Tb_Saida->appendRow({{u"CD_PRODUTO"_s, m_config.manteigaGranel.value_or(0)},
                             {u"CATEGORIA"_s, u"S"_s},
                             {u"QUANT"_s, granel.rescaled(2).toVariant()}});
    } else {
        Tb_Saida->first();
        Tb_Saida->edit();
        Tb_Saida->setValue(u"QUANT"_s, granel.rescaled(2).toVariant());
        Tb_Saida->post();
    }
    // The run also stores the bulk weight in TOTAL_SECUNDARIO.
    Tb_Producao->setValue(u"TOTAL_SECUNDARIO"_s, granel.rescaled(2).toVariant());
    // All three datasets are saved together through gravaEmbalagem, with the date, the type, the
    // bulk product and the keys read for the date. A refusal comes back as the reason.
    const std::optional<app::Recusa> recusa = app::tentaAplicar(
        {Tb_Producao, Tb_Saida, Tb_Itens},
        [this](db::Transaction &tx) {
            gravaEmbalagem(tx, *Tb_Producao, *Tb_Saida, *Tb_Itens, m_dia, m_config.tipoManteiga.value_or(0),
                           m_config.manteigaGranel.value_or(0), m_vistas);
        },
        kGravaOsDatasets);
    if (recusa) {
        Tb_Producao->edit(); // nothing stored: the run stays as typed
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Warning));
        return;
    }
    // The saved bulk becomes the new base for the stock warning. The fields are locked and focus
    // returns to the date, where entering the same date reopens the run.
    m_granelGravado = granel.rescaled(2);
    m_editando = false;
    editaCampos(false);
    Edit_Data->editor()->setFocus();
}

bool FrmEmbalaManteiga::FormClose()
{
    // Only a window with unsaved typing asks for confirmation; answering no keeps it open.
    if (m_editando && !app::FormCadastro::confirmaCancelamento())
        return false;
    // what was not saved is given up
    for (db::Dataset *ds : {Tb_Itens, Tb_Saida, Tb_Producao}) {
        if (ds->isEditing())
            ds->cancel();
        ds->cancelUpdates();
    }
    m_editando = false;
    return true;
}

bool FrmEmbalaManteiga::FormKeyDown(QKeyEvent *evento)
{
    switch (evento->key()) {
    // F7 saves, as the Gravar button does.
    case Qt::Key_F7:
        GravarClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the date field applies the date and moves on to the bulk field when that field
        // is enabled, in place of the default handling.
        if (Edit_Data->isAncestorOf(QApplication::focusWidget())) {
            DataAlterada();
            if (Edit_Granel->isEnabled())
                Edit_Granel->setFocus();
            return true;
        }
        return app::Dialogo::FormKeyDown(evento);
    default:
        return app::Dialogo::FormKeyDown(evento);
    }
}

} // namespace production
