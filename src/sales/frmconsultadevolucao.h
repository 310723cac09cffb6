#pragma once

#include "app/janelaconsulta.h"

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

// "Consulta de Produtos Devolvidos": the returns of a period with the
// quantities returned and reusable added up, and their printout.
class FrmConsultaDevolucao : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmConsultaDevolucao(QWidget *pai = nullptr);

    db::Dataset *Q_Devolucao = nullptr;
    QLabel *Label_Titulo = nullptr;
    app::EditData *EDIT_DTINICIAL = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Devolucao = nullptr;
    QLabel *lb_TotalDevolvida = nullptr;
    QLabel *lb_TotalReaproveitada = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;
};

} // namespace sales
