/*
 * Builds the product purchase window and turns what is typed into rows of ENTRADA_PRODUTO. Nothing
 * is listed until Localizar, which filters the date's purchases by the chosen supplier, or shows
 * them all when none is chosen, and reopens the day; releLista repeats that same step. While a
 * purchase is typed, Enter in the quantity field can derive the kilograms from the product's unit
 * weight, and Enter in the quantity, kilograms or price recomputes the total to pay. GravarClick
 * gathers the panel into a CompraProduto, lets faltaNaCompra name what is missing, and writes or
 * alters the row in one transaction. After an insert the panel opens again for the next purchase.
 */
#include "production/frmentradaprodutos.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/compras.h"
#include "reports/format.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroJanela<FrmEntradaProdutos> registro(u"Compra_de_Produtos"_s);

// Product 1 is left out here, as it is in Tb_Produto, so every row listed finds its name through
// the PRODUTO lookup.
const QString kCompras = u"SELECT * FROM ENTRADA_PRODUTO WHERE DTENTRADA = :PDTENTRADA and cd_produto <> 1"_s;
// The same display format serves the grid's price and total columns and the two edit fields, so
// both show a value alike.
const QString kValores = u",0.##"_s;

const QString kEscolhaDataFornecedor = u"ESCOLHA A DATA E O FORNECEDOR "_s;

// Adds a caption and the field to the row, names the field, caps its width and makes it the
// caption's buddy. The field is returned with its own type, so the caller keeps a typed pointer.
template <class W>
W *comRotulo(QWidget *pai, QHBoxLayout *linha, const QString &rotulo, W *campo, const QString &nome, int largura)
{
    auto *r = new QLabel(rotulo, pai);
    linha->addWidget(r);
    campo->setObjectName(nome);
    campo->setMaximumWidth(largura);
    r->setBuddy(campo);
    linha->addWidget(campo);
    return campo;
}

// An empty name label at least 220 pixels wide; the escolhido handlers below fill it with the name
// picked in the field beside it.
QLabel *rotuloNome(QWidget *pai, QHBoxLayout *linha, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(220);
    linha->addWidget(l);
    return l;
}

} // namespace

