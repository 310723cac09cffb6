/*
 * Takes received cheques one at a time in fields and records each into a list with a provisional
 * negative key. When the dialog closes, the new cheques and the deletions of stored ones are
 * written through gravaCheques. It opens either from the menu, where chequeAvulso has reset the
 * shared app::Cheque* values, or through lancaChequesDoPagamento, which fills those values and
 * shows it modally. The constructor copies the values once, so later changes to them do not reach
 * an open dialog. grava validates a cheque, looks for duplicates here and in the database, then
 * appends it.
 */
#include "cheques/frmcadcheque.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QAction>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

// chequeAvulso is the rule run when the menu opens this form.
app::RegistroJanela<FrmCadCheque> registro(u"Lancar_Cheque"_s, chequeAvulso);

// Optional text columns get null instead of an empty string; callers pass trimmed text, so blank
// input also becomes null.
QVariant nuloSeVazio(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// A field holding only spaces counts as empty.
bool vazio(const QLineEdit *campo)
{
    return campo->text().trimmed().isEmpty();
}

} // namespace

// Always allows the opening. A dialog not yet open starts from no payment, no customer, 0.00 and
// today. For an open one the values are left alone, since it copied its own when built.
bool chequeAvulso(bool aberta)
{
    if (!aberta) {
        app::ChequePagamento = 0;
        app::ChequeCliente = 0;
        app::ChequeValor = db::Decimal(0, 2);
        app::ChequeData = QDate::currentDate();
    }
    return true;
}

void lancaChequesDoPagamento(const PagamentoCheque &pagamento)
{
    // Set before the dialog is built, because its constructor copies these shared values.
    app::ChequePagamento = pagamento.pagamento;
    app::ChequeCliente = pagamento.cliente;
    app::ChequeValor = pagamento.valor;
    app::ChequeData = pagamento.data;
    // the dialog open from the menu writes what it holds and closes; when
    // it may not, it has said why and stays open with its cheques
    if (FrmCadCheque *aberta = app::janela<FrmCadCheque>())
        aberta->close();
    // Mode Pagamento, so the cheques carry the payment code; the customer's name is proposed as
    // bearer and issuer after construction.
    auto *dialogo = new FrmCadCheque(app::principal(), FrmCadCheque::Modo::Pagamento);
    dialogo->EDIT_PORTADOR->setText(pagamento.nomeCliente);
    dialogo->EDIT_EMITENTE->setText(pagamento.nomeCliente);
    // Returns only once the dialog has been closed and destroyed.
    dialogo->executaModal();
}

