#pragma once

#include "app/janelaconsulta.h"

class QLabel;
class QPushButton;

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace cheques {

class PainelCriterios;

// "Consulta de Cheques": the cheques found by the same ten criteria as the
// maintenance window, read only, with their total, and printed.
class FrmConsultaCheque : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmConsultaCheque(QWidget *pai = nullptr);

    PainelCriterios *Criterios = nullptr;
    db::Dataset *Q_Cheques = nullptr;
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Cheques = nullptr;
    QLabel *lb_Total = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;
};

} // namespace cheques
