#pragma once

#include "app/janela.h"

#include <QDate>

namespace sales {

class TelaVenda;

// "Alteração de Vendas": further sales on a cash day chosen in the cash
// days window ("Alterar Este Caixa"), open or already closed. Shown
// modally; a sale starts as soon as it opens. The cash days window posts
// the day again once it is closed.
class FrmAlteraVenda : public app::Dialogo
{
    Q_OBJECT

public:
    explicit FrmAlteraVenda(const QDate &dia, QWidget *pai = nullptr);

    TelaVenda *Venda = nullptr;
};

} // namespace sales
