// The sale itself, as TelaVenda holds it: what the screen shows of it
// (lines, totals, the method's amounts), its lines, its start, its closing
// and its printed order (the fields and the keys are in telavenda.cpp).

#include "sales/telavenda.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "sales/campocliente.h"
#include "sales/imppedido.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// A two-decimal zero. Hidden payment parts and the discount reset to it, so that sums with the
// other cent amounts stay at scale 2.
const db::Decimal kZero(0, 2);

} // namespace

db::Decimal TelaVenda::valorDe(const app::EditDecimal *campo, int decimais)
{
    // An empty field gives a zero at the requested scale, and the result is rescaled either way. A
    // price read with 3 decimals therefore always comes back at scale 3: 2.5 typed in EDIT_PRECO
    // returns 2.500.
    return campo->valorConferido().value_or(db::Decimal(0, decimais)).rescaled(decimais);
}

// ---------------------------------------------------------------------------
// the sale as the screen holds it

QString TelaVenda::metodo() const
{
    // With no row chosen in FORMA PGTO the code is empty, and confereVenda refuses that as an
    // empty method. The LANCAMENTO value is trimmed so that trailing blanks don't spoil
    // comparisons with the two-letter codes used below.
    const QVariant forma = LKP_FORMAPGTO->chave();
    if (!forma.isValid())
        return {};
    return Tb_Formas->lookup(u"CD_FORMAPAGAMENTO"_s, forma, u"LANCAMENTO"_s).toString().trimmed();
}

QVector<ItemVenda> TelaVenda::itens() const
{
    QVector<ItemVenda> lista;
    // Before the first sale, and after each one, Tb_Itens is closed. Lines then read as none and
    // the totals show zero.
    if (!Tb_Itens->isActive())
        return lista;
    // Each row becomes one ItemVenda at the scales the sale uses: price at 3 decimals, quantity
    // and weight at 2.
    for (int i = 0; i < Tb_Itens->recordCount(); ++i) {
        ItemVenda item;
        item.produto = Tb_Itens->value(i, u"CD_PRODUTO"_s).toInt();
        item.preco = db::Decimal::fromVariant(Tb_Itens->value(i, u"VALOR_UNITARIO"_s), 3);
        item.quantidade = db::Decimal::fromVariant(Tb_Itens->value(i, u"QUANTIDADE"_s), 2);
        item.peso = db::Decimal::fromVariant(Tb_Itens->value(i, u"PESO"_s), 2);
        lista.append(item);
    }
    return lista;
}

// The line being inserted is not yet in Tb_Itens, so only earlier lines are subtracted. Example:
// stock 10.00 with lines of 3.00 and 2.00 of the same product leaves 5.00, and INSERIR checks the
// new quantity against that.
db::Decimal TelaVenda::disponivel(int produto) const
{
    db::Decimal estoque =
        db::Decimal::fromVariant(Tb_Produtos->lookup(u"CD_PRODUTO"_s, produto, u"ESTOQUE_ATUAL"_s), 2);
    for (const ItemVenda &item : itens()) {
        if (item.produto == produto)
            estoque -= item.quantidade;
    }
    return estoque;
}

Venda TelaVenda::venda() const
{
    // This is the Venda handed to confereVenda and gravaVenda. Its keys and day are fixed at
    // Nova_VendaClick, its customer and discount are as the fields last accepted them, and the
    // amounts come from the method's panels.
    Venda v;
    v.pedido = m_chaves.pedido;
    v.pagamento = m_chaves.pagamento;
    v.dia = m_dia;
    v.atrasada = m_opcoes.atrasada;
    v.cliente = m_cliente;
    v.formaPagamento = LKP_FORMAPGTO->chave().toInt();
    v.metodo = metodo();
    v.itens = itens();
    v.desconto = m_desconto;
    // partesDaVenda reads the typed total only for methods where metodoDeTotalDigitado holds; for
    // every other method it recomputes the total.
    v.totalDigitado = valorDe(EDIT_TOTALAPAGAR);
    // a hidden amount is no part of the payment
    auto parte = [](const QWidget *painel, const app::EditDecimal *campo) {
        return painel->isHidden() ? kZero : valorDe(campo);
    };
    v.cheque = parte(Painel_Cheque, EDIT_VALORCHEQUE);
    v.dinheiro = parte(Painel_Dinheiro, EDIT_VALORDINHEIRO);
    v.nota = parte(Painel_Nota, EDIT_VALORNOTA);
    v.vencimento = EDIT_VENCIMENTO->data();
    return v;
}

