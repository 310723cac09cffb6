#pragma once

#include "app/janela.h"

class QAction;
class QLabel;
class QPushButton;

namespace app {
class GradeLancamento;
}

namespace db {
class Dataset;
}

namespace production {

class FrmSaidaProducao;

// "Itens Produzidos": the products a run yielded, typed over the production
// window's own datasets for its current run. "OK" writes the items with the
// run (its total) as one action, and the database raises the stock of what
// was produced. Leaving otherwise with items typed asks first; Yes gives
// them up.
class FrmItensProduzidos : public app::Dialogo
{
    Q_OBJECT

public:
    explicit FrmItensProduzidos(FrmSaidaProducao *producao);

    QLabel *lb_Data = nullptr;      // "DATA FABRICAÇÃO"
    QLabel *lb_Produto = nullptr;   // the run's type, under "PRODUTO PRIMARIO"
    app::GradeLancamento *Grid_Itens = nullptr;
    QAction *Apagar_Item = nullptr; // "Apagar esta Saida de Produção"
    QLabel *lb_Total = nullptr;     // "QUANTIDADE LANCADA:"
    QPushButton *OK = nullptr;

    void OKClick();
    void Apagar_ItemClick();

protected:
    void showEvent(QShowEvent *evento) override;
    bool FormClose() override;

private:
    bool escolheProduto(db::Dataset &item);
    // Items without product or quantity go; the run's total follows.
    void tiraItensVazios();
    void calculaTotal();
    bool pendentes() const;

    FrmSaidaProducao *m_producao;
    db::Dataset *m_itens;
    db::Dataset *m_run;
    bool m_gravado = false;
};

} // namespace production
