#pragma once

#include "app/janelaconsulta.h"
#include "sales/consultavendas.h"

class QLabel;
class QPushButton;

namespace app {
class ComboLookup;
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Consulta de Vendas": the sales of a period, of one payment method or of
// all, with their total, and their printout. Opens on the open cash day's
// cash sales.
class FrmConsultaVendas : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmConsultaVendas(QWidget *pai = nullptr);

    db::Dataset *Tb_FormaPagamento = nullptr; // the methods of "TIPO VENDA"
    db::Dataset *Q_Vendas = nullptr;          // the sales found

    app::EditData *EDIT_DTINICIAL = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    app::ComboLookup *LKP_TIPOVENDA = nullptr;  // a blank item: every method
    QPushButton *bt_localizar = nullptr;
    QPushButton *bt_imprimir = nullptr;
    QPushButton *bt_sair = nullptr;
    app::GradeDados *Grid_Vendas = nullptr;
    QLabel *lb_total = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

private:
    ConsultaVendas m_consulta;
};

} // namespace sales
