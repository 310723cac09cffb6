#include "access/frmregistrooperacoes.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registrooperacoes.h"
#include "app/titulo.h"
#include "db/database.h"
#include "db/dataset.h"
#include "reports/listagem.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "reports/rows.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// Only a master user sees who did what.
bool somenteMaster(bool /*aberta*/)
{
    if (app::UsuarioMaster.trimmed() == u"S"_s)
        return true;
    app::msg::informacao(textoSomenteMaster());
    return false;
}

app::RegistroJanela<FrmRegistroOperacoes> registro(u"Registro_de_Operacoes"_s, somenteMaster);

// The rows of a period (from the first day's start to the last day's end),
// of one login or all (null), of one action or all (null), in the order
// they were made. The table has no index (what it costs the actions is
// weighed in bench_registro_operacoes): the period is read through.
const QString kRegistro =
    u"SELECT R.DATA_HORA, R.LOGIN, U.NOME, R.ESTACAO, R.ACAO, R.CHAVES, R.VALORES FROM REGISTRO_OPERACAO R "
    "LEFT JOIN USUARIO U ON U.CDUSUARIO = R.CDUSUARIO "
    "WHERE R.DATA_HORA >= :PINICIO AND R.DATA_HORA < :PFIM "
    "AND (CAST(:PLOGIN AS VARCHAR(10)) IS NULL OR R.LOGIN = :PLOGIN) "
    "AND (CAST(:PACAO AS VARCHAR(40)) IS NULL OR R.ACAO = :PACAO) "
    "ORDER BY R.DATA_HORA, R.RDB$DB_KEY"_s;

// Every login the record or the users know.
const QString kLogins = u"SELECT LOGIN FROM USUARIO WHERE LOGIN IS NOT NULL "
                        "UNION SELECT LOGIN FROM REGISTRO_OPERACAO WHERE LOGIN IS NOT NULL"_s;

const QString kTodos = u"(TODOS)"_s;
const QString kTodas = u"(TODAS)"_s;

QVariant escolhido(const QComboBox *caixa)
{
    return caixa->currentIndex() <= 0 ? QVariant() : QVariant(caixa->currentText());
}

} // namespace

QString textoSomenteMaster()
{
    return u"Somente um usuário master pode ver o Registro de Operações!"_s;
}

FrmRegistroOperacoes::FrmRegistroOperacoes(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmRegistroOperacoes"_s);
    setWindowTitle(u"Registro de Operações"_s);

    db::Connection *conexao = app::principal()->DB_Corvena;
    Q_Registro = new db::Dataset(conexao, kRegistro, this);
    Q_Registro->setObjectName(u"Q_Registro"_s);
    Q_Registro->model()->setColumns({{u"DATA_HORA"_s, u"DATA / HORA"_s, 19},
                                     {u"LOGIN"_s, u"LOGIN"_s, 10},
                                     {u"NOME"_s, u"USUÁRIO"_s, 20},
                                     {u"ESTACAO"_s, u"ESTAÇÃO"_s, 15},
                                     {u"ACAO"_s, u"AÇÃO"_s, 26},
                                     {u"CHAVES"_s, u"CHAVES"_s, 40},
                                     {u"VALORES"_s, u"VALORES"_s, 40}});

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(u"REGISTRO DE OPERAÇÕES"_s, this);
    v->addWidget(Label_Titulo);

    auto *criterios = new QHBoxLayout;
    auto rotulo = [&](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(campo);
        criterios->addWidget(l);
        criterios->addWidget(campo);
    };
    auto data = [&](const QString &nome, const QString &texto) {
        auto *d = new app::EditData(this);
        d->setObjectName(nome);
        d->setMaximumWidth(140);
        rotulo(texto, d);
        return d;
    };
    EDIT_DTINICIAL = data(u"EDIT_DTINICIAL"_s, u"DATA INICIAL"_s);
    EDIT_DTFINAL = data(u"EDIT_DTFINAL"_s, u"DATA FINAL"_s);
    CB_Usuario = new QComboBox(this);
    CB_Usuario->setObjectName(u"CB_Usuario"_s);
    CB_Usuario->addItem(kTodos);
    const db::Result logins = conexao->execute(kLogins);
    QStringList nomes;
    for (const auto &linha : logins.rows())
        nomes << linha[0].toString();
    nomes.removeDuplicates();
    nomes.sort();
    CB_Usuario->addItems(nomes);
    rotulo(u"USUÁRIO"_s, CB_Usuario);
    CB_Acao = new QComboBox(this);
    CB_Acao->setObjectName(u"CB_Acao"_s);
    CB_Acao->addItem(kTodas);
    CB_Acao->addItems(app::operacoes());
    rotulo(u"AÇÃO"_s, CB_Acao);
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

    Grid_Registro = new app::GradeDados(this);
    Grid_Registro->setObjectName(u"Grid_Registro"_s);
    Grid_Registro->setDataset(Q_Registro);
    v->addWidget(Grid_Registro, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"OPERAÇÕES"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setFrameShape(QFrame::Box);
    lb_Total->setMinimumWidth(80);
    lb_Total->setAlignment(Qt::AlignCenter);
    rodape->addWidget(lb_Total);
    v->addLayout(rodape);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });

    // today is asked for most
    EDIT_DTINICIAL->setData(QDate::currentDate());
    EDIT_DTFINAL->setData(QDate::currentDate());
}

