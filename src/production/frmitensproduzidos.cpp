/*
 * Builds the "Itens Produzidos" dialog over two datasets it borrows from the production window:
 * the grid edits m_itens and the labels show fields of m_run. Each product pick goes through
 * escolheProduto, which limits a butter run to the configured bulk product. Removing blank items
 * or deleting one recomputes TOTAL_LANCADO on the run. OKClick registers the line being typed,
 * drops the empty items, then applies run, outputs and items together through gravaProducao. Only
 * after that succeeds does m_gravado let FormClose pass without asking.
 */
#include "production/frmitensproduzidos.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/datasetsproducao.h"
#include "production/frmescolheproduto.h"
#include "production/frmsaidaproducao.h"
#include "production/producao.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

// The datasets are the parent's own objects, so edits made here land in its Tb_Itens and
// Tb_Producao; only FormClose's cancel takes them back.
FrmItensProduzidos::FrmItensProduzidos(FrmSaidaProducao *producao)
    : app::Dialogo(producao), m_producao(producao), m_itens(producao->Tb_Itens), m_run(producao->Tb_Producao)
{
    setObjectName(u"FrmItensProduzidos"_s);
    setWindowTitle(u"Itens Produzidos"_s);
    setModal(true);
    resize(640, 460);

    auto *v = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(u"Entradas de Produtos Fabricados"_s, this);
    QFont grande = cabecalho->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    cabecalho->setFont(grande);
    cabecalho->setAlignment(Qt::AlignCenter);
    v->addWidget(cabecalho);

    auto *fornecedor = new QGroupBox(u"Fornecedor"_s, this);
    fornecedor->setObjectName(u"GB_Fornecedor"_s);
    // The group only shows the run's date and type, so it is disabled and takes no input.
    fornecedor->setEnabled(false);
    auto *quadro = new QHBoxLayout(fornecedor);
    quadro->addWidget(new QLabel(u"DATA FABRICAÇÃO"_s, fornecedor));
    lb_Data = new QLabel(fornecedor);
    lb_Data->setObjectName(u"lb_Data"_s);
    app::liga(lb_Data, m_run, u"DT_PRODUCAO"_s);
    quadro->addWidget(lb_Data);
    quadro->addSpacing(30);
    quadro->addWidget(new QLabel(u"PRODUTO PRIMARIO"_s, fornecedor));
    lb_Produto = new QLabel(fornecedor);
    lb_Produto->setObjectName(u"lb_Produto"_s);
    app::liga(lb_Produto, m_run, u"PRODUTO_FABRICADO"_s);
    quadro->addWidget(lb_Produto, 1);
    v->addWidget(fornecedor);

    // Quantity gets a two-decimal thousands format and a wider column; product and unit use the
    // plain three-part column form.
    auto quantidade = db::DatasetModel::Column::formatted(u"QUANTIDADE"_s, u"QUANTIDADE"_s, u"#,##0.00"_s);
    quantidade.width = 14;
    m_itens->model()->setColumns(
        {{u"PRODUTO"_s, u"PRODUTO FABRICADO"_s, 34}, {u"UNIDADE"_s, u"UNIDADE"_s, 8}, quantidade});
    Grid_Itens = new app::GradeLancamento(this);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    Grid_Itens->setDataset(m_itens);
    // The product column opens escolheProduto on the item being typed; the second callback runs
    // tiraItensVazios, so the total is refreshed whenever configuraGradeItens calls it.
    configuraGradeItens(
        *Grid_Itens, u"PRODUTO"_s, [this](db::Dataset &item, QWidget *) { return escolheProduto(item); },
        [this] { tiraItensVazios(); });
    Apagar_Item = new QAction(u"Apagar esta Saida de Produção            "_s, Grid_Itens);
    Apagar_Item->setObjectName(u"Apagar_Item"_s);
    Grid_Itens->addAction(Apagar_Item);
    Grid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Itens, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"Atenção!  - Quantidade de manteiga em Kilo\n"
                                 "- Quantidade de outros produtos em unidade"_s,
                                 this));
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"QUANTIDADE LANCADA:"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(100);
    app::liga(lb_Total, m_run, u"TOTAL_LANCADO"_s, u"#,##0.00"_s);
    rodape->addWidget(lb_Total);
    OK = new QPushButton(u"OK"_s, this);
    OK->setObjectName(u"OK"_s);
    OK->setAutoDefault(false);
    rodape->addWidget(OK);
    v->addLayout(rodape);

    app::conecta(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    app::conecta(Apagar_Item, &QAction::triggered, this, [this] { Apagar_ItemClick(); });
    // Deleting is offered only while the items are open and hold at least one row; it is checked
    // again on every rowsChanged and once now for the starting state.
    auto apagarLigado = [this] { Apagar_Item->setEnabled(m_itens->isActive() && !m_itens->isEmpty()); };
    connect(m_itens, &db::Dataset::rowsChanged, this, apagarLigado);
    apagarLigado();
}

