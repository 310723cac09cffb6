/*
 * Builds two reports over the cash book, one per tab. The first lists one account's entries
 * between two dates, with credit, debit and difference totals; leMovimentoConta reads them and
 * m_movimento keeps them. The second sums every account over a period through leDespesaGeral, run
 * inside a writing action, and m_despesa keeps that result. Each print button builds its report
 * from the kept result, not from the grid, and refuses when there is no result or it is empty.
 * Opening the second tab copies the first tab's dates over when both are valid.
 */
#include "cashbook/frmrelcaixageral.h"

#include "app/acao.h"
#include "app/barrabusca.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "cashbook/impcaixadiario.h"
#include "db/dataset.h"
#include "reports/format.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

app::RegistroJanela<FrmrelCaixaGeral> registro(u"Relatorio_Despesas"_s);

const QString kPreencha = u"Preencha Os Campos de Busca !!"_s;
const QString kNaoImprime = u"Não é possivel Imprimir Verifique os dados Selecionados !!"_s;
// the hints of both tabs' buttons
const QString kDicaLocalizar = u"Localiza movimentos por conta"_s;
const QString kDicaImprimir = u"Imprimir um Movimento"_s;
const QString kDicaSair = u"Fecha esta janela"_s;

} // namespace

FrmrelCaixaGeral::FrmrelCaixaGeral(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmrelCaixaGeral"_s);
    setWindowTitle(u"Impressão de Contas"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;
    // One currency format is shared by the entry value column and the account total column.
    const QString moeda = reports::fmt::Currency;

    tb_conta = new db::Dataset(conexao, u"SELECT * FROM CONTA ORDER BY DESCRICAO"_s, this);
    tb_conta->setObjectName(u"tb_conta"_s);
    tb_conta->model()->setColumns({{u"DESCRICAO"_s, u"DESCRIÇÃO"_s, 30}, {u"NUM_CONTA"_s, u"NUM CONTA"_s, 10}});
    // Tb_movimento and tb_contaconsulta get no query. The search handlers fill them from result
    // lists through open().
    Tb_movimento = new db::Dataset(conexao, this);
    Tb_movimento->setObjectName(u"Tb_movimento"_s);
    Tb_movimento->model()->setColumns({{u"NUM_CONTA"_s, u"Nº CONTA"_s, 10},
                                       {u"NOME_CONTA"_s, u"NOME CONTA"_s, 20},
                                       {u"DESCRICAO"_s, u"DESCRIÇÃO"_s, 45},
                                       {u"VALOR"_s, u"VALOR"_s, 16},
                                       {u"DATA"_s, u"DT MOVIMENTO"_s, 10},
                                       {u"DEBITO_CREDITO"_s, u"TIPO"_s, 1}});
    Tb_movimento->model()->setFieldFormat(u"VALOR"_s, moeda);
    tb_contaconsulta = new db::Dataset(conexao, this);
    tb_contaconsulta->setObjectName(u"tb_contaconsulta"_s);
    tb_contaconsulta->model()->setColumns(
        {{u"NUM_CONTA"_s, u"N. CONTA"_s, 10}, {u"DESCRICAO"_s, u"DESCRIÇÃO"_s, 45}, {u"SALDO"_s, u"TOTAL"_s, 16}});
    tb_contaconsulta->model()->setFieldFormat(u"SALDO"_s, moeda);

    auto *principal = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    principal->addWidget(PageControl);

    // --- "Contas por Movimento" -------------------------------------------------
    TabSheet_Consulta = new QWidget;
    TabSheet_Consulta->setObjectName(u"TabSheet_Consulta"_s);
    auto *consulta = new QVBoxLayout(TabSheet_Consulta);
    app::BarraBusca b(TabSheet_Consulta, u"CONSULTA"_s);
    // The account combo shares tb_conta's model, so an item's index is also its row in tb_conta.
    // contaEscolhida and bt_buscarClick rely on that.
    EDIT_CONTA = new QComboBox;
    EDIT_CONTA->setLineEdit(new app::EditTexto(EDIT_CONTA));
    // Typed text never adds an item, so the model stays exactly tb_conta's rows.
    EDIT_CONTA->setInsertPolicy(QComboBox::NoInsert);
    // The popup is a table, so it shows the model's columns side by side rather than one column.
    auto *lista = new QTableView(EDIT_CONTA);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->verticalHeader()->hide();
    // the names whole: each column as wide as what it holds
    lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista->horizontalHeader()->setStretchLastSection(true);
    lista->setMinimumWidth(420);
    EDIT_CONTA->setView(lista);
    EDIT_CONTA->setModel(tb_conta->model());
    EDIT_CONTA->setMinimumWidth(260);
    b.campo(EDIT_CONTA, u"EDIT_CONTA"_s, u"CONTA"_s);
    edit_INICIAL = new app::EditData;
    b.campo(edit_INICIAL, u"edit_INICIAL"_s, u"DATA INICIAL"_s);
    EDIT_FINAL = new app::EditData;
    b.campo(EDIT_FINAL, u"EDIT_FINAL"_s, u"DATA FINAL"_s);
    bt_buscar = b.botao(u"bt_buscar"_s, u"&Localizar"_s, kDicaLocalizar);
    Imprimir = b.botao(u"Imprimir"_s, u"Imprimir"_s, kDicaImprimir);
    bt_sair = b.botao(u"bt_sair"_s, u"&Sair"_s, kDicaSair);
    consulta->addWidget(b.widget());
    consulta->addWidget(app::tituloDeLista(u"Demonstração de Movimentos por Conta"_s, TabSheet_Consulta));
    grid_MOVIMENTO = new app::GradeDados(TabSheet_Consulta);
    grid_MOVIMENTO->setObjectName(u"grid_MOVIMENTO"_s);
    grid_MOVIMENTO->setDataset(Tb_movimento);
    consulta->addWidget(grid_MOVIMENTO, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    lb_totcredito = app::totalDoRodape(rodape, u"Total de Créditos"_s, u"lb_totcredito"_s, TabSheet_Consulta);
    lb_totdebitos = app::totalDoRodape(rodape, u"Total de Débitos"_s, u"lb_totdebitos"_s, TabSheet_Consulta);
    lb_totdif = app::totalDoRodape(rodape, u"Diferênça"_s, u"lb_totdif"_s, TabSheet_Consulta);
    consulta->addLayout(rodape);
    PageControl->addTab(TabSheet_Consulta, u"Contas por Movimento"_s);

    // --- "Despesa Geral" ------------------------------------------------------
    TabSheet_despesa = new QWidget;
    TabSheet_despesa->setObjectName(u"TabSheet_despesa"_s);
    auto *despesa = new QVBoxLayout(TabSheet_despesa);
    app::BarraBusca d(TabSheet_despesa, u"CONSULTA"_s);
    edit_datainicial = new app::EditData;
    d.campo(edit_datainicial, u"edit_datainicial"_s, u"DATA INICIAL"_s);
    edit_datafinal = new app::EditData;
    d.campo(edit_datafinal, u"edit_datafinal"_s, u"DATA FINAL"_s);
    localizarconsulta = d.botao(u"localizarconsulta"_s, u"&Localizar"_s, kDicaLocalizar);
    imprimirconsulta = d.botao(u"imprimirconsulta"_s, u"Imprimir"_s, kDicaImprimir);
    sair2 = d.botao(u"sair2"_s, u"&Sair"_s, kDicaSair);
    despesa->addWidget(d.widget());
    despesa->addWidget(app::tituloDeLista(u"Demonstração de Despesa Geral"_s, TabSheet_despesa));
    wwDBGrid1 = new app::GradeDados(TabSheet_despesa);
    wwDBGrid1->setObjectName(u"wwDBGrid1"_s);
    wwDBGrid1->setDataset(tb_contaconsulta);
    despesa->addWidget(wwDBGrid1, 1);
    auto *rodapeDespesa = new QHBoxLayout;
    rodapeDespesa->addStretch(1);
    lb_totalgeral = app::totalDoRodape(rodapeDespesa, u"Total  Geral"_s, u"lb_totalgeral"_s, TabSheet_despesa);
    despesa->addLayout(rodapeDespesa);
    PageControl->addTab(TabSheet_despesa, u"Despesa Geral"_s);

    app::conecta(bt_buscar, &QPushButton::clicked, this, [this] { bt_buscarClick(); });
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(localizarconsulta, &QPushButton::clicked, this, [this] { localizarconsultaClick(); });
    app::conecta(imprimirconsulta, &QPushButton::clicked, this, [this] { imprimirconsultaClick(); });
    for (QPushButton *sair : {bt_sair, sair2})
        app::conecta(sair, &QPushButton::clicked, this, [this] { close(); });
    // Only a move onto the expense tab reacts; returning to the first tab changes nothing.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == TabSheet_despesa)
            TabSheet_despesaShow();
    });

    // FormCreate: today's figures are the ones asked for most
    tb_conta->open();
    // No account is preselected after opening, so contaEscolhida gives -1 until one is picked or
    // typed.
    EDIT_CONTA->setCurrentIndex(-1);
    for (app::EditData *d : {edit_INICIAL, EDIT_FINAL, edit_datainicial, edit_datafinal})
        d->setData(QDate::currentDate());
}

