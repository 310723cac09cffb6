#pragma once

#include "app/janela.h"
#include "cheques/lancamento.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace app {
class EditData;
class GradeLancamento;
} // namespace app

namespace db {
class Dataset;
class Transaction;
}

namespace cheques {

class PainelCriterios;

// "Alteração e Baixa de Cheques": the cheques found by one of the ten
// criteria, corrected in the grid, marked and written off together with a
// write-off type and the date "DT BAIXA", a write-off undone, a cheque
// deleted (master users only). What is changed in the list stays pending
// until "&Gravar", a batch write-off or a deletion writes it.
class FrmAlteraCheque : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmAlteraCheque(QWidget *pai = nullptr);

    PainelCriterios *Criterios = nullptr;
    db::Dataset *Q_Cheques = nullptr;         // the list (the criteria's)
    app::EditData *EDIT_DTBAIXA = nullptr;    // "DT BAIXA"
    QPushButton *Localizar = nullptr;
    QPushButton *Gravar = nullptr;
    QPushButton *Sair = nullptr;
    QCheckBox *CB_MarcarTodos = nullptr;      // "Marcar/Desmarcar Todos"
    app::GradeLancamento *Grid_Cheques = nullptr;
    QAction *Apagar_Este_Cheque = nullptr;
    QAction *Apagar_tipo_saida = nullptr;
    QAction *Colocar_Tipo_Saida = nullptr;    // "Colocar Tipo Saida em Cheques Marcados"
    QLabel *lb_TotalCheques = nullptr;
    QLabel *lb_TotalMarcado = nullptr;
    QPushButton *Totalizar = nullptr;         // "Totalizar Marcados"

    void LocalizarClick();
    void GravarClick();
    void CB_MarcarTodosClick();
    void Apagar_Este_ChequeClick();
    void Apagar_tipo_saidaClick();
    void Colocar_Tipo_SaidaClick();
    void TotalizarClick();

    // Edits, marks or undone write-offs not yet written.
    bool temAlteracoes();

protected:
    bool FormClose() override;

private:
    // Leaving what is pending behind asks first; false keeps it.
    bool abandonaAlteracoes();
    // Reads the list for the criterion, pending changes not asked about.
    void releLista();
    // Writes what is pending in the list, with the write-offs undone and
    // whatever `tambem` writes, in one transaction; false when refused.
    bool grava(const std::function<void(db::Transaction &)> &tambem = {});
    void ajustaAcoes();

    // the write-offs undone and not yet written, for the record
    BaixaDesfeita m_desfeitas;
};

} // namespace cheques
