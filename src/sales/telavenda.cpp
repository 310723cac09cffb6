// The screen of a sale: its fields, what leaving each does, the choice of
// the method and the keys (the sale itself is in telavenda_venda.cpp).

#include "sales/telavenda.h"

#include "app/barrabotoes.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/titulo.h"
#include "db/dataset.h"
#include "sales/campocliente.h"
#include "sales/itensvenda.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// PRAZO is read from this list when a customer is chosen, to propose the due date.
const QString kClientes = u"SELECT NOME,CD_CLIENTE,PRAZO,MUNICIPIO,UF,ENDERECO FROM CLIENTE ORDER BY NOME"_s;

// Has two decimals and is also compared with the price, which is kept with three.
const db::Decimal kZero(0, 2);

// Puts the cursor back in a field whose value was refused, once the
// focus change under way has ended.
void volta(QWidget *campo)
{
    // A zero-delay timer runs after the focus change now under way, which would otherwise undo a
    // setFocus made from inside it. The field is the timer's context, so the call is dropped if
    // the field is gone.
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

} // namespace

// A normal sale offers every method but DV and only products with stock, by name.
OpcoesVenda opcoesDaVenda()
{
    OpcoesVenda o;
    o.titulo = u"VENDA DE PRODUTOS"_s;
    o.sqlFormas = u"SELECT * FROM FORMA_PAGAMENTO WHERE LANCAMENTO <> 'DV'"_s;
    o.sqlProdutos = u"SELECT * FROM PRODUTO WHERE ESTOQUE_ATUAL > 0 ORDER BY NOME"_s;
    o.rotuloQuantidade = u"QUANTIDADE (Unidade)"_s;
    return o;
}

// A late sale, booked on `dia`, offers every method, and products with stock in no set order.
OpcoesVenda opcoesDaVendaAtrasada(const QDate &dia)
{
    OpcoesVenda o;
    o.atrasada = true;
    o.dia = dia;
    o.titulo = u"INSERÇÃO DE NOVA VENDA"_s;
    o.sqlFormas = u"SELECT * FROM FORMA_PAGAMENTO"_s;
    o.sqlProdutos = u"SELECT * FROM PRODUTO WHERE ESTOQUE_ATUAL > 0"_s;
    o.rotuloQuantidade = u"QUANTIDADE"_s;
    return o;
}

