#pragma once

#include "app/janela.h"

class QAction;
class QLabel;
class QPushButton;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

class CampoCliente;

// "Manutenção de Vendas": the sales of a period, of one customer or of
// all (sales without a customer are not listed), with their lines and
// the total sold; the list printed; a master user deletes a sale, undoing
// it on the customer's balance, its cash day and the stock.
class FrmVerpedido : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmVerpedido(QWidget *pai = nullptr);

    db::Dataset *Tb_Clientes = nullptr;
    db::Dataset *Tb_Produtos = nullptr;
    db::Dataset *Q_Vendas = nullptr;
    db::Dataset *Q_Itens = nullptr;    // the lines of the selected sale

    QLabel *Label_Titulo = nullptr;
    app::EditData *EDIT_DTINICIAL = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    CampoCliente *LKP_CLIENTE = nullptr;
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Vendas = nullptr;
    QAction *APAGAR_VENDA_SELECIONADA = nullptr;
    QLabel *lb_TotalVendido = nullptr;
    QLabel *lb_Cliente = nullptr;
    QLabel *lb_Valor = nullptr;
    app::GradeDados *Grid_Itens = nullptr;

    void LocalizarClick();
    void ImprimirClick();
    void APAGAR_VENDA_SELECIONADAClick();

private:
    void ajustaMenu();
    void mostraSelecionada();
};

} // namespace sales
