#include "access/frmregistrooperacoes.h"

#include "app/alcance.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registrooperacoes.h"
#include "app/titulo.h"
#include "db/database.h"
#include "db/dataset.h"
#include "reports/format.h"
#include "reports/listagem.h"
#include "reports/pagereport.h"
#include "reports/rows.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// Only a master user sees who did what.
app::RegistroJanela<FrmRegistroOperacoes> registro(u"Registro_de_Operacoes"_s,
                                                   app::somenteMaster(textoSomenteMaster()));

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

// The values of a row, one to a line ("TOTAL 69,00", "PREÇO DE 0,45 PARA
// 0,50"): the record writes them joined by "; ".
QStringList valoresEmLinhas(const QString &valores)
{
    QStringList linhas;
    for (const QString &v : valores.split(u"; "_s, Qt::SkipEmptyParts))
        linhas << v.trimmed();
    return linhas;
}

// The printed columns (mm): the moment, the login, the workstation, the
// action, then the keys and values, and about how many of the list's
// capitals that last one holds on a line (in the widest of the fonts a
// machine may have).
constexpr double kLarguraMomento = 34, kLarguraLogin = 17, kLarguraEstacao = 18, kLarguraAcao = 40;
constexpr double kXTexto = kLarguraMomento + kLarguraLogin + kLarguraEstacao + kLarguraAcao;
constexpr double kLarguraTexto = 87;
constexpr int kLetrasPorLinha = 38;

} // namespace

QString textoSomenteMaster()
{
    return u"Somente um usuário master pode ver o Registro de Operações!"_s;
}

FrmRegistroOperacoes::FrmRegistroOperacoes(QWidget *pai) : app::JanelaConsulta(pai)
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

    Label_Titulo = app::rotuloTitulo(u"REGISTRO DE OPERAÇÕES"_s, this);
    corpo()->addWidget(Label_Titulo);
    // today is asked for most
    periodo(EDIT_DTINICIAL, u"EDIT_DTINICIAL"_s, EDIT_DTFINAL, u"EDIT_DTFINAL"_s);
    CB_Usuario = criterio(new QComboBox, u"CB_Usuario"_s, u"USUÁRIO"_s);
    CB_Usuario->addItem(kTodos);
    const db::Result logins = conexao->execute(kLogins);
    QStringList nomes;
    for (const auto &linha : logins.rows())
        nomes << linha[0].toString();
    nomes.removeDuplicates();
    nomes.sort();
    CB_Usuario->addItems(nomes);
    CB_Acao = criterio(new QComboBox, u"CB_Acao"_s, u"AÇÃO"_s);
    CB_Acao->addItem(kTodas);
    CB_Acao->addItems(app::operacoes());
    Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s, u"&Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);
    Grid_Registro = grade(u"Grid_Registro"_s, Q_Registro);
    // the keys and the values take what the other columns leave
    Grid_Registro->horizontalHeader()->setStretchLastSection(true);
    lb_Total = rodape().total(u"OPERAÇÕES"_s, u"lb_Total"_s);
    Mem_Detalhe = new QPlainTextEdit(area());
    Mem_Detalhe->setObjectName(u"Mem_Detalhe"_s);
    Mem_Detalhe->setReadOnly(true);
    Mem_Detalhe->setMaximumHeight(Mem_Detalhe->fontMetrics().lineSpacing() * 9);
    corpo()->addWidget(Mem_Detalhe);
    auto mostra = [this] { Mem_Detalhe->setPlainText(detalheDaOperacao(*Q_Registro)); };
    app::conecta(Q_Registro, &db::Dataset::scrolled, this, mostra);
    app::conecta(Q_Registro, &db::Dataset::opened, this, mostra);
    app::conecta(Q_Registro, &db::Dataset::closed, this, mostra);

    // what an owner opens it for first: today's operations
    LocalizarClick();
}

