#pragma once

#include "app/janelaconsulta.h"
#include "sales/relvendas.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace app {
class CampoEscolha;
class ComboLookup;
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Relatório de Vendas": what was sold per product over a period, in total,
// per day or to one customer, optionally of one product, with the weight
// and value totals, and its printout.
class FrmRelVendas : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmRelVendas(QWidget *pai = nullptr);

    db::Dataset *Tb_Produto = nullptr;  // the products of "PRODUTO"
    db::Dataset *Tb_Cliente = nullptr;  // the customers of "CLIENTE"
    db::Dataset *Q_Vendas = nullptr;    // the rows found

    app::ComboLookup *LKP_PRODUTO = nullptr;  // a blank item: every product
    app::EditData *EDIT_DTINICIAL = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    QRadioButton *RB_PorDia = nullptr;        // "Venda por dia"
    QRadioButton *RB_Geral = nullptr;         // "Venda Geral"
    app::CampoEscolha *LKP_CLIENTE = nullptr; // Delete or Backspace: no customer
    QLabel *lb_cliente = nullptr;             // the chosen customer's name
    QPushButton *bt_localizar = nullptr;
    QPushButton *bt_imprimir = nullptr;
    QPushButton *bt_sair = nullptr;
    app::GradeDados *Grid_Vendas = nullptr;
    QLabel *lb_peso = nullptr;
    QLabel *lb_valor = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

private:

    RelVendas m_vendas;
};

} // namespace sales
