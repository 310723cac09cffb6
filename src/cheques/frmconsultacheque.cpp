/*
 * Shows a read-only query of cheques. A PainelCriterios supplies the criterion inputs, the dataset
 * Q_Cheques and the ordering buttons, and this window lays them out with a grid, a total label and
 * the Localizar, Imprimir and Sair buttons. Localizar runs the panel's search and writes its sum
 * into the label. Imprimir prints the listed rows through montaImpConsultaCheque, passing the
 * search the panel reports as done and the label's text, so the printout shows the same total the
 * window shows.
 */
#include "cheques/frmconsultacheque.h"

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cheques/impconsultacheque.h"
#include "cheques/painelcriterios.h"
#include "db/dataset.h"
#include "reports/pagereport.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

app::RegistroJanela<FrmConsultaCheque> registro(u"Relatorio_Cheques"_s);

// The combo is filled in this order, and criterio() casts the selected index straight to Criterio,
// so the positions here must match that enum.
const QStringList kLegendas = {u"DATA VENCIMENTO"_s, u"DATA RECEBIMENTO"_s, u"PORTADOR - SEU CLIENTE"_s,
                               u"EMITENTE - DONO CHEQUE"_s, u"TIPO SAIDA"_s, u"N.CHEQUE"_s, u"CONTA"_s,
                               u"TODOS A VENCER"_s, u"BAIXADOS (POR DATA)"_s, u"BAIXADOS (TODOS)"_s};

} // namespace

FrmConsultaCheque::FrmConsultaCheque(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmConsultaCheque"_s);
    setWindowTitle(u"Consulta de Cheques"_s);

    titulo(u"CONSULTA DE CHEQUES"_s, 1.3);
    Criterios = criterio(new PainelCriterios(kLegendas, this), u"PainelCriterios"_s);
    Q_Cheques = Criterios->Q_Cheques;
    Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s, u"&Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);
    // The ordering radio buttons belong to the panel but are placed in the window's body, apart
    // from the criteria row.
    corpo()->addWidget(Criterios->Painel_Ordem);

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
    Grid_Cheques = grade(u"Grid_Cheques"_s, Q_Cheques);
    lb_Total = rodape().total(u"TOTAL CHEQUES"_s, u"lb_Total"_s);

    // FormCreate
    Criterios->abre();
}

void FrmConsultaCheque::LocalizarClick()
{
    Criterios->localiza();
    // The label is set even when localiza refuses the search; the list was closed first, so
    // total() then returns zero and the label reads as zero reais.
    lb_Total->setText(PainelCriterios::emReais(Criterios->total()));
}

void FrmConsultaCheque::ImprimirClick()
{
    // Nothing prints before a search has opened the list or when that search found no cheque.
    if (!Q_Cheques->isActive() || Q_Cheques->isEmpty())
        return;
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        // The total passed is the label's text as emReais formatted it, not a new sum of the rows.
        montaImpConsultaCheque(relatorio, impConsultaCheque(*Q_Cheques, Criterios->buscaFeita(), lb_Total->text()),
                               razaoSocial);
    });
}

} // namespace cheques
