#pragma once

#include "suppliers/janelafolha.h"

class QAction;

namespace app {
class GradeDados;
}

namespace suppliers {

// The products of a sheet ("PAGAMENTO FORNECEDORES"): the lines with a
// product credit, their purchases and vouchers, suppliers taken out of the
// payment, posting.
class FrmMontaFPGproduto : public JanelaFolha
{
    Q_OBJECT

public:
    explicit FrmMontaFPGproduto(QWidget *pai = nullptr);

    db::Dataset *Q_Compras = nullptr; // the current line's purchases
    QWidget *TabSheet_Outros = nullptr;
    app::GradeDados *Grid_Compras = nullptr;
    QAction *Remover_do_Pagamento = nullptr;

    void Remover_do_PagamentoClick();

protected:
    void ajustaEdicao() override;
};

} // namespace suppliers
