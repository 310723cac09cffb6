#pragma once

#include "app/janelaconsulta.h"
#include "suppliers/relentradaleite.h"

#include <optional>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace suppliers {

// "Relatório de Entrada de Leite": the milk delivered in a period, per day
// and supplier (one supplier when chosen), valued at the general or the
// individual prices, with its totals and its printed report.
class FrmRelEntradaProducao : public app::JanelaRelatorio
{
    Q_OBJECT

public:
    explicit FrmRelEntradaProducao(QWidget *pai = nullptr);

    db::Dataset *Tb_Fornecedor = nullptr; // every supplier, inactive ones too
    db::Dataset *Q_Entrada = nullptr;     // the rows found

    app::CampoEscolha *LKP_Fornecedor = nullptr;
    QGroupBox *RG_Precos = nullptr; // "PREÇOS"
    QRadioButton *RB_PrecoIndividual = nullptr;
    QRadioButton *RB_PrecoGeral = nullptr;
    app::GradeDados *Grid_Entrada = nullptr;
    QLabel *lb_LtBom = nullptr;
    QLabel *lb_ValLtBom = nullptr;
    QLabel *lb_LtAcido = nullptr;
    QLabel *lb_ValLtAcido = nullptr;
    QLabel *lb_Geral = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

    // What "Imprimir " prints: the rows and totals shown, under the period
    // of the search that found them; nothing before a search.
    std::optional<RelatorioEntradaLeite> impressao() const;


private:
    std::optional<FiltroEntradaLeite> m_filtro; // of the last search
    TotaisEntradaLeite m_totais;                // of its rows
};

} // namespace suppliers
