#include "production/frmrelentcreme.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "production/impentcreme.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroJanela<FrmRelEntCreme> registro(u"Relatorio_Entrada_Creme"_s);

QPushButton *botao(QWidget *pai, QHBoxLayout *barra, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

} // namespace

FrmRelEntCreme::FrmRelEntCreme(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmRelEntCreme"_s);
    setWindowTitle(u"Relatório de Entrada de Creme"_s);
    Q_Creme = new db::Dataset(app::principal()->DB_Corvena, sqlEntradasCreme(), this);
    Q_Creme->setObjectName(u"Q_Creme"_s);
    Q_Creme->model()->setColumns({{u"DTENTRADA"_s, u"DT ENTRADA"_s, 14},
                                  db::DatasetModel::Column::formatted(u"PESO"_s, u"PESO (Kg)"_s, u"#,##0.00"_s)});

    auto *principal = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    principal->addWidget(PageControl);
    TabSheet_Creme = new QWidget;
    TabSheet_Creme->setObjectName(u"TabSheet_Creme"_s);
    auto *aba = new QVBoxLayout(TabSheet_Creme);
    auto *titulo = new QLabel(u"RELATORIO DE ENTRADA DE CREME"_s, TabSheet_Creme);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    titulo->setFont(grande);
    aba->addWidget(titulo, 0, Qt::AlignHCenter);

    auto *topo = new QHBoxLayout;
    auto data = [&](const QString &nome, const QString &legenda) {
        auto *rotulo = new QLabel(legenda, TabSheet_Creme);
        auto *d = new app::EditData(TabSheet_Creme);
        d->setObjectName(nome);
        d->setMaximumWidth(140);
        rotulo->setBuddy(d);
        topo->addWidget(rotulo);
        topo->addWidget(d);
        topo->addSpacing(12);
        return d;
    };
    Edit_DataInicial = data(u"Edit_DataInicial"_s, u"DATA INICIAL"_s);
    Edit_DataFinal = data(u"Edit_DataFinal"_s, u"DATA FINAL"_s);
    Localizar = botao(TabSheet_Creme, topo, u"Localizar"_s, u"&Localizar"_s);
    Imprimir = botao(TabSheet_Creme, topo, u"Imprimir"_s, u"Imprimir "_s);
    Sair = botao(TabSheet_Creme, topo, u"Sair"_s, u"&Sair"_s);
    topo->addStretch(1);
    aba->addLayout(topo);

    Grid_Creme = new app::GradeDados(TabSheet_Creme);
    Grid_Creme->setObjectName(u"Grid_Creme"_s);
    Grid_Creme->setDataset(Q_Creme);
    aba->addWidget(Grid_Creme, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"TOTAL  "_s, TabSheet_Creme));
    lb_Total = new QLabel(TabSheet_Creme);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(160);
    rodape->addWidget(lb_Total);
    aba->addLayout(rodape);
    PageControl->addTab(TabSheet_Creme, u"Relatório de Creme"_s);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
}

void FrmRelEntCreme::LocalizarClick()
{
    const QDate inicio = Edit_DataInicial->data();
    const QDate fim = Edit_DataFinal->data();
    if (!inicio.isValid() || !fim.isValid()) {
        app::msg::informacao(u"Preencha as Datas para a busca !"_s);
        return;
    }
    Q_Creme->close();
    Q_Creme->setParam(u"PDTINICIAL"_s, inicio);
    Q_Creme->setParam(u"PDTFINAL"_s, fim);
    Q_Creme->open();
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Creme->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Creme->value(i, u"PESO"_s), 2);
    lb_Total->setText(textoKilos(total));
    m_inicio = inicio;
    m_fim = fim;
}

void FrmRelEntCreme::ImprimirClick()
{
    if (!m_inicio.isValid()) {
        app::msg::informacao(u"Não exite dados para a impressão!"_s);
        return;
    }
    // the period searched, read again as one moment
    const EntradasCreme periodo = leEntradasCreme(*Q_Creme->connection(), m_inicio, m_fim);
    reports::PageReport relatorio;
    montaRelatorioCreme(relatorio, periodo, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

bool FrmRelEntCreme::FormClose()
{
    Q_Creme->close();
    return true;
}

} // namespace production
