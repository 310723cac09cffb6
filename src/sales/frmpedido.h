#pragma once

#include "app/janela.h"

namespace sales {

class TelaVenda;

// "Venda de Produtos": the counter's sales, on the open cash day. The
// menu's "Vendas" opens it only while a day is open, and starts a new sale
// in it unless one is under way.
class Frmpedido : public app::Janela
{
    Q_OBJECT

public:
    explicit Frmpedido(QWidget *pai = nullptr);

    TelaVenda *Venda = nullptr;
};

// The menu's rule for "Vendas": the open cash day is read afresh into
// app::DataCaixa; without one, "Não Existe Caixa Aberto" and nothing opens.
bool exigeCaixaAberto(bool aberta);

} // namespace sales
