#pragma once

#include "suppliers/janelafolha.h"

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace app {
class EditDecimal;
class GradeDados;
} // namespace app

namespace suppliers {

// The milk sheet ("PAGAMENTO FORNECEDORES"): the sheet's lines with the
// litres of the period, built at the general prices or at each supplier's
// own, a line's prices corrected, its deliveries and vouchers, posting.
class FrmMontaFPG : public JanelaFolha
{
    Q_OBJECT

public:
    explicit FrmMontaFPG(QWidget *pai = nullptr);

    db::Dataset *Q_Entradas = nullptr; // the current line's deliveries

    QPushButton *Bt_PrecoIndividual = nullptr;
    QPushButton *Bt_PrecoGeral = nullptr;
    QGroupBox *GB_Preco = nullptr;                 // "PREÇO"
    app::EditDecimal *Edit_PrecoBom = nullptr;     // "LEITE BOM"
    app::EditDecimal *Edit_PrecoAcido = nullptr;   // "LEITE ACIDO"
    QLabel *lb_TotalLtBom = nullptr;
    QLabel *lb_TotalLtAcido = nullptr;
    QWidget *TabSheet_Leite = nullptr;
    app::GradeDados *Grid_Entradas = nullptr;
    QAction *Imprimir_Lista_Individual_Todos = nullptr;
    QAction *Extrato_do_Fornecedor = nullptr; // of the line's supplier

    void Bt_PrecoIndividualClick();
    void Bt_PrecoGeralClick();
    // Enter on one of the prices: the line takes the price typed (when
    // one was typed); false when refused, the cursor staying there.
    bool PrecoConfirmado(TipoLeite tipo);

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    void mostraLinha() override;
    void ajustaEdicao() override;
    bool emEdicao() const override;

private:
    void calculaLitros();
};

} // namespace suppliers
