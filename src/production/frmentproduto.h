#pragma once

#include "app/janela.h"
#include "db/decimal.h"

#include <QDate>

class QAction;
class QLabel;
class QPushButton;

namespace app {
class EditData;
class EditDecimal;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace production {

// "Entrada de Creme": the cream taken in on a day, in kilograms. Every
// intake recorded, altered or deleted moves the stock of the cream product
// (CDCREME of the configuration) in the same transaction. The window does
// not open while no cream product is configured.
class FrmEntProduto : public app::Janela
{
    Q_OBJECT

public:
    enum class Modo { Navegando, Inserindo, Alterando };

    explicit FrmEntProduto(QWidget *pai = nullptr);

    db::Dataset *Q_Entradas = nullptr; // the intakes of the working date

    app::EditData *Edit_Data = nullptr;
    QWidget *Painel_Entrada = nullptr;
    app::EditDecimal *Edit_Peso = nullptr;
    QPushButton *Gravar = nullptr;
    app::GradeDados *Grid_Entradas = nullptr;
    QAction *Apagar_Entrada = nullptr;
    QLabel *lb_Total = nullptr;
    QPushButton *Entrada = nullptr;
    QPushButton *Alterar = nullptr;
    QPushButton *Deletar = nullptr;
    QPushButton *Cancelar = nullptr;
    QPushButton *Sair = nullptr;

    Modo modo() const { return m_modo; }
    QDate dataAtual() const { return m_data; }

    void EntradaClick();
    void AlterarClick();
    void DeletarClick();
    void GravarClick();
    void CancelarClick();
    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    bool FormClose() override;

private:
    void abreDia(const QDate &dia);
    void mostraLinha();
    void ajustaBotoes();
    void DataAlterada();

    int m_creme = 0;
    Modo m_modo = Modo::Navegando;
    QDate m_data;
    int m_chave = 0; // the intake under the cursor while browsing
};

} // namespace production
