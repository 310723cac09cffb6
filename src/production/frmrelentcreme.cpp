/*
 * Cream intake report. Q_Creme lists the intakes, with date and weight, between two dates.
 * LocalizarClick reopens it with the period as parameters, totals PESO in kilograms and remembers
 * the period. ImprimirClick prints only after a search, reading that period again, and closing the
 * window closes the query.
 */
#include "production/frmrelentcreme.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "production/impentcreme.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroJanela<FrmRelEntCreme> registro(u"Relatorio_Entrada_Creme"_s);

} // namespace

FrmRelEntCreme::FrmRelEntCreme(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmRelEntCreme"_s);
    setWindowTitle(u"Relatório de Entrada de Creme"_s);
    Q_Creme = new db::Dataset(app::principal()->DB_Corvena, sqlEntradasCreme(), this);
    Q_Creme->setObjectName(u"Q_Creme"_s);
    Q_Creme->model()->setColumns({{u"DTENTRADA"_s, u"DT ENTRADA"_s, 14},
                                  db::DatasetModel::Column::formatted(u"PESO"_s, u"PESO (Kg)"_s, u"#,##0.00"_s)});

    botoesSoPorTecla();
    TabSheet_Creme = emAba(u"PageControl"_s, u"TabSheet_Creme"_s, u"Relatório de Creme"_s);
    PageControl = abas();
    titulo(u"RELATORIO DE ENTRADA DE CREME"_s)->setAlignment(Qt::AlignHCenter);
    periodo(Edit_DataInicial, u"Edit_DataInicial"_s, Edit_DataFinal, u"Edit_DataFinal"_s, false);
    Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);
    Grid_Creme = grade(u"Grid_Creme"_s, Q_Creme);
    lb_Total = rodape().total(u"TOTAL  "_s, u"lb_Total"_s);
}

void FrmRelEntCreme::LocalizarClick()
{
    if (!periodoPreenchido(Edit_DataInicial, Edit_DataFinal))
        return;
    const QDate inicio = Edit_DataInicial->data();
    const QDate fim = Edit_DataFinal->data();
    // The query is closed before the new parameters are set, then opened with them.
    Q_Creme->close();
    Q_Creme->setParam(u"PDTINICIAL"_s, inicio);
    Q_Creme->setParam(u"PDTFINAL"_s, fim);
    Q_Creme->open();
    // The sum keeps two decimals, and each weight is read at two decimals; e.g. 120.50 and 80.25
    // give 200.75.
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Creme->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Creme->value(i, u"PESO"_s), 2);
    lb_Total->setText(textoKilos(total));
    // The period is stored only after the query has opened, so a valid m_inicio shows a search was
    // made.
    m_inicio = inicio;
    m_fim = fim;
}

void FrmRelEntCreme::ImprimirClick()
{
    // An invalid start date means no search has been made yet.
    if (!m_inicio.isValid()) {
        semDadosParaImprimir();
        return;
    }
    // the period searched, read again as one moment
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaRelatorioCreme(relatorio, leEntradasCreme(*Q_Creme->connection(), m_inicio, m_fim), razaoSocial);
    });
}

bool FrmRelEntCreme::FormClose()
{
    // The query's rows are released, and closing is never refused.
    Q_Creme->close();
    return true;
}

} // namespace production
