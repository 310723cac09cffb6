#pragma once

#include "production/imprelproducao.h"
#include "app/janelaconsulta.h"

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QRadioButton;
class QSplitter;

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace production {

// The production runs of a period, of one production type when chosen,
// with their six totals, the items the current run yielded, and the
// printed report.
class FrmRelSaidaProducao : public app::JanelaRelatorio
{
    Q_OBJECT

public:
    explicit FrmRelSaidaProducao(QWidget *pai = nullptr);

    db::Dataset *Tb_Tipo = nullptr;
    db::Dataset *Q_Producao = nullptr;
    db::Dataset *Q_Itens = nullptr; // of the current run

    app::CampoEscolha *LKP_Tipo = nullptr;
    QGroupBox *RG_Ordem = nullptr;
    QRadioButton *RB_Produto = nullptr;
    QRadioButton *RB_Data = nullptr;
    app::GradeDados *Grid_Producao = nullptr;
    // PRIMÁRIO, SECUNDÁRIO, REAPROVEITADO, PRODUZIDO, PESO TOTAL, RENDIMENTO
    std::array<QLabel *, 6> lb_Totais{};
    QSplitter *Splitter = nullptr;
    QLabel *Panel_Itens = nullptr;
    app::GradeDados *Grid_Itens = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

private:
    std::optional<FiltroProducao> m_filtro; // of the last search
};

} // namespace production
