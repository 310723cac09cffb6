#pragma once

#include "app/formcorrecao.h"

class QAction;
class QCheckBox;

namespace suppliers {

// Milk prices of the active suppliers: typed per supplier, or one new
// price given at once to every ticked supplier. The tick is the voucher
// issuing mark (MONTAVALE): a tick left here is a tick there. Written when
// the window closes and at the end of a bulk change.
class FrmConcerta_Fornec_Preco : public app::FormCorrecao
{
    Q_OBJECT

public:
    explicit FrmConcerta_Fornec_Preco(QWidget *pai = nullptr);

    db::Dataset *Tb_Fornecedor = nullptr; // the active suppliers, by name
    QCheckBox *CB_MarcarTodos = nullptr;
    QAction *Mudar_Preco = nullptr;        // "Mudar Preço dos Fornecedores Marcados"

    void CB_MarcarTodosClick();
    void Mudar_PrecoClick();
};

} // namespace suppliers
