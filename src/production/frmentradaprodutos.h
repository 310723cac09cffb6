#pragma once

#include "app/janela.h"

class QAction;
class QLabel;
class QPushButton;

namespace app {
class CampoEscolha;
class EditData;
class EditDecimal;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace production {

struct CompraProduto;

// Purchases of products other than milk, per date and supplier: each one
// raises the product's stock by its quantity (in units), and stays unpaid
// until a product payment sheet settles it. Saving, altering and deleting
// move the stock in the same transaction as the row.
class FrmEntradaProdutos : public app::Janela
{
    Q_OBJECT

public:
    enum class Modo { Navegando, Inserindo, Alterando };

    explicit FrmEntradaProdutos(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Fornecedor = nullptr;      // the active suppliers, by name (the pick list)
    db::Dataset *Tb_NomeFornecedor = nullptr;  // every supplier's name, for the list
    db::Dataset *Tb_Produto = nullptr;         // every product but milk, by name
    db::Dataset *Q_Compras = nullptr;          // the purchases of the date found

    // --- components ---------------------------------------------------------
    QWidget *Painel_Selecao = nullptr;
    app::EditData *Edit_Data = nullptr;
    app::CampoEscolha *LKP_Fornecedor = nullptr;
    QLabel *lb_NomeFornecedor = nullptr;
    QPushButton *Localizar = nullptr;
    QWidget *Painel_Entrada = nullptr;
    app::CampoEscolha *LKP_Produto = nullptr;
    QLabel *lb_NomeProduto = nullptr;
    app::EditDecimal *Edit_Quantidade = nullptr;
    app::EditDecimal *Edit_TotalKg = nullptr;
    app::EditDecimal *Edit_ValorKg = nullptr;
    app::EditDecimal *Edit_TotalPagar = nullptr; // computed, never typed
    QPushButton *Gravar = nullptr;
    app::GradeDados *Grid_Compras = nullptr;
    QAction *Apagar_Entrada = nullptr;
    QLabel *lb_Total = nullptr;
    QWidget *Navegador = nullptr;
    QPushButton *Entrada = nullptr;
    QPushButton *Alterar = nullptr;
    QPushButton *Deletar = nullptr;
    QPushButton *Cancelar = nullptr;
    QPushButton *Primeiro = nullptr;
    QPushButton *Anterior = nullptr;
    QPushButton *Proximo = nullptr;
    QPushButton *Ultimo = nullptr;
    QPushButton *Sair = nullptr;

    Modo modo() const { return m_modo; }

    // --- actions ------------------------------------------------------------
    void LocalizarClick();
    void EntradaClick();
    void AlterarClick();
    void DeletarClick();
    void GravarClick();
    void CancelarClick();
    void SairClick();

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    bool FormClose() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void calculaTotal();
    // The current row of the list in the entry fields (while browsing).
    void mostraLinha();
    void limpaCampos();
    // Panel, list and buttons after the mode; foco takes the focus when the
    // panel opens.
    void ajustaBotoes(QWidget *foco = nullptr);
    // What Enter in the quantity, kilograms and price computes.
    void QuantidadeEnter();
    void recalculaTotal();
    // The purchase typed in the panel; a number that cannot be read stops
    // here with the general error.
    CompraProduto compraDigitada() const;
    // The list stands on a purchase that may be altered or deleted;
    // otherwise the user is told why (textoVazia for an empty list).
    bool linhaLivre(const QString &textoVazia) const;
    // The pick list of the products drops down when the field is entered.
    void abreListaProdutos();

    Modo m_modo = Modo::Navegando;
    int m_chave = 0; // the purchase being altered
};

} // namespace production