void TelaVenda::mostraTotais()
{
    // totalDosProdutos reads only the lines, so a bare Venda is enough. The total to pay is the
    // products less m_desconto: 120.00 less 5.00 shows 115.00.
    Venda v;
    v.itens = itens();
    const db::Decimal produtos = totalDosProdutos(v);
    EDIT_TOTALPRODUTOS->setValor(produtos);
    EDIT_TOTALAPAGAR->setValor(produtos - m_desconto);
}

void TelaVenda::mostraMetodo(const QString &m)
{
    // Each two-part method shows two of the three amount panels: CN shows cheque and note, DN cash
    // and note, CD cheque and cash. Any other code, including empty, hides all three.
    const bool cheque = m == u"CN"_s || m == u"CD"_s;
    const bool dinheiro = m == u"DN"_s || m == u"CD"_s;
    const bool nota = m == u"CN"_s || m == u"DN"_s;
    const struct
    {
        QWidget *painel;
        app::EditDecimal *campo;
        bool mostra;
    } partes[] = {{Painel_Cheque, EDIT_VALORCHEQUE, cheque},
                  {Painel_Dinheiro, EDIT_VALORDINHEIRO, dinheiro},
                  {Painel_Nota, EDIT_VALORNOTA, nota}};
    for (const auto &p : partes) {
        // The field of a hidden panel is emptied, so its old amount cannot come back when that
        // method is chosen again.
        if (!p.mostra)
            p.campo->clear();
        p.painel->setVisible(p.mostra);
    }
    // CD keeps the due date as it was
    if (m != u"CD"_s)
        Painel_Vencimento->setVisible(metodoDeNota(m));
    // The total to pay is typed only where the sale takes it as typed (DO,
    // PE); for any other method it is the products less the discount, shown
    // again over whatever was typed for another method. The cursor stops in
    // it only where Enter there closes the sale.
    const bool digitado = metodoDeTotalDigitado(m);
    EDIT_TOTALAPAGAR->setReadOnly(!digitado);
    EDIT_TOTALAPAGAR->setFocusPolicy(ultimoValor(m) == EDIT_TOTALAPAGAR ? Qt::StrongFocus : Qt::NoFocus);
    if (!digitado)
        mostraTotais();
}

QWidget *TelaVenda::ultimoValor() const
{
    return ultimoValor(metodo());
}

// This is the last amount panel of the method: the note for CN and DN, the cash for CD. For any
// other method, or none, it is the total to pay, which is why only those methods leave the total
// focusable.
QWidget *TelaVenda::ultimoValor(const QString &m) const
{
    if (m == u"CN"_s || m == u"DN"_s)
        return EDIT_VALORNOTA;
    if (m == u"CD"_s)
        return EDIT_VALORDINHEIRO;
    return EDIT_TOTALAPAGAR;
}

// ---------------------------------------------------------------------------
// the lines

void TelaVenda::limpaLinha()
{
    // Clears only the entry line; the lines already in Tb_Itens stay.
    LKP_PRODUTO->setChave({});
    lb_NomeProduto->clear();
    for (app::EditDecimal *e : {EDIT_PRECO, EDIT_QUANTIDADE, EDIT_PESO, EDIT_TOTAL})
        e->clear();
}