int FrmrelCaixaGeral::contaEscolhida() const
{
    // The typed text is matched whole and without regard to case, as MatchFixedString does,
    // against the combo's column 0, which is DESCRICAO by the column order above. For example, '
    // caixa ' trims to 'caixa' and finds the row named CAIXA, while a partial name or an empty box
    // gives -1.
    const QString texto = EDIT_CONTA->currentText().trimmed();
    return texto.isEmpty() ? -1 : EDIT_CONTA->findText(texto, Qt::MatchFixedString);
}

void FrmrelCaixaGeral::bt_buscarClick()
{
    const int conta = contaEscolhida();
    // Both dates and an account are needed. Otherwise nothing is read, and the previous result and
    // totals stay.
    if (!edit_INICIAL->data().isValid() || !EDIT_FINAL->data().isValid() || conta < 0) {
        app::msg::informacao(kPreencha);
        return;
    }
    // The account is passed by its NUM_CONTA, read from the tb_conta row at the combo's index.
    m_movimento = leMovimentoConta(*tb_conta->connection(), tb_conta->value(conta, u"NUM_CONTA"_s).toInt(),
                                   edit_INICIAL->data(), EDIT_FINAL->data());
    // The name is kept with the result, so printing labels the entries that were read even after
    // the combo changes.
    m_nomeConta = tb_conta->value(conta, u"DESCRICAO"_s).toString();
    Tb_movimento->open(m_movimento->lancamentos);
    // The three totals come from the result that was read, not from the grid rows.
    lb_totdebitos->setText(emReais(m_movimento->debitos.toVariant()));
    lb_totcredito->setText(emReais(m_movimento->creditos.toVariant()));
    lb_totdif->setText(emReais(m_movimento->diferenca().toVariant()));
}

