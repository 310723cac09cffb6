#include "sales/frmchamapedido.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/titulo.h"
#include "db/dataset.h"
#include "sales/caixavendas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

app::RegistroJanela<FrmChamaPedido> registro(u"Abrir_Encerrar_Caixa"_s);

// The days of the last 60 days (a day exactly 60 days back is not shown),
// and the open day whatever its date: an older open day must still be
// reachable, or it could never be closed and no other day opened.
const QString kDias = u"select * from CAIXA where data > :pdata or LANCADO = 'N' ORDER BY DATA DESC"_s;

// The refusals of the day's actions are information, as the window's own
// messages are.
const QMessageBox::Icon kRecusa = QMessageBox::Information;

AbreVendaAtrasada &registrada()
{
    static AbreVendaAtrasada abre;
    return abre;
}

} // namespace

RegistroVendaAtrasada::RegistroVendaAtrasada(AbreVendaAtrasada abre)
{
    if (registrada())
        qFatal("the late-sale window registered twice");
    registrada() = std::move(abre);
}

RegistroVendaAtrasada::~RegistroVendaAtrasada()
{
    registrada() = nullptr;
}

const AbreVendaAtrasada &vendaAtrasada()
{
    return registrada();
}

FrmChamaPedido::FrmChamaPedido(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmChamaPedido"_s);
    setWindowTitle(u"Abertura/Fechamento Caixa"_s);
    setMaximizada(false);
    setCentrada(true);
    resize(600, 420);

    Tb_Caixa = new db::Dataset(app::principal()->DB_Corvena, kDias, this);
    Tb_Caixa->setObjectName(u"Tb_Caixa"_s);
    Tb_Caixa->model()->setColumns(
        {{u"DATA"_s, u"DATA"_s, 12},
         db::DatasetModel::Column::formatted(u"RECEBIMENTO"_s, u"RECEBIMENTO"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"VENDAAPRAZO"_s, u"VENDA A PRAZO"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::formatted(u"VENDAAVISTA"_s, u"VENDA A VISTA"_s, u"#,##0.00"_s),
         db::DatasetModel::Column::check(u"LANCADO"_s, u"ENCERRADO"_s)});

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(u"Abertura/Fechamento de Caixa"_s, this);
    v->addWidget(Label_Titulo);

    Grid_Caixa = new app::GradeDados(this);
    Grid_Caixa->setObjectName(u"Grid_Caixa"_s);
    Grid_Caixa->setDataset(Tb_Caixa);
    Encerrar_Este_Caixa = new QAction(u"Encerrar Este Caixa"_s, Grid_Caixa);
    Encerrar_Este_Caixa->setObjectName(u"Encerrar_Este_Caixa"_s);
    Alterar_Este_Caixa = new QAction(u"Alterar Este Caixa"_s, Grid_Caixa);
    Alterar_Este_Caixa->setObjectName(u"Alterar_Este_Caixa"_s);
    Grid_Caixa->addAction(Encerrar_Este_Caixa);
    Grid_Caixa->addAction(Alterar_Este_Caixa);
    Grid_Caixa->setContextMenuPolicy(Qt::ActionsContextMenu);
    v->addWidget(Grid_Caixa, 1);

    auto *novo = new QHBoxLayout;
    auto *rotulo = new QLabel(u"DATA"_s, this);
    EDIT_DATA = new app::EditData(this);
    EDIT_DATA->setObjectName(u"EDIT_DATA"_s);
    EDIT_DATA->setMaximumWidth(140);
    rotulo->setBuddy(EDIT_DATA);
    bt_Iniciar = new QPushButton(u"INICIAR NOVO CAIXA"_s, this);
    bt_Iniciar->setObjectName(u"bt_Iniciar"_s);
    bt_Iniciar->setEnabled(false); // until a date is picked
    novo->addWidget(rotulo);
    novo->addWidget(EDIT_DATA);
    novo->addWidget(bt_Iniciar);
    novo->addStretch();
    v->addLayout(novo);

    app::conecta(bt_Iniciar, &QPushButton::clicked, this, [this] { bt_IniciarClick(); });
    app::conecta(Encerrar_Este_Caixa, &QAction::triggered, this, [this] { Encerrar_Este_CaixaClick(); });
    app::conecta(Alterar_Este_Caixa, &QAction::triggered, this, [this] { Alterar_Este_CaixaClick(); });
    connect(EDIT_DATA->editor(), &QLineEdit::textChanged, this,
            [this](const QString &texto) { bt_Iniciar->setEnabled(!texto.trimmed().isEmpty()); });
    connect(Tb_Caixa, &db::Dataset::opened, this, [this] { ajustaMenu(); });
    connect(Tb_Caixa, &db::Dataset::closed, this, [this] { ajustaMenu(); });
    connect(Tb_Caixa, &db::Dataset::rowsChanged, this, [this] { ajustaMenu(); });
    connect(Tb_Caixa, &db::Dataset::scrolled, this, [this] { ajustaMenu(); });

    // FormCreate
    leDias();
    // work starts at the day still open (its closing is on the list's
    // menu), or else at the date of a new one
    const bool aberto = Tb_Caixa->locate(u"LANCADO"_s, u"N"_s);
    if (!aberto)
        Tb_Caixa->first();
    setFocoInicial(aberto ? static_cast<QWidget *>(Grid_Caixa) : EDIT_DATA);
}

void FrmChamaPedido::leDias(const QDate &dia)
{
    Tb_Caixa->close();
    Tb_Caixa->setParam(u"pdata"_s, QDate::currentDate().addDays(-60));
    Tb_Caixa->open();
    if (!dia.isValid() || !Tb_Caixa->locate(u"DATA"_s, dia))
        Tb_Caixa->first();
    ajustaMenu();
}

void FrmChamaPedido::ajustaMenu()
{
    const bool temDias = Tb_Caixa->isActive() && !Tb_Caixa->isEmpty();
    Encerrar_Este_Caixa->setEnabled(temDias && Tb_Caixa->text(u"LANCADO"_s).trimmed() != u"S"_s);
    Alterar_Este_Caixa->setEnabled(temDias);
}

void FrmChamaPedido::bt_IniciarClick()
{
    const QDate dia = EDIT_DATA->data();
    if (!dia.isValid()) {
        app::msg::informacao(u"Escolha a data do caixa!"_s);
        return;
    }
    if (!app::executaAcao(*Tb_Caixa->connection(), [&](db::Transaction &tx) { abreCaixa(tx, dia); }, kRecusa))
        return;
    app::principal()->leCaixaAberto();
    leDias(dia);
}

void FrmChamaPedido::Encerrar_Este_CaixaClick()
{
    ajustaMenu();
    if (!Encerrar_Este_Caixa->isEnabled())
        return;
    const QDate dia = Tb_Caixa->value(u"DATA"_s).toDate();
    // a closed day is final: a stray Enter keeps it open
    if (!app::msg::perguntaDestrutiva(u"Deseja Realmente Encerrar o caixa do dia "_s + dia.toString(u"dd/MM/yyyy"_s),
                                      QMessageBox::Information))
        return;
    app::executaAcao(*Tb_Caixa->connection(), [&](db::Transaction &tx) { encerraCaixa(tx, dia); }, kRecusa);
    // closed here or elsewhere: the list shows the day as it is now
    app::principal()->leCaixaAberto();
    leDias(dia);
}

void FrmChamaPedido::Alterar_Este_CaixaClick()
{
    if (!Tb_Caixa->isActive() || Tb_Caixa->isEmpty())
        return;
    const QDate dia = Tb_Caixa->value(u"DATA"_s).toDate();
    app::DataCaixaAlterado = dia;
    db::Connection *conexao = Tb_Caixa->connection();
    QPointer<FrmChamaPedido> eu(this);
    // whatever became of the late sales, the day is posted again
    if (const AbreVendaAtrasada &abre = vendaAtrasada())
        app::protege([&] { abre(dia); });
    app::executaAcao(*conexao, [&](db::Transaction &tx) { repostaCaixa(tx, dia); }, kRecusa);
    if (eu)
        leDias(dia);
}

} // namespace sales