void TelaVenda::INSERIRClick()
{
    // saiDoCampoAtual first runs the leaving rule of the focused field. A value typed but not yet
    // accepted is therefore checked, and possibly refused, before it is read here.
    if (!m_aberta || !saiDoCampoAtual())
        return;
    ItemVenda item;
    // With no product chosen this gives 0, which confereItem refuses as an empty field.
    item.produto = LKP_PRODUTO->chave().toInt();
    item.preco = valorDe(EDIT_PRECO, 3);
    item.quantidade = valorDe(EDIT_QUANTIDADE);
    item.peso = valorDe(EDIT_PESO);
    // A refusal from confereItem comes back here as a Recusa. It stops the insertion before any
    // row is appended.
    if (const std::optional<app::Recusa> r = app::confereRegras([&] { confereItem(item, disponivel(item.produto)); })) {
        app::mostraRecusa(*r, app::comIcone(QMessageBox::Critical));
        return;
    }
    // whole or not at all: a value refused leaves no line behind
    Tb_Itens->appendRow({{u"CD_ITENS_PEDIDOS"_s, 1},
                         {u"CD_PRODUTO"_s, item.produto},
                         {u"CD_PEDIDO"_s, m_chaves.pedido},
                         {u"VALOR_UNITARIO"_s, item.preco.toVariant()},
                         {u"QUANTIDADE"_s, item.quantidade.toVariant()},
                         {u"PESO"_s, item.peso.toVariant()}});
    // The totals follow the new line before the special price is written.
    mostraTotais();
    // at once, on its own: the customer's special price follows what he
    // was charged, whatever becomes of this sale
    if (m_cliente > 0) {
        // This is a separate action on the items' connection, run only when a customer is already
        // chosen. atualizaPrecoEspecial only updates a row that already exists for that customer
        // and product.
        app::executaAcao(*Tb_Itens->connection(), [&](db::Transaction &tx) {
            atualizaPrecoEspecial(tx, m_cliente, item.produto, item.preco);
        });
    }
    limpaLinha();
    // The cursor returns to the product for the next line.
    LKP_PRODUTO->setFocus(Qt::OtherFocusReason);
}

void TelaVenda::Deletar_Este_LancamentoClick()
{
    if (!m_aberta)
        return;
    // A closed or empty list gets an error message, not a silent return.
    if (!Tb_Itens->isActive() || Tb_Itens->isEmpty()) {
        app::msg::erro(u"O Banco de Dados está vazio !!!"_s);
        return;
    }
    if (!app::msg::confirma(u"Deseja realmente deletar o registro ???"_s))
        return;
    Tb_Itens->remove();
    // The totals and disponivel read Tb_Itens again, so the removed line's quantity counts as
    // available at once.
    mostraTotais();
    limpaLinha();
}

// ---------------------------------------------------------------------------
// the sale

void TelaVenda::mudaEstado(bool aberta)
{
    // Opening and closing both reset the customer, discount, entry line and amounts. Only closing
    // closes Tb_Itens; Nova_VendaClick opens the list for a new sale before calling this.
    m_aberta = aberta;
    m_cliente = 0;
    m_desconto = kZero;
    LKP_CLIENTE->setChave({});
    limpaLinha();
    for (app::EditDecimal *e : {EDIT_DESCONTO, EDIT_VALORCHEQUE, EDIT_VALORDINHEIRO, EDIT_VALORNOTA})
        e->clear();
    // The due date starts as today.
    EDIT_VENCIMENTO->setData(QDate::currentDate());
    if (!aberta)
        Tb_Itens->close();
    // A sale opens on the method whose LANCAMENTO is DI. Idle leaves FORMA PGTO empty, and the
    // empty code then hides every amount panel.
    const QString inicial = aberta ? u"DI"_s : QString();
    LKP_FORMAPGTO->setChave(aberta ? Tb_Formas->lookup(u"LANCAMENTO"_s, inicial, u"CD_FORMAPAGAMENTO"_s) : QVariant());
    mostraMetodo(inicial); // the totals too
    Painel_Dados->setEnabled(aberta);
    // Nova_Venda is enabled only while idle; the other three buttons only while a sale is open.
    Nova_Venda->setEnabled(!aberta);
    Fechar_Venda->setEnabled(aberta);
    Cancelar->setEnabled(aberta);
    if (aberta)
        LKP_CLIENTE->setFocus(Qt::OtherFocusReason);
}

void TelaVenda::Nova_VendaClick()
{
    // A second click while a sale is open does nothing.
    if (m_aberta)
        return;
    QDate dia = m_opcoes.dia;
    if (!m_opcoes.atrasada) {
        // the open day of this moment, not the one read when the menu was used
        if (!app::principal()->leCaixaAberto()) {
            app::msg::erro(textoSemCaixa());
            return;
        }
        dia = app::DataCaixa;
    }
    db::Connection *conexao = Tb_Itens->connection();
    // The keys are drawn in their own action before anything else. When tentaAcao reports a
    // failure, the screen stays idle and m_dia is left unchanged.
    if (app::tentaAcao(*conexao, [&](db::Transaction &tx) { m_chaves = novasChaves(tx); }, app::FalhaDoBanco::Erro))
        return; // no rule refuses new keys
    m_dia = dia;
    // the stock of this moment: production, and sales at other workstations
    Tb_Produtos->close();
    Tb_Produtos->open();
    // Tb_Itens is reopened with the new pedido as its parameter. It lists that order's rows, and
    // only gravaVenda inserts ITENS_PEDIDOS rows.
    Tb_Itens->close();
    Tb_Itens->setParam(u"PCDPEDIDO"_s, m_chaves.pedido);
    Tb_Itens->open();
    mudaEstado(true);
}

