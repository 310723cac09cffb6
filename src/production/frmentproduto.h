#pragma once

#include "app/janelaentrada.h"

class QLabel;

namespace app {
class EditDecimal;
} // namespace app

namespace production {

// "Entrada de Creme": the cream taken in on a day, in kilograms. Every
// intake recorded, altered or deleted moves the stock of the cream product
// (CDCREME of the configuration) in the same transaction. The window does
// not open while no cream product is configured.
class FrmEntProduto : public app::JanelaEntrada
{
    Q_OBJECT

public:
    explicit FrmEntProduto(QWidget *pai = nullptr);

    db::Dataset *Q_Entradas = nullptr; // the intakes of the working date

    app::EditDecimal *Edit_Peso = nullptr;
    app::GradeDados *Grid_Entradas = nullptr;
    QLabel *lb_Total = nullptr;

    void GravarClick() override;

protected:
    void mostraLinha() override;
    void limpaCampos() override;
    QWidget *primeiroCampo() const override;
    void apaga(db::Transaction &tx, int chave) override;
    void calculaTotais() override;

private:
    int m_creme = 0;
};

} // namespace production
