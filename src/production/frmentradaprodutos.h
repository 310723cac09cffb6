#pragma once

#include "app/janelaentrada.h"

class QLabel;

namespace app {
class CampoEscolha;
class EditDecimal;
} // namespace app

namespace production {

struct CompraProduto;

// Purchases of products other than milk, per date and supplier: each one
// raises the product's stock by its quantity (in units), and stays unpaid
// until a product payment sheet settles it. Saving, altering and deleting
// move the stock in the same transaction as the row.
class FrmEntradaProdutos : public app::JanelaEntrada
{
    Q_OBJECT

public:
    explicit FrmEntradaProdutos(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Fornecedor = nullptr;      // the active suppliers, by name (the pick list)
    db::Dataset *Tb_NomeFornecedor = nullptr;  // every supplier's name, for the list
    db::Dataset *Tb_Produto = nullptr;         // every product but milk, by name
    db::Dataset *Q_Compras = nullptr;          // the purchases of the date found

    // --- components ---------------------------------------------------------
    app::CampoEscolha *LKP_Fornecedor = nullptr;
    QLabel *lb_NomeFornecedor = nullptr;
    QPushButton *Localizar = nullptr;
    app::CampoEscolha *LKP_Produto = nullptr;
    QLabel *lb_NomeProduto = nullptr;
    app::EditDecimal *Edit_Quantidade = nullptr;
    app::EditDecimal *Edit_TotalKg = nullptr;
    app::EditDecimal *Edit_ValorKg = nullptr;
    app::EditDecimal *Edit_TotalPagar = nullptr; // computed, never typed
    app::GradeDados *Grid_Compras = nullptr;
    QLabel *lb_Total = nullptr;

    // Reads the purchases of the date and supplier typed (every supplier's
    // when none is).
    void LocalizarClick();
    void GravarClick() override;

protected:
    void mostraLinha() override;
    void limpaCampos() override;
    QWidget *primeiroCampo() const override;
    void apaga(db::Transaction &tx, int chave) override;
    void calculaTotais() override;
    void releLista() override;
    // A purchase needs the date and the supplier.
    bool podeEntrar() override;
    bool teclaEnter(QWidget *foco) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // What Enter in the quantity, kilograms and price computes.
    void QuantidadeEnter();
    void recalculaTotal();
    // The purchase typed in the panel; a number that cannot be read stops
    // here with the general error.
    CompraProduto compraDigitada() const;
    // The pick list of the products drops down when the field is entered.
    void abreListaProdutos();
};

} // namespace production
