/*
 * Builds the common registry window over one dataset, `m_tabela`. The "Consulta" tab holds a list
 * and an optional search box; the "Cadastro" tab holds a grid of labelled fields and ten buttons.
 * `inicia` must run once `opcoes` is set: it wires the dataset's signals and calls FormCreate,
 * which opens the datasets. Adding or altering puts the dataset into insert or edit and enables
 * the panel. Saving checks the required fields and validaGravacao, then posts and applies through
 * `aplica`; cancelling reverts. `botoesEdicao` and `botoesMovimento` keep the buttons in step with
 * the dataset's state, and tab switches pass through PageControlChanging unless `m_trocandoAba`
 * marks them as the code's own.
 */
#include "app/formcadastro.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

QString FormCadastro::perguntaCancelamento()
{
    return u"Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as alterações feitas ?"_s;
}

bool FormCadastro::confirmaCancelamento()
{
    // Yes throws away what was typed: a stray Enter keeps it
    return msg::perguntaDestrutiva(perguntaCancelamento(), QMessageBox::Information);
}

FormCadastro::FormCadastro(QWidget *pai) : Janela(pai)
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    principal->addWidget(PageControl);

    // "Consulta": the small bar, the search box, the list
    TabSheet_Consulta = new QWidget;
    TabSheet_Consulta->setObjectName(u"TabSheet_Consulta"_s);
    auto *consulta = new QVBoxLayout(TabSheet_Consulta);
    Painel_Consulta1 = new QWidget(TabSheet_Consulta);
    Painel_Consulta1->setObjectName(u"Painel_Consulta1"_s);
    auto *topo = new QHBoxLayout(Painel_Consulta1);
    topo->setContentsMargins(0, 0, 0, 0);
    DBNavigator_Triagem = new QWidget(Painel_Consulta1);
    DBNavigator_Triagem->setObjectName(u"DBNavigator_Triagem"_s);
    auto *triagem = new QHBoxLayout(DBNavigator_Triagem);
    triagem->setContentsMargins(0, 0, 0, 0);
    // Adicionar and Inserir both lead to AdicionarClick, and Abandonar and Sair both close the
    // window, so each tab has its own way in and out.
    Adicionar = botaoDaBarra(DBNavigator_Triagem, triagem, u"Adicionar"_s, u"&Inserir"_s,
                             {.dica = u"Pemite inserir um novo registro"_s});
    Abandonar = botaoDaBarra(DBNavigator_Triagem, triagem, u"Abandonar"_s, u"&Sair"_s,
                             {.dica = u"Fecha esta janela de cadastro"_s});
    topo->addWidget(DBNavigator_Triagem);
    topo->addStretch();
    consulta->addWidget(Painel_Consulta1);
    Grid_Consulta = new GradeDados(TabSheet_Consulta);
    Grid_Consulta->setObjectName(u"Grid_Consulta"_s);
    consulta->addWidget(Grid_Consulta, 1);
    PageControl->addTab(TabSheet_Consulta, u"Consulta"_s);

    // "Cadastro": the data panel and the ten buttons
    TabSheet_Manutencao = new QWidget;
    TabSheet_Manutencao->setObjectName(u"TabSheet_Manutencao"_s);
    auto *manutencao = new QVBoxLayout(TabSheet_Manutencao);
    Painel_Dados = new QWidget(TabSheet_Manutencao);
    Painel_Dados->setObjectName(u"Painel_Dados"_s);
    m_layoutDados = new QGridLayout(Painel_Dados);
    // Column 2 takes the spare width. Fixed-width fields sit in column 1 only, and fields without
    // a width span columns 1 and 2.
    m_layoutDados->setColumnStretch(2, 1);
    manutencao->addWidget(Painel_Dados);
    manutencao->addStretch(1);
    wwDBNavigator1 = new QWidget(TabSheet_Manutencao);
    wwDBNavigator1->setObjectName(u"wwDBNavigator1"_s);
    auto *barra = new QHBoxLayout(wwDBNavigator1);
    barra->setContentsMargins(0, 0, 0, 0);
    Inserir = botaoDaBarra(wwDBNavigator1, barra, u"Inserir"_s, u"Inserir"_s,
                           {.dica = u"Pemite inserir um novo registro"_s});
    Alterar = botaoDaBarra(wwDBNavigator1, barra, u"Alterar"_s, u"Alterar"_s,
                           {.dica = u"Pemite alterar o registro selecionado no momento"_s});
    Deletar = botaoDaBarra(wwDBNavigator1, barra, u"Deletar"_s, u"Deletar"_s, {.dica = u"Apaga o registro atual"_s});
    Gravar = botaoDaBarra(wwDBNavigator1, barra, u"Gravar"_s, u"Gravar"_s,
                          {.dica = u"Grava as alterações feitas neste banco de dados"_s});
    Cancelar = botaoDaBarra(wwDBNavigator1, barra, u"Cancelar"_s, u"Cancelar"_s,
                            {.dica = u"Cancela as alterações feitas neste registro"_s});
    Primeiro = botaoDaBarra(wwDBNavigator1, barra, u"Primeiro"_s, u"Primeiro"_s,
                            {.dica = u"Vai para o primeiro registro do banco de dados"_s});
    Anterior = botaoDaBarra(wwDBNavigator1, barra, u"Anterior"_s, u"Anterior"_s,
                            {.dica = u"Vai para registro anterior do banco de dados"_s});
    Proximo = botaoDaBarra(wwDBNavigator1, barra, u"Proximo"_s, u"Próximo"_s,
                           {.dica = u"Vai para o próximo registro do banco de dados"_s});
    Ultimo = botaoDaBarra(wwDBNavigator1, barra, u"Ultimo"_s, u"Último"_s,
                          {.dica = u"Vai para o último registro do banco de dados"_s});
    Sair = botaoDaBarra(wwDBNavigator1, barra, u"Sair"_s, u"Sair"_s, {.dica = u"Fecha esta janela de cadastro"_s});
    manutencao->addWidget(wwDBNavigator1);
    PageControl->addTab(TabSheet_Manutencao, u"Cadastro"_s);

    conecta(Adicionar, &QPushButton::clicked, this, [this] { AdicionarClick(); });
    conecta(Abandonar, &QPushButton::clicked, this, [this] { SairClick(); });
    conecta(Inserir, &QPushButton::clicked, this, [this] { AdicionarClick(); });
    conecta(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
    conecta(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
    conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    conecta(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    // The movement buttons act directly on the dataset. Only the enabling done by
    // `botoesMovimento` stops them while a row is edited.
    conecta(Primeiro, &QPushButton::clicked, this, [this] { m_tabela->first(); });
    conecta(Anterior, &QPushButton::clicked, this, [this] { m_tabela->prior(); });
    conecta(Proximo, &QPushButton::clicked, this, [this] { m_tabela->next(); });
    conecta(Ultimo, &QPushButton::clicked, this, [this] { m_tabela->last(); });
    conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    conecta(Grid_Consulta, &GradeDados::duploClique, this, [this] { GridDblClick(); });

    // The signal arrives after the switch and carries only the new index, so `m_abaAtual`
    // remembers the old one. A refused switch is undone by switching back under `m_trocandoAba`,
    // which only records the index instead of asking again.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_trocandoAba) {
            m_abaAtual = nova;
            return;
        }
        const int antiga = m_abaAtual;
        bool permite = true;
        protege([&] { permite = PageControlChanging(antiga, nova); });
        if (!permite) {
            m_trocandoAba = true;
            PageControl->setCurrentIndex(antiga);
            m_trocandoAba = false;
            return;
        }
        m_abaAtual = nova;
    });
}