// m_porPagamento is fixed from the opening mode, so a later switch of m_modo to Duplicado does not
// change whether cheques carry the payment code.
FrmCadCheque::FrmCadCheque(QWidget *pai, Modo modo)
    : app::Janela(pai), m_modo(modo), m_porPagamento(modo != Modo::Avulso), m_pagamento(app::ChequePagamento),
      m_cliente(app::ChequeCliente), m_valor(app::ChequeValor), m_data(app::ChequeData)
{
    setObjectName(u"FrmCadCheque"_s);
    setWindowTitle(u"LANÇAMENTO DE CHEQUES"_s);
    setMaximizada(false);
    setCentrada(true);
    resize(760, 560);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_Clientes = new db::Dataset(conexao, u"SELECT NOME,CD_CLIENTE FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Clientes->setObjectName(u"Tb_Clientes"_s);
    // Reads the stored cheques of the copied payment code; cheques recorded here are appended to
    // this same dataset.
    Tb_Cheque = new db::Dataset(conexao, u"SELECT * FROM CHEQUE WHERE CD_PAGAMENTO = :PCD_PAGAMENTO"_s, this);
    Tb_Cheque->setObjectName(u"Tb_Cheque"_s);
    Tb_Cheque->setParam(u"PCD_PAGAMENTO"_s, m_pagamento);
    Tb_Cheque->model()->setColumns({{u"EMITENTE"_s, u"EMITENTE"_s, 30},
                                    {u"BANCO"_s, u"BANCO"_s, 16},
                                    {u"CONTA"_s, u"CONTA"_s, 10},
                                    {u"DT_VENCIMENTO"_s, u"DT VENCIMENTO"_s, 12},
                                    {u"NUM_CHEQUE"_s, u"N CHEQUE"_s, 10},
                                    db::DatasetModel::Column::formatted(u"VALOR"_s, u"VALOR"_s, u"R$ #,##0.00"_s)});

    auto *v = new QVBoxLayout(this);

    // the bearer, and the customer who handed the cheque over
    auto *portador = new QHBoxLayout;
    auto *rotuloPortador = new QLabel(u"PORTADOR"_s, this);
    EDIT_PORTADOR = new app::EditTexto(this);
    EDIT_PORTADOR->setObjectName(u"EDIT_PORTADOR"_s);
    EDIT_PORTADOR->setMaxLength(60);
    rotuloPortador->setBuddy(EDIT_PORTADOR);
    LKP_CLIENTE = new app::ComboLookup(this);
    LKP_CLIENTE->setObjectName(u"LKP_CLIENTE"_s);
    LKP_CLIENTE->setToolTip(u"CLIENTE"_s);
    LKP_CLIENTE->setMaximumWidth(220);
    portador->addWidget(rotuloPortador);
    portador->addWidget(EDIT_PORTADOR, 1);
    portador->addWidget(LKP_CLIENTE);
    v->addLayout(portador);

    // the cheque, in tab order
    app::Formulario cheque(new QGridLayout, app::Formulario::Rotulo::Acima, 4);
    auto texto = [&](const QString &nome, const QString &rotulo, int largura) {
        auto *e = cheque.campo(new app::EditTexto(this), nome, rotulo);
        e->setMaxLength(largura);
        return e;
    };
    EDIT_RECEBIMENTO = cheque.campo(new app::EditData(this), u"EDIT_RECEBIMENTO"_s, u"RECEBIMENTO"_s);
    EDIT_VENCIMENTO = cheque.campo(new app::EditData(this), u"EDIT_VENCIMENTO"_s, u"VENCIMENTO"_s);
    EDIT_EMITENTE = texto(u"EDIT_EMITENTE"_s, u"EMITENTE *"_s, 60);
    EDIT_BANCO = texto(u"EDIT_BANCO"_s, u"BANCO *"_s, 30);
    EDIT_NUMCHEQUE = texto(u"EDIT_NUMCHEQUE"_s, u"NUMERO CHQ *"_s, 10);
    EDIT_CONTA = texto(u"EDIT_CONTA"_s, u"CONTA"_s, 10);
    EDIT_VALOR = cheque.campo(new app::EditDecimal(this), u"EDIT_VALOR"_s, u"VALOR *"_s);
    EDIT_VALOR->setFormatoExibicao(u"#,##0.00"_s);
    app::ajustaAColuna(EDIT_VALOR, conexao, u"CHEQUE"_s, u"VALOR"_s);
    EDIT_OBS = texto(u"EDIT_OBS"_s, u"OBS"_s, 80);
    v->addLayout(cheque.grade());

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    const app::OpcoesBotao doDialogo{.tomaFoco = true};
    GRAVAR = app::botaoDaBarra(this, botoes, u"GRAVAR"_s, u"GRAVAR"_s, doDialogo);
    INSERIR = app::botaoDaBarra(this, botoes, u"INSERIR"_s, u"INSERIR"_s, doDialogo);
    SAIR = app::botaoDaBarra(this, botoes, u"SAIR"_s, u"SAIR"_s, doDialogo);
    v->addLayout(botoes);

    Grid_Cheques = new app::GradeDados(this);
    Grid_Cheques->setObjectName(u"Grid_Cheques"_s);
    Grid_Cheques->setDataset(Tb_Cheque);
    APAGAR_ESTE_CHEQUE = app::acaoDaLista(Grid_Cheques, u"APAGAR_ESTE_CHEQUE"_s, u"APAGAR ESTE CHEQUE"_s);
    v->addWidget(Grid_Cheques, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"*"_s, this));
    rodape->addWidget(new QLabel(u"CAMPOS OBRIGATÓRIOS"_s, this));
    rodape->addStretch();
    rodape->addWidget(new QLabel(u"TOTAL"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(100);
    lb_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lb_Total);
    v->addLayout(rodape);

    app::conecta(GRAVAR, &QPushButton::clicked, this, [this] { GRAVARClick(); });
    app::conecta(INSERIR, &QPushButton::clicked, this, [this] { INSERIRClick(); });
    app::conecta(SAIR, &QPushButton::clicked, this, [this] { SAIRClick(); });
    app::conecta(APAGAR_ESTE_CHEQUE, &QAction::triggered, this, [this] { APAGAR_ESTE_CHEQUEClick(); });
    app::conecta(LKP_CLIENTE, &app::ComboLookup::escolhido, this, [this] { LKP_CLIENTEChange(); });
    app::conecta(EDIT_PORTADOR, &QLineEdit::editingFinished, this, [this] { EDIT_PORTADORExit(); });

    // FormCreate: the customers, the payment's cheques, a first cheque
    // with the payment's amount
    LKP_CLIENTE->setLista(Tb_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Tb_Clientes->open();
    // Starts with no customer; INSERIRClick below sets the payment's customer when there is one.
    LKP_CLIENTE->setChave({});
    Tb_Cheque->open();
    calculaTotal();
    // The first cheque is started at once; the payment's amount is proposed only when positive, so
    // a menu entry shows an empty value.
    INSERIRClick();
    if (m_valor > db::Decimal(0, 2))
        EDIT_VALOR->setValor(m_valor);
}

// The local loop quits on destroyed, so a refused close keeps both the loop and the dialog
// running. Flags are set before show, and the window is centred over its parent when it has one.
void FrmCadCheque::executaModal()
{
    // a dialog of its own over the main window, which waits for it
    setWindowFlags(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    if (QWidget *p = parentWidget())
        move(p->mapToGlobal(p->rect().center()) - QPoint(width() / 2, height() / 2));
    QEventLoop espera;
    connect(this, &QObject::destroyed, &espera, &QEventLoop::quit);
    show();
    EDIT_RECEBIMENTO->setFocus();
    espera.exec();
}

// The bearer box and the customer lookup are outside this list and stay editable; GRAVAR and
// INSERIR are always in opposite states.
void FrmCadCheque::setEntrando(bool entrando)
{
    m_entrando = entrando;
    for (QWidget *w : std::initializer_list<QWidget *>{EDIT_RECEBIMENTO, EDIT_VENCIMENTO, EDIT_EMITENTE, EDIT_BANCO,
                                                       EDIT_NUMCHEQUE, EDIT_CONTA, EDIT_VALOR, EDIT_OBS, GRAVAR})
        w->setEnabled(entrando);
    INSERIR->setEnabled(!entrando);
}

void FrmCadCheque::calculaTotal()
{
    db::Decimal total(0, 2);
    for (int i = 0; i < Tb_Cheque->recordCount(); ++i)
        total += db::Decimal::fromVariant(Tb_Cheque->value(i, u"VALOR"_s), 2);
    lb_Total->setText(db::formatNumber(total, u"##,#0.00"_s));
}

void FrmCadCheque::INSERIRClick()
{
    // the bearer and the issuer stay for the next cheque: they are plain
    // boxes, copied into the cheque only when it is recorded
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{EDIT_BANCO, EDIT_NUMCHEQUE, EDIT_CONTA, EDIT_VALOR, EDIT_OBS})
        e->clear();
    // Dates restart from the copied payment date, and the customer from the copied one when
    // positive; otherwise the lookup keeps its last choice.
    EDIT_RECEBIMENTO->setData(m_data);
    EDIT_VENCIMENTO->setData(m_data);
    if (m_cliente > 0)
        LKP_CLIENTE->setChave(m_cliente);
    setEntrando(true);
    EDIT_RECEBIMENTO->setFocus();
}

bool FrmCadCheque::grava()
{
    // Checks run in order and the first failure returns false with its own message: dates, the
    // four required fields, the number, recusaCheque, duplicates, then the append.
    if (!EDIT_RECEBIMENTO->confere() || !EDIT_VENCIMENTO->confere())
        return false;
    if (vazio(EDIT_EMITENTE) || vazio(EDIT_BANCO) || vazio(EDIT_NUMCHEQUE) || vazio(EDIT_VALOR)) {
        app::msg::erro(textoCamposVazios());
        return false;
    }
    const std::optional<int> numero = numeroDoTexto(EDIT_NUMCHEQUE->text());
    if (!numero) {
        app::msg::erro(textoNumeroInvalido());
        EDIT_NUMCHEQUE->setFocus();
        return false;
    }
    Cheque c;
    c.numero = *numero;
    c.conta = EDIT_CONTA->text().trimmed();
    c.banco = EDIT_BANCO->text().trimmed();
    c.emitente = EDIT_EMITENTE->text().trimmed();
    c.portador = EDIT_PORTADOR->text().trimmed();
    c.cliente = LKP_CLIENTE->chave();
    // An unreadable value becomes 0.00 here and goes to recusaCheque like any other.
    c.valor = app::LeDecimal(EDIT_VALOR->text()).value_or(db::Decimal(0, 2));
    c.recebimento = EDIT_RECEBIMENTO->data();
    c.vencimento = EDIT_VENCIMENTO->data();
    c.obs = EDIT_OBS->text().trimmed();
    if (std::optional<app::Recusa> r = recusaCheque(c)) {
        app::ModoAcao modo = app::comIcone(QMessageBox::Critical, EDIT_EMITENTE);
        modo.campos = {{u"VALOR"_s, EDIT_VALOR}};
        app::mostraRecusa(*r, modo);
        return false;
    }

    // the same cheque recorded here a moment ago, or stored already
    std::optional<QString> emitente;
    // Only rows with negative keys, those recorded in this dialog, are compared here; stored
    // cheques are left to emitenteDuplicado, which is also given m_apagados.
    for (int i = 0; i < Tb_Cheque->recordCount() && !emitente; ++i) {
        if (Tb_Cheque->value(i, u"CD_CHEQUE"_s).toInt() < 0
            && mesmoCheque(c.conta, c.numero, Tb_Cheque->value(i, u"CONTA"_s).toString(),
                           Tb_Cheque->value(i, u"NUM_CHEQUE"_s).toInt()))
            emitente = Tb_Cheque->value(i, u"EMITENTE"_s).toString();
    }
    if (!emitente) {
        emitente = Tb_Cheque->connection()->snapshot(
            [&](db::Transaction &tx) { return emitenteDuplicado(tx, c.conta, c.numero, m_apagados); });
    }
    // The mode is never reset, so from here on a close drops the cheque in the fields instead of
    // recording it.
    if (emitente) {
        m_modo = Modo::Duplicado;
        app::msg::erro(textoDuplicado(*emitente));
        return false;
    }

    // whole or not at all: a value refused leaves no half cheque behind
    const auto anota = [&] {
        // Each row takes the next provisional key, so the first two cheques get -1 and -2;
        // CD_PAGAMENTO is null for a menu entry.
        Tb_Cheque->appendRow({{u"CD_CHEQUE"_s, m_provisoria - 1},
                              {u"CD_PAGAMENTO"_s, m_porPagamento ? QVariant(m_pagamento) : QVariant()},
                              {u"CD_CLIENTE"_s, c.cliente},
                              {u"EMITENTE"_s, c.emitente},
                              {u"PORTADOR"_s, nuloSeVazio(c.portador)},
                              {u"BANCO"_s, c.banco},
                              {u"CONTA"_s, nuloSeVazio(c.conta)},
                              {u"NUM_CHEQUE"_s, c.numero},
                              {u"VALOR"_s, c.valor.toVariant()},
                              {u"DT_RECEBIMENTO"_s, c.recebimento.isValid() ? QVariant(c.recebimento) : QVariant()},
                              {u"DT_VENCIMENTO"_s, c.vencimento.isValid() ? QVariant(c.vencimento) : QVariant()},
                              {u"OBS"_s, nuloSeVazio(c.obs)}});
    };
    // m_provisoria is lowered only after the append succeeded, so a refused cheque uses up no key.
    if (const std::optional<app::Recusa> r = app::confereRegras(anota, app::FalhaDoBanco::Recusa)) {
        app::mostraRecusa(*r, app::comIcone(QMessageBox::Critical));
        return false;
    }
    --m_provisoria;
    calculaTotal();
    setEntrando(false);
    INSERIR->setFocus();
    return true;
}

void FrmCadCheque::GRAVARClick()
{
    // Only while a cheque is being entered; otherwise the fields show the one recorded last.
    if (m_entrando)
        grava();
}

void FrmCadCheque::SAIRClick()
{
    close();
}

void FrmCadCheque::APAGAR_ESTE_CHEQUEClick()
{
    if (Tb_Cheque->isEmpty()) {
        app::msg::erro(u"Banco de dados vazio!"_s);
        return;
    }
    if (!app::msg::perguntaDestrutiva(u"Deseja apagar o cheque selecionado?"_s, QMessageBox::Warning))
        return;
    // A negative key is a cheque recorded here and only leaves the list; a positive one is also
    // kept for deletion and for the duplicate check.
    const int chave = Tb_Cheque->value(u"CD_CHEQUE"_s).toInt();
    if (chave > 0)
        m_apagados << chave; // a stored cheque of the payment: deleted when the dialog closes
    Tb_Cheque->remove();
    calculaTotal();
}

void FrmCadCheque::LKP_CLIENTEChange()
{
    // Choosing a customer overwrites both the bearer and the issuer with its name.
    const QString nome = Tb_Clientes->lookup(u"CD_CLIENTE"_s, LKP_CLIENTE->chave(), u"NOME"_s).toString();
    EDIT_PORTADOR->setText(nome);
    EDIT_EMITENTE->setText(nome);
}

void FrmCadCheque::EDIT_PORTADORExit()
{
    // the link is made only through the list; a name that is no
    // customer's exact name undoes it
    if (!Tb_Clientes->lookup(u"NOME"_s, EDIT_PORTADOR->text(), u"CD_CLIENTE"_s).isValid())
        LKP_CLIENTE->setChave({});
}

QVector<Cheque> FrmCadCheque::recordados() const
{
    QVector<Cheque> lista;
    for (int i = 0; i < Tb_Cheque->recordCount(); ++i) {
        auto valor = [&](const QString &campo) { return Tb_Cheque->value(i, campo); };
        // Rows with a key of zero or more were read from the database and are not new; the
        // customer stays a QVariant, so a null one stays null.
        if (valor(u"CD_CHEQUE"_s).toInt() >= 0)
            continue;
        Cheque c;
        c.numero = valor(u"NUM_CHEQUE"_s).toInt();
        c.conta = valor(u"CONTA"_s).toString();
        c.banco = valor(u"BANCO"_s).toString();
        c.emitente = valor(u"EMITENTE"_s).toString();
        c.portador = valor(u"PORTADOR"_s).toString();
        c.cliente = valor(u"CD_CLIENTE"_s);
        c.valor = db::Decimal::fromVariant(valor(u"VALOR"_s), 2);
        c.recebimento = valor(u"DT_RECEBIMENTO"_s).toDate();
        c.vencimento = valor(u"DT_VENCIMENTO"_s).toDate();
        c.obs = valor(u"OBS"_s).toString();
        lista << c;
    }
    return lista;
}

bool FrmCadCheque::FormClose()
{
    // the cheque in the fields: recorded first when it has a number and a
    // value (and no duplicate was reported), dropped otherwise
    if (m_entrando && m_modo != Modo::Duplicado && !vazio(EDIT_NUMCHEQUE) && !vazio(EDIT_VALOR) && !grava())
        return false;
    // The payment code goes in only for a dialog opened for a payment. With nothing new and
    // nothing deleted, the dialog closes without a transaction; otherwise the result of the write
    // decides whether closing goes ahead.
    const Lancamento lancamento{m_porPagamento ? m_pagamento : 0, recordados(), m_apagados};
    if (lancamento.novos.isEmpty() && lancamento.apagados.isEmpty())
        return true;
    return app::executaAcao(
        *Tb_Cheque->connection(), [&](db::Transaction &tx) { gravaCheques(tx, lancamento); }, QMessageBox::Critical);
}

} // namespace cheques
