#pragma once

#include "app/formcorrecao.h"

namespace production {

// The manual correction of the product figures the movement windows keep:
// stock, returned quantity, sale price and weight typed over in a grid
// (after a physical count, say) and written when the window closes, with
// no question and no movement row. Negative figures are kept as typed.
class FrmConcerta_Prod : public app::FormCorrecao
{
    Q_OBJECT

public:
    explicit FrmConcerta_Prod(QWidget *pai = nullptr);

    db::Dataset *Tb_Produto = nullptr; // every product, by name
};

} // namespace production
