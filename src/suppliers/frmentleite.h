#pragma once

#include "app/janelaentrada.h"
#include "db/decimal.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace app {
class CampoEscolha;
class EditDecimal;
} // namespace app

namespace suppliers {

// The milk each supplier delivers, day by day, good ("Bom") and acid
// ("Acido") milk in separate rows. Every saved, altered or deleted delivery
// moves the stock of milk (product 1) in the same transaction.
class FrmEntLeite : public app::JanelaEntrada
{
    Q_OBJECT

public:
    explicit FrmEntLeite(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Fornecedor = nullptr; // the active suppliers, by name
    db::Dataset *Q_Entradas = nullptr;    // the milk deliveries of the current date

    // --- components ---------------------------------------------------------
    QWidget *Painel_Data = nullptr;
    QGroupBox *RG_Leite = nullptr;
    QRadioButton *RB_Acido = nullptr;
    QRadioButton *RB_Bom = nullptr;
    app::CampoEscolha *LKP_Fornecedor = nullptr;
    QLabel *lb_NomeFornecedor = nullptr;
    app::EditDecimal *Edit_Quantidade = nullptr;
    app::GradeDados *Grid_Entradas = nullptr;
    QLabel *lb_TotalBom = nullptr;
    QLabel *lb_TotalAcido = nullptr;

    void GravarClick() override;

    // Litres as the totals show them: "150,5 LITROS".
    static QString textoLitros(const db::Decimal &litros);
    // The messages of the window.
    static QString textoCampos();
    static QString textoDuplicada();
    static QString textoPaga();

protected:
    void mostraLinha() override;
    void limpaCampos() override;
    QWidget *primeiroCampo() const override;
    void apaga(db::Transaction &tx, int chave) override;
    void calculaTotais() override;
    // A date typed but not yet taken becomes the current date.
    bool podeEntrar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace suppliers