// The datasets are made before the widgets, because the lookups, the grid and the items bind to
// them. Tb_Clientes and Tb_Formas are opened only at the end, after their lookups are bound.
TelaVenda::TelaVenda(const OpcoesVenda &opcoes, QWidget *pai) : QWidget(pai), m_opcoes(opcoes)
{
    setObjectName(u"TelaVenda"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_Clientes = new db::Dataset(conexao, kClientes, this);
    Tb_Clientes->setObjectName(u"Tb_Clientes"_s);
    Tb_Produtos = new db::Dataset(conexao, m_opcoes.sqlProdutos, this);
    Tb_Produtos->setObjectName(u"Tb_Produtos"_s);
    // the stock still available to this sale, as the product list shows it
    Tb_Produtos->addCalculatedField(u"DISPONIVEL"_s, [this](const db::RowView &linha) {
        // Computed per row from the product's code, so the list shows what is left after the lines
        // already in this sale.
        return disponivel(linha.value(u"CD_PRODUTO"_s).toInt()).toVariant();
    });
    Tb_Formas = new db::Dataset(conexao, m_opcoes.sqlFormas, this);
    Tb_Formas->setObjectName(u"Tb_Formas"_s);
    // The items get the product dataset and the columns the grid shows, in this order.
    Tb_Itens = itensDaVenda(conexao, Tb_Produtos,
                            {u"PRODUTO"_s, u"VALOR_UNITARIO"_s, u"QUANTIDADE"_s, u"PESO"_s, u"TOTAL"_s}, this);
    Tb_Itens->setObjectName(u"Tb_Itens"_s);

    auto *v = new QVBoxLayout(this);
    Label_Titulo = app::rotuloTitulo(m_opcoes.titulo, this);
    v->addWidget(Label_Titulo);

    Painel_Dados = new QWidget(this);
    Painel_Dados->setObjectName(u"Painel_Dados"_s);
    auto *dados = new QGridLayout(Painel_Dados);
    dados->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Painel_Dados, 1);

    // Builds an amount field with its number of decimals, its display format and a width cap.
    auto decimal = [this](const QString &nome, int decimais, const QString &formato) {
        auto *e = new app::EditDecimal(Painel_Dados, decimais);
        e->setObjectName(nome);
        e->setFormatoExibicao(formato);
        e->setMaximumWidth(120);
        return e;
    };

    // the customer; then the line being entered
    LKP_CLIENTE = new CampoCliente(Painel_Dados);
    LKP_CLIENTE->setObjectName(u"LKP_CLIENTE"_s);
    LKP_CLIENTE->setMinimumWidth(380);
    auto *linha = new QHBoxLayout;
    LKP_PRODUTO = new app::CampoEscolha(Painel_Dados);
    LKP_PRODUTO->setObjectName(u"LKP_PRODUTO"_s);
    LKP_PRODUTO->setMaximumWidth(90);
    LKP_PRODUTO->setLista(Tb_Produtos, u"CD_PRODUTO"_s, u"Escolha o Produto"_s,
                          {{u"NOME"_s, u"PRODUTO"_s},
                           {u"DISPONIVEL"_s, u"ESTOQUE"_s},
                           {u"UNIDADE"_s, u"UNIDADE"_s},
                           {u"PRECO_VENDA"_s, u"PREÇO"_s}});
    lb_NomeProduto = new QLabel(Painel_Dados);
    lb_NomeProduto->setObjectName(u"lb_NomeProduto"_s);
    lb_NomeProduto->setMinimumWidth(220);
    // The price takes three decimals, and quantity and weight take two; the price is read back
    // with 3 wherever it is used.
    EDIT_PRECO = decimal(u"EDIT_PRECO"_s, 3, u",0.###"_s);
    EDIT_QUANTIDADE = decimal(u"EDIT_QUANTIDADE"_s, 2, u"0.##"_s);
    EDIT_PESO = decimal(u"EDIT_PESO"_s, 2, u"0.##"_s);
    EDIT_TOTAL = decimal(u"EDIT_TOTAL"_s, 2, u"#,##0.00"_s);
    EDIT_TOTAL->setReadOnly(true);
    EDIT_TOTAL->setFocusPolicy(Qt::NoFocus); // the line's total is its price times its weight
    INSERIR = new QPushButton(u"INSERIR"_s, Painel_Dados);
    INSERIR->setObjectName(u"INSERIR"_s);
    // Tab focus only, so a click does not pull focus off a field before its exit check. It is
    // still in the Enter order, where FormKeyDown turns Enter on it into INSERIR.
    INSERIR->setFocusPolicy(Qt::TabFocus);
    auto *produto = new QWidget(Painel_Dados);
    auto *produtoLayout = new QHBoxLayout(produto);
    produtoLayout->setContentsMargins(0, 0, 0, 0);
    produtoLayout->addWidget(LKP_PRODUTO);
    produtoLayout->addWidget(lb_NomeProduto, 1);
    dados->addWidget(app::campoRotulado(u"CLIENTE"_s, LKP_CLIENTE, Painel_Dados), 0, 0, 1, 2, Qt::AlignLeft);
    linha->addWidget(app::campoRotulado(u"PRODUTO"_s, produto, Painel_Dados), 1);
    linha->addWidget(app::campoRotulado(u"PREÇO"_s, EDIT_PRECO, Painel_Dados));
    linha->addWidget(app::campoRotulado(m_opcoes.rotuloQuantidade, EDIT_QUANTIDADE, Painel_Dados));
    linha->addWidget(app::campoRotulado(u"PESO(KG)"_s, EDIT_PESO, Painel_Dados));
    linha->addWidget(app::campoRotulado(u"TOTAL"_s, EDIT_TOTAL, Painel_Dados));
    linha->addWidget(INSERIR, 0, Qt::AlignBottom);
    dados->addLayout(linha, 1, 0, 1, 2);

    // the lines, and the payment at their right
    Grid_Itens = new app::GradeDados(Painel_Dados);
    Grid_Itens->setObjectName(u"Grid_Itens"_s);
    // Click focus keeps the grid out of the Enter and Tab walk.
    Grid_Itens->setFocusPolicy(Qt::ClickFocus);
    Grid_Itens->setDataset(Tb_Itens);
    Deletar_Este_Lancamento = app::acaoDaLista(Grid_Itens, u"Deletar_Este_Lancamento"_s, u"Deletar Este Lançamento"_s);
    dados->addWidget(Grid_Itens, 2, 0);
    dados->setRowStretch(2, 1);
    dados->setColumnStretch(0, 1);

    auto *pagamento = new QFormLayout;
    LKP_FORMAPGTO = new app::ComboLookup(Painel_Dados);
    LKP_FORMAPGTO->setObjectName(u"LKP_FORMAPGTO"_s);
    pagamento->addRow(u"FORMA PGTO"_s, LKP_FORMAPGTO);
    EDIT_TOTALPRODUTOS = decimal(u"EDIT_TOTALPRODUTOS"_s, 2, u"#,##0.00"_s);
    EDIT_TOTALPRODUTOS->setReadOnly(true);
    EDIT_TOTALPRODUTOS->setFocusPolicy(Qt::NoFocus);
    pagamento->addRow(u"TOTAL DOS PRODUTOS"_s, EDIT_TOTALPRODUTOS);
    EDIT_DESCONTO = decimal(u"EDIT_DESCONTO"_s, 2, u"#,##0.00"_s);
    pagamento->addRow(u"DESCONTO"_s, EDIT_DESCONTO);
    EDIT_TOTALAPAGAR = decimal(u"EDIT_TOTALAPAGAR"_s, 2, u"#,##0.00"_s);
    pagamento->addRow(u"TOTAL A PAGAR"_s, EDIT_TOTALAPAGAR);
    // cheque above cash above note: the order every split shows
    auto painel = [&](const QString &nome, const QString &rotulo, QWidget *campo) {
        auto *p = app::campoRotulado(rotulo, campo, Painel_Dados);
        p->setObjectName(nome);
        pagamento->addRow(p);
        return p;
    };
    EDIT_VALORCHEQUE = decimal(u"EDIT_VALORCHEQUE"_s, 2, u"#,##0.00"_s);
    Painel_Cheque = painel(u"Painel_Cheque"_s, u"VALOR CHEQUE"_s, EDIT_VALORCHEQUE);
    EDIT_VALORDINHEIRO = decimal(u"EDIT_VALORDINHEIRO"_s, 2, u"#,##0.00"_s);
    Painel_Dinheiro = painel(u"Painel_Dinheiro"_s, u"VALOR DINHEIRO"_s, EDIT_VALORDINHEIRO);
    EDIT_VALORNOTA = decimal(u"EDIT_VALORNOTA"_s, 2, u"#,##0.00"_s);
    Painel_Nota = painel(u"Painel_Nota"_s, u"VALOR NOTA"_s, EDIT_VALORNOTA);
    EDIT_VENCIMENTO = new app::EditData(Painel_Dados);
    EDIT_VENCIMENTO->setObjectName(u"EDIT_VENCIMENTO"_s);
    EDIT_VENCIMENTO->setMaximumWidth(140);
    Painel_Vencimento = painel(u"Painel_Vencimento"_s, u"DT VENCTO"_s, EDIT_VENCIMENTO);
    auto *direita = new QWidget(Painel_Dados);
    auto *direitaLayout = new QVBoxLayout(direita);
    direitaLayout->setContentsMargins(0, 0, 0, 0);
    direitaLayout->addLayout(pagamento);
    direitaLayout->addStretch(1);
    dados->addWidget(direita, 2, 1);

    auto *barra = new QHBoxLayout;
    Nova_Venda = app::botaoDaBarra(this, barra, u"Nova_Venda"_s, u"Nova Venda"_s);
    Fechar_Venda = app::botaoDaBarra(this, barra, u"Fechar_Venda"_s, u"Fechar Venda"_s);
    Cancelar = app::botaoDaBarra(this, barra, u"Cancelar"_s, u"Cancelar"_s);
    Sair = app::botaoDaBarra(this, barra, u"Sair"_s, u"Sair"_s);
    barra->addStretch(1);
    v->addLayout(barra);

    app::conecta(Nova_Venda, &QPushButton::clicked, this, [this] { Nova_VendaClick(); });
    app::conecta(Fechar_Venda, &QPushButton::clicked, this, [this] { Fechar_VendaClick(); });
    app::conecta(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    app::conecta(INSERIR, &QPushButton::clicked, this, [this] { INSERIRClick(); });
    app::conecta(Deletar_Este_Lancamento, &QAction::triggered, this, [this] { Deletar_Este_LancamentoClick(); });
    // Choosing a customer or product in the list runs the same check as leaving the field.
    app::conecta(LKP_CLIENTE, &app::ComboLookup::escolhido, this, [this] { LKP_CLIENTEExit(); });
    app::conecta(LKP_PRODUTO, &app::CampoEscolha::escolhido, this, [this] { LKP_PRODUTOExit(); });
    app::conecta(LKP_FORMAPGTO, &app::ComboLookup::escolhido, this, [this] { LKP_FORMAPGTOCloseUp(); });
    // The filter goes on the field and on its inner widgets too, because focus lands on an inner
    // widget, such as the editor of a combo. This list, campoDe and saiDe name the same six
    // fields; a new field with an exit check needs all three.
    for (QWidget *campo : std::initializer_list<QWidget *>{LKP_CLIENTE, LKP_PRODUTO, EDIT_PRECO, EDIT_QUANTIDADE,
                                                           EDIT_PESO, EDIT_DESCONTO}) {
        campo->installEventFilter(this);
        for (QWidget *dentro : campo->findChildren<QWidget *>())
            dentro->installEventFilter(this);
    }

    // Enter walks the sale in this order
    QWidget *ordem[] = {LKP_CLIENTE,   LKP_PRODUTO,      EDIT_PRECO,       EDIT_QUANTIDADE,    EDIT_PESO,
                        INSERIR,       LKP_FORMAPGTO,    EDIT_DESCONTO,    EDIT_TOTALAPAGAR,   EDIT_VALORCHEQUE,
                        EDIT_VALORDINHEIRO, EDIT_VALORNOTA, EDIT_VENCIMENTO};
    // Chains each widget of the array to the next one.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // an amount takes no more digits than the column it is stored in
    const struct
    {
        app::EditDecimal *campo;
        const char16_t *tabela, *coluna;
    } colunas[] = {{EDIT_PRECO, u"ITENS_PEDIDOS", u"VALOR_UNITARIO"}, {EDIT_QUANTIDADE, u"ITENS_PEDIDOS", u"QUANTIDADE"},
                   {EDIT_PESO, u"ITENS_PEDIDOS", u"PESO"},           {EDIT_DESCONTO, u"PEDIDO", u"DESCONTO"},
                   {EDIT_TOTALAPAGAR, u"PEDIDO", u"VALOR_TOTAL"},    {EDIT_VALORCHEQUE, u"PAGAMENTO", u"VALOR_CH"},
                   {EDIT_VALORDINHEIRO, u"PAGAMENTO", u"VALOR_DN"},  {EDIT_VALORNOTA, u"PEDIDO", u"FALTA"}};
    for (const auto &c : colunas)
        app::ajustaAColuna(c.campo, conexao, QString::fromUtf16(c.tabela), QString::fromUtf16(c.coluna));

    // FormCreate
    LKP_CLIENTE->setClientes(Tb_Clientes);
    LKP_FORMAPGTO->setLista(Tb_Formas, u"CD_FORMAPAGAMENTO"_s, u"TIPO"_s);
    Tb_Clientes->open();
    Tb_Formas->open();
    // The screen starts with no sale open, so the checks in eventFilter and the keys stay idle
    // until a new sale begins.
    mudaEstado(false);
}

// ---------------------------------------------------------------------------
// leaving the fields

QWidget *TelaVenda::campoDe(QWidget *w) const
{
    // Maps a focused widget, possibly inside a field, to the field that owns it; a null widget or
    // one outside all six gives null.
    for (QWidget *campo : std::initializer_list<QWidget *>{LKP_CLIENTE, LKP_PRODUTO, EDIT_PRECO, EDIT_QUANTIDADE,
                                                           EDIT_PESO, EDIT_DESCONTO}) {
        if (w && (w == campo || campo->isAncestorOf(w)))
            return campo;
    }
    return nullptr;
}

// False means the value was refused. Any other widget passes.
bool TelaVenda::saiDe(QWidget *campo)
{
    if (campo == LKP_CLIENTE)
        return LKP_CLIENTEExit();
    if (campo == LKP_PRODUTO)
        return LKP_PRODUTOExit();
    if (campo == EDIT_PRECO)
        return EDIT_PRECOExit();
    if (campo == EDIT_QUANTIDADE)
        return EDIT_QUANTIDADEExit();
    if (campo == EDIT_PESO)
        return EDIT_PESOExit();
    if (campo == EDIT_DESCONTO)
        return EDIT_DESCONTOExit();
    return true;
}

// True when focus is on no checked field, or when that field's exit check accepts it.
bool TelaVenda::saiDoCampoAtual()
{
    QWidget *campo = campoDe(QApplication::focusWidget());
    return !campo || saiDe(campo);
}

bool TelaVenda::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving a field is checked only while a sale is open.
    if (evento->type() == QEvent::FocusOut && m_aberta) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        QWidget *campo = campoDe(qobject_cast<QWidget *>(objeto));
        // a message or a list over the window is no leaving; nor is a move
        // inside the same field
        if (campo && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && campoDe(QApplication::focusWidget()) != campo)
            app::protege([&] { saiDe(campo); });
    }
    // The event is always passed on, so the filter checks a focus loss but never stops it.
    return QWidget::eventFilter(objeto, evento);
}

