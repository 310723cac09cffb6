#include "suppliers/frmentleite.h"

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/entregas.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

app::RegistroJanela<FrmEntLeite> registro(u"Entrada_de_Leite"_s);

const QString kListaDoDia =
    u"SELECT * FROM ENTRADA_PRODUTO WHERE DTENTRADA = :PDTENTRADA AND CD_PRODUTO = 1 ORDER BY CD_ENTRADA"_s;

const QString kVazia = u"Banco de dados vazio!"_s;
const QString kSemLancamentos = u"Não Existe Lançamentos para esta data! "_s;
const QString kDeletar1 = u"Deseja realmente deletar esta Entrada?"_s;
const QString kDeletar2 = u"Esta operação Diminuirá a quantidade de leite do estoque \n"
                          "          Deseja realmente deletar esta Entrada?"_s;

db::Decimal zero()
{
    return db::Decimal(0, 2);
}

// A settled delivery is an error; any other refusal (gone or changed at
// another workstation, refused by the database) a warning.
void mostraRecusa(const QString &texto)
{
    if (texto == textoPaga())
        app::msg::erro(texto);
    else
        app::msg::aviso(texto);
}

QPushButton *botao(QWidget *pai, QHBoxLayout *barra, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

} // namespace

QString FrmEntLeite::textoCampos()
{
    return suppliers::textoCampos();
}

QString FrmEntLeite::textoDuplicada()
{
    return suppliers::textoDuplicada();
}

QString FrmEntLeite::textoPaga()
{
    return suppliers::textoPaga();
}

QString FrmEntLeite::textoLitros(const db::Decimal &litros)
{
    return db::formatNumber(litros, u"0.##"_s) + u" LITROS"_s;
}

