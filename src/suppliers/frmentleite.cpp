/*
 * Enters the day's milk deliveries, with a date band, an entry panel (kind of milk, supplier
 * picked among the active ones, litres), the day's list and its totals. The app::JanelaEntrada
 * base drives the modes and calls back mostraLinha, limpaCampos, primeiroCampo, podeEntrar,
 * calculaTotais and apaga. GravarClick builds an EntregaLeite from the fields and passes it to
 * gravaEntrega or alteraEntrega inside one transaction; apaga passes the key to apagaEntrega. The
 * checks and message texts come from the suppliers:: functions this file calls.
 */
#include "suppliers/frmentleite.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/entregas.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

app::RegistroJanela<FrmEntLeite> registro(u"Entrada_de_Leite"_s);

// Deliveries of the date bound to :PDTENTRADA; CD_PRODUTO = 1 keeps only milk rows.
const QString kListaDoDia =
    u"SELECT * FROM ENTRADA_PRODUTO WHERE DTENTRADA = :PDTENTRADA AND CD_PRODUTO = 1 ORDER BY CD_ENTRADA"_s;

// Zero with the same two-decimal scale as the litres, so sums and comparisons share one scale.
db::Decimal zero()
{
    return db::Decimal(0, 2);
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

// The "0.##" pattern keeps at most two decimals and drops trailing zeros: 150.50 becomes "150,5
// LITROS" and 200.00 becomes "200 LITROS".
QString FrmEntLeite::textoLitros(const db::Decimal &litros)
{
    return db::formatNumber(litros, u"0.##"_s) + u" LITROS"_s;
}

FrmEntLeite::FrmEntLeite(QWidget *pai) : app::JanelaEntrada(pai)
{
    setObjectName(u"FrmEntLeite"_s);
    setWindowTitle(u"Entrada de Leite"_s);
    opcoes.perguntaDeletar = u"Esta operação Diminuirá a quantidade de leite do estoque \n"
                             "          Deseja realmente deletar esta Entrada?"_s;
    opcoes.textoPaga = textoPaga();
    opcoes.dataCancela = true;
    db::Connection *conn = app::principal()->DB_Corvena;

    // Only active suppliers, ordered by name. The picker offers these rows, and the FORNECEDOR
    // lookup on Q_Entradas reads names from them.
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
    Edit_Data = app::campoNaLinha(banda, new app::EditData(Painel_Data), u"Edit_Data"_s, u"DATA ENTRADA"_s);
    Edit_Data->setMaximumWidth(140);
    banda->addStretch(1);
    principal->addWidget(Painel_Data);

    // the entry panel
    auto *entrada = new QHBoxLayout(Painel_Entrada);
    RG_Leite = new QGroupBox(u"Leite"_s, Painel_Entrada);
    RG_Leite->setObjectName(u"RG_Leite"_s);
    auto *tipos = new QHBoxLayout(RG_Leite);
    RB_Acido = new QRadioButton(u"Acido"_s, RG_Leite);
    RB_Acido->setObjectName(u"RB_Acido"_s);
    RB_Bom = new QRadioButton(u"Bom"_s, RG_Leite);
    RB_Bom->setObjectName(u"RB_Bom"_s);
    // Good milk is the kind selected when the window opens.
    RB_Bom->setChecked(true);
    tipos->addWidget(RB_Acido);
    tipos->addWidget(RB_Bom);
    entrada->addWidget(RG_Leite);
    LKP_Fornecedor =
        app::campoNaLinha(entrada, new app::CampoEscolha(Painel_Entrada), u"LKP_Fornecedor"_s, u"FORNECEDOR"_s);
    LKP_Fornecedor->setMaximumWidth(90);
    LKP_Fornecedor->setLista(Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"Escolha o Fornecedor"_s,
                             {{u"NOME"_s, u"NOME"_s}, {u"FAZENDA"_s, u"FAZENDA"_s}, {u"PRECO"_s, u"PRECO"_s}});
    lb_NomeFornecedor = new QLabel(Painel_Entrada);
    lb_NomeFornecedor->setObjectName(u"lb_NomeFornecedor"_s);
    lb_NomeFornecedor->setMinimumWidth(300);
    entrada->addWidget(lb_NomeFornecedor);
    Edit_Quantidade = app::campoNaLinha(entrada, new app::EditDecimal(Painel_Entrada, 2), u"Edit_Quantidade"_s,
                                        u"QUANTIDADE"_s);
    Edit_Quantidade->setMaximumWidth(110);
    app::ajustaAColuna(Edit_Quantidade, conn, u"ENTRADA_PRODUTO"_s, u"QUANTLTBOM"_s);
    entrada->addWidget(new QLabel(u"(Litros)"_s, Painel_Entrada));
    entrada->addWidget(botaoGravar());
    entrada->addStretch(1);
    principal->addWidget(Painel_Entrada);

    // the day's deliveries
    Grid_Entradas = new app::GradeDados(this);
    Grid_Entradas->setObjectName(u"Grid_Entradas"_s);
    Grid_Entradas->setDataset(Q_Entradas);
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

    // Picking a supplier fills the name label from Tb_Fornecedor by the chosen code.
    app::conecta(LKP_Fornecedor, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeFornecedor->setText(
            Tb_Fornecedor->lookup(u"CD_FORNECEDOR"_s, LKP_Fornecedor->chave(), u"NOME"_s).toString());
    });
    // Lets eventFilter see the quantity field losing focus.
    Edit_Quantidade->installEventFilter(this);

    // Opened before inicia hands Q_Entradas and the grid to the base.
    Tb_Fornecedor->open();
    inicia(Q_Entradas, Grid_Entradas);
}