void TelaVenda::CancelarClick()
{
    if (m_aberta)
        mudaEstado(false);
}

void TelaVenda::SairClick()
{
    // This closes the containing window, not just this widget.
    if (QWidget *janela = parentWidget())
        janela->close();
}

void TelaVenda::mostraRecusa(const app::Recusa &r)
{
    app::msg::erro(r.texto());
    // After the message, the cursor goes to the field the refusal names. An empty method sends it
    // to FORMA PGTO, any other method refusal reopens the list of methods, and a discount or total
    // refusal goes to that field. Every other refusal leaves the focus where it was.
    if (r.campo() == kCampoForma) {
        if (r.tipo() == app::Recusa::Tipo::Vazio)
            LKP_FORMAPGTO->setFocus(Qt::OtherFocusReason);
        else
            abreFormas(); // a method the sale cannot take: another one
    } else if (r.campo() == kCampoDesconto) {
        EDIT_DESCONTO->setFocus(Qt::OtherFocusReason);
    } else if (r.campo() == kCampoTotal) {
        EDIT_TOTALAPAGAR->setFocus(Qt::OtherFocusReason);
    }
}

void TelaVenda::Fechar_VendaClick()
{
    if (!m_aberta || !saiDoCampoAtual())
        return;
    // The due date is checked only while its panel shows. That is the case for note methods; CD
    // leaves the panel as the previous method set it.
    if (!Painel_Vencimento->isHidden() && !EDIT_VENCIMENTO->confere())
        return;
    // The same Venda is checked here, checked again and stored by gravaVenda, then used for the
    // cheques and the print.
    const Venda v = venda();
    if (const std::optional<app::Recusa> r = app::confereRegras([&] { confereVenda(v); })) {
        mostraRecusa(*r);
        return;
    }
    Partes partes;
    // Partes comes back from gravaVenda, so the cheque entry and the printout use the amounts that
    // were stored.
    if (!app::executaAcao(
            *Tb_Itens->connection(), [&](db::Transaction &tx) { partes = gravaVenda(tx, v); }, QMessageBox::Critical))
        return; // the sale stays on screen
    // Cheques are entered after the commit, outside the sale's transaction, for CH, CD and CN,
    // using the stored cheque part.
    if (metodoDeCheque(v.metodo)) {
        cheques::lancaChequesDoPagamento({v.pagamento, v.cliente, LKP_CLIENTE->currentText().trimmed(), partes.cheque,
                                          v.dia});
    }
    if (app::msg::pergunta(u"IMPRIMIR ?"_s, QMessageBox::Question))
        imprime(v, partes);
    // The screen must be idle before asking, because Nova_VendaClick returns at once while
    // m_aberta holds.
    mudaEstado(false);
    if (app::msg::pergunta(u"Nova Venda  ?"_s, QMessageBox::Question))
        Nova_VendaClick();
}

void TelaVenda::imprime(const Venda &v, const Partes &partes)
{
    // Name and address appear only for a sale with a customer. Each printed line shows the weight,
    // the product's name, the price and totalDoItem (price times weight).
    PedidoImpresso p;
    p.data = v.dia;
    if (v.cliente > 0) {
        auto doCliente = [&](const QString &campo) {
            return Tb_Clientes->lookup(u"CD_CLIENTE"_s, v.cliente, campo).toString().trimmed();
        };
        p.cliente = doCliente(u"NOME"_s);
        p.endereco = doCliente(u"ENDERECO"_s);
        p.municipio = doCliente(u"MUNICIPIO"_s);
        p.uf = doCliente(u"UF"_s);
    }
    for (const ItemVenda &item : v.itens) {
        p.linhas.append({item.peso, Tb_Produtos->lookup(u"CD_PRODUTO"_s, item.produto, u"NOME"_s).toString().trimmed(),
                         item.preco, totalDoItem(item)});
    }
    // The printed total is the stored total, so for DO and PE it is the typed total rather than
    // the sum of the lines.
    p.valorTotal = partes.total;
    reports::PageReport relatorio;
    montaImpPedido(relatorio, p, empresaDoSistema());
    reports::preview(relatorio, this);
}

} // namespace sales
