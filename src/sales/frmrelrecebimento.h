#pragma once

#include "app/janelaconsulta.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace app {
class CampoEscolha;
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Relatório de Recebimento": the receipts of a period, of every customer
// or of one, by date or by name, with the notes each settled and their
// total; printed as "RELATORIO DE PAGAMENTO".
class FrmRelRecebimento : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmRelRecebimento(QWidget *pai = nullptr);

    db::Dataset *Q_Clientes = nullptr;
    db::Dataset *Q_Pagamentos = nullptr;
    db::Dataset *Q_Itens = nullptr;

    app::CampoEscolha *LKP_CLIENTE = nullptr;   // optional
    QToolButton *bt_TodosClientes = nullptr;    // empties it
    QLabel *lb_NomeCliente = nullptr;
    app::EditData *EDIT_DATAINICIAL = nullptr;
    app::EditData *EDIT_DATAFINAL = nullptr;
    QRadioButton *RB_Nome = nullptr;            // "ORDENAR POR"
    QRadioButton *RB_Data = nullptr;
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Pagamentos = nullptr;
    app::GradeDados *Grid_Itens = nullptr;
    QLabel *lb_Total = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

private:
    // the period as typed when the list was read
    QString m_inicio;
    QString m_fim;
};

} // namespace sales