FormCadastro::~FormCadastro() = default;

// False until `inicia` sets the dataset.
bool FormCadastro::editando() const
{
    return m_tabela && EmEdicao(*m_tabela);
}

// Each call takes the next grid row: the label goes right-aligned in column 0 and the field to its
// right. A positive width fixes the field at exactly that width; otherwise the field spans both
// columns and is at least 300 pixels wide.
void FormCadastro::adicionaCampo(const QString &rotulo, QWidget *campo, int largura)
{
    auto *l = new QLabel(rotulo, Painel_Dados);
    l->setBuddy(campo);
    m_layoutDados->addWidget(l, m_linhaDados, 0, Qt::AlignRight | Qt::AlignVCenter);
    // a field as wide as the window asked: a name never scrolls in a box
    // cut to its first letters
    if (largura > 0) {
        campo->setMaximumWidth(largura);
        campo->setMinimumWidth(largura);
    }
    m_layoutDados->addWidget(campo, m_linhaDados, 1, 1, largura > 0 ? 1 : 2, Qt::AlignLeft | Qt::AlignVCenter);
    if (largura <= 0)
        campo->setMinimumWidth(300);
    ++m_linhaDados;
}

// The key field is 90 pixels wide, read-only and never takes focus, so moving from field to field
// skips it.
EditTexto *FormCadastro::campoCodigo(db::Dataset *ds, const QString &coluna, const QString &rotulo,
                                     const QString &nome)
{
    auto *codigo = campo<EditTexto>(ds, nome, rotulo, coluna, 90);
    codigo->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    return codigo;
}

