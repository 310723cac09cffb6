/*
 * Keeps the general cash book for one day: a list of credit entries and a list of debit entries
 * from MOVIMENTO, plus a tab with the recent SALDOCAIXA rows. A day is opened from the date box,
 * the Localizar button, a double click on a recent day, or by leaving that tab. Each of these ends
 * in abreDia, which settles rows being typed, reopens both lists for the date and shows the day's
 * totals. The grids write rows through grava in a transaction, then refresh their list and the
 * totals. The flags m_localizando, m_trocandoAba and m_fechando keep the focus and tab handlers
 * from re-entering while a day opens, a tab is set by code, or the form closes.
 */
#include "cashbook/frmcadcaixageral.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/gradelancamento.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "cashbook/frmescolheconta.h"
#include "cashbook/impcaixadiario.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// The lookup field added to each entry list under this name shows the DESCRICAO of the CONTA row
// whose CD_CONTA the entry holds.
const QString kConta = u"NOME_CONTA"_s; // the column "CONTA": the account's name
const QString kDescricao = u"DESCRICAO"_s;
const QString kValor = u"VALOR"_s;

// Nothing, or nothing but zero, in "VALOR".
bool semValor(const db::Dataset &linha)
{
    // Rows with no value or a zero value are never written by grava, and recusaLinha lets them
    // through without checks.
    return linha.isNull(kValor) || linha.decimal(kValor).isZero();
}

Lancamento lancamentoDe(const db::Dataset &linha)
{
    // grava and recusaLinha both build the entry here, so the checks see exactly what is written:
    // account key, description and the value at scale 2.
    return {linha.value(u"CD_CONTA"_s), linha.text(kDescricao), linha.decimal(kValor).rescaled(2)};
}

} // namespace

