#pragma once

#include "app/formcadastro.h"

#include <QVariant>

#include <optional>
#include <utility>

class QLabel;

namespace app {
class CampoEscolha;
class EditDecimal;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// The special prices: per customer and product, the unit price the sale
// proposes instead of the product's list price. One price per pair.
class FrmCadClienteDesconto : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmCadClienteDesconto(QWidget *pai = nullptr);

    db::Dataset *Tb_ClienteDesconto = nullptr;
    db::Dataset *Tb_Clientes = nullptr;
    db::Dataset *Tb_Produtos = nullptr;

    app::CampoEscolha *LKP_Cliente = nullptr;
    QLabel *lb_Cliente = nullptr;
    app::CampoEscolha *LKP_Produto = nullptr;
    QLabel *lb_Produto = nullptr;
    app::EditDecimal *EDIT_PRECO = nullptr;

    // Remembers the pair the alteration starts from.
    void AlterarClick() override;

    static QString textoJaExiste();

protected:
    // A pair that has a price already is refused, unless it is the pair
    // being altered.
    bool validaGravacao() override;

private:
    // customer and product of the row when its alteration began
    std::optional<std::pair<QVariant, QVariant>> m_parAlterado;
};

} // namespace sales
