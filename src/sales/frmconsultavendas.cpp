#include "sales/frmconsultavendas.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmConsultaVendas> registro(u"Relatorio_Vendas_por_Tipo"_s);
}

FrmConsultaVendas::FrmConsultaVendas(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmConsultaVendas"_s);
    setWindowTitle(u"Consulta de Vendas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_FormaPagamento = new db::Dataset(conexao, u"SELECT * FROM FORMA_PAGAMENTO"_s, this);
    Tb_FormaPagamento->setObjectName(u"Tb_FormaPagamento"_s);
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

    auto *v = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(u"CONSULTA DE VENDAS"_s, this);
    QFont grande = cabecalho->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    cabecalho->setFont(grande);
    v->addWidget(cabecalho);

    auto *busca = new QGridLayout;
    auto campo = [&](QWidget *w, const QString &nome, const QString &rotulo, int coluna) {
        w->setObjectName(nome);
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(w);
        busca->addWidget(l, 0, coluna);
        busca->addWidget(w, 1, coluna);
    };
    EDIT_DTINICIAL = new app::EditData(this);
    campo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, u"DATA INICIAL"_s, 0);
    EDIT_DTFINAL = new app::EditData(this);
    campo(EDIT_DTFINAL, u"EDIT_DTFINAL"_s, u"DATA FINAL"_s, 1);
    LKP_TIPOVENDA = new app::ComboLookup(this);
    LKP_TIPOVENDA->setMinimumWidth(180);
    campo(LKP_TIPOVENDA, u"LKP_TIPOVENDA"_s, u"TIPO VENDA"_s, 2);
    busca->setColumnStretch(3, 1);
    auto *botoes = new QHBoxLayout;
    for (auto [botao, nome, legenda] : {std::tuple{&bt_localizar, u"bt_localizar"_s, u"&Localizar"_s},
                                        std::tuple{&bt_imprimir, u"bt_imprimir"_s, u"&Imprimir"_s},
                                        std::tuple{&bt_sair, u"bt_sair"_s, u"&Sair"_s}}) {
        *botao = new QPushButton(legenda, this);
        (*botao)->setObjectName(nome);
        botoes->addWidget(*botao);
    }
    busca->addLayout(botoes, 1, 4);
    v->addLayout(busca);

    Grid_Vendas = new app::GradeDados(this);
    Grid_Vendas->setObjectName(u"Grid_Vendas"_s);
    Grid_Vendas->setDataset(Q_Vendas);
    v->addWidget(Grid_Vendas, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"TOTAL "_s, this));
    lb_total = new QLabel(this);
    lb_total->setObjectName(u"lb_total"_s);
    lb_total->setMinimumWidth(160);
    lb_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = lb_total->font();
    negrito.setBold(true);
    lb_total->setFont(negrito);
    rodape->addWidget(lb_total);
    v->addLayout(rodape);

    app::conecta(bt_localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(bt_imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(bt_sair, &QPushButton::clicked, this, [this] { close(); });

    // FormCreate: the methods, a blank one first for all of them; then the
    // search, which with no dates finds the open day's cash sales
    Tb_FormaPagamento->open();
    LKP_TIPOVENDA->setLista(Tb_FormaPagamento, u"LANCAMENTO"_s, u"TIPO"_s);
    LKP_TIPOVENDA->insertItem(0, QString());
    LKP_TIPOVENDA->setCurrentIndex(0);
    LocalizarClick();
}

void FrmConsultaVendas::LocalizarClick()
{
    if (LKP_TIPOVENDA->currentText().trimmed().isEmpty())
        LKP_TIPOVENDA->setChave({});
    if (!EDIT_DTINICIAL->data().isValid() || !EDIT_DTFINAL->data().isValid()) {
        // the open cash day's cash sales
        app::principal()->leCaixaAberto();
        EDIT_DTINICIAL->setData(app::DataCaixa);
        EDIT_DTFINAL->setData(app::DataCaixa);
        LKP_TIPOVENDA->setChave(u"DI"_s);
    }
    const QVariant tipo = LKP_TIPOVENDA->chave();
    m_consulta = leConsultaVendas(*Q_Vendas->connection(), EDIT_DTINICIAL->data(), EDIT_DTFINAL->data(),
                                  tipo.isValid() ? tipo.toString().trimmed() : QString());
    Q_Vendas->open(m_consulta.vendas);
    lb_total->setText(textoTotalVendas(m_consulta.total));
}

void FrmConsultaVendas::ImprimirClick()
{
    if (m_consulta.vendas.isEmpty())
        return;
    reports::PageReport relatorio;
    montaImpConsultaVendas(relatorio, m_consulta,
                           {LKP_TIPOVENDA->currentText().trimmed(), EDIT_DTINICIAL->texto(), EDIT_DTFINAL->texto(),
                            lb_total->text()},
                           app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace sales