bool TelaVenda::LKP_CLIENTEExit()
{
    // An empty choice is accepted: the customer becomes 0 and the prazo 0, so the due date is
    // today.
    const QVariant cliente = LKP_CLIENTE->confere();
    if (LKP_CLIENTE->naoEncontrado()) {
        // said while the work goes on in this window (not as it closes)
        QWidget *foco = QApplication::focusWidget();
        // The refusal is shown only while focus stays in this window; a refusal caused by the
        // window closing is silent, but still false.
        if (foco && isAncestorOf(foco)) {
            app::msg::erro(LKP_CLIENTE->textoNaoEncontrado());
            volta(LKP_CLIENTE);
        }
        return false;
    }
    m_cliente = cliente.isValid() ? cliente.toInt() : 0;
    // Example: a customer whose PRAZO is 30 gets a due date 30 days after today.
    const int prazo = m_cliente > 0 ? Tb_Clientes->lookup(u"CD_CLIENTE"_s, m_cliente, u"PRAZO"_s).toInt() : 0;
    EDIT_VENCIMENTO->setData(QDate::currentDate().addDays(prazo));
    return true;
}

bool TelaVenda::LKP_PRODUTOExit()
{
    const QVariant produto = LKP_PRODUTO->chave();
    // Clearing the product clears its name and accepts, without touching the price.
    if (!produto.isValid() || produto.isNull()) {
        lb_NomeProduto->clear();
        return true;
    }
    lb_NomeProduto->setText(Tb_Produtos->lookup(u"CD_PRODUTO"_s, produto, u"NOME"_s).toString().trimmed());
    const db::Decimal lista =
        db::Decimal::fromVariant(Tb_Produtos->lookup(u"CD_PRODUTO"_s, produto, u"PRECO_VENDA"_s), 3);
    // The price is proposed from the list price for the current customer, so choosing the customer
    // first can change it.
    const db::Decimal preco = Tb_Produtos->connection()->snapshot(
        [&](db::Transaction &tx) { return precoProposto(tx, m_cliente, produto.toInt(), lista); });
    EDIT_PRECO->setValor(preco);
    return true;
}