void FrmRegistroOperacoes::LocalizarClick()
{
    // criteria refused leave no list behind: what it shows is always what
    // its criteria asked for
    if (!periodoValido(EDIT_DTINICIAL, EDIT_DTFINAL, Aviso::Digite)) {
        Q_Registro->close();
        lb_Total->clear();
        return;
    }
    const QDate inicio = EDIT_DTINICIAL->data(), fim = EDIT_DTFINAL->data();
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
    imprime([&](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaImpRegistro(relatorio, *Q_Registro, periodo, CB_Usuario->currentText(), CB_Acao->currentText(),
                         razaoSocial);
    });
}

QString detalheDaOperacao(const db::Dataset &registro)
{
    if (!registro.isActive() || registro.isEmpty())
        return {};
    const QString login = registro.text(u"LOGIN"_s).trimmed(), nome = registro.text(u"NOME"_s).trimmed();
    QStringList linhas = {
        u"DATA / HORA: "_s + reports::formatValue(registro.value(u"DATA_HORA"_s)),
        u"USUÁRIO: "_s + login + (nome.isEmpty() ? QString() : u" ("_s + nome + u')') + u"    ESTAÇÃO: "_s
            + registro.text(u"ESTACAO"_s).trimmed(),
        u"AÇÃO: "_s + registro.text(u"ACAO"_s).trimmed(),
        u"CHAVES: "_s + registro.text(u"CHAVES"_s).trimmed(),
    };
    const QStringList valores = valoresEmLinhas(registro.text(u"VALORES"_s));
    if (!valores.isEmpty()) {
        linhas << u"VALORES:"_s;
        for (const QString &v : valores)
            linhas << u"    "_s + v;
    }
    return linhas.join(u'\n');
}

void montaImpRegistro(reports::PageReport &relatorio, const db::Dataset &registro, const QString &periodo,
                      const QString &usuario, const QString &acao, const QString &razaoSocial)
{
    reports::Listagem l;
    l.legenda = u"Registro de Operações"_s;
    l.empresa = razaoSocial;
    l.titulo = u"REGISTRO DE OPERAÇÕES"_s;
    l.subtitulos = {{{u"PERÍODO: "_s, periodo}, {u"USUÁRIO: "_s, usuario}, {u"AÇÃO: "_s, acao}}};
    l.colunas = {{u"DATA / HORA"_s, u"DATA_HORA"_s, kLarguraMomento},
                 {u"LOGIN"_s, u"LOGIN"_s, kLarguraLogin},
                 {u"ESTAÇÃO"_s, u"ESTACAO"_s, kLarguraEstacao},
                 {u"AÇÃO"_s, u"ACAO"_s, kLarguraAcao},
                 {u"CHAVES / VALORES"_s, u"TEXTO"_s, kLarguraTexto}};
    // the count under the logins, its label before it
    l.totais = {{u"OPERAÇÕES:"_s, QString::number(registro.recordCount()), u"LOGIN"_s}};
    reports::montaListagem(relatorio, l);
    // the keys and then each value, whole: the first line beside the
    // operation, the others under it
    reports::Rows linhas = reports::Rows::fromDataset(
        registro, {u"DATA_HORA"_s, u"LOGIN"_s, u"ESTACAO"_s, u"ACAO"_s, u"CHAVES"_s, u"VALORES"_s});
    reports::Rows seguintes(QStringList{u"N"_s, u"TEXTO"_s});
    QStringList primeiras;
    for (int i = 0; i < linhas.count(); ++i) {
        QStringList texto = reports::wrapText(linhas.value(i, u"CHAVES"_s).toString(), kLetrasPorLinha);
        for (const QString &v : valoresEmLinhas(linhas.value(i, u"VALORES"_s).toString()))
            texto += reports::wrapText(v, kLetrasPorLinha);
        primeiras << texto.value(0);
        for (qsizetype k = 1; k < texto.size(); ++k)
            seguintes.append(QVariantList{i, texto[k]});
    }
    linhas.addColumn(u"N"_s, [](const reports::Row &r) { return r.index(); });
    linhas.addColumn(u"TEXTO"_s, [primeiras](const reports::Row &r) { return primeiras.value(r.index()); });
    relatorio.subDetail(5).field(kXTexto + 1, 0, kLarguraTexto - 2, u"TEXTO"_s).height(5);
    relatorio.setSubDetailRows(seguintes, u"N"_s);
    relatorio.setRows(linhas);
}

} // namespace accesscontrol
