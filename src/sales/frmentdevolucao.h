#pragma once

#include "app/formcadastro.h"
#include "sales/devolucoes.h"

class QLabel;
class QPushButton;

namespace app {
class CampoEscolha;
class EditData;
class EditDecimal;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Entrada de Devolução": the products that came back, listed by the date
// they came back, with the part of each that can be used again. Saving,
// altering and deleting a return move the product's reusable stock in the
// same action.
class FrmEntDevolucao : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmEntDevolucao(QWidget *pai = nullptr);

    db::Dataset *Tb_Produto = nullptr;
    db::Dataset *Tb_Devolucao = nullptr;
    app::EditData *EDIT_DTINICIO = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    QPushButton *Localizar = nullptr;
    app::EditData *EDIT_DTDEVOLUCAO = nullptr;
    app::CampoEscolha *LKP_PRODUTO = nullptr;
    QLabel *lb_NomeProduto = nullptr;
    app::EditDecimal *EDIT_QNTDEVOLVIDA = nullptr;
    app::EditDecimal *EDIT_QNTREAPROVEITADA = nullptr;

    void LocalizarClick();
    void GridDblClick() override;

protected:
    bool validaGravacao() override;
    // A new return is dated today.
    void novosValores() override;
    bool verificaExclusao() override;
    bool aplica() override;

private:
    // The returns of the period, standing on the one of that key.
    void leLista(int chave = 0);
    Devolucao devolucaoDaLinha() const;
    void mostraNomeProduto();

    int m_apagada = 0; // the return whose deletion aplica() writes
};

} // namespace sales