bool TelaVenda::EDIT_PRECOExit()
{
    // With no product chosen, the price is not checked.
    if (!LKP_PRODUTO->chave().isValid())
        return true;
    // A zero or negative price is refused, and the cursor goes back to it.
    if (valorDe(EDIT_PRECO, 3) <= kZero) {
        app::msg::erro(u"Preço Não Pode ser nulo"_s);
        volta(EDIT_PRECO);
        return false;
    }
    return true;
}

bool TelaVenda::EDIT_QUANTIDADEExit()
{
    const std::optional<db::Decimal> quantidade = EDIT_QUANTIDADE->valorConferido();
    // A quantity not confirmed leaves the weight as it is.
    if (!quantidade)
        return true;
    const db::Decimal pesoUnitario =
        db::Decimal::fromVariant(Tb_Produtos->lookup(u"CD_PRODUTO"_s, LKP_PRODUTO->chave(), u"PESO"_s), 3);
    EDIT_PESO->setValor(pesoProposto(pesoUnitario, *quantidade));
    return true;
}

bool TelaVenda::EDIT_PESOExit()
{
    if (!EDIT_PESO->valorConferido())
        return true;
    ItemVenda item;
    item.preco = valorDe(EDIT_PRECO, 3);
    item.peso = valorDe(EDIT_PESO);
    // a total no sale holds is refused by INSERIR
    const std::optional<db::Decimal> total = totalQueCabe(item);
    EDIT_TOTAL->setValor(total);
    return true;
}

