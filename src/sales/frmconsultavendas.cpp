/*
 * Searches sales by period and payment type and shows them with a total. The payment methods fill
 * the type combo, with a blank first entry. LocalizarClick sends the dates and type to
 * leConsultaVendas and keeps the result in m_consulta, which feeds the grid, the total label and
 * the printout. The constructor runs one search at once, so the window opens with results.
 */
#include "sales/frmconsultavendas.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/dataset.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmConsultaVendas> registro(u"Relatorio_Vendas_por_Tipo"_s);
}

FrmConsultaVendas::FrmConsultaVendas(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmConsultaVendas"_s);
    setWindowTitle(u"Consulta de Vendas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_FormaPagamento = new db::Dataset(conexao, u"SELECT * FROM FORMA_PAGAMENTO"_s, this);
    Tb_FormaPagamento->setObjectName(u"Tb_FormaPagamento"_s);
    // No SQL is given; the rows come from m_consulta.vendas when LocalizarClick opens it.
    Q_Vendas = new db::Dataset(conexao, this);
    Q_Vendas->setObjectName(u"Q_Vendas"_s);
    const QString dinheiro = u"#,##0.00"_s;
    Q_Vendas->model()->setColumns({{u"CD_PEDIDO"_s, u"NUM PEDIDO"_s, 10},
                                   {u"NOME"_s, u"CLIENTE"_s, 35},
                                   db::DatasetModel::Column::formatted(u"DESCONTO"_s, u"DESCONTO"_s, dinheiro),
                                   db::DatasetModel::Column::formatted(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s, dinheiro),
                                   db::DatasetModel::Column::formatted(u"FALTA"_s, u"VALOR NOTA"_s, dinheiro),
                                   {u"DT_VENCIMENTO"_s, u"DT VENCIMENTO"_s, 12},
                                   {u"TIPO"_s, u"TIPO"_s, 5}});

    titulo(u"CONSULTA DE VENDAS"_s);
    periodo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, EDIT_DTFINAL, u"EDIT_DTFINAL"_s, false);
    LKP_TIPOVENDA = criterio(new app::ComboLookup, u"LKP_TIPOVENDA"_s, u"TIPO VENDA"_s);
    LKP_TIPOVENDA->setMinimumWidth(180);
    bt_localizar = botaoLocalizar(u"bt_localizar"_s);
    bt_imprimir = botaoImprimir(u"bt_imprimir"_s, u"&Imprimir"_s);
    bt_sair = botaoSair(u"bt_sair"_s);
    Grid_Vendas = grade(u"Grid_Vendas"_s, Q_Vendas);
    lb_total = rodape().total(u"TOTAL "_s, u"lb_total"_s);

    // FormCreate: the methods, a blank one first for all of them; then the
    // search, which with no dates finds the open day's cash sales
    Tb_FormaPagamento->open();
    LKP_TIPOVENDA->setLista(Tb_FormaPagamento, u"LANCAMENTO"_s, u"TIPO"_s);
    LKP_TIPOVENDA->insertItem(0, QString());
    LKP_TIPOVENDA->setCurrentIndex(0);
    // without an open cash day the search is of today's sales
    if (!app::principal()->leCaixaAberto()) {
        EDIT_DTINICIAL->setData(QDate::currentDate());
        EDIT_DTFINAL->setData(QDate::currentDate());
    }
    LocalizarClick();
}

void FrmConsultaVendas::LocalizarClick()
{
    // A blank selection clears the key, which is then passed as an empty type.
    if (LKP_TIPOVENDA->currentText().trimmed().isEmpty())
        LKP_TIPOVENDA->setChave({});
    // Either date missing replaces both and forces type DI, overriding any type chosen;
    // leCaixaAberto is called before app::DataCaixa is read.
    if (!EDIT_DTINICIAL->data().isValid() || !EDIT_DTFINAL->data().isValid()) {
        // the open cash day's cash sales
        app::principal()->leCaixaAberto();
        EDIT_DTINICIAL->setData(app::DataCaixa);
        EDIT_DTFINAL->setData(app::DataCaixa);
        LKP_TIPOVENDA->setChave(u"DI"_s);
    }
    // An invalid key becomes an empty string, and a valid one is trimmed.
    const QVariant tipo = LKP_TIPOVENDA->chave();
    m_consulta = leConsultaVendas(*Q_Vendas->connection(), EDIT_DTINICIAL->data(), EDIT_DTFINAL->data(),
                                  tipo.isValid() ? tipo.toString().trimmed() : QString());
    Q_Vendas->open(m_consulta.vendas);
    // The footer shows the total that came with the same result as the rows.
    lb_total->setText(textoTotalVendas(m_consulta.total));
}

void FrmConsultaVendas::ImprimirClick()
{
    // Printing uses the last search's result, so nothing is printed when that search found no
    // sales.
    if (m_consulta.vendas.isEmpty())
        return;
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        // The rows come from m_consulta, but the type, the dates and the total are read from the
        // fields as they are at print time.
        montaImpConsultaVendas(relatorio, m_consulta,
                               {LKP_TIPOVENDA->currentText().trimmed(), EDIT_DTINICIAL->texto(),
                                EDIT_DTFINAL->texto(), lb_total->text()},
                               razaoSocial);
    });
}

} // namespace sales