FrmCadCaixaGeral::FrmCadCaixaGeral(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmCadCaixaGeral"_s);
    setWindowTitle(u"Manutenção de Caixa Geral"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    // --- datasets -------------------------------------------------------------
    Tb_conta = new db::Dataset(conexao, u"SELECT * FROM CONTA ORDER BY DESCRICAO"_s, this);
    Tb_conta->setObjectName(u"Tb_conta"_s);
    Tb_saldocaixa = new db::Dataset(
        conexao, u"select * from SALDOCAIXA where DTSALDO >= :PDATA ORDER BY DTSALDO DESCENDING"_s, this);
    Tb_saldocaixa->setObjectName(u"Tb_saldocaixa"_s);
    // The recent-days tab lists only days from 40 days back, newest first; mostraTotais runs its
    // own query, so older days still get their totals.
    m_desde = QDate::currentDate().addDays(-40);
    Tb_saldocaixa->setParam(u"PDATA"_s, m_desde);
    Tb_saldocaixa->model()->setColumns({{u"DTSALDO"_s, u"DATA"_s, 12},
                                        db::DatasetModel::Column::formatted(u"TOTCREDITO"_s, u"TOTAL CRÉDITO"_s,
                                                                            u"#,##0.00"_s),
                                        db::DatasetModel::Column::formatted(u"TOTDEBITO"_s, u"TOTAL DÉBITO"_s,
                                                                            u"#,##0.00"_s),
                                        db::DatasetModel::Column::formatted(u"SALDOATUAL"_s, u"SALDO ATUAL"_s,
                                                                            u"#,##0.00"_s)});

    // The letter C or D is placed in the SQL text, while the date stays the Pdata parameter that
    // abreDia sets before it opens the list. The lookup needs Tb_conta, which is why Tb_conta is
    // created first.
    auto lista = [&](const QString &nome, const QString &letra) {
        auto *ds = new db::Dataset(
            conexao, u"select * from MOVIMENTO where DATA = :Pdata and DEBITO_CREDITO='%1'"_s.arg(letra), this);
        ds->setObjectName(nome);
        ds->addLookupField(kConta, u"CD_CONTA"_s, Tb_conta, u"CD_CONTA"_s, u"DESCRICAO"_s);
        auto valor = db::DatasetModel::Column::formatted(kValor, u"VALOR"_s, u"#,##0.00"_s);
        valor.width = 14;
        ds->model()->setColumns({{kConta, u"CONTA"_s, 22}, {kDescricao, u"DESCRIÇÃO"_s, 30}, valor});
        return ds;
    };
    Tb_credito = lista(u"Tb_credito"_s, u"C"_s);
    Tb_debito = lista(u"Tb_debito"_s, u"D"_s);

    // --- components -----------------------------------------------------------
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    principal->addWidget(PageControl);

    TabSheet_Manutencao = new QWidget;
    TabSheet_Manutencao->setObjectName(u"TabSheet_Manutencao"_s);
    auto *manutencao = new QVBoxLayout(TabSheet_Manutencao);
    auto *topo = new QHBoxLayout;
    EDIT_DATACAIXA =
        app::campoNaLinha(topo, new app::EditData(TabSheet_Manutencao), u"EDIT_DATACAIXA"_s, u"DATA CAIXA"_s);
    EDIT_DATACAIXA->setMaximumWidth(140);
    topo->addSpacing(20);
    lb_titulo = new QLabel(u"Caixa do Dia"_s, TabSheet_Manutencao);
    lb_titulo->setObjectName(u"lb_titulo"_s);
    QFont fonteTitulo = lb_titulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSizeF(fonteTitulo.pointSizeF() * 1.4);
    lb_titulo->setFont(fonteTitulo);
    topo->addWidget(lb_titulo, 1);
    bt_localizar = app::botaoDaBarra(TabSheet_Manutencao, topo, u"bt_localizar"_s, u"&Localizar"_s,
                                     {.dica = u"Localiza um Determinado Caixa"_s});
    Imprimir = app::botaoDaBarra(TabSheet_Manutencao, topo, u"Imprimir"_s, u"Imprimir"_s);
    bt_sair = app::botaoDaBarra(TabSheet_Manutencao, topo, u"bt_sair"_s, u"&Sair"_s,
                                {.dica = u"Fecha esta janela de cadastro"_s});
    manutencao->addLayout(topo);

    // Each panel starts disabled and is enabled only by abreDia, so no entry can be typed before a
    // day is open.
    auto painel = [&](const QString &nome, const QString &titulo, db::Dataset *ds, const QString &nomeGrade,
                      const QString &nomeTotal, const QString &nomeAcao, app::GradeLancamento *&grade,
                      QLabel *&total, QAction *&deletar) {
        auto *p = new QGroupBox(titulo, TabSheet_Manutencao);
        p->setObjectName(nome);
        auto *v = new QVBoxLayout(p);
        grade = new app::GradeLancamento(p);
        grade->setObjectName(nomeGrade);
        grade->setDataset(ds);
        grade->setSelectionBehavior(QAbstractItemView::SelectItems);
        deletar = app::acaoDaLista(grade, nomeAcao, u"Deletar Este Registro"_s);
        v->addWidget(grade, 1);
        total = new QLabel(p);
        total->setObjectName(nomeTotal);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = total->font();
        f.setBold(true);
        total->setFont(f);
        v->addWidget(total);
        p->setEnabled(false);
        return p;
    };
    auto *listas = new QHBoxLayout;
    Painel_Credito = painel(u"Painel_Credito"_s, u"Lançamentos de Créditos"_s, Tb_credito, u"Grid_Credito"_s,
                            u"lb_totcredito"_s, u"Deletar_Credito"_s, Grid_Credito, lb_totcredito, Deletar_Credito);
    Painel_Debito = painel(u"Painel_Debito"_s, u"Lançamento de Débitos"_s, Tb_debito, u"Grid_Debito"_s,
                           u"lb_totdebito"_s, u"Deletar_Debito"_s, Grid_Debito, lb_totdebito, Deletar_Debito);
    // configuraLista reads the grid's dataset, so it must come after painel has set it.
    configuraLista(Grid_Credito, Natureza::Credito);
    configuraLista(Grid_Debito, Natureza::Debito);
    listas->addWidget(Painel_Credito);
    listas->addWidget(Painel_Debito);
    manutencao->addLayout(listas, 1);
    PageControl->addTab(TabSheet_Manutencao, u"Manutenção de Caixa"_s);

    TabSheet_Saldo = new QWidget;
    TabSheet_Saldo->setObjectName(u"TabSheet_Saldo"_s);
    auto *saldo = new QVBoxLayout(TabSheet_Saldo);
    Grid_Saldo = new app::GradeDados(TabSheet_Saldo);
    Grid_Saldo->setObjectName(u"Grid_Saldo"_s);
    Grid_Saldo->setDataset(Tb_saldocaixa);
    saldo->addWidget(Grid_Saldo);
    PageControl->addTab(TabSheet_Saldo, u"Saldo do Caixa"_s);

    // --- handlers -------------------------------------------------------------
    app::conecta(bt_localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(bt_sair, &QPushButton::clicked, this, [this] { SairClick(); });
    app::conecta(Deletar_Credito, &QAction::triggered, this, [this] { Deletar_CreditoClick(); });
    app::conecta(Deletar_Debito, &QAction::triggered, this, [this] { Deletar_DebitoClick(); });
    app::conecta(Grid_Saldo, &app::GradeDados::duploClique, this, [this] { Grid_SaldoDblClick(); });
    // the date box locates when its calendar closes or it loses the focus
    // (not when a message or a dialog takes the focus for a moment)
    app::conecta(EDIT_DATACAIXA, &app::EditData::editingFinished, this, [this] {
        // m_fechando blocks a locate while the form closes. m_localizando blocks one while a day
        // is already opening. A modal widget check blocks one when a message or dialog has only
        // borrowed the focus.
        if (!m_fechando && !m_localizando && !QApplication::activeModalWidget())
            LocalizarClick();
    });
    // currentChanged fires after the tab has already changed, so a refusal is undone by switching
    // back. m_trocandoAba marks switches made by code: they only record the new index, and
    // PageControlChanging is not asked. m_aba holds the index of the tab being left.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_trocandoAba) {
            m_aba = nova;
            return;
        }
        const int antiga = m_aba;
        bool permite = true;
        app::protege([&] { permite = PageControlChanging(antiga, nova); });
        if (!permite) {
            m_trocandoAba = true;
            PageControl->setCurrentIndex(antiga);
            m_trocandoAba = false;
            // Focus goes back to the grid whose row is still being edited.
            if (Grid_Credito->isEnabled() && Tb_credito->isEditing())
                Grid_Credito->setFocus();
            else if (Tb_debito->isEditing())
                Grid_Debito->setFocus();
            return;
        }
        m_aba = nova;
    });
    // --- FormCreate -----------------------------------------------------------
    Tb_conta->open();
    Tb_saldocaixa->open();
    mostraAba(TabSheet_Manutencao);
    // app::DataCaixaGeral is written by abreDia each time a day opens, so the form starts on the
    // day last opened.
    EDIT_DATACAIXA->setData(app::DataCaixaGeral);
    LocalizarClick();
}