bool TelaVenda::EDIT_DESCONTOExit()
{
    const db::Decimal desconto = valorDe(EDIT_DESCONTO);
    // A negative discount is refused with the sale's invalid-value text.
    if (desconto.isNegative()) {
        app::msg::erro(textoValorInvalido());
        volta(EDIT_DESCONTO);
        return false;
    }
    // nothing typed, or 0: the discount given earlier stays, and is shown
    if (desconto.isZero()) {
        EDIT_DESCONTO->setValor(m_desconto.isZero() ? std::nullopt : std::optional(m_desconto));
        return true;
    }
    Venda v;
    v.itens = itens();
    // A discount is compared with the total of the lines now in the grid. It is stored and the
    // totals are shown again only once it passes.
    if (desconto > totalDosProdutos(v)) {
        app::msg::erro(textoDescontoMaior());
        volta(EDIT_DESCONTO);
        return false;
    }
    m_desconto = desconto;
    mostraTotais();
    return true;
}

void TelaVenda::LKP_FORMAPGTOCloseUp()
{
    // Ignored while no sale is open.
    if (!m_aberta)
        return;
    const QString m = metodo();
    mostraMetodo(m);
    // The method is shown first. A note method needs a customer: the choice is cleared and the
    // list reopened.
    if (metodoDeNota(m) && m_cliente <= 0) {
        app::msg::erro(u"Não é possivel Lançãr nota para este cliente"_s);
        LKP_FORMAPGTO->setChave({});
        abreFormas();
        return;
    }
    // An empty method reopens the list. A valid method moves on to the discount.
    if (m.isEmpty()) {
        app::msg::erro(u"Escolhao Tipo de Pagamento"_s);
        abreFormas();
        return;
    }
    EDIT_DESCONTO->setFocus(Qt::OtherFocusReason);
}

