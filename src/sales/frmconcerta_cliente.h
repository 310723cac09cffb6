#pragma once

#include "app/formcorrecao.h"

namespace db {
class Dataset;
}

namespace sales {

// The customers' balances corrected by hand: the balance typed over in a
// grid, every change written when the window closes; a balance a sale or a
// receipt moved at another workstation meanwhile is never overwritten.
class FrmConcerta_Cliente : public app::FormCorrecao
{
    Q_OBJECT

public:
    explicit FrmConcerta_Cliente(QWidget *pai = nullptr);

    db::Dataset *Tb_Cliente = nullptr;

    // A balance changed at another workstation since it was read.
    static QString textoDebitoAlterado(const QString &nome);
};

} // namespace sales
