#pragma once

#include "app/janela.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QTabWidget;

namespace app {
class EditData;
class EditTexto;
class GradeDados;
class GradeLancamento;
} // namespace app

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace suppliers {

// Supplier vouchers: on "Montar Vales  " the active suppliers are marked
// and given amounts, and one voucher or all the marked ones are issued; on
// "Estornar/ Alterar Vales" the open vouchers of a supplier in debit are
// corrected (description, date) or reversed. The writes are those of
// vales.h, each action in one transaction together with the issuing list's
// pending marks and amounts.
class FrmMontaVale : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmMontaVale(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Fornecedor = nullptr;        // the issuing list: active suppliers
    db::Dataset *Tb_FornecedorDebito = nullptr;  // suppliers with a debit
    db::Dataset *Tb_Vales = nullptr;             // the open vouchers of the one chosen above

    // --- components ---------------------------------------------------------
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Montar = nullptr;   // "Montar Vales  "
    QWidget *TabSheet_Estornar = nullptr; // "Estornar/ Alterar Vales"
    app::EditData *EDIT_DATA = nullptr;   // "DATA LANCAMENTO"
    app::EditTexto *EDIT_CONSULTA = nullptr;
    QCheckBox *CB_MarcarTodos = nullptr;
    app::GradeLancamento *Grid_Fornecedor = nullptr;
    QAction *Lancar_este_vale = nullptr;
    QAction *Lancar_vales_marcados = nullptr;
    QLabel *lb_Status = nullptr;          // the window's status line: what was issued
    app::GradeDados *Grid_FornecedorDebito = nullptr;
    app::GradeLancamento *Grid_Vales = nullptr;
    QLabel *lb_TotalDebito = nullptr;
    QAction *Estornar_este_Vale = nullptr;

    // --- handlers -----------------------------------------------------------
    void Lancar_este_valeClick();
    void Lancar_vales_marcadosClick();
    void CB_MarcarTodosClick();
    void Estornar_este_ValeClick();
    void ConsultaChange();
    // Shows a tab, reading its lists again when it is the reversing one.
    void mostraAba(QWidget *aba);

protected:
    bool FormClose() override;

private:
    void montaAbaMontar();
    void montaAbaEstornar();
    // Issues the vouchers through `lanca`, together with the list's pending
    // marks and amounts; on a refusal nothing is stored and the list keeps
    // what was typed. True when stored.
    bool lancaComALista(const std::function<void(db::Transaction &)> &lanca);
    // The issuing list read again, on the same supplier.
    void releLista(int fornecedor);
    // The reversing tab's lists read again, on the supplier if it is there.
    void releDebitos(int fornecedor);
    void mostraTotal();
    // Writes the corrected voucher being recorded.
    bool gravaCorrecao(db::Dataset &linha);
};

} // namespace suppliers