void FrmCadCaixaGeral::configuraLista(app::GradeLancamento *grade, Natureza natureza)
{
    using Coluna = app::GradeLancamento::Coluna;
    db::Dataset *lista = grade->dataset();
    // New rows appear at the top of the list, with the account column chosen through escolheConta
    // and the value edited at two places.
    grade->opcoes.novaNoTopo = true;
    grade->setColunas({Coluna::escolha(kConta, u"CD_CONTA"_s, [this](db::Dataset &linha, QWidget *) {
                           return escolheConta(linha);
                       }),
                       Coluna::texto(kDescricao), Coluna::decimal(kValor, 2)});
    // Enter on "VALOR" records the entry once it has a description and a
    // value; the account is not required
    grade->linhaCompleta = [](const db::Dataset &linha) {
        // A row counts as complete once it has a non-blank description and any value, zero
        // included; semValor then stops a zero value from being written.
        return !linha.text(kDescricao).trimmed().isEmpty() && !linha.isNull(kValor);
    };
    grade->recusaLinha = [](const db::Dataset &linha) -> std::optional<app::Recusa> {
        if (semValor(linha))
            return std::nullopt; // dropped when written
        return recusaLancamento(lancamentoDe(linha));
    };
    // natureza is captured per grid, so a row is stored as C or D by the grid it was typed in,
    // whatever its own DEBITO_CREDITO holds.
    grade->gravaLinha = [this, natureza](db::Dataset &linha) { return grava(linha, natureza); };
    // either way the list shows the database again, with the day's figures
    grade->depoisDeGravar = [this, lista](bool) {
        // The list is refreshed and the totals reread whether the write succeeded or not.
        lista->refresh();
        atualizaDias();
    };
}

void FrmCadCaixaGeral::mostraAba(QWidget *aba)
{
    // The flag makes the currentChanged handler only record the index, without asking
    // PageControlChanging whether the tab may be left.
    m_trocandoAba = true;
    PageControl->setCurrentWidget(aba);
    m_aba = PageControl->currentIndex();
    m_trocandoAba = false;
}

// ---------------------------------------------------------------------------
// the day

