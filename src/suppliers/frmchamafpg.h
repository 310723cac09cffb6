#pragma once

#include "app/janela.h"

class QAction;
class QLabel;
class QPushButton;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace suppliers {

// The way into the supplier payment sheets (menu "Pagar Fornecedores"): the
// sheets by date, a new sheet for a date, a sheet's milk or products
// opened, a sheet being built deleted.
class FrmChamaFPG : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmChamaFPG(QWidget *pai = nullptr);

    db::Dataset *Tb_Folhas = nullptr;
    QLabel *Label_Titulo = nullptr;
    app::EditData *EDIT_DATA = nullptr;             // "DATA FOLHA"
    QPushButton *Bt_CriarFolha = nullptr;           // "Criar Nova Folha"
    app::GradeDados *Grid_Folhas = nullptr;
    QAction *Visualizar_Folha_Leite = nullptr;      // the list's context menu
    QAction *Visualizar_Folha_Produtos = nullptr;
    QAction *Apagar_Folha = nullptr;

    void Bt_CriarFolhaClick();
    void Visualizar_Folha_LeiteClick();
    void Visualizar_Folha_ProdutosClick();
    void Apagar_FolhaClick();

private:
    // Hands the sheet to the window W (a sheet window of another sheet is
    // closed first) and closes; false when that window stays open.
    template <class W>
    bool abreFolha(const QDate &data, bool lancada);
    template <class W>
    bool liberaJanela();
    void segueLista();
};

} // namespace suppliers
