/*
 * Lists the product returns whose return date falls in a chosen period, totals the quantities
 * returned and reused in the footer, and prints the list. LocalizarClick reruns the query with the
 * typed dates and recomputes both totals. ImprimirClick passes the rows, the dates and the totals
 * as shown on screen to montaImpReaproveitados.
 */
#include "sales/frmconsultadevolucao.h"

#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/titulo.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "sales/impreaproveitados.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

app::RegistroJanela<FrmConsultaDevolucao> registro(u"Relatorio_Devolucao"_s);

const QString kDevolucoes =
    u"SELECT D.CD_PRODUTO, D.QUANT_DEVOLVIDA,D.QUANT_REAPROVEITADA,D.DT_DEVOLUCAO,P.NOME FROM PRODUTO P, DEVOLUCAO D "
    "WHERE P.CD_PRODUTO = D.CD_PRODUTO AND ( D.DT_DEVOLUCAO BETWEEN :PDTINICIAL AND :PDTFINAL) "
    "ORDER BY D.DT_DEVOLUCAO"_s;

// A total as plain decimals: no thousands points, the decimals it needs.
QString total(const db::Dataset &ds, const QString &campo)
{
    // The sum starts at zero with two decimals, and each row's value is converted to two decimals
    // before it is added.
    db::Decimal soma(0, 2);
    for (int i = 0; i < ds.recordCount(); ++i)
        soma += db::Decimal::fromVariant(ds.value(i, campo), 2);
    // No thousands separator and only the decimals needed: rows of 2.25 and 1.25 add to 3.50 and
    // show as 3.5; with no rows the total is 0.
    return db::formatNumber(soma, u"0.##"_s);
}

} // namespace

FrmConsultaDevolucao::FrmConsultaDevolucao(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmConsultaDevolucao"_s);
    setWindowTitle(u"Consulta de Produtos Devolvidos"_s);

    Q_Devolucao = new db::Dataset(app::principal()->DB_Corvena, kDevolucoes, this);
    Q_Devolucao->setObjectName(u"Q_Devolucao"_s);
    Q_Devolucao->model()->setColumns(
        {{u"DT_DEVOLUCAO"_s, u"DT DEVOLUÇÃO"_s, 12},
         {u"NOME"_s, u"PRODUTO"_s, 30},
         db::DatasetModel::Column::formatted(u"QUANT_DEVOLVIDA"_s, u"QUANT DEVOLVIDA"_s, u",0.##"_s),
         db::DatasetModel::Column::formatted(u"QUANT_REAPROVEITADA"_s, u"QUANT REAPROVEITADA"_s, u",0.##"_s)});

    Label_Titulo = app::rotuloTitulo(u"CONSULTA DE PRODUTOS DEVOLVIDOS"_s, this);
    corpo()->addWidget(Label_Titulo);
    // today's returns are the ones asked for most
    periodo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, EDIT_DTFINAL, u"EDIT_DTFINAL"_s);
    Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s, u"&Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);
    Grid_Devolucao = grade(u"Grid_Devolucao"_s, Q_Devolucao);
    Rodape &totais = rodape();
    lb_TotalDevolvida = totais.totalSobTitulo(u"QAUNT DEVOLVIDA"_s, u"lb_TotalDevolvida"_s);
    lb_TotalReaproveitada = totais.totalSobTitulo(u"QUANT REAPROVEITADA"_s, u"lb_TotalReaproveitada"_s);
}

void FrmConsultaDevolucao::LocalizarClick()
{
    // Nothing is searched until both dates are filled in.
    if (!periodoPreenchido(EDIT_DTINICIAL, EDIT_DTFINAL, Aviso::Digite))
        return;
    // The query is closed first so that reopening runs it again with the new dates.
    Q_Devolucao->close();
    Q_Devolucao->setParam(u"PDTINICIAL"_s, EDIT_DTINICIAL->data());
    Q_Devolucao->setParam(u"PDTFINAL"_s, EDIT_DTFINAL->data());
    Q_Devolucao->open();
    // Both totals are recomputed on every search from all the rows loaded.
    lb_TotalDevolvida->setText(total(*Q_Devolucao, u"QUANT_DEVOLVIDA"_s));
    lb_TotalReaproveitada->setText(total(*Q_Devolucao, u"QUANT_REAPROVEITADA"_s));
}

void FrmConsultaDevolucao::ImprimirClick()
{
    // Nothing is printed before a search, or when the search found no rows.
    if (!Q_Devolucao->isActive() || Q_Devolucao->isEmpty())
        return;
    DevolucoesListadas lista;
    lista.inicial = EDIT_DTINICIAL->data();
    lista.final = EDIT_DTFINAL->data();
    lista.devolucoes = reports::Rows::fromDataset(
        *Q_Devolucao, {u"DT_DEVOLUCAO"_s, u"NOME"_s, u"QUANT_DEVOLVIDA"_s, u"QUANT_REAPROVEITADA"_s});
    // The totals are taken from the labels' text, so the printout repeats exactly what the footer
    // shows.
    lista.totalDevolvida = lb_TotalDevolvida->text();
    lista.totalReaproveitada = lb_TotalReaproveitada->text();
    imprime([&lista](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaImpReaproveitados(relatorio, lista, razaoSocial);
    });
}

} // namespace sales
