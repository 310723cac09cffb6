#include "sales/frmconsultadevolucao.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/titulo.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "sales/impreaproveitados.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    db::Decimal soma(0, 2);
    for (int i = 0; i < ds.recordCount(); ++i)
        soma += db::Decimal::fromVariant(ds.value(i, campo), 2);
    return db::formatNumber(soma, u"0.##"_s);
}

} // namespace

FrmConsultaDevolucao::FrmConsultaDevolucao(QWidget *pai) : app::Janela(pai)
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

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(u"CONSULTA DE PRODUTOS DEVOLVIDOS"_s, this);
    v->addWidget(Label_Titulo);

    auto *criterios = new QHBoxLayout;
    auto data = [&](const QString &nome, const QString &rotulo) {
        auto *l = new QLabel(rotulo, this);
        auto *d = new app::EditData(this);
        d->setObjectName(nome);
        d->setMaximumWidth(140);
        l->setBuddy(d);
        criterios->addWidget(l);
        criterios->addWidget(d);
        return d;
    };
    EDIT_DTINICIAL = data(u"EDIT_DTINICIAL"_s, u"DATA INICIAL"_s);
    EDIT_DTFINAL = data(u"EDIT_DTFINAL"_s, u"DATA FINAL"_s);
    auto botao = [&](const QString &nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        criterios->addWidget(b);
        return b;
    };
    Localizar = botao(u"Localizar"_s, u"&Localizar"_s);
    Imprimir = botao(u"Imprimir"_s, u"&Imprimir"_s);
    Sair = botao(u"Sair"_s, u"&Sair"_s);
    criterios->addStretch(1);
    v->addLayout(criterios);

    Grid_Devolucao = new app::GradeDados(this);
    Grid_Devolucao->setObjectName(u"Grid_Devolucao"_s);
    Grid_Devolucao->setDataset(Q_Devolucao);
    v->addWidget(Grid_Devolucao, 1);

    auto *rodape = new QGridLayout;
    auto totalizador = [&](int coluna, const QString &nome, const QString &rotulo) {
        rodape->addWidget(new QLabel(rotulo, this), 0, coluna, Qt::AlignCenter);
        auto *l = new QLabel(this);
        l->setObjectName(nome);
        l->setFrameShape(QFrame::Box);
        l->setMinimumWidth(120);
        l->setAlignment(Qt::AlignCenter);
        rodape->addWidget(l, 1, coluna, Qt::AlignCenter);
        return l;
    };
    lb_TotalDevolvida = totalizador(1, u"lb_TotalDevolvida"_s, u"QAUNT DEVOLVIDA"_s);
    lb_TotalReaproveitada = totalizador(2, u"lb_TotalReaproveitada"_s, u"QUANT REAPROVEITADA"_s);
    rodape->setColumnStretch(0, 1);
    v->addLayout(rodape);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });

    // today's returns are the ones asked for most
    EDIT_DTINICIAL->setData(QDate::currentDate());
    EDIT_DTFINAL->setData(QDate::currentDate());
}

void FrmConsultaDevolucao::LocalizarClick()
{
    if (!EDIT_DTINICIAL->data().isValid() || !EDIT_DTFINAL->data().isValid()) {
        app::msg::erro(u"Digite a Data [Inicial] ou [Final]!"_s);
        return;
    }
    Q_Devolucao->close();
    Q_Devolucao->setParam(u"PDTINICIAL"_s, EDIT_DTINICIAL->data());
    Q_Devolucao->setParam(u"PDTFINAL"_s, EDIT_DTFINAL->data());
    Q_Devolucao->open();
    lb_TotalDevolvida->setText(total(*Q_Devolucao, u"QUANT_DEVOLVIDA"_s));
    lb_TotalReaproveitada->setText(total(*Q_Devolucao, u"QUANT_REAPROVEITADA"_s));
}

void FrmConsultaDevolucao::ImprimirClick()
{
    if (!Q_Devolucao->isActive() || Q_Devolucao->isEmpty())
        return;
    DevolucoesListadas lista;
    lista.inicial = EDIT_DTINICIAL->data();
    lista.final = EDIT_DTFINAL->data();
    lista.devolucoes = reports::Rows::fromDataset(
        *Q_Devolucao, {u"DT_DEVOLUCAO"_s, u"NOME"_s, u"QUANT_DEVOLVIDA"_s, u"QUANT_REAPROVEITADA"_s});
    lista.totalDevolvida = lb_TotalDevolvida->text();
    lista.totalReaproveitada = lb_TotalReaproveitada->text();
    reports::PageReport relatorio;
    montaImpReaproveitados(relatorio, lista, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace sales