FrmEntLeite::FrmEntLeite(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmEntLeite"_s);
    setWindowTitle(u"Entrada de Leite"_s);
    db::Connection *conn = app::principal()->DB_Corvena;

    Tb_Fornecedor = new db::Dataset(conn, u"SELECT * FROM FORNECEDOR WHERE ATIVO = 'S' ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    Q_Entradas = new db::Dataset(conn, kListaDoDia, this);
    Q_Entradas->setObjectName(u"Q_Entradas"_s);
    // the name is looked up among the active suppliers
    Q_Entradas->addLookupField(u"FORNECEDOR"_s, u"CD_FORNECEDOR"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s);
    Q_Entradas->model()->setColumns({{u"FORNECEDOR"_s, u"FORNECEDOR"_s, 50},
                                     {u"QUANTLTBOM"_s, u"QUANT LT BOM"_s, 16},
                                     {u"QUANTLTACIDO"_s, u"QUANT LT ACIDO"_s, 16}});

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);

    // the band with the date
    Painel_Data = new QWidget(this);
    Painel_Data->setObjectName(u"Painel_Data"_s);
    auto *banda = new QHBoxLayout(Painel_Data);
    auto *titulo = new QLabel(u"ENTRADA DE LEITE"_s, Painel_Data);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    titulo->setFont(negrito);
    banda->addWidget(titulo);
    banda->addSpacing(40);
    auto *rotuloData = new QLabel(u"DATA ENTRADA"_s, Painel_Data);
    banda->addWidget(rotuloData);
    Edit_Data = new app::EditData(Painel_Data);
    Edit_Data->setObjectName(u"Edit_Data"_s);
    Edit_Data->setMaximumWidth(140);
    rotuloData->setBuddy(Edit_Data);
    banda->addWidget(Edit_Data);
    banda->addStretch(1);
    principal->addWidget(Painel_Data);

    // the entry panel
    Painel_Entrada = new QWidget(this);
    Painel_Entrada->setObjectName(u"Painel_Entrada"_s);
    auto *entrada = new QHBoxLayout(Painel_Entrada);
    RG_Leite = new QGroupBox(u"Leite"_s, Painel_Entrada);
    RG_Leite->setObjectName(u"RG_Leite"_s);
    auto *tipos = new QHBoxLayout(RG_Leite);
    RB_Acido = new QRadioButton(u"Acido"_s, RG_Leite);
    RB_Acido->setObjectName(u"RB_Acido"_s);
    RB_Bom = new QRadioButton(u"Bom"_s, RG_Leite);
    RB_Bom->setObjectName(u"RB_Bom"_s);
    RB_Bom->setChecked(true);
    tipos->addWidget(RB_Acido);
    tipos->addWidget(RB_Bom);
    entrada->addWidget(RG_Leite);
    auto *rotuloFornecedor = new QLabel(u"FORNECEDOR"_s, Painel_Entrada);
    entrada->addWidget(rotuloFornecedor);
    LKP_Fornecedor = new app::CampoEscolha(Painel_Entrada);
    LKP_Fornecedor->setObjectName(u"LKP_Fornecedor"_s);
    LKP_Fornecedor->setMaximumWidth(90);
    LKP_Fornecedor->setLista(Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"Escolha o Fornecedor"_s,
                             {{u"NOME"_s, u"NOME"_s}, {u"FAZENDA"_s, u"FAZENDA"_s}, {u"PRECO"_s, u"PRECO"_s}});
    rotuloFornecedor->setBuddy(LKP_Fornecedor);
    entrada->addWidget(LKP_Fornecedor);
    lb_NomeFornecedor = new QLabel(Painel_Entrada);
    lb_NomeFornecedor->setObjectName(u"lb_NomeFornecedor"_s);
    lb_NomeFornecedor->setMinimumWidth(300);
    entrada->addWidget(lb_NomeFornecedor);
    auto *rotuloQuantidade = new QLabel(u"QUANTIDADE"_s, Painel_Entrada);
    entrada->addWidget(rotuloQuantidade);
    Edit_Quantidade = new app::EditDecimal(Painel_Entrada, 2);
    Edit_Quantidade->setObjectName(u"Edit_Quantidade"_s);
    Edit_Quantidade->setMaximumWidth(110);
    rotuloQuantidade->setBuddy(Edit_Quantidade);
    entrada->addWidget(Edit_Quantidade);
    entrada->addWidget(new QLabel(u"(Litros)"_s, Painel_Entrada));
    Gravar = new QPushButton(u"Gravar"_s, Painel_Entrada);
    Gravar->setObjectName(u"Gravar"_s);
    Gravar->setFocusPolicy(Qt::TabFocus);
    entrada->addWidget(Gravar);
    entrada->addStretch(1);
    principal->addWidget(Painel_Entrada);

    // the day's deliveries
    Grid_Entradas = new app::GradeDados(this);
    Grid_Entradas->setObjectName(u"Grid_Entradas"_s);
    Grid_Entradas->setDataset(Q_Entradas);
    Grid_Entradas->setContextMenuPolicy(Qt::ActionsContextMenu);
    Apagar_Entrada = new QAction(u"Apagar este Entrada"_s, Grid_Entradas);
    Apagar_Entrada->setObjectName(u"Apagar_Entrada"_s);
    Grid_Entradas->addAction(Apagar_Entrada);
    principal->addWidget(Grid_Entradas, 1);

    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(u"TOTAL LT BOM"_s, this));
    lb_TotalBom = new QLabel(this);
    lb_TotalBom->setObjectName(u"lb_TotalBom"_s);
    lb_TotalBom->setMinimumWidth(160);
    totais->addWidget(lb_TotalBom);
    totais->addSpacing(30);
    totais->addWidget(new QLabel(u"TOTAL LT ACIDO"_s, this));
    lb_TotalAcido = new QLabel(this);
    lb_TotalAcido->setObjectName(u"lb_TotalAcido"_s);
    lb_TotalAcido->setMinimumWidth(160);
    totais->addWidget(lb_TotalAcido);
    totais->addStretch(1);
    principal->addLayout(totais);

    Navegador = new QWidget(this);
    Navegador->setObjectName(u"Navegador"_s);
    auto *barra = new QHBoxLayout(Navegador);
    barra->setContentsMargins(0, 0, 0, 0);
    Entrada = botao(Navegador, barra, u"Entrada"_s, u"Entrada"_s);
    Alterar = botao(Navegador, barra, u"Alterar"_s, u"Alterar"_s);
    Deletar = botao(Navegador, barra, u"Deletar"_s, u"Deletar"_s);
    Cancelar = botao(Navegador, barra, u"Cancelar"_s, u"Cancelar"_s);
    Primeiro = botao(Navegador, barra, u"Primeiro"_s, u"Primeiro"_s);
    Anterior = botao(Navegador, barra, u"Anterior"_s, u"Anterior"_s);
    Proximo = botao(Navegador, barra, u"Proximo"_s, u"Próximo"_s);
    Ultimo = botao(Navegador, barra, u"Ultimo"_s, u"Último"_s);
    Sair = botao(Navegador, barra, u"Sair"_s, u"Sair"_s);
    principal->addWidget(Navegador);

    app::conecta(Entrada, &QPushButton::clicked, this, [this] { EntradaClick(); });
    app::conecta(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
    app::conecta(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
    app::conecta(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    app::conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    app::conecta(Primeiro, &QPushButton::clicked, this, [this] { Q_Entradas->first(); });
    app::conecta(Anterior, &QPushButton::clicked, this, [this] { Q_Entradas->prior(); });
    app::conecta(Proximo, &QPushButton::clicked, this, [this] { Q_Entradas->next(); });
    app::conecta(Ultimo, &QPushButton::clicked, this, [this] { Q_Entradas->last(); });
    app::conecta(Apagar_Entrada, &QAction::triggered, this, [this] { DeletarClick(); });
    app::conecta(Edit_Data, &app::EditData::editingFinished, this, [this] { DataAlterada(); });
    app::conecta(LKP_Fornecedor, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeFornecedor->setText(
            Tb_Fornecedor->lookup(u"CD_FORNECEDOR"_s, LKP_Fornecedor->chave(), u"NOME"_s).toString());
    });
    connect(Q_Entradas, &db::Dataset::scrolled, this, [this] { app::protege([this] { mostraLinha(); }); });
    connect(Q_Entradas, &db::Dataset::rowsChanged, this, [this] { Apagar_Entrada->setEnabled(!Q_Entradas->isEmpty()); });
    connect(Q_Entradas, &db::Dataset::opened, this, [this] { Apagar_Entrada->setEnabled(!Q_Entradas->isEmpty()); });
    Edit_Data->editor()->installEventFilter(this);
    Edit_Quantidade->installEventFilter(this);

    // FormCreate: today, its deliveries, the totals; the panel waits
    Tb_Fornecedor->open();
    Edit_Data->setData(QDate::currentDate());
    abreDia(QDate::currentDate());
    ajustaBotoes();
}

// ---------------------------------------------------------------------------
// the list of the day

void FrmEntLeite::abreDia(const QDate &dia)
{
    m_data = dia;
    Q_Entradas->close();
    Q_Entradas->setParam(u"PDTENTRADA"_s, dia);
    Q_Entradas->open();
    calculaTotais();
}

void FrmEntLeite::calculaTotais()
{
    db::Decimal bom = zero(), acido = zero();
    for (int i = 0; i < Q_Entradas->recordCount(); ++i) {
        bom += db::Decimal::fromVariant(Q_Entradas->value(i, u"QUANTLTBOM"_s), 2);
        acido += db::Decimal::fromVariant(Q_Entradas->value(i, u"QUANTLTACIDO"_s), 2);
    }
    lb_TotalBom->setText(textoLitros(bom));
    lb_TotalAcido->setText(textoLitros(acido));
}

void FrmEntLeite::mostraLinha()
{
    if (m_modo != Modo::Navegando)
        return;
    if (!Q_Entradas->isActive() || Q_Entradas->isEmpty()) {
        limpaCampos();
        m_chave = 0;
        m_quantAntiga = zero();
        return;
    }
    const QVariant fornecedor = Q_Entradas->value(u"CD_FORNECEDOR"_s);
    LKP_Fornecedor->setChave(fornecedor);
    lb_NomeFornecedor->setText(Q_Entradas->text(u"FORNECEDOR"_s));
    const db::Decimal bom = Q_Entradas->decimal(u"QUANTLTBOM"_s);
    const db::Decimal acido = Q_Entradas->decimal(u"QUANTLTACIDO"_s);
    const bool ehBom = bom > zero();
    (ehBom ? RB_Bom : RB_Acido)->setChecked(true);
    m_quantAntiga = ehBom ? bom : acido;
    Edit_Quantidade->setValor(m_quantAntiga);
    m_chave = Q_Entradas->value(u"CD_ENTRADA"_s).toInt();
}

void FrmEntLeite::limpaCampos()
{
    LKP_Fornecedor->setChave(QVariant());
    lb_NomeFornecedor->clear();
    Edit_Quantidade->clear();
}

void FrmEntLeite::ajustaBotoes(QWidget *foco)
{
    const bool navegando = m_modo == Modo::Navegando;
    // What is enabled comes first and takes the focus, so that the control
    // being disabled does not send it off to the date field (which would
    // cancel the entry).
    if (navegando) {
        Grid_Entradas->setEnabled(true);
        if (Painel_Entrada->isAncestorOf(QApplication::focusWidget()))
            Grid_Entradas->setFocus();
        Painel_Entrada->setEnabled(false);
    } else {
        Painel_Entrada->setEnabled(true);
        if (foco)
            foco->setFocus();
        Grid_Entradas->setEnabled(false);
    }
    for (QPushButton *b : {Entrada, Alterar, Deletar, Primeiro, Anterior, Proximo, Ultimo})
        b->setEnabled(navegando);
    Cancelar->setEnabled(!navegando);
    Gravar->setEnabled(true);
    Apagar_Entrada->setEnabled(!Q_Entradas->isEmpty());
}

// ---------------------------------------------------------------------------
// the date

void FrmEntLeite::assumeDataDigitada()
{
    const QDate d = Edit_Data->data();
    if (d.isValid() && d != m_data)
        abreDia(d);
}

void FrmEntLeite::DataAlterada()
{
    // a date typed and left, or picked in the calendar
    if (QApplication::activeModalWidget())
        return;
    const QDate d = Edit_Data->data();
    if (!d.isValid() || d == m_data)
        return;
    if (m_modo != Modo::Navegando)
        CancelarClick();
    abreDia(d);
    ajustaBotoes();
}

bool FrmEntLeite::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == Edit_Data->editor()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Entering the date field drops the delivery being typed.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && m_modo != Modo::Navegando) {
            app::protege([this] {
                CancelarClick();
                limpaCampos();
            });
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == Edit_Quantidade) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            app::protege([this] { QuantidadeExit(); });
    }
    return app::Janela::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// the quantity

