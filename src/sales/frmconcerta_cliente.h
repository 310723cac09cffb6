#pragma once

#include "app/janela.h"

class QLabel;
class QPushButton;

namespace app {
class EditTexto;
class GradeLancamento;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// The customers' balances corrected by hand: the balance typed over in a
// grid, every change written when the window closes.
class FrmConcerta_Cliente : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmConcerta_Cliente(QWidget *pai = nullptr);

    db::Dataset *Tb_Cliente = nullptr;

    QLabel *Painel_Titulo = nullptr;
    QLabel *Label_consulta = nullptr;
    app::EditTexto *Edit_consulta = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeLancamento *Grid_Clientes = nullptr;

    // A balance changed at another workstation since it was read.
    static QString textoDebitoAlterado(const QString &nome);
    // A balance left empty.
    static QString textoDebitoVazio();

protected:
    // Writes the balances typed; a refusal keeps the window open.
    bool FormClose() override;
};

} // namespace sales
