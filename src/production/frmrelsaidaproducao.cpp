/*
 * Production report. Q_Producao lists the runs of a period with six totals, and Q_Itens, its
 * detail, lists the items of the current run by CD_PRODUCAO. LocalizarClick builds a
 * FiltroProducao from the period, the optional type and the chosen order, swaps in the query text
 * for that order, reopens the query and fills the six footer labels from TotaisProducao.
 * ImprimirClick prints only after a search, reading again with the same filter.
 */
#include "production/frmrelsaidaproducao.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {
app::RegistroJanela<FrmRelSaidaProducao> registro(u"Relatorio_Sadia_Producao"_s);
}

FrmRelSaidaProducao::FrmRelSaidaProducao(QWidget *pai)
    : JanelaRelatorio(u"Relatório de Produção"_s, u"PRODUÇÃO "_s, true, pai)
{
    setObjectName(u"FrmRelSaidaProducao"_s);
    setWindowTitle(u"Relatório de Produção"_s);
    db::Connection *conn = app::principal()->DB_Corvena;

    Tb_Tipo = new db::Dataset(conn, u"SELECT * FROM TIPO_PRODUTOS_FABRICADOS"_s, this);
    Tb_Tipo->setObjectName(u"Tb_Tipo"_s);
    // The query starts with the date order; LocalizarClick replaces its text for the order chosen.
    Q_Producao = new db::Dataset(conn, sqlProducaoDoPeriodo(FiltroProducao::Ordem::Data), this);
    Q_Producao->setObjectName(u"Q_Producao"_s);
    Q_Producao->model()->setColumns({{u"DT_PRODUCAO"_s, u"DATA"_s, 10},
                                     {u"NOME"_s, u"PRODUTO"_s, 30},
                                     {u"TOTAL_PRIMARIO"_s, u"TOT PRIMARIO"_s, 14},
                                     {u"TOTAL_SECUNDARIO"_s, u"TOT SECUNDARIO"_s, 14},
                                     {u"TOTAL_REAPROVEITADO"_s, u"TOT REAPROV."_s, 14},
                                     {u"TOTAL_LANCADO"_s, u"TOT FABRICADO"_s, 14},
                                     {u"PESO"_s, u"PESO"_s, 12},
                                     {u"RENDIMENTO"_s, u"RENDIMENTO"_s, 12}});
    Q_Itens = new db::Dataset(conn, sqlItensProduzidos(), this);
    Q_Itens->setObjectName(u"Q_Itens"_s);
    // pCD_PRODUCAO takes the current run's CD_PRODUCAO, so moving in the upper grid changes the
    // items shown below.
    Q_Itens->setMaster(Q_Producao, {{u"pCD_PRODUCAO"_s, u"CD_PRODUCAO"_s}});
    Q_Itens->model()->setColumns({{u"NOME"_s, u"PRODUTO"_s, 30}, {u"QUANTIDADE"_s, u"QUANTIDADE"_s, 14}});

    LKP_Tipo = escolha(u"LKP_Tipo"_s, u"PRODUTO"_s, Tb_Tipo, u"CD_TIPO_FABRICADOS"_s, u"NOME"_s, u"Escolha o Produto"_s,
                       {{u"NOME"_s, u"PRODUTO"_s}});
    campoPeriodo();
    // A checked RB_Produto gives product order at search time; otherwise the order is by date.
    RG_Ordem = opcoes(u"RG_Ordem"_s, u"ORDENAR POR"_s,
                      {{&RB_Produto, u"RB_Produto"_s, u"Produto"_s}, {&RB_Data, u"RB_Data"_s, u"Data"_s}}, 1);

    // the runs and their totals above, the current run's items below
    Splitter = new QSplitter(Qt::Vertical, area());
    Splitter->setObjectName(u"Splitter"_s);
    auto *colunaCima = new QVBoxLayout(new QWidget(Splitter));
    colunaCima->setContentsMargins(0, 0, 0, 0);
    Grid_Producao = grade(u"Grid_Producao"_s, Q_Producao, 1, colunaCima);
    Rodape &totais = rodape(u"TOTAIS:  "_s, colunaCima);
    // There is one label per TotaisProducao column, named lb_Total1 to lb_Total6, and labels and
    // columns share their index.
    for (size_t i = 0; i < lb_Totais.size(); ++i)
        lb_Totais[i] = totais.totalSobTitulo(TotaisProducao::colunas()[i].tela,
                                             u"lb_Total"_s + QString::number(static_cast<int>(i) + 1));
    auto *colunaBaixo = new QVBoxLayout(new QWidget(Splitter));
    colunaBaixo->setContentsMargins(0, 0, 0, 0);
    Panel_Itens = barraTitulo(u"ITENS PRODUZIDOS "_s, u"Panel_Itens"_s, colunaBaixo->parentWidget());
    colunaBaixo->addWidget(Panel_Itens);
    Grid_Itens = grade(u"Grid_Itens"_s, Q_Itens, 1, colunaBaixo);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 1);
    corpo()->addWidget(Splitter, 1);

    Tb_Tipo->open();
}

void FrmRelSaidaProducao::LocalizarClick()
{
    if (!periodoPreenchido())
        return;
    m_filtro = FiltroProducao{Edit_DataInicial->data(), Edit_DataFinal->data(), LKP_Tipo->chave(),
                              RB_Produto->isChecked() ? FiltroProducao::Ordem::Produto : FiltroProducao::Ordem::Data};
    // The SQL is set before reopening because the order is part of the query text, not a
    // parameter.
    Q_Producao->setSql(sqlProducaoDoPeriodo(m_filtro->ordem));
    reabre(Q_Producao, m_filtro->parametros());
    TotaisProducao totais;
    for (int i = 0; i < Q_Producao->recordCount(); ++i)
        totais.soma([&](const QString &campo) { return Q_Producao->value(i, campo); });
    const QStringList textos = totais.textos();
    // textos is read in the same order as lb_Totais and must hold at least six entries.
    for (size_t i = 0; i < lb_Totais.size(); ++i)
        lb_Totais[i]->setText(textos[static_cast<int>(i)]);
}

void FrmRelSaidaProducao::ImprimirClick()
{
    // With no search made, or a closed or empty list, there is nothing to print.
    if (!m_filtro || !Q_Producao->isActive() || Q_Producao->isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaRelatorioProducao(relatorio, leProducaoDoPeriodo(*Q_Producao->connection(), *m_filtro), razaoSocial);
    });
}

} // namespace production