// With `semConsulta` the list tab is removed and deleted, and its members are set to null. Later
// code tests those pointers, so focus, tab choice and button enabling fall back to "Cadastro". The
// flag keeps the removal's own tab change from being asked about.
void FormCadastro::inicia(db::Dataset *tabela)
{
    m_tabela = tabela;
    if (opcoes.semConsulta) {
        m_trocandoAba = true;
        PageControl->removeTab(PageControl->indexOf(TabSheet_Consulta));
        m_trocandoAba = false;
        delete TabSheet_Consulta;
        TabSheet_Consulta = Painel_Consulta1 = DBNavigator_Triagem = nullptr;
        Adicionar = Abandonar = nullptr;
        Grid_Consulta = nullptr;
        m_abaAtual = PageControl->currentIndex();
    } else {
        Grid_Consulta->setDataset(tabela);
    }
    // The search box needs the list tab. It goes in at positions 1 and 2, after the button bar and
    // before the stretch.
    if (!opcoes.campoBusca.isEmpty() && Painel_Consulta1) {
        auto *topo = static_cast<QHBoxLayout *>(Painel_Consulta1->layout());
        Label_consulta = new QLabel(opcoes.rotuloBusca, Painel_Consulta1);
        Label_consulta->setObjectName(u"Label_consulta"_s);
        Edit_consulta = new EditTexto(Painel_Consulta1);
        Edit_consulta->setObjectName(u"Edit_consulta"_s);
        Edit_consulta->setMinimumWidth(300);
        Label_consulta->setBuddy(Edit_consulta);
        topo->insertWidget(1, Label_consulta);
        topo->insertWidget(2, Edit_consulta);
        ligaBusca(Edit_consulta, m_tabela, opcoes.campoBusca);
    }
    // work starts at the search box, or in the list
    setFocoInicial(Edit_consulta ? static_cast<QWidget *>(Edit_consulta) : Grid_Consulta);
    // Scrolling, state changes and changed rows each refresh the movement buttons.
    connect(tabela, &db::Dataset::scrolled, this, &FormCadastro::botoesMovimento);
    connect(tabela, &db::Dataset::stateChanged, this, &FormCadastro::botoesMovimento);
    connect(tabela, &db::Dataset::rowsChanged, this, &FormCadastro::botoesMovimento);
    // Runs last, because it opens `m_tabela` and needs the tabs settled above.
    FormCreate();
}

