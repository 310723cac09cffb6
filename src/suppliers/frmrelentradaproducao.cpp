#include "suppliers/frmrelentradaproducao.h"

#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/format.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "suppliers/impfolha.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

app::RegistroJanela<FrmRelEntradaProducao> registro(u"Relatorio_Entrada_Leite"_s);

db::DatasetModel::Column coluna(const QString &campo, const QString &titulo, int largura, const QString &formato)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, formato);
    c.width = largura;
    return c;
}

} // namespace

QString FrmRelEntradaProducao::textoSemDados()
{
    return u"Não exite dados para a impressão!"_s;
}

FrmRelEntradaProducao::FrmRelEntradaProducao(QWidget *pai)
    : JanelaRelatorio(u"Relatório de Entrada de Produtos"_s, u"ENTRADA LEITE"_s, true, pai)
{
    setObjectName(u"FrmRelEntradaProducao"_s);
    setWindowTitle(u"Relatório de Entrada de Leite"_s);
    db::Connection *conn = app::principal()->DB_Corvena;

    Tb_Fornecedor = new db::Dataset(conn, u"SELECT * FROM FORNECEDOR ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    Q_Entrada = new db::Dataset(conn, sqlEntradaLeite(false), this);
    Q_Entrada->setObjectName(u"Q_Entrada"_s);
    const QString litros = u",0.##"_s;
    Q_Entrada->model()->setColumns({{u"DTENTRADA"_s, u"DATA"_s, 10},
                                    {u"NOME"_s, u"FORNECEDOR"_s, 50},
                                    coluna(u"QBOM"_s, u"QNT LT BOM"_s, 16, litros),
                                    coluna(u"TOTBOM"_s, u"TOT LT BOM"_s, 18, reports::fmt::Currency),
                                    coluna(u"QACIDO"_s, u"QNT LT ÁCIDO"_s, 16, litros),
                                    coluna(u"TOTACIDO"_s, u"TOT LT ACIDO"_s, 18, reports::fmt::Currency),
                                    coluna(u"TOTAL"_s, u"TOTAL GERAL"_s, 20, reports::fmt::Currency)});

    LKP_Fornecedor = campoEscolha(u"FORNECEDOR"_s, u"LKP_Fornecedor"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s,
                                  u"NOME"_s, u"Escolha o Fornecedor"_s, {{u"NOME"_s, u"FORNECEDOR"_s}});
    campoPeriodo();
    RG_Precos = new QGroupBox(u"PREÇOS"_s, TabSheet_Relatorio);
    RG_Precos->setObjectName(u"RG_Precos"_s);
    auto *precos = new QHBoxLayout(RG_Precos);
    RB_PrecoIndividual = new QRadioButton(u"Preço Individual"_s, RG_Precos);
    RB_PrecoIndividual->setObjectName(u"RB_PrecoIndividual"_s);
    RB_PrecoGeral = new QRadioButton(u"Preço Geral"_s, RG_Precos);
    RB_PrecoGeral->setObjectName(u"RB_PrecoGeral"_s);
    RB_PrecoGeral->setChecked(true);
    precos->addWidget(RB_PrecoIndividual);
    precos->addWidget(RB_PrecoGeral);
    selecao()->addWidget(RG_Precos);
    selecao()->addStretch(1);

    Grid_Entrada = new app::GradeDados(TabSheet_Relatorio);
    Grid_Entrada->setObjectName(u"Grid_Entrada"_s);
    Grid_Entrada->setDataset(Q_Entrada);
    corpo()->addWidget(Grid_Entrada, 1);

    // "TOTAIS:" and, under each title, its total
    auto *totais = new QGridLayout;
    totais->addWidget(new QLabel(u"TOTAIS:  "_s, TabSheet_Relatorio), 1, 0);
    const struct
    {
        QString titulo;
        QString nome;
        QLabel **rotulo;
    } campos[] = {{u"LT BOM"_s, u"lb_LtBom"_s, &lb_LtBom},
                  {u"VAL LT BOM"_s, u"lb_ValLtBom"_s, &lb_ValLtBom},
                  {u"LT ÁCIDO"_s, u"lb_LtAcido"_s, &lb_LtAcido},
                  {u"VAL LT ÁCIDO"_s, u"lb_ValLtAcido"_s, &lb_ValLtAcido},
                  {u"GERAL"_s, u"lb_Geral"_s, &lb_Geral}};
    int coluna = 1;
    for (const auto &[titulo, nome, rotulo] : campos) {
        totais->addWidget(new QLabel(titulo, TabSheet_Relatorio), 0, coluna, Qt::AlignRight);
        *rotulo = new QLabel(TabSheet_Relatorio);
        (*rotulo)->setObjectName(nome);
        (*rotulo)->setMinimumWidth(130);
        (*rotulo)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totais->addWidget(*rotulo, 1, coluna++);
    }
    totais->setColumnStretch(0, 1);
    corpo()->addLayout(totais);

    Tb_Fornecedor->open();
}

void FrmRelEntradaProducao::LocalizarClick()
{
    if (!periodoPreenchido())
        return;
    FiltroEntradaLeite filtro{Edit_DataInicial->data(), Edit_DataFinal->data(), LKP_Fornecedor->chave(),
                              RB_PrecoIndividual->isChecked()};
    // the first rows at once, the rest as they are wanted
    m_totais = abreEntradaLeite(*Q_Entrada, filtro);
    m_filtro = filtro;
    lb_LtBom->setText(m_totais.textoLitrosBom());
    lb_ValLtBom->setText(m_totais.textoValorBom());
    lb_LtAcido->setText(m_totais.textoLitrosAcido());
    lb_ValLtAcido->setText(m_totais.textoValorAcido());
    lb_Geral->setText(m_totais.textoGeral());
}

std::optional<RelatorioEntradaLeite> FrmRelEntradaProducao::impressao() const
{
    if (!m_filtro || !Q_Entrada->isActive())
        return std::nullopt;
    return RelatorioEntradaLeite{m_filtro->inicio, m_filtro->fim,
                                 linhasNaTela(*Q_Entrada, {u"DTENTRADA"_s, u"NOME"_s, u"QBOM"_s, u"TOTBOM"_s,
                                                           u"QACIDO"_s, u"TOTACIDO"_s, u"TOTAL"_s}),
                                 m_totais};
}

void FrmRelEntradaProducao::ImprimirClick()
{
    const std::optional<RelatorioEntradaLeite> dados = impressao();
    if (!dados || dados->linhas.isEmpty()) {
        app::msg::informacao(textoSemDados());
        return;
    }
    reports::PageReport relatorio;
    montaRelatorioEntradaLeite(relatorio, *dados, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace suppliers