// ---------------------------------------------------------------------------
// the steps of the entry window

void FrmEntLeite::calculaTotais()
{
    // Sums both columns over every row of the day. For example, rows (100, 0) and (0, 20.5) give
    // "100 LITROS" good and "20,5 LITROS" acid.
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
    // A row keeps its litres in one of two columns. A QUANTLTBOM above zero selects Bom with that
    // amount; otherwise Acido is selected with QUANTLTACIDO, so a row with zero in both shows as
    // acid with 0.
    LKP_Fornecedor->setChave(Q_Entradas->value(u"CD_FORNECEDOR"_s));
    lb_NomeFornecedor->setText(Q_Entradas->text(u"FORNECEDOR"_s));
    const db::Decimal bom = Q_Entradas->decimal(u"QUANTLTBOM"_s);
    const bool ehBom = bom > zero();
    (ehBom ? RB_Bom : RB_Acido)->setChecked(true);
    Edit_Quantidade->setValor(ehBom ? bom : Q_Entradas->decimal(u"QUANTLTACIDO"_s));
}

void FrmEntLeite::limpaCampos()
{
    // The kind of milk is left as it is, so the next delivery keeps it.
    LKP_Fornecedor->setChave(QVariant());
    lb_NomeFornecedor->clear();
    Edit_Quantidade->clear();
}

QWidget *FrmEntLeite::primeiroCampo() const
{
    // a new delivery starts at its kind, kept from the last one
    if (modo() == Modo::Inserindo)
        return RB_Acido->isChecked() ? RB_Acido : RB_Bom;
    return LKP_Fornecedor;
}

bool FrmEntLeite::podeEntrar()
{
    const QDate d = Edit_Data->data();
    // An invalid or empty date keeps the current day. Always true, so this step never blocks an
    // entry.
    if (d.isValid() && d != dataAtual())
        abreDia(d);
    return true;
}

bool FrmEntLeite::eventFilter(QObject *objeto, QEvent *evento)
{
    // an invalid number is told when the quantity is left
    if (evento->type() == QEvent::FocusOut && objeto == Edit_Quantidade) {
        // Focus lost because the window was deactivated or a popup opened is not checked. Neither
        // is focus lost while browsing or before a supplier is chosen. The check runs inside
        // app::protege, and the event always goes on to the base filter.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && modo() != Modo::Navegando
            && LKP_Fornecedor->chave().isValid())
            app::protege([this] { Edit_Quantidade->valorConferido(); });
    }
    return app::JanelaEntrada::eventFilter(objeto, evento);
}

void FrmEntLeite::apaga(db::Transaction &tx, int chave)
{
    apagaEntrega(tx, chave);
}

// ---------------------------------------------------------------------------

void FrmEntLeite::GravarClick()
{
    // Nothing is saved while browsing.
    if (modo() == Modo::Navegando)
        return;
    EntregaLeite entrega;
    entrega.dia = Edit_Data->data();
    entrega.fornecedor = LKP_Fornecedor->chave().toInt();
    entrega.bom = RB_Bom->isChecked();
    entrega.litros = Edit_Quantidade->valorConferido().value_or(zero()); // a text that is no number stops here
    // nothing of the delivery may be missing; no litres count as none
    if (!entregaCompleta(entrega)) {
        app::msg::mostra(QMessageBox::Information, textoCampos(), QMessageBox::Yes);
        return;
    }
    // A new delivery typed for a date other than the open one first opens that date. dia is then
    // taken from dataAtual, so an altered delivery keeps the open day whatever date is typed.
    const bool inserindo = modo() == Modo::Inserindo;
    if (inserindo && entrega.dia != dataAtual())
        abreDia(entrega.dia);
    entrega.dia = dataAtual();
    // Read before the transaction: the key of the row being altered, unused when inserting.
    const int alterada = chave();
    // a rule's refusal ends the entry; a failure of the database keeps it
    // typed for another try
    const std::optional<app::Recusa> recusa = app::tentaAcao(
        *Q_Entradas->connection(),
        [&](db::Transaction &tx) {
            if (inserindo)
                gravaEntrega(tx, entrega);
            else
                alteraEntrega(tx, alterada, entrega);
        },
        app::FalhaDoBanco::Erro);
    // For a duplicate, Yes cancels the entry. No keeps what was typed, moves focus to the supplier
    // field and disables Cancelar.
    if (recusa && recusa->tipo() == app::Recusa::Tipo::Duplicado) {
        if (app::msg::mostra(QMessageBox::Critical, recusa->texto(), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            CancelarClick();
        } else {
            LKP_Fornecedor->setFocus();
            Cancelar->setEnabled(false);
        }
        return;
    }
    if (recusa) {
        recusada(*recusa);
        return;
    }
    // After an insert, the day is reread and a new entry starts. After an alteration, the window
    // returns to browsing on a row of the same supplier.
    if (inserindo) {
        leNovas();
        EntradaClick(); // the next delivery at once
        return;
    }
    navega();
    Q_Entradas->locate(u"CD_FORNECEDOR"_s, entrega.fornecedor);
}

} // namespace suppliers
