#pragma once

#include "app/janela.h"
#include "db/decimal.h"
#include "sales/vendas.h"

#include <QDate>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace app {
class CampoEscolha;
class ComboLookup;
class EditData;
class EditDecimal;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

class CampoCliente;

// What sets the two selling windows apart: the counter's sale window sells
// on the open cash day, the late-sale window on a day chosen in the cash
// days window, open or closed.
struct OpcoesVenda
{
    bool atrasada = false;      // sells on `dia`; otherwise on the open day, read at every new sale
    QDate dia;
    QString titulo;             // the heading over the sale
    QString sqlFormas;          // the payment methods offered
    QString sqlProdutos;        // the products offered (those in stock)
    QString rotuloQuantidade;   // the quantity's label
};

OpcoesVenda opcoesDaVenda();
OpcoesVenda opcoesDaVendaAtrasada(const QDate &dia);

// One sale at a time: an optional customer, product lines entered in the
// fields and INSERIR, a discount and one payment method whose amounts may
// split the total between cash, cheque and a note on the customer's
// account. Closing the sale records it in one action; the cheques of a
// cheque part are taken afterwards, then the order may be printed. Nothing
// of a sale is stored before it is closed, except the customer's special
// prices, which follow the prices charged at INSERIR.
class TelaVenda : public QWidget, public app::PreviaTeclas
{
    Q_OBJECT

public:
    TelaVenda(const OpcoesVenda &opcoes, QWidget *pai = nullptr);

    bool vendaAberta() const { return m_aberta; }
    const OpcoesVenda &opcoes() const { return m_opcoes; }

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Clientes = nullptr;
    db::Dataset *Tb_Produtos = nullptr; // read again at every new sale
    db::Dataset *Tb_Formas = nullptr;
    db::Dataset *Tb_Itens = nullptr;    // the lines of the sale, kept here until it is closed

    // --- components ---------------------------------------------------------
    QLabel *Label_Titulo = nullptr;
    QWidget *Painel_Dados = nullptr;
    CampoCliente *LKP_CLIENTE = nullptr;
    app::CampoEscolha *LKP_PRODUTO = nullptr;
    QLabel *lb_NomeProduto = nullptr;
    app::EditDecimal *EDIT_PRECO = nullptr;
    app::EditDecimal *EDIT_QUANTIDADE = nullptr;
    app::EditDecimal *EDIT_PESO = nullptr;
    app::EditDecimal *EDIT_TOTAL = nullptr;
    QPushButton *INSERIR = nullptr;
    app::GradeDados *Grid_Itens = nullptr;
    QAction *Deletar_Este_Lancamento = nullptr;
    app::ComboLookup *LKP_FORMAPGTO = nullptr;
    app::EditDecimal *EDIT_TOTALPRODUTOS = nullptr;
    app::EditDecimal *EDIT_DESCONTO = nullptr;
    app::EditDecimal *EDIT_TOTALAPAGAR = nullptr;
    QWidget *Painel_Cheque = nullptr;
    app::EditDecimal *EDIT_VALORCHEQUE = nullptr;
    QWidget *Painel_Dinheiro = nullptr;
    app::EditDecimal *EDIT_VALORDINHEIRO = nullptr;
    QWidget *Painel_Nota = nullptr;
    app::EditDecimal *EDIT_VALORNOTA = nullptr;
    QWidget *Painel_Vencimento = nullptr;
    app::EditData *EDIT_VENCIMENTO = nullptr;
    QPushButton *Nova_Venda = nullptr;
    QPushButton *Fechar_Venda = nullptr;
    QPushButton *Cancelar = nullptr;
    QPushButton *Sair = nullptr;

    // --- actions ------------------------------------------------------------
    void Nova_VendaClick();
    void Fechar_VendaClick();
    void CancelarClick();
    void SairClick();
    void INSERIRClick();
    void Deletar_Este_LancamentoClick();
    // What leaving each field does (also run for the field holding the
    // cursor when INSERIR or the closing is asked for); false when the
    // field's value was refused and the cursor sent back to it.
    bool LKP_CLIENTEExit();
    bool LKP_PRODUTOExit();
    bool EDIT_PRECOExit();
    bool EDIT_QUANTIDADEExit();
    bool EDIT_PESOExit();
    bool EDIT_DESCONTOExit();
    // The method chosen in FORMA PGTO.
    void LKP_FORMAPGTOCloseUp();

    bool FormKeyDown(QKeyEvent *evento) override;

    // The stock of the product still available to this sale: as read when
    // the sale started, less the quantities of its lines.
    db::Decimal disponivel(int produto) const;
    // The payment method's code, empty while none is chosen.
    QString metodo() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // What an amount field holds, 0 when empty; what is no number is an
    // error.
    static db::Decimal valorDe(const app::EditDecimal *campo, int decimais = 2);
    // The sale as the screen shows it.
    Venda venda() const;
    QVector<ItemVenda> itens() const;
    void mostraTotais();
    // Amount panels and due date for the method.
    void mostraMetodo(const QString &metodo);
    // The amount field whose Enter offers to close the sale (for the method).
    QWidget *ultimoValor() const;
    QWidget *ultimoValor(const QString &metodo) const;
    // Runs the leaving of the field that holds the cursor.
    bool saiDoCampoAtual();
    // The field (among those with a leaving rule) that contains w.
    QWidget *campoDe(QWidget *w) const;
    bool saiDe(QWidget *campo);
    void limpaLinha();
    // Idle (no sale) or a sale open: fields cleared, panel and buttons.
    void mudaEstado(bool aberta);
    void mostraRecusa(const app::Recusa &recusa);
    void abreFormas();
    void imprime(const Venda &venda, const Partes &partes);

    OpcoesVenda m_opcoes;
    bool m_aberta = false;
    ChavesVenda m_chaves;
    QDate m_dia;
    int m_cliente = 0;
    db::Decimal m_desconto{0, 2};
};

} // namespace sales