void FrmRegistroOperacoes::LocalizarClick()
{
    const QDate inicio = EDIT_DTINICIAL->data(), fim = EDIT_DTFINAL->data();
    if (!inicio.isValid() || !fim.isValid()) {
        app::msg::erro(u"Digite a Data [Inicial] ou [Final]!"_s);
        return;
    }
    Q_Registro->close();
    Q_Registro->setParam(u"PINICIO"_s, QDateTime(inicio, QTime(0, 0)));
    Q_Registro->setParam(u"PFIM"_s, QDateTime(fim.addDays(1), QTime(0, 0)));
    Q_Registro->setParam(u"PLOGIN"_s, escolhido(CB_Usuario));
    Q_Registro->setParam(u"PACAO"_s, escolhido(CB_Acao));
    Q_Registro->open();
    lb_Total->setText(QString::number(Q_Registro->recordCount()));
}

void FrmRegistroOperacoes::ImprimirClick()
{
    if (!Q_Registro->isActive() || Q_Registro->isEmpty())
        return;
    const QString periodo = EDIT_DTINICIAL->data().toString(u"dd/MM/yyyy"_s) + u" a "_s
                            + EDIT_DTFINAL->data().toString(u"dd/MM/yyyy"_s);
    reports::PageReport relatorio;
    montaImpRegistro(relatorio, *Q_Registro, periodo, CB_Usuario->currentText(), CB_Acao->currentText(),
                     app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

void montaImpRegistro(reports::PageReport &relatorio, const db::Dataset &registro, const QString &periodo,
                      const QString &usuario, const QString &acao, const QString &razaoSocial)
{
    reports::Listagem l;
    l.legenda = u"Registro de Operações"_s;
    l.empresa = razaoSocial;
    l.titulo = u"REGISTRO DE OPERAÇÕES"_s;
    l.subtitulos = {{{u"PERÍODO: "_s, periodo}, {u"USUÁRIO: "_s, usuario}, {u"AÇÃO: "_s, acao}}};
    l.colunas = {{u"DATA / HORA"_s, u"DATA_HORA"_s, 30},
                 {u"LOGIN"_s, u"LOGIN"_s, 17},
                 {u"ESTAÇÃO"_s, u"ESTACAO"_s, 22},
                 {u"AÇÃO"_s, u"ACAO"_s, 40},
                 {u"CHAVES"_s, u"CHAVES"_s, 45},
                 {u"VALORES"_s, u"VALORES"_s, 42}};
    l.totais = {{u"OPERAÇÕES:"_s, QString::number(registro.recordCount()), u"DATA_HORA"_s}};
    reports::montaListagem(relatorio, l);
    relatorio.setRows(reports::Rows::fromDataset(
        registro, {u"DATA_HORA"_s, u"LOGIN"_s, u"ESTACAO"_s, u"ACAO"_s, u"CHAVES"_s, u"VALORES"_s}));
}

} // namespace accesscontrol
