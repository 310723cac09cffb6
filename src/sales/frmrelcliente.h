#pragma once

#include "app/consultapainel.h"
#include "app/janelaconsulta.h"
#include "sales/relclientes.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace app {
class CampoEscolha;
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Relatório de Clientes": the customers of a consultation with their
// balances and the list's total; for the selected customer the open notes,
// those past their due date in red, and the overdue, to-fall-due and
// general totals. Prints the list, or the selected customer's notes. The
// dashboard's overdue notes open it on "NOTAS VENCIDAS" up to today,
// searched.
class FrmRelCliente : public app::JanelaConsulta, public app::ConsultaDoPainel
{
    Q_OBJECT

public:
    explicit FrmRelCliente(QWidget *pai = nullptr);

    db::Dataset *Tb_Cliente = nullptr;  // the customers of "Escolha o Cliente"
    db::Dataset *Q_Clientes = nullptr;  // the list
    db::Dataset *Q_Notas = nullptr;     // the selected customer's notes

    QComboBox *CB_Consulta = nullptr;         // "ESCOLHA A CONSULTA"
    QGroupBox *GroupBox_Cliente = nullptr;    // shown for "POR NOME"
    app::CampoEscolha *LKP_CLIENTE = nullptr;
    QLabel *lb_nomecliente = nullptr;
    QGroupBox *GroupBox_Data = nullptr;       // shown for "NOTAS VENCIDAS"
    app::EditData *EDIT_DATA = nullptr;
    QPushButton *bt_localizar = nullptr;
    QPushButton *bt_imprimir = nullptr;
    QPushButton *bt_imprimirnotas = nullptr;
    QPushButton *bt_sair = nullptr;
    app::GradeDados *Grid_Clientes = nullptr;
    QLabel *lb_totalgeral = nullptr;
    QLabel *lb_titulonotas = nullptr;         // "  NOTAS CLIENTE: " and the name
    app::GradeDados *Grid_Notas = nullptr;
    QLabel *lb_vencido = nullptr;
    QLabel *lb_avencer = nullptr;
    QLabel *lb_total = nullptr;

    void CB_ConsultaChange();
    void LocalizarClick() override;
    void consultaDoPainel() override;
    void ImprimirClick() override;
    void ImprimirNotasClick();
    // The selected customer's notes and totals, read again.
    void Q_ClientesAfterScroll();

private:
    std::optional<ListaClientes> m_lista;
    NotasCliente m_notas;
};

} // namespace sales
