#pragma once

#include "production/imprelcompra.h"
#include "app/janelaconsulta.h"

#include <optional>

class QLabel;

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace production {

// The purchases of a period, of one product and/or one supplier when
// chosen, with their kilograms and amount to pay totalled, and their
// printed report.
class FrmRelcompra : public app::JanelaRelatorio
{
    Q_OBJECT

public:
    explicit FrmRelcompra(QWidget *pai = nullptr);

    db::Dataset *Tb_Produto = nullptr;
    db::Dataset *Tb_Fornecedor = nullptr;
    db::Dataset *Q_Compras = nullptr;

    app::CampoEscolha *LKP_Produto = nullptr;
    app::CampoEscolha *LKP_Fornecedor = nullptr;
    app::GradeDados *Grid_Compras = nullptr;
    QLabel *lb_TotalPeso = nullptr;
    QLabel *lb_TotalValor = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

private:
    std::optional<FiltroCompras> m_filtro; // of the last search
};

} // namespace production