std::optional<db::Decimal> FrmEntLeite::quantidade() const
{
    return Edit_Quantidade->valorConferido();
}

void FrmEntLeite::QuantidadeExit()
{
    // an invalid number is told when the field is left
    if (m_modo != Modo::Navegando && LKP_Fornecedor->chave().isValid())
        quantidade();
}

// ---------------------------------------------------------------------------
// actions

void FrmEntLeite::EntradaClick()
{
    assumeDataDigitada();
    m_modo = Modo::Inserindo;
    ajustaBotoes(RB_Acido->isChecked() ? RB_Acido : RB_Bom);
    limpaCampos();
}

bool FrmEntLeite::linhaPaga() const
{
    return Q_Entradas->text(u"PAGO"_s).trimmed() == u"S"_s;
}

void FrmEntLeite::AlterarClick()
{
    if (m_modo != Modo::Navegando)
        return;
    if (Q_Entradas->isEmpty()) {
        app::msg::erro(kVazia);
        return;
    }
    if (linhaPaga()) {
        app::msg::erro(textoPaga());
        return;
    }
    mostraLinha();
    m_modo = Modo::Alterando;
    ajustaBotoes(LKP_Fornecedor);
}

void FrmEntLeite::GravarClick()
{
    if (m_modo == Modo::Navegando)
        return;
    EntregaLeite entrega;
    entrega.dia = Edit_Data->data();
    entrega.fornecedor = LKP_Fornecedor->chave().toInt();
    entrega.bom = RB_Bom->isChecked();
    entrega.litros = quantidade().value_or(zero()); // a text that is no number stops here
    // nothing of the delivery may be missing; no litres count as none
    if (!entregaCompleta(entrega)) {
        app::msg::mostra(QMessageBox::Information, textoCampos(), QMessageBox::Yes);
        return;
    }
    const bool inserindo = m_modo == Modo::Inserindo;
    if (inserindo && entrega.dia != m_data)
        abreDia(entrega.dia);
    entrega.dia = m_data;
    const int chave = m_chave;
    try {
        Q_Entradas->connection()->transaction([&](db::Transaction &tx) {
            if (inserindo)
                gravaEntrega(tx, entrega);
            else
                alteraEntrega(tx, chave, entrega);
        });
    } catch (const EntregaDuplicada &) {
        if (app::msg::mostra(QMessageBox::Critical, textoDuplicada(), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            CancelarClick();
        } else {
            LKP_Fornecedor->setFocus();
            Cancelar->setEnabled(false);
        }
        return;
    } catch (const app::Recusa &r) {
        m_modo = Modo::Navegando;
        abreDia(m_data);
        ajustaBotoes();
        mostraRecusa(r.texto());
        return;
    }
    if (inserindo) {
        abreDia(m_data);
        EntradaClick(); // the next delivery at once
        return;
    }
    m_modo = Modo::Navegando;
    abreDia(m_data);
    ajustaBotoes();
    Q_Entradas->locate(u"CD_FORNECEDOR"_s, entrega.fornecedor);
}

void FrmEntLeite::DeletarClick()
{
    if (m_modo != Modo::Navegando)
        return;
    if (Q_Entradas->isEmpty()) {
        app::msg::erro(kSemLancamentos);
        return;
    }
    if (linhaPaga()) {
        app::msg::erro(textoPaga());
        return;
    }
    if (!app::msg::perguntaDestrutiva(kDeletar1, QMessageBox::Warning))
        return;
    if (!app::msg::perguntaDestrutiva(kDeletar2, QMessageBox::Information))
        return;
    const int chave = Q_Entradas->value(u"CD_ENTRADA"_s).toInt();
    const int linha = Q_Entradas->recNo();
    QString recusa;
    try {
        Q_Entradas->connection()->transaction([&](db::Transaction &tx) { apagaEntrega(tx, chave); });
    } catch (const app::Recusa &r) {
        recusa = r.texto();
    } catch (const db::Error &e) {
        recusa = app::textoDaRecusa(e);
    }
    // the list shows what the database holds, near where it was
    abreDia(m_data);
    if (!Q_Entradas->isEmpty())
        Q_Entradas->setRecNo(std::min(linha, Q_Entradas->recordCount() - 1));
    ajustaBotoes();
    if (!recusa.isEmpty())
        mostraRecusa(recusa);
}

void FrmEntLeite::CancelarClick()
{
    m_modo = Modo::Navegando;
    ajustaBotoes();
    limpaCampos();
    abreDia(m_data);
}

void FrmEntLeite::SairClick()
{
    close();
}

bool FrmEntLeite::FormClose()
{
    if (m_modo != Modo::Navegando) {
        if (!app::FormCadastro::confirmaCancelamento())
            return false;
        m_modo = Modo::Navegando;
    }
    Q_Entradas->close();
    Tb_Fornecedor->close();
    return true;
}

bool FrmEntLeite::FormKeyDown(QKeyEvent *evento)
{
    // keys of a chooser or a message shown over the window are theirs
    if (QApplication::activeModalWidget())
        return false;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on "Gravar" records, so deliveries are typed without the mouse
        if (Gravar->hasFocus()) {
            GravarClick();
            return true;
        }
        app::proximoCampo(this);
        return true;
    case Qt::Key_F4:
        if (m_modo == Modo::Navegando)
            EntradaClick();
        return true;
    case Qt::Key_F6:
        if (m_modo == Modo::Navegando)
            DeletarClick();
        return true;
    case Qt::Key_F8:
        if (m_modo != Modo::Navegando)
            CancelarClick();
        return true;
    default:
        return false;
    }
}

} // namespace suppliers