void FormCadastro::FormCreate()
{
    m_tabela->open();
    for (db::Dataset *ds : m_outros)
        ds->open();
    Painel_Dados->setEnabled(false);
    mostraAba(TabSheet_Consulta ? TabSheet_Consulta : TabSheet_Manutencao);
    botoesEdicao(false);
}

// Switches made by the code set `m_abaAtual` themselves under the flag, so they never reach
// PageControlChanging.
void FormCadastro::mostraAba(QWidget *aba)
{
    m_trocandoAba = true;
    PageControl->setCurrentWidget(aba);
    m_abaAtual = PageControl->currentIndex();
    m_trocandoAba = false;
}

void FormCadastro::botoesEdicao(bool ed)
{
    // the list stays where it is while a row is edited: moving it would post
    // the row behind the user's back, without its checks
    if (Grid_Consulta)
        Grid_Consulta->setEnabled(!ed);
    if (Edit_consulta)
        Edit_consulta->setEnabled(!ed);
    Inserir->setEnabled(!ed);
    Alterar->setEnabled(!ed);
    Deletar->setEnabled(!ed);
    Gravar->setEnabled(ed);
    Cancelar->setEnabled(ed);
    Sair->setEnabled(true);
    botoesMovimento();
}

void FormCadastro::botoesMovimento()
{
    // While a row is being edited, moving would post it behind the user's
    // back: the movement buttons wait for record or cancel.
    const bool livre = m_tabela && m_tabela->isActive() && !EmEdicao(*m_tabela);
    // For example, on row 0 of five rows, Primeiro and Anterior are off while Proximo and Ultimo
    // are on. On the last row only Primeiro and Anterior are on. When the dataset is not free,
    // every movement button is off.
    const int linha = livre ? m_tabela->recNo() : -1;
    // rows still being read count as rows after this one
    const bool depois = livre && linha >= 0 && !m_tabela->onLastRow();
    Primeiro->setEnabled(livre && linha > 0);
    Anterior->setEnabled(livre && linha > 0);
    Proximo->setEnabled(depois);
    Ultimo->setEnabled(depois);
}

// Runs `sqlMaximo` on the dataset's connection and adds one to the column `campoMaximo`. A maximum
// of 41 gives 42, and a null maximum (no rows yet) gives 1.
int FormCadastro::proximaChave()
{
    // read afresh from the database, not from the list
    const db::Result r = m_tabela->connection()->execute(opcoes.sqlMaximo);
    const QVariant maximo = r.value(opcoes.campoMaximo);
    return (maximo.isValid() && !maximo.isNull() ? maximo.toInt() : 0) + 1;
}

void FormCadastro::AdicionarClick()
{
    if (editando())
        return;
    mostraAba(TabSheet_Manutencao);
    // The key is read before `append`, so rows saved meanwhile by other stations count. A
    // collision at saving time is left to the retry in `aplica`.
    const int chave = opcoes.sqlMaximo.isEmpty() ? 0 : proximaChave();
    m_tabela->append();
    // The key is set only when both a key column and the query are configured; otherwise the new
    // row's key is left as `append` made it.
    if (!opcoes.campoChave.isEmpty() && !opcoes.sqlMaximo.isEmpty())
        m_tabela->setValue(opcoes.campoChave, chave);
    novosValores();
    Painel_Dados->setEnabled(true);
    botoesEdicao(true);
    if (primeiroCampo)
        primeiroCampo->setFocus();
}

void FormCadastro::AlterarClick()
{
    if (editando())
        return;
    // Altering an empty dataset is refused with the window's own text, before any tab switch.
    if (m_tabela->isEmpty()) {
        msg::erro(opcoes.vazioAlterar);
        return;
    }
    // the fields are on "Cadastro": editing where they are hidden helps nobody
    mostraAba(TabSheet_Manutencao);
    m_tabela->edit();
    Painel_Dados->setEnabled(true);
    botoesEdicao(true);
    if (primeiroCampo)
        primeiroCampo->setFocus();
}

