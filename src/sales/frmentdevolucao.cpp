/*
 * A register form over the DEVOLUCAO table. Its list holds the returns dated within a period, each
 * with the product's name and unit looked up in the product list, and its fields edit one return's
 * date, product and quantities. The constructor builds the datasets, the period fields and the
 * edit fields, then opens the products before the returns. Saving and deleting do not go through
 * the dataset. verificaExclusao remembers the key being deleted and validaGravacao checks the row
 * with recusaDevolucao. aplica then writes the row in one action with apagaDevolucao,
 * alteraDevolucao or gravaDevolucao, drops the dataset's pending changes and reads the list again.
 */
#include "sales/frmentdevolucao.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Ties FrmEntDevolucao to the name "Devolucao" through app::RegistroJanela.
app::RegistroJanela<FrmEntDevolucao> registro(u"Devolucao"_s);

// An invalid or null value gives no quantity, so an empty reusable quantity stays empty instead of
// turning into zero; any other value is read with two decimals and set to two decimal places.
std::optional<db::Decimal> quantidade(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return db::Decimal::fromVariant(v, 2).rescaled(2);
}

} // namespace

FrmEntDevolucao::FrmEntDevolucao(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmEntDevolucao"_s);
    setWindowTitle(u"Entrada de Devolução"_s);
    PageControl->setTabText(PageControl->indexOf(TabSheet_Manutencao), u"Cadastro  "_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    // One product list serves three uses: the PRODUTO and UNIDADE lookups of the returns, the
    // choice list of LKP_PRODUTO and the name shown beside it.
    Tb_Produto = new db::Dataset(conexao, u"select * from produto ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    // Both period parameters start at today; only leLista changes them afterwards.
    Tb_Devolucao = new db::Dataset(
        conexao, u"SELECT * FROM DEVOLUCAO WHERE DT_DEVOLUCAO BETWEEN :PDTINICIO AND :PDTFINAL"_s, this);
    Tb_Devolucao->setObjectName(u"Tb_Devolucao"_s);
    Tb_Devolucao->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s);
    Tb_Devolucao->addLookupField(u"UNIDADE"_s, u"CD_PRODUTO"_s, Tb_Produto, u"CD_PRODUTO"_s, u"UNIDADE"_s);
    // The two quantity columns show a thousands separator and at most two decimals.
    Tb_Devolucao->model()->setColumns(
        {{u"PRODUTO"_s, u"PRODUTO"_s, 30},
         {u"UNIDADE"_s, u"UNIDADE"_s, 8},
         {u"DT_DEVOLUCAO"_s, u"DT DEVOLUÇÃO"_s, 12},
         db::DatasetModel::Column::formatted(u"QUANT_DEVOLVIDA"_s, u"QUANT DEVOLVIDA"_s, u",0.##"_s),
         db::DatasetModel::Column::formatted(u"QUANT_REAPROVEITADA"_s, u"QUANT REAPROVEITADA"_s, u",0.##"_s)});

    // the period listed, and "Localizar" before the small bar's buttons
    auto *topo = static_cast<QHBoxLayout *>(Painel_Consulta1->layout());
    // Puts a label and a date field, dated today, at positions posicao and posicao + 1 of the top
    // bar. The start pair goes in at 0 (label 0, field 1) and the end pair at 2 (label 2, field
    // 3), so the pairs sit side by side ahead of what the bar already held.
    auto data = [&](const QString &nome, const QString &rotulo, int posicao) {
        auto *l = new QLabel(rotulo, Painel_Consulta1);
        auto *d = new app::EditData(Painel_Consulta1);
        d->setObjectName(nome);
        d->setMaximumWidth(140);
        d->setData(QDate::currentDate());
        l->setBuddy(d);
        topo->insertWidget(posicao, l);
        topo->insertWidget(posicao + 1, d);
        return d;
    };
    EDIT_DTINICIO = data(u"EDIT_DTINICIO"_s, u"DATA INICIO"_s, 0);
    EDIT_DTFINAL = data(u"EDIT_DTFINAL"_s, u"DATA FINAL"_s, 2);
    // The search button goes first in the navigator's bar and takes no keyboard focus.
    Localizar = new QPushButton(u"Localizar"_s, DBNavigator_Triagem);
    Localizar->setObjectName(u"Localizar"_s);
    Localizar->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout *>(DBNavigator_Triagem->layout())->insertWidget(0, Localizar);

    EDIT_DTDEVOLUCAO = campo<app::EditData>(Tb_Devolucao, u"EDIT_DTDEVOLUCAO"_s, u"DATA DEVOLUÇÃO"_s,
                                             u"DT_DEVOLUCAO"_s, 140);
    auto *grupo = new QGroupBox(u"DEVOLUÇÃO"_s, Painel_Dados);
    auto *campos = new QFormLayout(grupo);
    auto *produto = new QWidget(grupo);
    auto *produtoLayout = new QHBoxLayout(produto);
    produtoLayout->setContentsMargins(0, 0, 0, 0);
    // The product code chooser lists name, stock and unit; liga binds its key to the row's
    // CD_PRODUTO, and the label beside it shows the name.
    LKP_PRODUTO = new app::CampoEscolha(produto);
    LKP_PRODUTO->setObjectName(u"LKP_PRODUTO"_s);
    LKP_PRODUTO->setMaximumWidth(90);
    LKP_PRODUTO->setLista(Tb_Produto, u"CD_PRODUTO"_s, u"Escolha o Produto"_s,
                          {{u"NOME"_s, u"PRODUTO"_s}, {u"ESTOQUE_ATUAL"_s, u"ESTOQUE"_s}, {u"UNIDADE"_s, u"UNIDADE"_s}});
    app::liga(LKP_PRODUTO, Tb_Devolucao, u"CD_PRODUTO"_s);
    lb_NomeProduto = new QLabel(produto);
    lb_NomeProduto->setObjectName(u"lb_NomeProduto"_s);
    lb_NomeProduto->setMinimumWidth(250);
    produtoLayout->addWidget(LKP_PRODUTO);
    produtoLayout->addWidget(lb_NomeProduto, 1);
    campos->addRow(u"PRODUTO DEVOLVIDO"_s, produto);
    EDIT_QNTDEVOLVIDA = app::campoLigado<app::EditDecimal>(campos, Tb_Devolucao, u"EDIT_QNTDEVOLVIDA"_s,
                                                           u"QNT DEVOLVIDA"_s, u"QUANT_DEVOLVIDA"_s, 120);
    EDIT_QNTREAPROVEITADA = app::campoLigado<app::EditDecimal>(
        campos, Tb_Devolucao, u"EDIT_QNTREAPROVEITADA"_s, u"QNT REAPROVEITADA"_s, u"QUANT_REAPROVEITADA"_s, 120);
    adicionaCampo(QString(), grupo);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    // The name label follows the current return when the list scrolls, changes state or opens, and
    // follows a product picked in the chooser.
    for (auto sinal : {&db::Dataset::scrolled, &db::Dataset::stateChanged, &db::Dataset::opened})
        connect(Tb_Devolucao, sinal, this, [this] { mostraNomeProduto(); });
    connect(LKP_PRODUTO, &app::CampoEscolha::escolhido, this, [this] { mostraNomeProduto(); });

    opcoes.guardaAbas = false;
    opcoes.vazioAlterar = u"O Banco de Dados está vazio !!!"_s;
    opcoes.textoObrigatorios = u"Campos Vazios!"_s;
    opcoes.perguntaAntesDasVerificacoes = true;
    // Date, product and returned quantity are required; the reusable quantity may stay empty,
    // which devolucaoDaLinha keeps as no value.
    obrigatorio(EDIT_DTDEVOLUCAO);
    obrigatorio(LKP_PRODUTO);
    obrigatorio(EDIT_QNTDEVOLVIDA);
    primeiroCampo = EDIT_DTDEVOLUCAO;
    abreTambem(Tb_Produto);
    // Until Localizar sets a period, the list holds only today's returns.
    Tb_Devolucao->setParam(u"PDTINICIO"_s, QDate::currentDate());
    Tb_Devolucao->setParam(u"PDTFINAL"_s, QDate::currentDate());
    Tb_Produto->open(); // the names, before the returns look them up
    inicia(Tb_Devolucao);
}

void FrmEntDevolucao::novosValores()
{
    EDIT_DTDEVOLUCAO->setData(QDate::currentDate());
}

void FrmEntDevolucao::mostraNomeProduto()
{
    // With no key, or a null one, the label is cleared; otherwise it shows the trimmed NOME of the
    // product with that code.
    const QVariant produto = LKP_PRODUTO->chave();
    lb_NomeProduto->setText(produto.isValid() && !produto.isNull()
                                ? Tb_Produto->lookup(u"CD_PRODUTO"_s, produto, u"NOME"_s).toString().trimmed()
                                : QString());
}

// Reopens the returns with the dates typed in the two period fields. A key above zero then moves
// to that return; the default 0 leaves the position where opening puts it.
void FrmEntDevolucao::leLista(int chave)
{
    Tb_Devolucao->close();
    Tb_Devolucao->setParam(u"PDTINICIO"_s, EDIT_DTINICIO->data());
    Tb_Devolucao->setParam(u"PDTFINAL"_s, EDIT_DTFINAL->data());
    Tb_Devolucao->open();
    if (chave > 0)
        Tb_Devolucao->locate(u"CD_DEVOLUCAO"_s, chave);
}

void FrmEntDevolucao::LocalizarClick()
{
    // The list is not reopened while a row is being edited.
    if (editando())
        return;
    // Both dates must be valid; an empty or partial date stops the search with "Digite a Data!".
    if (!EDIT_DTINICIO->data().isValid() || !EDIT_DTFINAL->data().isValid()) {
        app::principal()->AvisaCampos(u"Digite a Data!"_s);
        return;
    }
    leLista();
}

void FrmEntDevolucao::GridDblClick()
{
    // If the base double click put the form into editing, focus goes to the product chooser.
    FormCadastro::GridDblClick();
    if (editando())
        LKP_PRODUTO->setFocus();
}

// Builds the return from the current row for both the check and the write. A missing returned
// quantity becomes 0.00, while a missing reusable quantity stays empty.
Devolucao FrmEntDevolucao::devolucaoDaLinha() const
{
    Devolucao d;
    d.dia = Tb_Devolucao->value(u"DT_DEVOLUCAO"_s).toDate();
    d.produto = Tb_Devolucao->value(u"CD_PRODUTO"_s).toInt();
    d.devolvida = quantidade(Tb_Devolucao->value(u"QUANT_DEVOLVIDA"_s)).value_or(db::Decimal(0, 2));
    d.reaproveitada = quantidade(Tb_Devolucao->value(u"QUANT_REAPROVEITADA"_s));
    return d;
}

bool FrmEntDevolucao::validaGravacao()
{
    // recusaDevolucao's refusal is shown as an error and the save stops.
    if (std::optional<app::Recusa> r = recusaDevolucao(devolucaoDaLinha())) {
        app::msg::erro(r->texto());
        return false;
    }
    return true;
}

bool FrmEntDevolucao::verificaExclusao()
{
    // The deletion is always allowed here; only its key is kept, and aplica writes it.
    m_apagada = Tb_Devolucao->value(u"CD_DEVOLUCAO"_s).toInt();
    return true;
}

bool FrmEntDevolucao::aplica()
{
    // the row written by an action of its own, then the list read again
    const int apagada = std::exchange(m_apagada, 0);
    // A key left by verificaExclusao means delete; otherwise the row's key above zero means alter,
    // and 0 means new. Deleting return 12 gives apagada 12, which leads to apagaDevolucao(tx, 12).
    // Editing return 7 gives apagada 0 and chave 7, which leads to alteraDevolucao. A new row has
    // no key yet, so toInt gives 0 and gravaDevolucao returns the new key. std::exchange clears
    // the member first, so a failed deletion is not taken for a deletion at the next save.
    const int chave = apagada > 0 ? apagada : Tb_Devolucao->value(u"CD_DEVOLUCAO"_s).toInt();
    const Devolucao d = devolucaoDaLinha();
    int gravada = chave;
    // The chosen step runs with a db::Transaction inside app::executaAcao, whose result says
    // whether it was written.
    const bool gravou = app::executaAcao(
        *Tb_Devolucao->connection(),
        [&](db::Transaction &tx) {
            if (apagada > 0)
                apagaDevolucao(tx, apagada);
            else if (chave > 0)
                alteraDevolucao(tx, chave, d);
            else
                gravada = gravaDevolucao(tx, d);
        },
        QMessageBox::Critical);
    // The action has written the row itself, so the dataset's own changes are dropped. After a
    // save the reread list stands on the saved key; after a deletion or a failure it stands where
    // opening puts it.
    Tb_Devolucao->cancelUpdates();
    leLista(gravou && apagada == 0 ? gravada : 0);
    return gravou;
}

} // namespace sales
