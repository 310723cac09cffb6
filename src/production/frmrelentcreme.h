#pragma once

#include "app/janelaconsulta.h"

#include <QDate>

class QLabel;
class QPushButton;
class QTabWidget;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace production {

// "Relatório de Entrada de Creme": the cream taken in between two dates,
// with its total, listed and printed.
class FrmRelEntCreme : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmRelEntCreme(QWidget *pai = nullptr);

    db::Dataset *Q_Creme = nullptr;

    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Creme = nullptr; // "Relatório de Creme"
    app::EditData *Edit_DataInicial = nullptr;
    app::EditData *Edit_DataFinal = nullptr;
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Creme = nullptr;
    QLabel *lb_Total = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

protected:
    bool FormClose() override;

private:
    // the period of the last search
    QDate m_inicio;
    QDate m_fim;
};

} // namespace production