void FrmCadCaixaGeral::LocalizarClick()
{
    // A message shown below can take the focus and fire the date box's editingFinished; the flag
    // makes that second call return here. qScopeGuard clears the flag on every way out.
    if (m_localizando)
        return;
    m_localizando = true;
    auto fim = qScopeGuard([this] { m_localizando = false; });
    lb_totcredito->clear();
    lb_totdebito->clear();
    const QDate d = EDIT_DATACAIXA->data();
    if (!d.isValid()) {
        app::msg::informacao(u"Entre com a Data do Caixa! "_s);
        return;
    }
    abreDia(d);
}

void FrmCadCaixaGeral::mostraDia(const QDate &d)
{
    // An invalid date is ignored without a message, unlike in LocalizarClick.
    if (!d.isValid())
        return;
    mostraAba(TabSheet_Manutencao);
    // The flag is set because abreDia sets the date box, which could otherwise trigger another
    // locate.
    m_localizando = true;
    auto fim = qScopeGuard([this] { m_localizando = false; });
    abreDia(d);
}

void FrmCadCaixaGeral::abreDia(const QDate &d)
{
    // the rows being typed are settled before the lists are read again
    Grid_Credito->perguntaSalvar();
    Grid_Debito->perguntaSalvar();
    app::DataCaixaGeral = d;
    m_dia = d;
    EDIT_DATACAIXA->setData(d);
    // The date is a query parameter, so each list is closed, given the new date and opened again.
    for (db::Dataset *ds : {Tb_credito, Tb_debito}) {
        ds->close();
        ds->setParam(u"Pdata"_s, d);
        ds->open();
    }
    // The recent-days list moves to the opened day when it holds that day.
    Tb_saldocaixa->locate(u"DTSALDO"_s, d);
    mostraTotais();
    lb_titulo->setText(u"Caixa do Dia "_s + EDIT_DATACAIXA->texto());
    Painel_Credito->setEnabled(true);
    Painel_Debito->setEnabled(true);
}

void FrmCadCaixaGeral::mostraTotais()
{
    // the day's row as the database keeps it now (also for days older than
    // the recent ones); no row yet: nothing entered, both zero
    const db::Result r = Tb_saldocaixa->connection()->execute(
        u"select * from SALDOCAIXA where DTSALDO = :PDATA"_s, {{u"PDATA"_s, m_dia}});
    auto total = [&](const QString &campo) {
        const QVariant v = r.value(campo);
        return u"R$ "_s + db::formatNumber(db::Decimal::fromVariant(v.isValid() ? v : QVariant(0), 2),
                                           u"#,##0.00"_s);
    };
    lb_totcredito->setText(total(u"TOTCREDITO"_s));
    lb_totdebito->setText(total(u"TOTDEBITO"_s));
}

void FrmCadCaixaGeral::atualizaDias()
{
    // Reopening rereads the day rows that the write just changed, and locate returns to the open
    // day.
    Tb_saldocaixa->close();
    Tb_saldocaixa->open();
    Tb_saldocaixa->locate(u"DTSALDO"_s, m_dia);
    mostraTotais();
}

// ---------------------------------------------------------------------------
// typing entries

bool FrmCadCaixaGeral::grava(db::Dataset &linha, Natureza natureza)
{
    // nothing (or nothing but zero) in "VALOR": never written; a new row
    // goes, an altered entry stays as stored
    if (semValor(linha))
        return false;
    // The entry is built before the transaction, so both the insert and the alteration use the
    // same checked values.
    const Lancamento lancamento = lancamentoDe(linha);
    const bool novo = linha.state() == db::Dataset::State::Insert;
    const int chave = linha.value(u"CD_MOVIMENTO"_s).toInt();
    // gravada starts as the stored key, so an alteration leaves the row's key unchanged; an insert
    // replaces it with the key gravaLancamento returns.
    int gravada = chave;
    if (!app::executaAcao(*linha.connection(),
                          [&](db::Transaction &tx) {
                              if (novo)
                                  gravada = gravaLancamento(tx, m_dia, natureza, lancamento);
                              else
                                  alteraLancamento(tx, chave, lancamento);
                          },
                          QMessageBox::Warning))
        return false; // the entry is gone
    // The row takes the stored key, day and C or D, the same values the list's query filters on.
    linha.setValue(u"CD_MOVIMENTO"_s, gravada);
    linha.setValue(u"DATA"_s, m_dia);
    linha.setValue(u"DEBITO_CREDITO"_s, natureza == Natureza::Credito ? u"C"_s : u"D"_s);
    return true;
}