void FrmrelCaixaGeral::ImprimirClick()
{
    // Printing needs a search that found at least one entry; otherwise only the message is shown.
    if (!m_movimento || m_movimento->lancamentos.isEmpty()) {
        app::msg::informacao(kNaoImprime);
        return;
    }
    reports::PageReport relatorio;
    // The dates printed are the fields' current text, and the difference is the footer label's
    // text.
    montaImpCaixaGeralDiario(relatorio, *m_movimento, m_nomeConta, edit_INICIAL->texto(), EDIT_FINAL->texto(),
                             lb_totdif->text(), app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

void FrmrelCaixaGeral::localizarconsultaClick()
{
    const QDate inicio = edit_datainicial->data();
    const QDate fim = edit_datafinal->data();
    if (!inicio.isValid() || !fim.isValid()) {
        app::msg::informacao(kPreencha);
        return;
    }
    // SOMA_CONTA leaves the period's totals in CONTA: a writing action, so
    // that another workstation's run waits for this one
    std::optional<DespesaGeral> despesa;
    // The result goes into a local first. If the action fails, nothing after this return runs, and
    // m_despesa, the list and the total keep the previous period.
    if (!app::executaAcao(*tb_conta->connection(),
                          [&](db::Transaction &tx) { despesa = leDespesaGeral(tx, inicio, fim); }))
        return;
    m_despesa = std::move(despesa);
    tb_contaconsulta->open(m_despesa->contas);
    lb_totalgeral->setText(emReais(m_despesa->total.toVariant()));
}

void FrmrelCaixaGeral::imprimirconsultaClick()
{
    // As on the first tab, a run with no accounts prints nothing.
    if (!m_despesa || m_despesa->contas.isEmpty()) {
        app::msg::informacao(kNaoImprime);
        return;
    }
    reports::PageReport relatorio;
    montaImpDespesaGeral(relatorio, *m_despesa, edit_datainicial->texto(), edit_datafinal->texto(),
                         lb_totalgeral->text(), app::principal()->razaoSocial());
    reports::preview(relatorio, this);
}

void FrmrelCaixaGeral::TabSheet_despesaShow()
{
    lb_totalgeral->clear(); // the list stays as it was
    // the period chosen on the first tab holds here too
    if (edit_INICIAL->data().isValid() && EDIT_FINAL->data().isValid()) {
        // For example, 01/03 to 31/03 on the first tab replaces whatever dates this tab held. If
        // either first-tab date is empty, this tab keeps its own.
        edit_datainicial->setData(edit_INICIAL->data());
        edit_datafinal->setData(EDIT_FINAL->data());
    }
}

bool FrmrelCaixaGeral::FormClose()
{
    // Only the entry list is closed here; the other datasets are left as they are.
    Tb_movimento->close();
    return true;
}

} // namespace cashbook
