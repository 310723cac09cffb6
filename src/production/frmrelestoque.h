#pragma once

#include "app/janelaconsulta.h"

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace production {

// The current stock of every product, with its approximate weight, as it
// was when the window opened, and its printed report.
class FrmRelEstoque : public app::JanelaRelatorio
{
    Q_OBJECT

public:
    explicit FrmRelEstoque(QWidget *pai = nullptr);

    db::Dataset *Q_Estoque = nullptr;
    app::GradeDados *Grid_Estoque = nullptr;

    void ImprimirClick() override;
};

} // namespace production