bool FrmCadCaixaGeral::escolheConta(db::Dataset &linha)
{
    // the chooser sets the account of the entry itself
    auto *escolha = new FrmEscolheConta(Tb_conta, &linha, this);
    // Only an accepted chooser reports the account as chosen.
    return escolha->exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------
// deleting

void FrmCadCaixaGeral::apaga(app::GradeLancamento *grade, const QString &vazio)
{
    db::Dataset *lista = grade->dataset();
    // An untouched new row is settled first, so the checks below see the row the user meant.
    grade->linhaPendente(); // an untouched new row goes first
    if (!lista->isActive() || lista->isEmpty()) {
        app::msg::erro(vazio);
        return;
    }
    // The state and the key are read before cancel, which may drop the current row.
    const bool guardado = lista->state() != db::Dataset::State::Insert;
    const int chave = lista->value(u"CD_MOVIMENTO"_s).toInt();
    const bool apagar = app::msg::confirma(u"Deseja realmente deletar o registro ???"_s);
    lista->cancel(); // a new row not yet recorded is only dropped
    // When the row was never stored, confirming or not, cancel has already removed it and nothing
    // is sent to the database.
    if (!apagar || !guardado)
        return;
    const std::optional<app::Recusa> recusa =
        app::tentaAcao(*lista->connection(), [&](db::Transaction &tx) { apagaLancamento(tx, chave); });
    // A delete refused in the transaction is shown as a warning, and the list and totals are
    // reread either way.
    if (recusa)
        app::mostraRecusa(*recusa, app::comIcone(QMessageBox::Warning));
    lista->refresh();
    atualizaDias();
}

void FrmCadCaixaGeral::Deletar_CreditoClick()
{
    apaga(Grid_Credito, u"O Banco de Dados está vazio!!! "_s);
}

void FrmCadCaixaGeral::Deletar_DebitoClick()
{
    apaga(Grid_Debito, u"O Banco de Dados está vazio! "_s);
}

// ---------------------------------------------------------------------------
// tabs, recent days, closing

void FrmCadCaixaGeral::Grid_SaldoDblClick()
{
    // An empty or closed list has no day to open, so the double click does nothing.
    if (!Tb_saldocaixa->isActive() || Tb_saldocaixa->isEmpty())
        return;
    const QDate d = Tb_saldocaixa->value(u"DTSALDO"_s).toDate();
    mostraAba(TabSheet_Manutencao);
    mostraDia(d);
}

bool FrmCadCaixaGeral::PageControlChanging(int deAba, int)
{
    QWidget *saindo = PageControl->widget(deAba);
    // The Manutenção tab can be left only if both grids agree to abandon their pending rows;
    // otherwise the handler switches back.
    if (saindo == TabSheet_Manutencao)
        return app::GradeLancamento::abandona({Grid_Credito, Grid_Debito});
    // Leaving the recent-days tab opens the day selected there, so the Manutenção tab shows that
    // day.
    if (saindo == TabSheet_Saldo && Tb_saldocaixa->isActive() && !Tb_saldocaixa->isEmpty())
        mostraDia(Tb_saldocaixa->value(u"DTSALDO"_s).toDate());
    return true;
}

void FrmCadCaixaGeral::SairClick()
{
    close();
}

bool FrmCadCaixaGeral::FormClose()
{
    // A false return keeps the form open with the rows being typed.
    if (!app::GradeLancamento::abandona({Grid_Credito, Grid_Debito}))
        return false;
    // The flag is set before the lists close, so an editingFinished fired as the date box loses
    // focus does not open a day.
    m_fechando = true;
    Tb_credito->close();
    Tb_debito->close();
    return true;
}

// ---------------------------------------------------------------------------
// printing the day

void FrmCadCaixaGeral::ImprimirClick()
{
    // The day read here is m_dia, the day last opened, not whatever date the box now shows.
    const DiaDoCaixa d = leDiaDoCaixa(*Tb_saldocaixa->connection(), m_dia);
    if (d.lancamentos.isEmpty()) {
        // Which message appears depends on whether the recent-days list is empty: empty means no
        // day data to print from, otherwise the day has no entries.
        app::msg::informacao(Tb_saldocaixa->isEmpty() ? u"Não é possivel Imprimir Verifique os dados Selecionados !!"_s
                                                      : u"Não Existe dados para serem impressos !!"_s);
        return;
    }
    reports::PageReport relatorio;
    montaRelatorioDiario(relatorio, d, app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

} // namespace cashbook