FrmEntradaProdutos::FrmEntradaProdutos(QWidget *pai) : app::JanelaEntrada(pai)
{
    setObjectName(u"FrmEntradaProdutos"_s);
    setWindowTitle(u"COMPRA DE PRODUTOS"_s);
    opcoes.perguntaDeletar = u"Esta operação Diminuirá a quantidade do produto do estoque \n"
                             "          Deseja realmente deletar esta Entrada?"_s;
    opcoes.textoApagar = u"Apagar este Entrada     "_s;
    opcoes.textoPaga = textoPaga();
    opcoes.segueData = false;    // found with "Localizar"
    opcoes.releAoCancelar = false;
    db::Connection *conn = app::principal()->DB_Corvena;

    Tb_Fornecedor = new db::Dataset(conn, u"SELECT * FROM FORNECEDOR WHERE ATIVO = 'S' ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    // Holds every supplier, inactive ones too, so a purchase from a supplier no longer active
    // still shows a name. Tb_Fornecedor limits new choices to the active ones.
    Tb_NomeFornecedor = new db::Dataset(conn, u"SELECT CD_FORNECEDOR, NOME FROM FORNECEDOR"_s, this);
    Tb_NomeFornecedor->setObjectName(u"Tb_NomeFornecedor"_s);
    Tb_Produto = new db::Dataset(conn, u"SELECT * FROM PRODUTO where cd_produto <> 1 ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    Q_Compras = new db::Dataset(conn, kCompras, this);
    Q_Compras->setObjectName(u"Q_Compras"_s);
    // The lookup fields turn the row's product and supplier codes into the names the grid columns
    // show.
    Q_Compras->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, Tb_Produto, u"CD_PRODUTO"_s, u"NOME"_s);
    Q_Compras->addLookupField(u"FORNECEDOR"_s, u"CD_FORNECEDOR"_s, Tb_NomeFornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s);
    Q_Compras->model()->setColumns({{u"PRODUTO"_s, u"PRODUTO"_s, 30},
                                    {u"QUANT"_s, u"QUANTIDADE(UN)"_s, 14},
                                    {u"TOTALKG"_s, u"TOTAL KG"_s, 12},
                                    db::DatasetModel::Column::formatted(u"VLRUNIT"_s, u"VALOR KG"_s, kValores),
                                    db::DatasetModel::Column::formatted(u"VLRTOTAL"_s, u"TOTAL A PAGAR"_s, kValores),
                                    {u"FORNECEDOR"_s, u"FORNECEDOR"_s, 40}});

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    auto *titulo = new QLabel(u"COMPRA DE PRODUTOS"_s, this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    titulo->setFont(negrito);
    principal->addWidget(titulo);

    // the date and the supplier
    Painel_Selecao = new QWidget(this);
    Painel_Selecao->setObjectName(u"Painel_Selecao"_s);
    auto *selecao = new QHBoxLayout(Painel_Selecao);
    Edit_Data = comRotulo(Painel_Selecao, selecao, u"DATA ENTRADA"_s, new app::EditData(Painel_Selecao),
                          u"Edit_Data"_s, 140);
    LKP_Fornecedor = comRotulo(Painel_Selecao, selecao, u"FORNECEDOR"_s, new app::CampoEscolha(Painel_Selecao),
                               u"LKP_Fornecedor"_s, 90);
    LKP_Fornecedor->setLista(Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"Escolha o Fornecedor"_s,
                             {{u"NOME"_s, u"NOME"_s}, {u"FAZENDA"_s, u"FAZENDA"_s}});
    // A supplier left empty has a meaning here: Localizar then lists the purchases of every
    // supplier.
    LKP_Fornecedor->setLimpavel(true);
    lb_NomeFornecedor = rotuloNome(Painel_Selecao, selecao, u"lb_NomeFornecedor"_s);
    Localizar = new QPushButton(u"Localizar"_s, Painel_Selecao);
    Localizar->setObjectName(u"Localizar"_s);
    selecao->addWidget(Localizar);
    selecao->addStretch(1);
    principal->addWidget(Painel_Selecao);

    // the purchase being typed
    auto *entrada = new QHBoxLayout(Painel_Entrada);
    LKP_Produto = comRotulo(Painel_Entrada, entrada, u"PRODUTO"_s, new app::CampoEscolha(Painel_Entrada),
                            u"LKP_Produto"_s, 90);
    LKP_Produto->setLista(Tb_Produto, u"CD_PRODUTO"_s, u"Escolha o Produto"_s,
                          {{u"NOME"_s, u"PRODUTO"_s}, {u"UNIDADE"_s, u"UNIDADE"_s}});
    lb_NomeProduto = rotuloNome(Painel_Entrada, entrada, u"lb_NomeProduto"_s);
    Edit_Quantidade = comRotulo(Painel_Entrada, entrada, u"QUANTIDADE(UN)"_s, new app::EditDecimal(Painel_Entrada),
                                u"Edit_Quantidade"_s, 110);
    Edit_TotalKg = comRotulo(Painel_Entrada, entrada, u"TOTAL KG"_s, new app::EditDecimal(Painel_Entrada),
                             u"Edit_TotalKg"_s, 110);
    Edit_ValorKg = comRotulo(Painel_Entrada, entrada, u"VALOR KG"_s, new app::EditDecimal(Painel_Entrada),
                             u"Edit_ValorKg"_s, 110);
    Edit_ValorKg->setFormatoExibicao(kValores);
    for (const auto &[campo, coluna] : {std::pair{Edit_Quantidade, u"QUANT"_s}, std::pair{Edit_TotalKg, u"TOTALKG"_s},
                                        std::pair{Edit_ValorKg, u"VLRUNIT"_s}})
        app::ajustaAColuna(campo, conn, u"ENTRADA_PRODUTO"_s, coluna);
    Edit_TotalPagar = comRotulo(Painel_Entrada, entrada, u"TOTAL A PAGAR"_s, new app::EditDecimal(Painel_Entrada),
                                u"Edit_TotalPagar"_s, 120);
    Edit_TotalPagar->setFormatoExibicao(kValores);
    // The total to pay is only set by recalculaTotal, so the field is read-only and takes no
    // focus, and Tab passes over it.
    Edit_TotalPagar->setReadOnly(true);
    Edit_TotalPagar->setFocusPolicy(Qt::NoFocus);
    entrada->addWidget(botaoGravar());
    entrada->addStretch(1);
    principal->addWidget(Painel_Entrada);

    // the purchases of the date
    Grid_Compras = new app::GradeDados(this);
    Grid_Compras->setObjectName(u"Grid_Compras"_s);
    Grid_Compras->setDataset(Q_Compras);
    principal->addWidget(Grid_Compras, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"TOTAL"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(160);
    rodape->addWidget(lb_Total);
    principal->addLayout(rodape);

    app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    // The name is looked up in the full supplier list, not in the active-only pick list.
    app::conecta(LKP_Fornecedor, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeFornecedor->setText(
            Tb_NomeFornecedor->lookup(u"CD_FORNECEDOR"_s, LKP_Fornecedor->chave(), u"NOME"_s).toString());
    });
    app::conecta(LKP_Produto, &app::CampoEscolha::escolhido, this, [this] {
        lb_NomeProduto->setText(Tb_Produto->lookup(u"CD_PRODUTO"_s, LKP_Produto->chave(), u"NOME"_s).toString());
    });
    // the field's text box is what takes the focus
    LKP_Produto->focusProxy()->installEventFilter(this);

    // FormCreate: the lists open, the panel waits, nothing is listed until
    // "Localizar"
    Tb_Fornecedor->open();
    Tb_NomeFornecedor->open();
    Tb_Produto->open();
    inicia(Q_Compras, Grid_Compras);
}

// ---------------------------------------------------------------------------
// the list

void FrmEntradaProdutos::LocalizarClick()
{
    // The supplier code is captured by value, so the filter keeps the supplier chosen at this
    // click even if the field changes later.
    const QVariant fornecedor = LKP_Fornecedor->chave();
    Q_Compras->setFilter([fornecedor](const db::RowView &r) {
        return r.value(u"CD_FORNECEDOR"_s).toInt() == fornecedor.toInt();
    });
    // The filter only takes effect when a supplier is chosen. With supplier 7, only rows whose
    // CD_FORNECEDOR is 7 remain; with the field cleared, the date's rows all show.
    Q_Compras->setFiltered(fornecedor.isValid() && !fornecedor.isNull());
    // The filter is set before abreDia reads the rows of the typed date.
    abreDia(Edit_Data->data());
    ajustaBotoes();
}

void FrmEntradaProdutos::releLista()
{
    // A reread goes through LocalizarClick, so it keeps the supplier filter and uses the date now
    // in the field.
    LocalizarClick();
}

void FrmEntradaProdutos::calculaTotais()
{
    // Sums VLRTOTAL over the rows listed, which are already filtered, at two decimals. Rows of
    // 150.00 and 49.90 show 199.90 in currency format.
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Compras->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Compras->value(i, u"VLRTOTAL"_s), 2);
    lb_Total->setText(db::formatNumber(total, reports::fmt::Currency));
}

void FrmEntradaProdutos::mostraLinha()
{
    // A null column gives no value rather than a zero, so a purchase stored without kilograms or
    // price shows those fields empty.
    auto decimal = [this](const QString &campo) -> std::optional<db::Decimal> {
        if (Q_Compras->isNull(campo))
            return std::nullopt;
        return Q_Compras->decimal(campo);
    };
    LKP_Produto->setChave(Q_Compras->value(u"CD_PRODUTO"_s));
    // The name label is filled from the row's lookup field, not through the pick field's escolhido
    // signal.
    lb_NomeProduto->setText(Q_Compras->text(u"PRODUTO"_s));
    Edit_Quantidade->setValor(decimal(u"QUANT"_s));
    Edit_TotalKg->setValor(decimal(u"TOTALKG"_s));
    Edit_ValorKg->setValor(decimal(u"VLRUNIT"_s));
    Edit_TotalPagar->setValor(decimal(u"VLRTOTAL"_s));
}

void FrmEntradaProdutos::limpaCampos()
{
    // An empty QVariant leaves the pick field without a product, so chave() reads as 0 when the
    // purchase is gathered.
    LKP_Produto->setChave(QVariant());
    lb_NomeProduto->clear();
    for (app::EditDecimal *e : {Edit_Quantidade, Edit_TotalKg, Edit_ValorKg, Edit_TotalPagar})
        e->clear();
}

QWidget *FrmEntradaProdutos::primeiroCampo() const
{
    return LKP_Produto;
}

// ---------------------------------------------------------------------------
// typing a purchase

bool FrmEntradaProdutos::eventFilter(QObject *objeto, QEvent *evento)
{
    // the pick list of the products drops down as soon as the field is
    // entered (not when the focus merely comes back to it from a dialog)
    if (objeto == LKP_Produto->focusProxy() && evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Only Tab, Backtab and programmatic focus open the list; a mouse click or the window
        // getting focus back does not. The call is queued with a zero timer so that it runs after
        // the focus change has finished.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::OtherFocusReason)
            QTimer::singleShot(0, this, [this] { app::protege([this] { abreListaProdutos(); }); });
    }
    return app::JanelaEntrada::eventFilter(objeto, evento);
}

void FrmEntradaProdutos::abreListaProdutos()
{
    // These checks run again when the timer fires: the focus may have moved on by then, a modal
    // dialog may be open, or the window may be back in browsing. In any of those cases the list
    // stays closed.
    if (modo() == Modo::Navegando || !LKP_Produto->hasFocus() || QApplication::activeModalWidget())
        return;
    LKP_Produto->escolhe();
}

void FrmEntradaProdutos::QuantidadeEnter()
{
    const std::optional<db::Decimal> quantidade = Edit_Quantidade->valorConferido();
    if (quantidade) {
        // a product without a unit weight leaves the kilograms to the user
        const QVariant peso = Tb_Produto->lookup(u"CD_PRODUTO"_s, LKP_Produto->chave(), u"PESO"_s);
        // TOTALKG is overwritten only when pesoDaCompra returns a weight; otherwise the kilograms
        // typed by the user are kept.
        if (const std::optional<db::Decimal> kg = pesoDaCompra(quantidade, peso))
            Edit_TotalKg->setValor(kg);
    }
    // The total is recomputed even when the quantity cannot be read, so it always follows the
    // current kilograms and price.
    recalculaTotal();
}

void FrmEntradaProdutos::recalculaTotal()
{
    // Kilograms and price go in as optionals, so an empty or unreadable field is passed to
    // totalAPagar as no value.
    Edit_TotalPagar->setValor(totalAPagar(Edit_TotalKg->valorConferido(), Edit_ValorKg->valorConferido()));
}

CompraProduto FrmEntradaProdutos::compraDigitada() const
{
    CompraProduto c;
    // A new purchase takes the date and supplier from the selection panel, even when the list
    // still shows a date found earlier, because the list does not follow the date field here.
    if (modo() == Modo::Inserindo) {
        c.dia = Edit_Data->data();
        c.fornecedor = LKP_Fornecedor->chave().toInt();
    } else {
        // the purchase keeps its own date and supplier
        c.dia = Q_Compras->value(u"DTENTRADA"_s).toDate();
        c.fornecedor = Q_Compras->value(u"CD_FORNECEDOR"_s).toInt();
    }
    // With no product chosen the key is an invalid QVariant, and toInt gives 0, which
    // faltaNaCompra then judges.
    c.produto = LKP_Produto->chave().toInt();
    c.quantidade = Edit_Quantidade->valorConferido();
    c.totalKg = Edit_TotalKg->valorConferido();
    c.valorKg = Edit_ValorKg->valorConferido();
    return c;
}

// ---------------------------------------------------------------------------
// actions

bool FrmEntradaProdutos::podeEntrar()
{
    // A supplier key that is invalid and one that is null both count as no supplier chosen.
    if (!Edit_Data->data().isValid() || !LKP_Fornecedor->chave().isValid() || LKP_Fornecedor->chave().isNull()) {
        app::msg::informacao(kEscolhaDataFornecedor);
        return false;
    }
    return true;
}

bool FrmEntradaProdutos::teclaEnter(QWidget *foco)
{
    if (foco == Localizar) {
        // Enter on Localizar runs the search and is consumed here.
        LocalizarClick();
        return true;
    }
    if (foco == Edit_Quantidade)
        QuantidadeEnter();
    else if (foco == Edit_TotalKg || foco == Edit_ValorKg)
        recalculaTotal();
    // Returning false after the calculations lets the base window go on with its own handling of
    // Enter.
    return false;
}

void FrmEntradaProdutos::apaga(db::Transaction &tx, int chave)
{
    // Runs inside the transaction that the base window opens for deletion.
    apagaCompra(tx, chave);
}

void FrmEntradaProdutos::GravarClick()
{
    if (modo() == Modo::Navegando)
        return;
    const CompraProduto compra = compraDigitada(); // a text that is no number stops here
    // what is missing is told and the values typed stay
    const QString falta = faltaNaCompra(compra);
    // The general fields message gets the box with a Yes button; any other missing item is shown
    // as a plain notice. Either way the typed values are left untouched.
    if (falta == textoCampos()) {
        app::msg::mostra(QMessageBox::Information, falta, QMessageBox::Yes);
        return;
    }
    if (!falta.isEmpty()) {
        app::msg::informacao(falta);
        return;
    }
    const bool inserindo = modo() == Modo::Inserindo;
    // The key is copied before the transaction, because the lambda runs inside tentaAcao.
    const int alterada = chave();
    const std::optional<app::Recusa> recusa = app::tentaAcao(
        *Q_Compras->connection(),
        [&](db::Transaction &tx) {
            if (inserindo)
                gravaCompra(tx, compra);
            else
                alteraCompra(tx, alterada, compra);
        },
        app::FalhaDoBanco::Erro);
    if (recusa) {
        recusada(*recusa); // settled or gone meanwhile
        return;
    }
    navega();
    if (inserindo) {
        EntradaClick(); // the next purchase at once, same date and supplier
        return;
    }
    // After an alteration, Q_Compras is placed back on the altered purchase by its key, and the
    // fields are refreshed from that row.
    Q_Compras->locate(u"CD_ENTRADA"_s, alterada);
    atualizaCampos();
}

} // namespace production
