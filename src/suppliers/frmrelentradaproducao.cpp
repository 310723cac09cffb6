/*
 * Builds the milk delivery report window: a supplier chooser, a period, a price choice, a grid
 * over Q_Entrada and a footer of five totals. LocalizarClick reads the fields into a
 * FiltroEntradaLeite, opens Q_Entrada with it through abreEntradaLeite and fills the footer labels
 * from the totals that call returns. The filter and the totals are both kept, so that impressao
 * can pair the rows on screen with the period of the search that found them. ImprimirClick prints
 * only when that pairing exists and has rows.
 */
#include "suppliers/frmrelentradaproducao.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "reports/format.h"
#include "suppliers/impfolha.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// A namespace-scope object, so this registration under "Relatorio_Entrada_Leite" runs during
// static initialisation, before any window is built.
app::RegistroJanela<FrmRelEntradaProducao> registro(u"Relatorio_Entrada_Leite"_s);

// Column::formatted takes no width, so the width is set on the returned column before it is handed
// back.
db::DatasetModel::Column coluna(const QString &campo, const QString &titulo, int largura, const QString &formato)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, formato);
    c.width = largura;
    return c;
}

} // namespace

FrmRelEntradaProducao::FrmRelEntradaProducao(QWidget *pai)
    : JanelaRelatorio(u"Relatório de Entrada de Produtos"_s, u"ENTRADA LEITE"_s, true, pai)
{
    setObjectName(u"FrmRelEntradaProducao"_s);
    setWindowTitle(u"Relatório de Entrada de Leite"_s);
    db::Connection *conn = app::principal()->DB_Corvena;

    // There is no WHERE, so inactive suppliers can be chosen too. The dataset is only opened at
    // the end of the constructor, after the chooser has been bound to it.
    Tb_Fornecedor = new db::Dataset(conn, u"SELECT * FROM FORNECEDOR ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    // Only created here; LocalizarClick opens it through abreEntradaLeite.
    Q_Entrada = new db::Dataset(conn, sqlEntradaLeite(false), this);
    Q_Entrada->setObjectName(u"Q_Entrada"_s);
    // Shared by the two litre columns; the money columns use reports::fmt::Currency instead.
    const QString litros = u",0.##"_s;
    Q_Entrada->model()->setColumns({{u"DTENTRADA"_s, u"DATA"_s, 10},
                                    {u"NOME"_s, u"FORNECEDOR"_s, 50},
                                    coluna(u"QBOM"_s, u"QNT LT BOM"_s, 16, litros),
                                    coluna(u"TOTBOM"_s, u"TOT LT BOM"_s, 18, reports::fmt::Currency),
                                    coluna(u"QACIDO"_s, u"QNT LT ÁCIDO"_s, 16, litros),
                                    coluna(u"TOTACIDO"_s, u"TOT LT ACIDO"_s, 18, reports::fmt::Currency),
                                    coluna(u"TOTAL"_s, u"TOTAL GERAL"_s, 20, reports::fmt::Currency)});

    // The key of the chosen supplier becomes the supplier part of the filter in LocalizarClick.
    LKP_Fornecedor = escolha(u"LKP_Fornecedor"_s, u"FORNECEDOR"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s,
                             u"Escolha o Fornecedor"_s, {{u"NOME"_s, u"FORNECEDOR"_s}});
    campoPeriodo();
    RG_Precos = opcoes(u"RG_Precos"_s, u"PREÇOS"_s,
                       {{&RB_PrecoIndividual, u"RB_PrecoIndividual"_s, u"Preço Individual"_s},
                        {&RB_PrecoGeral, u"RB_PrecoGeral"_s, u"Preço Geral"_s}},
                       1);

    Grid_Entrada = grade(u"Grid_Entrada"_s, Q_Entrada);
    // "TOTAIS:" and, under each title, its total
    Rodape &totais = rodape(u"TOTAIS:  "_s);
    lb_LtBom = totais.totalSobTitulo(u"LT BOM"_s, u"lb_LtBom"_s);
    lb_ValLtBom = totais.totalSobTitulo(u"VAL LT BOM"_s, u"lb_ValLtBom"_s);
    lb_LtAcido = totais.totalSobTitulo(u"LT ÁCIDO"_s, u"lb_LtAcido"_s);
    lb_ValLtAcido = totais.totalSobTitulo(u"VAL LT ÁCIDO"_s, u"lb_ValLtAcido"_s);
    lb_Geral = totais.totalSobTitulo(u"GERAL"_s, u"lb_Geral"_s);

    Tb_Fornecedor->open();
}

void FrmRelEntradaProducao::LocalizarClick()
{
    // When the period is not filled in, no search runs, and the rows, the totals and m_filtro all
    // keep their previous values.
    if (!periodoPreenchido())
        return;
    // The last member is true only when "Preço Individual" is checked; otherwise the general price
    // applies.
    FiltroEntradaLeite filtro{Edit_DataInicial->data(), Edit_DataFinal->data(), LKP_Fornecedor->chave(),
                              RB_PrecoIndividual->isChecked()};
    // the first rows at once, the rest as they are wanted
    m_totais = abreEntradaLeite(*Q_Entrada, filtro);
    // Stored only after Q_Entrada has been opened with this filter, so impressao reports the
    // period of the rows actually shown.
    m_filtro = filtro;
    lb_LtBom->setText(m_totais.textoLitrosBom());
    lb_ValLtBom->setText(m_totais.textoValorBom());
    lb_LtAcido->setText(m_totais.textoLitrosAcido());
    lb_ValLtAcido->setText(m_totais.textoValorAcido());
    lb_Geral->setText(m_totais.textoGeral());
}

std::optional<RelatorioEntradaLeite> FrmRelEntradaProducao::impressao() const
{
    // Before any search, or once Q_Entrada is closed, there is nothing to print.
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
    // A search that found no rows is handled the same way as no search at all.
    if (!dados || dados->linhas.isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([&dados](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaRelatorioEntradaLeite(relatorio, *dados, razaoSocial);
    });
}

} // namespace suppliers