void FormCadastro::GridDblClick()
{
    if (editando())
        return;
    mostraAba(TabSheet_Manutencao);
    AlterarClick();
}

void FormCadastro::DeletarClick()
{
    if (editando())
        return;
    if (m_tabela->isEmpty()) {
        msg::erro(opcoes.vazioDeletar);
        return;
    }
    // Two orders are offered: ask first and then check, or check and then ask. In both, a "no"
    // cancels the dataset, and a failed `verificaExclusao` returns with nothing deleted.
    if (opcoes.perguntaAntesDasVerificacoes) {
        if (!msg::confirma(opcoes.perguntaDeletar)) {
            m_tabela->cancel();
            return;
        }
        if (!verificaExclusao())
            return;
    } else {
        if (!verificaExclusao())
            return;
        if (!msg::confirma(opcoes.perguntaDeletar)) {
            m_tabela->cancel();
            return;
        }
    }
    // The result of applying is not used here; the buttons and focus are refreshed either way.
    apagaRegistro();
    botoesMovimento();
    focaNavegacao();
}

void FormCadastro::GravarClick()
{
    if (!editando())
        return;
    // Only one notice is shown however many fields are blank. Focus goes to the first required
    // field, not necessarily the blank one, and only if that field is enabled.
    for (QWidget *campo : m_obrigatorios) {
        if (textoDoCampo(campo).trimmed().isEmpty()) {
            principal()->AvisaCampos(opcoes.textoObrigatorios);
            if (m_obrigatorios.first()->isEnabled())
                m_obrigatorios.first()->setFocus();
            return;
        }
    }
    if (!validaGravacao())
        return;
    // The state is read before `post`, which leaves insert state. The rollback keeps the flag set
    // until this method returns, so the retry in `aplica` knows the row is new.
    const QScopedValueRollback<bool> novo(m_gravandoNovo, m_tabela->state() == db::Dataset::State::Insert);
    m_tabela->post();
    // Success only decides whether `depoisDeGravar` runs; the panel and buttons return to browsing
    // either way.
    const bool gravou = aplica();
    // On refusal the pending change was withdrawn: the window shows what
    // the database holds and is browsing again.
    Painel_Dados->setEnabled(false);
    botoesEdicao(false);
    focaNavegacao();
    if (gravou)
        depoisDeGravar();
}

// Returns true when there are no refusals; otherwise only the first refusal is shown. An
// empty-field refusal focuses `focoSeVazio` when one is given. Any other refusal is pointed at the
// panel's widgets bound to the same column of `m_tabela`, with the column name compared
// case-insensitively.
bool FormCadastro::semRecusas(const QList<Recusa> &recusas, QWidget *focoSeVazio)
{
    if (recusas.isEmpty())
        return true;
    const Recusa &primeira = recusas.first();
    ModoAcao modo;
    if (focoSeVazio && primeira.tipo() == Recusa::Tipo::Vazio) {
        modo.foco = focoSeVazio;
        mostraRecusa(primeira, modo);
        return false;
    }
    for (QWidget *w : Painel_Dados->findChildren<QWidget *>()) {
        const LigacaoCampo *l = ligacaoDe(w);
        if (l && l->dataset() == m_tabela && l->campo().compare(primeira.campo(), Qt::CaseInsensitive) == 0)
            modo.campos.insert(primeira.campo(), w);
    }
    mostraRecusa(primeira, modo);
    return false;
}

