#pragma once

#include "app/formcorrecao.h"

namespace suppliers {

// The milk price and the open debit of every active supplier, typed over
// directly in a grid and written when the window closes. A debit set here
// no longer equals the sum of the supplier's open vouchers until the
// difference is settled.
class FrmConcerta_Fornec : public app::FormCorrecao
{
    Q_OBJECT

public:
    explicit FrmConcerta_Fornec(QWidget *pai = nullptr);

    db::Dataset *Tb_Fornecedor = nullptr; // the active suppliers, by name
};

} // namespace suppliers
