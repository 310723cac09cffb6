#include "cheques/frmconsultacheque.h"

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cheques/impconsultacheque.h"
#include "cheques/painelcriterios.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

app::RegistroJanela<FrmConsultaCheque> registro(u"Relatorio_Cheques"_s);

const QStringList kLegendas = {u"DATA VENCIMENTO"_s, u"DATA RECEBIMENTO"_s, u"PORTADOR - SEU CLIENTE"_s,
                               u"EMITENTE - DONO CHEQUE"_s, u"TIPO SAIDA"_s, u"N.CHEQUE"_s, u"CONTA"_s,
                               u"TODOS A VENCER"_s, u"BAIXADOS (POR DATA)"_s, u"BAIXADOS (TODOS)"_s};

} // namespace

FrmConsultaCheque::FrmConsultaCheque(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmConsultaCheque"_s);
    setWindowTitle(u"Consulta de Cheques"_s);

    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(u"CONSULTA DE CHEQUES"_s, this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    v->addWidget(titulo);

    auto *busca = new QHBoxLayout;
    Criterios = new PainelCriterios(kLegendas, this);
    Q_Cheques = Criterios->Q_Cheques;
    busca->addWidget(Criterios, 1);
    auto botao = [&](const QString &nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        busca->addWidget(b);
        return b;
    };
    Localizar = botao(u"Localizar"_s, u"&Localizar"_s);
    Imprimir = botao(u"Imprimir"_s, u"&Imprimir"_s);
    Sair = botao(u"Sair"_s, u"&Sair"_s);
    v->addLayout(busca);
    v->addWidget(Criterios->Painel_Ordem);

    Q_Cheques->model()->setColumns({{u"DT_VENCIMENTO"_s, u"DT VENC"_s, 11},
                                    {u"DT_RECEBIMENTO"_s, u"DT REC"_s, 11},
                                    {u"DTBAIXA"_s, u"DT BAIXA"_s, 11},
                                    {u"NUM_CHEQUE"_s, u"N. CHEQUE"_s, 10},
                                    {u"CONTA"_s, u"CONTA"_s, 10},
                                    {u"BANCO"_s, u"BANCO"_s, 16},
                                    db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, u"#,##0.00"_s),
                                    {u"EMITENTE"_s, u"EMITENTE"_s, 30},
                                    {u"CLIENTE"_s, u"PORTADOR"_s, 30},
                                    {u"TIPO"_s, u"TIPO"_s, 16},
                                    {u"OBS"_s, u"OBS"_s, 30}});
    Grid_Cheques = new app::GradeDados(this);
    Grid_Cheques->setObjectName(u"Grid_Cheques"_s);
    Grid_Cheques->setDataset(Q_Cheques);
    v->addWidget(Grid_Cheques, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"TOTAL CHEQUES"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(120);
    rodape->addWidget(lb_Total);
    v->addLayout(rodape);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });

    // FormCreate
    Criterios->abre();
}

void FrmConsultaCheque::LocalizarClick()
{
    Criterios->localiza();
    lb_Total->setText(PainelCriterios::emReais(Criterios->total()));
}

void FrmConsultaCheque::ImprimirClick()
{
    if (!Q_Cheques->isActive() || Q_Cheques->isEmpty())
        return;
    reports::PageReport relatorio;
    montaImpConsultaCheque(relatorio, impConsultaCheque(*Q_Cheques, Criterios->buscaFeita(), lb_Total->text()),
                           app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace cheques