void FrmItensProduzidos::showEvent(QShowEvent *evento)
{
    // centred on the desktop, with a new item started
    if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    app::Dialogo::showEvent(evento);
    // The new line is started from the event loop after showing completes, not inside showEvent
    // itself.
    QTimer::singleShot(0, this, [this] { app::protege([this] { Grid_Itens->novaLinha(); }); });
}

bool FrmItensProduzidos::escolheProduto(db::Dataset &item)
{
    const Configuracao &config = m_producao->configuracao();
    // The run's type picks the filter: with tipoManteiga configured and equal, only manteigaGranel
    // is offered, e.g. manteigaGranel 7 gives "cd_produto = 7"; any other type passes an empty
    // filter.
    const int tipo = m_run->value(u"CD_TIPO_FABRICADOS"_s).toInt();
    QString filtro;
    if (config.tipoManteiga && tipo == *config.tipoManteiga) {
        // a butter run yields bulk butter only
        if (!config.manteigaGranel) {
            // Without the bulk-butter code configured, the pick is refused and the item keeps its
            // product.
            app::msg::informacao(textoFaltaConfiguracao(kRotuloManteigaGranel));
            return false;
        }
        filtro = u"cd_produto = %1"_s.arg(*config.manteigaGranel);
    }
    const int escolhido = FrmEscolheProduto::escolhe(tipo, filtro, this);
    // A result of 0 or less means nothing was chosen, and the item is left untouched.
    if (escolhido <= 0)
        return false;
    // The item is put into edit before the code is written, so the grid's current row carries the
    // new product.
    item.edit();
    item.setValue(u"CD_PRODUTO"_s, escolhido);
    return true;
}

void FrmItensProduzidos::tiraItensVazios()
{
    // Which items count as empty is decided by itemVazio; the total is recomputed afterwards so
    // TOTAL_LANCADO matches the rows left.
    tiraVazias(*m_itens, [this](int i) { return itemVazio(*m_itens, i); });
    calculaTotal();
}

void FrmItensProduzidos::calculaTotal()
{
    // Only the items are summed here. The run is written only when the stored total, read at two
    // decimals, differs; e.g. stored 12.50 with items 10 and 2.5 posts nothing and leaves m_run
    // without a new edit.
    const db::Decimal total = totaisDe(nullptr, m_itens).lancado;
    if (db::Decimal::fromVariant(m_run->value(u"TOTAL_LANCADO"_s), 2) == total)
        return;
    m_run->edit();
    m_run->setValue(u"TOTAL_LANCADO"_s, total.toVariant());
    m_run->post();
}

void FrmItensProduzidos::Apagar_ItemClick()
{
    // The question is asked only when there is an item; declining changes nothing.
    if (m_itens->isEmpty() || !app::msg::confirma(u"Deseja realmente apagar este item produzido?"_s))
        return;
    apagaAtual(*m_itens);
    calculaTotal();
}

void FrmItensProduzidos::OKClick()
{
    // If the grid refuses the line, the dialog stays open with the line as typed.
    if (!Grid_Itens->registraLinha())
        return;
    tiraItensVazios();
    // The options are the shared save options, with refusals shown under a warning icon.
    app::OpcoesAplicacao opcoes = kGravaOsDatasets;
    opcoes.modo.icone = QMessageBox::Warning;
    // Run, outputs and items are applied in one call that writes them through gravaProducao; if it
    // fails, the dialog stays open and m_gravado stays false.
    if (!app::AplicaAlteracoes(
            {m_run, m_producao->Tb_Saida, m_itens},
            [this](db::Transaction &tx) { gravaProducao(tx, *m_run, *m_producao->Tb_Saida, *m_itens); }, opcoes))
        return;
    m_gravado = true;
    accept();
}

bool FrmItensProduzidos::pendentes() const
{
    // A half-typed grid line counts as pending, as do unsaved changes in the items or the run.
    return Grid_Itens->linhaPendente() || m_itens->hasPendingChanges() || m_run->hasPendingChanges();
}

bool FrmItensProduzidos::FormClose()
{
    // After a successful OK, or with nothing changed, closing needs no question.
    if (m_gravado || !pendentes())
        return true;
    if (!app::FormCadastro::confirmaCancelamento())
        return false;
    // given up: the run and its items as stored
    if (m_itens->isEditing())
        m_itens->cancel();
    // On the items only the row in edit is cancelled; the run's cached updates are dropped with
    // cancelUpdates.
    m_run->cancelUpdates();
    return true;
}

} // namespace production
