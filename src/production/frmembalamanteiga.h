#pragma once

#include "app/janela.h"
#include "db/decimal.h"
#include "production/producao.h"

#include <QDate>
#include <QList>

class QLabel;
class QPushButton;

namespace app {
class EditData;
class EditDecimal;
class GradeLancamento;
} // namespace app

namespace db {
class Dataset;
}

namespace production {

// "EMBALAMENTO DE MANTEIGA": the bulk butter packed on a day into retail
// units. A packing run is a run of the butter type whose one output line
// (category "S") is the bulk butter taken and whose items are the packed
// products; the database moves both stocks when it is written. The bulk
// taken must weigh exactly what was packed. The window does not open while
// the butter type, the bulk-butter product or the cream product is not
// configured.
class FrmEmbalaManteiga : public app::Dialogo
{
    Q_OBJECT

public:
    explicit FrmEmbalaManteiga(QWidget *pai = nullptr);

    db::Dataset *Tb_Producao = nullptr; // the packing runs of the date (the first is used)
    db::Dataset *Tb_Saida = nullptr;    // its bulk-butter line
    db::Dataset *Tb_Itens = nullptr;    // its packed items
    db::Dataset *Tb_Produto = nullptr;  // names, units and unit weights

    app::EditData *Edit_Data = nullptr; // "DATA FABRICAÇÃO"
    QPushButton *Gravar = nullptr;
    QPushButton *Sair = nullptr;
    QWidget *Painel_Campos = nullptr;
    app::EditDecimal *Edit_Granel = nullptr; // "QUANT A GRANEL (KG)"
    QLabel *lb_TotalUnidades = nullptr;      // "TOTAL (UNIDADES)"
    QLabel *lb_Peso = nullptr;               // "PESO (FAB)"
    app::GradeLancamento *Grid_Itens = nullptr;

    // Set while the loaded date's run is open for changes.
    bool editando() const { return m_editando; }

    void GravarClick();
    bool FormKeyDown(QKeyEvent *evento) override;
    // Opens the run of the date (a new one when it has none) for changes.
    void abreDia(const QDate &dia);

    // The rule of the menu item: the three codes configured, or a message
    // naming the one missing.
    static bool configurada(bool aberta);

protected:
    void showEvent(QShowEvent *evento) override;
    bool FormClose() override;

private:
    bool escolheProduto(db::Dataset &item);
    void tiraItensVazios();
    void calculaTotais();
    // The weight of the items packed, to the cent.
    db::Decimal pesoEmbalado() const;
    void avisaEstoque();
    void editaCampos(bool ligado);
    void DataAlterada();

    Configuracao m_config;
    QDate m_dia;
    QList<int> m_vistas;                  // the date's packing runs when loaded
    db::Decimal m_granelGravado{0, 2};    // the bulk the stored line holds
    bool m_editando = false;
};

} // namespace production
