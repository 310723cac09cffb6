/*
 * Lists the SALDOCAIXA days of the last 40 days, newest first, and hands a chosen day to the cash
 * book window. A day comes either from the list's context action, which reads the current row's
 * DTSALDO, or from the typed date and the create button. Both paths end in abreCaixa. It sets the
 * shared day, shows it in an open FrmCadCaixaGeral or opens a new one, and then closes this
 * window.
 */
#include "cashbook/frmchamacaixageral.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/titulo.h"
#include "cashbook/frmcadcaixageral.h"
#include "db/dataset.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {
app::RegistroJanela<FrmChamacaixaGeral> registro(u"Movimento_Caixa"_s);
}

FrmChamacaixaGeral::FrmChamacaixaGeral(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmChamacaixaGeral"_s);
    setWindowTitle(u"Caixa Geral"_s);
    setMaximizada(false);
    setCentrada(true);
    resize(560, 440);

    // Sorted descending, so the first row is the most recent day. The cutoff day itself is
    // included by the >= test.
    Tb_saldocaixa = new db::Dataset(
        app::principal()->DB_Corvena,
        u"select * from SALDOCAIXA where DTSALDO >= :PDATA ORDER BY DTSALDO DESCENDING"_s, this);
    Tb_saldocaixa->setObjectName(u"Tb_saldocaixa"_s);
    // The cutoff is computed once, at construction, from the current date.
    Tb_saldocaixa->setParam(u"PDATA"_s, QDate::currentDate().addDays(-40));
    Tb_saldocaixa->model()->setColumns(
        {{u"DTSALDO"_s, u"Data"_s, 12},
         db::DatasetModel::Column::formatted(u"TOTCREDITO"_s, u"Total Crédito"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"TOTDEBITO"_s, u"Total Débito"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"SALDOATUAL"_s, u"Saldo Atual"_s, u"#,##0.00"_s)});

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(u"Caixa Geral"_s, this);
    v->addWidget(Label_Titulo);

    Grid_Caixas = new app::GradeDados(this);
    Grid_Caixas->setObjectName(u"Grid_Caixas"_s);
    Grid_Caixas->setDataset(Tb_saldocaixa);
    Alterar_Este_Caixa = new QAction(u"Alterar Este Caixa"_s, Grid_Caixas);
    Alterar_Este_Caixa->setObjectName(u"Alterar_Este_Caixa"_s);
    Grid_Caixas->addAction(Alterar_Este_Caixa);
    Grid_Caixas->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Caixas, 1);

    auto *novo = new QHBoxLayout;
    auto *rotulo = new QLabel(u"Data Novo Caixa"_s, this);
    EDIT_DATA = new app::EditData(this);
    EDIT_DATA->setObjectName(u"EDIT_DATA"_s);
    EDIT_DATA->setMaximumWidth(140);
    rotulo->setBuddy(EDIT_DATA);
    bt_criar = new QPushButton(u"Criar Novo Caixa"_s, this);
    bt_criar->setObjectName(u"bt_criar"_s);
    novo->addWidget(rotulo);
    novo->addWidget(EDIT_DATA);
    novo->addWidget(bt_criar);
    novo->addStretch();
    v->addLayout(novo);

    app::conecta(bt_criar, &QPushButton::clicked, this, [this] { bt_criarClick(); });
    app::conecta(Alterar_Este_Caixa, &QAction::triggered, this, [this] { Alterar_Este_CaixaClick(); });
    // The context action is usable only while the list is open and holds at least one day. It is
    // re-evaluated on every open, close and row change.
    auto segueLista = [this] {
        Alterar_Este_Caixa->setEnabled(Tb_saldocaixa->isActive() && !Tb_saldocaixa->isEmpty());
    };
    connect(Tb_saldocaixa, &db::Dataset::opened, this, segueLista);
    connect(Tb_saldocaixa, &db::Dataset::closed, this, segueLista);
    connect(Tb_saldocaixa, &db::Dataset::rowsChanged, this, segueLista);

    // FormCreate: the days on their first row
    Tb_saldocaixa->open();
    Tb_saldocaixa->first();
    // Called directly as well, so the action's state is set right after the first open.
    segueLista();
}

void FrmChamacaixaGeral::abreCaixa(const QDate &dia)
{
    // Set in both branches, before the existing window is told the day or a new one is opened.
    app::DataCaixaGeral = dia;
    if (FrmCadCaixaGeral *caixa = app::janela<FrmCadCaixaGeral>()) {
        // the open cash book shows the chosen day, not the one it had
        app::trazParaFrente(caixa);
        caixa->mostraDia(dia);
    } else {
        app::abreJanela<FrmCadCaixaGeral>();
    }
    // This chooser closes in either case once the day is handed over.
    close();
}

void FrmChamacaixaGeral::bt_criarClick()
{
    const QDate dia = EDIT_DATA->data();
    // An empty or invalid date stops here, with focus back on the date field, and nothing is
    // opened.
    if (!dia.isValid()) {
        app::msg::informacao(u"Digite Uma Data antes de Criar um novo caixa "_s);
        EDIT_DATA->setFocus();
        return;
    }
    // no row is written: the day gets its row with its first entry
    abreCaixa(dia);
}

void FrmChamacaixaGeral::Alterar_Este_CaixaClick()
{
    // Nothing happens for a closed or empty list, so no DTSALDO is read from a missing row.
    if (!Tb_saldocaixa->isActive() || Tb_saldocaixa->isEmpty())
        return;
    abreCaixa(Tb_saldocaixa->value(u"DTSALDO"_s).toDate());
}

} // namespace cashbook