bool FormCadastro::aplica()
{
    OpcoesAplicacao o;
    int tentativas = 0;
    // Retrying is set up only when the option is on, the row was an insert, and its key came from
    // `sqlMaximo`.
    if (opcoes.novaChaveSeTomada && m_gravandoNovo && !opcoes.campoChave.isEmpty() && !opcoes.sqlMaximo.isEmpty()) {
        o.tentaDeNovo = [this, &tentativas](const db::Error &e) {
            // Each duplicate key gets a freshly read key and a new post, up to 10 retries. Any
            // other error, or an 11th duplicate, makes the retry callback return false.
            if (!e.isDuplicateKey() || ++tentativas > 10)
                return false;
            // the new row, posted, is still the current one
            m_tabela->edit();
            m_tabela->setValue(opcoes.campoChave, proximaChave());
            m_tabela->post();
            return true;
        };
    }
    return AplicaAlteracoes({m_tabela}, {}, o);
}

bool FormCadastro::apagaRegistro()
{
    m_tabela->remove();
    return aplica();
}

void FormCadastro::CancelarClick()
{
    if (!editando())
        return;
    m_tabela->cancel();
    Painel_Dados->setEnabled(false);
    botoesEdicao(false);
    focaNavegacao();
}

void FormCadastro::focaNavegacao()
{
    // The fields are disabled now: the focus goes where the next key works
    // (the list on "Consulta", the tabs on "Cadastro"), so that F4, F5 and
    // F6 reach the window at once.
    if (Grid_Consulta && PageControl->currentWidget() == TabSheet_Consulta && Grid_Consulta->isEnabled())
        Grid_Consulta->setFocus(Qt::OtherFocusReason);
    else
        PageControl->setFocus(Qt::OtherFocusReason);
}

void FormCadastro::SairClick()
{
    close();
}

bool FormCadastro::PageControlChanging(int deAba, int)
{
    // Only leaving "Cadastro" while editing, with `guardaAbas` on, asks the user. A "yes" cancels
    // the edit and lets the switch happen; a "no" keeps the tab.
    if (!opcoes.guardaAbas || PageControl->widget(deAba) != TabSheet_Manutencao || !editando())
        return true;
    if (!confirmaCancelamento())
        return false;
    CancelarClick();
    return true;
}

// Returns false when the user declines to drop an edit. Other datasets are always closed, but
// `m_tabela` is left open when it is borrowed.
bool FormCadastro::FormClose()
{
    if (editando()) {
        if (!confirmaCancelamento())
            return false;
        CancelarClick();
    }
    for (db::Dataset *ds : m_outros)
        ds->close();
    if (m_tabela && !opcoes.tabelaEmprestada)
        m_tabela->close();
    return true;
}

bool FormCadastro::FormKeyDown(QKeyEvent *evento)
{
    const bool tratada = teclaDeAcao(evento);
    // Return and Enter are excluded because `proximoCampo` already chose where focus goes. Nothing
    // is done once the window is closed.
    if (tratada && evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter && !fechada()) {
        // whatever the action did (and the windows' own steps do), the next
        // key must reach the window. The window's own focus, not the
        // application's: right after a message box closes no window is
        // active yet, and the field a refusal chose must keep it.
        QWidget *foco = focusWidget();
        // Focus is moved only when it is lost, outside this window, or on a disabled widget.
        if (!foco || !isAncestorOf(foco) || !foco->isEnabled())
            focaNavegacao();
    }
    return tratada;
}

// F4 to F8 are consumed even when the current state makes them do nothing. F6 is passed on when
// `opcoes.f6` is off.
bool FormCadastro::teclaDeAcao(QKeyEvent *evento)
{
    const bool ed = editando();
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        proximoCampo(this);
        return true;
    case Qt::Key_F4:
        if (!ed)
            AdicionarClick();
        return true;
    case Qt::Key_F5:
        if (!ed) {
            if (opcoes.f5DuploClique)
                GridDblClick();
            else
                AlterarClick();
        }
        return true;
    case Qt::Key_F6:
        if (!opcoes.f6)
            return false;
        if (!ed)
            DeletarClick();
        return true;
    case Qt::Key_F7:
        if (ed)
            GravarClick();
        return true;
    case Qt::Key_F8:
        if (ed)
            CancelarClick();
        return true;
    default:
        return false;
    }
}

} // namespace app
