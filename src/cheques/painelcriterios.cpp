/*
 * Builds the criteria panel shared by cheque searches and runs those searches. The constructor
 * creates three datasets on the main connection: clients, write-off types, and the cheque list,
 * whose CLIENTE and TIPO columns are looked up from the other two. It also builds a combo of
 * criteria and one panel per input. Changing the combo clears the inputs and shows only the panels
 * paineisDo lists for that criterion. localiza reads the inputs into a Busca, asks consultaCheques
 * for SQL and parameters, and reopens Q_Cheques with them. The lookup datasets are opened only by
 * abre, and the radio buttons reorder the open list.
 */
#include "cheques/painelcriterios.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "app/mensagens.h"
#include "app/recusa.h"
#include "db/dataset.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

// A label and its input, hidden until the criterion asks for it.
QWidget *painel(QWidget *pai, QHBoxLayout *linha, const QString &nome, const QList<QPair<QLabel *, QWidget *>> &campos)
{
    // Each label and input is reparented into the new panel with the label as the input's buddy,
    // and the caller shows or hides the pair through the returned widget.
    auto *p = new QWidget(pai);
    p->setObjectName(nome);
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto &[rotulo, campo] : campos) {
        rotulo->setParent(p);
        campo->setParent(p);
        rotulo->setBuddy(campo);
        h->addWidget(rotulo);
        h->addWidget(campo);
    }
    linha->addWidget(p);
    return p;
}

template <class W>
W *nomeado(const QString &nome, int largura)
{
    // Created without a parent; painel reparents it into its panel.
    auto *w = new W;
    w->setObjectName(nome);
    w->setMaximumWidth(largura);
    return w;
}

} // namespace