void TelaVenda::abreFormas()
{
    LKP_FORMAPGTO->setFocus(Qt::OtherFocusReason);
    // Opens the list at once, so the method can be chosen without another key.
    LKP_FORMAPGTO->showPopup();
}

// ---------------------------------------------------------------------------
// keys

bool TelaVenda::FormKeyDown(QKeyEvent *evento)
{
    // True means the key was handled here.
    QWidget *foco = QApplication::focusWidget();
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_aberta && foco == INSERIR) {
            INSERIRClick();
        } else if (m_aberta && foco && foco == ultimoValor()) {
            if (app::msg::pergunta(u"FECHAR VENDA ?"_s, QMessageBox::Question))
                Fechar_VendaClick();
        } else {
            app::proximoCampo(this);
        }
        return true;
    // F4 starts a sale only when none is open. F7, F8 and F12 work only while one is open.
    case Qt::Key_F4:
        if (!m_aberta)
            Nova_VendaClick();
        return true;
    case Qt::Key_F7:
        if (m_aberta)
            Fechar_VendaClick();
        return true;
    case Qt::Key_F8:
        if (m_aberta)
            CancelarClick();
        return true;
    case Qt::Key_F12:
        if (m_aberta)
            abreFormas();
        return true;
    default:
        return false;
    }
}

} // namespace sales