PainelCriterios::PainelCriterios(const QStringList &legendas, QWidget *pai) : QWidget(pai)
{
    setObjectName(u"PainelCriterios"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;
    Q_Clientes = new db::Dataset(conexao, u"SELECT CD_CLIENTE,NOME FROM CLIENTE ORDER BY NOME"_s, this);
    Q_Clientes->setObjectName(u"Q_Clientes"_s);
    Q_TipoSaida = new db::Dataset(conexao, u"SELECT * FROM TIPOSAIDA ORDER BY NOME"_s, this);
    Q_TipoSaida->setObjectName(u"Q_TipoSaida"_s);
    Q_Cheques = new db::Dataset(conexao, colunasDaConsulta(), this);
    Q_Cheques->setObjectName(u"Q_Cheques"_s);
    // Updates made through the list are written to CHEQUE by CD_CHEQUE, whatever SQL localiza sets
    // later.
    Q_Cheques->setUpdateTable(u"CHEQUE"_s, {u"CD_CHEQUE"_s});
    Q_Cheques->addLookupField(u"CLIENTE"_s, u"CD_CLIENTE"_s, Q_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Q_Cheques->addLookupField(u"TIPO"_s, u"CD_TIPOSAIDA"_s, Q_TipoSaida, u"CD_TIPOSAIDA"_s, u"NOME"_s);

    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(u"TIPO CONSULTA"_s, this);
    CB_TipoConsulta = new QComboBox(this);
    CB_TipoConsulta->setObjectName(u"CB_TipoConsulta"_s);
    CB_TipoConsulta->addItems(legendas);
    rotulo->setBuddy(CB_TipoConsulta);
    linha->addWidget(rotulo);
    linha->addWidget(CB_TipoConsulta);

    // The date labels get no text here; TipoConsultaChange sets it for each criterion.
    lb_DataInicial = new QLabel;
    lb_DataFinal = new QLabel;
    EDIT_DATAINICIAL = nomeado<app::EditData>(u"EDIT_DATAINICIAL"_s, 140);
    EDIT_DATAFINAL = nomeado<app::EditData>(u"EDIT_DATAFINAL"_s, 140);
    Painel_Datas = painel(this, linha, u"Painel_Datas"_s,
                          {{lb_DataInicial, EDIT_DATAINICIAL}, {lb_DataFinal, EDIT_DATAFINAL}});
    LKP_CLIENTE = nomeado<app::ComboLookup>(u"LKP_CLIENTE"_s, 260);
    Painel_Cliente = painel(this, linha, u"Painel_Cliente"_s, {{new QLabel(u"CLIENTE"_s), LKP_CLIENTE}});
    EDIT_EMITENTE = nomeado<app::EditTexto>(u"EDIT_EMITENTE"_s, 260);
    EDIT_EMITENTE->setMaxLength(60);
    Painel_Emitente = painel(this, linha, u"Painel_Emitente"_s, {{new QLabel(u"EMITENTE"_s), EDIT_EMITENTE}});
    LKP_TIPOSAIDA = nomeado<app::ComboLookup>(u"LKP_TIPOSAIDA"_s, 220);
    Painel_TipoSaida = painel(this, linha, u"Painel_TipoSaida"_s, {{new QLabel(u"TIPO SAIDA"_s), LKP_TIPOSAIDA}});
    EDIT_NUMCHEQUE = nomeado<app::EditTexto>(u"EDIT_NUMCHEQUE"_s, 120);
    Painel_Numero = painel(this, linha, u"Painel_Numero"_s, {{new QLabel(u"N. CHEQUE"_s), EDIT_NUMCHEQUE}});
    EDIT_CONTA = nomeado<app::EditTexto>(u"EDIT_CONTA"_s, 120);
    EDIT_CONTA->setMaxLength(10);
    Painel_Conta = painel(this, linha, u"Painel_Conta"_s, {{new QLabel(u"CONTA"_s), EDIT_CONTA}});
    EDIT_ATEDATA = nomeado<app::EditData>(u"EDIT_ATEDATA"_s, 140);
    Painel_AteData = painel(this, linha, u"Painel_AteData"_s, {{new QLabel(u"ATÉ A DATA"_s), EDIT_ATEDATA}});
    linha->addStretch(1);
    // The lookup combos read the same datasets the list uses for its CLIENTE and TIPO columns.
    LKP_CLIENTE->setLista(Q_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    LKP_TIPOSAIDA->setLista(Q_TipoSaida, u"CD_TIPOSAIDA"_s, u"NOME"_s);

    Painel_Ordem = new QWidget(this);
    Painel_Ordem->setObjectName(u"Painel_Ordem"_s);
    auto *ordem = new QHBoxLayout(Painel_Ordem);
    ordem->setContentsMargins(0, 0, 0, 0);
    auto *grupo = new QButtonGroup(Painel_Ordem);
    auto opcao = [&](const QString &nome, const QString &legenda) {
        auto *b = new QRadioButton(legenda, Painel_Ordem);
        b->setObjectName(nome);
        grupo->addButton(b);
        ordem->addWidget(b);
        // Every button reorders on click; none is checked at start, so the list keeps the SQL's
        // order until one is chosen.
        app::conecta(b, &QRadioButton::clicked, this, [this] { ordena(); });
        return b;
    };
    RB_OrdemVencimento = opcao(u"RB_OrdemVencimento"_s, u"Ordenar por Dt Vencimento"_s);
    RB_OrdemRecebimento = opcao(u"RB_OrdemRecebimento"_s, u"Ordenar por Dt Recebimento"_s);
    RB_OrdemBaixa = opcao(u"RB_OrdemBaixa"_s, u"Ordenar por Dt da Baixa"_s);

    app::conecta(CB_TipoConsulta, &QComboBox::currentIndexChanged, this, [this] { TipoConsultaChange(); });
    // Runs once here so the visible panels match the first criterion before any change signal
    // fires.
    TipoConsultaChange();
}

void PainelCriterios::abre()
{
    Q_Clientes->open();
    Q_TipoSaida->open();
}

Criterio PainelCriterios::criterio() const
{
    // An empty combo gives index -1, which is taken as 0, the first criterion.
    return static_cast<Criterio>(std::max(0, CB_TipoConsulta->currentIndex()));
}

void PainelCriterios::setCriterio(Criterio c)
{
    CB_TipoConsulta->setCurrentIndex(static_cast<int>(c));
}

void PainelCriterios::TipoConsultaChange()
{
    // Each change clears the client, type, issuer, number and account inputs, even where their
    // panel stays visible; the three date edits keep their values.
    const Paineis p = paineisDo(criterio());
    LKP_CLIENTE->setChave({});
    LKP_TIPOSAIDA->setChave({});
    EDIT_EMITENTE->clear();
    EDIT_NUMCHEQUE->clear();
    EDIT_CONTA->clear();
    Painel_Datas->setVisible(p.datas);
    Painel_Cliente->setVisible(p.cliente);
    Painel_Emitente->setVisible(p.emitente);
    Painel_TipoSaida->setVisible(p.tipoSaida);
    Painel_Numero->setVisible(p.numero);
    Painel_Conta->setVisible(p.conta);
    Painel_AteData->setVisible(p.ateAData);
    // Only the TipoSaida criterion relabels the date range as write-off dates.
    const bool baixa = criterio() == Criterio::TipoSaida;
    lb_DataInicial->setText(baixa ? u"DT BAIXA INICIAL"_s : u"DATA INICIAL"_s);
    lb_DataFinal->setText(baixa ? u"DT BAIXA FINAL"_s : u"DATA FINAL"_s);
}

Busca PainelCriterios::busca() const
{
    Busca b;
    b.criterio = criterio();
    b.inicial = EDIT_DATAINICIAL->data();
    b.final = EDIT_DATAFINAL->data();
    b.cliente = LKP_CLIENTE->chave();
    b.emitente = EDIT_EMITENTE->text();
    b.tipoSaida = LKP_TIPOSAIDA->chave();
    b.numero = EDIT_NUMCHEQUE->text();
    b.conta = EDIT_CONTA->text();
    b.ateAData = EDIT_ATEDATA->data();
    return b;
}

bool PainelCriterios::localiza()
{
    // The list is closed first, so a refused or empty search leaves it closed and total() returns
    // zero.
    Q_Cheques->close();
    const Busca b = busca();
    std::optional<Consulta> consulta;
    // A refusal raised while consultaCheques builds the query is caught here and shown as a
    // critical message instead of opening the list.
    if (const std::optional<app::Recusa> r = app::confereRegras([&] { consulta = consultaCheques(b); })) {
        app::mostraRecusa(*r, app::comIcone(QMessageBox::Critical, EDIT_NUMCHEQUE));
        return false;
    }
    // A search that produces no query without refusing also stops here, leaving the list closed.
    if (!consulta)
        return false;
    // Earlier parameters are cleared before the new ones are set, so none from a previous
    // criterion remains.
    Q_Cheques->clearParams();
    Q_Cheques->setSql(consulta->sql);
    for (const db::Param &p : consulta->params)
        Q_Cheques->setParam(p.name, p.value);
    Q_Cheques->open();
    // m_feita is set only after the list opened, so it holds the last successful search, not a
    // refused one.
    m_feita = b;
    return true;
}

void PainelCriterios::ordena()
{
    // antesDeOrdenar, when set, runs before the index changes.
    if (antesDeOrdenar)
        antesDeOrdenar();
    if (RB_OrdemVencimento->isChecked())
        Q_Cheques->setIndexFieldNames({u"DT_VENCIMENTO"_s});
    else if (RB_OrdemRecebimento->isChecked())
        Q_Cheques->setIndexFieldNames({u"DT_RECEBIMENTO"_s});
    else if (RB_OrdemBaixa->isChecked())
        Q_Cheques->setIndexFieldNames({u"DTBAIXA"_s});
}

// Sums VALOR at two decimals over every record, or only over those whose MARCOU trims to "S". For
// example, 10.50 marked and 4.25 unmarked give 14.75, or 10.50 with soMarcados.
db::Decimal PainelCriterios::total(bool soMarcados) const
{
    db::Decimal soma(0, 2);
    if (!Q_Cheques->isActive())
        return soma;
    for (int i = 0; i < Q_Cheques->recordCount(); ++i) {
        if (!soMarcados || Q_Cheques->value(i, u"MARCOU"_s).toString().trimmed() == u"S"_s)
            soma += db::Decimal::fromVariant(Q_Cheques->value(i, u"VALOR"_s), 2);
    }
    return soma;
}

QString PainelCriterios::emReais(const db::Decimal &valor)
{
    // This text fills the window's total label, which the printout copies as its total.
    return u"R$ "_s + db::formatNumber(valor, u"##,#0.00"_s);
}

} // namespace cheques
