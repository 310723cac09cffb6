#pragma once

#include "app/janela.h"

#include <QDate>

#include <functional>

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

namespace sales {

// The late-sale window ("Alterar Este Caixa" enters further sales on a day
// already open or closed). The window registers how it is opened, while
// the registration object lives, for example in its own .cpp:
//     sales::RegistroVendaAtrasada registro([](const QDate &) { ... exec() ... });
// The function receives the chosen day, which app::DataCaixaAlterado holds
// as well, shows the window modally and returns once the user has closed
// it; it runs with no transaction open. The cash window then posts that
// day again. Until a window is registered, "Alterar Este Caixa" only posts
// the day again. A second registration is a fault of the program and stops
// it at once.
using AbreVendaAtrasada = std::function<void(const QDate &dia)>;

class RegistroVendaAtrasada
{
public:
    explicit RegistroVendaAtrasada(AbreVendaAtrasada abre);
    ~RegistroVendaAtrasada();
    RegistroVendaAtrasada(const RegistroVendaAtrasada &) = delete;
    RegistroVendaAtrasada &operator=(const RegistroVendaAtrasada &) = delete;
};

// The registered late-sale window, or an empty function.
const AbreVendaAtrasada &vendaAtrasada();

// The sales cash days (menu "Abrir / Encerrar / Alterar Caixa"): the days
// of the last 60 days and the open one, newest first; a date for a new
// day; closing the selected day, and altering it (late sales, then the day
// posted again into the cash book).
class FrmChamaPedido : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmChamaPedido(QWidget *pai = nullptr);

    db::Dataset *Tb_Caixa = nullptr;
    QLabel *Label_Titulo = nullptr;
    app::GradeDados *Grid_Caixa = nullptr;
    app::EditData *EDIT_DATA = nullptr;        // "DATA" of a new day
    QPushButton *bt_Iniciar = nullptr;         // "INICIAR NOVO CAIXA"
    QAction *Encerrar_Este_Caixa = nullptr;    // the grid's context menu
    QAction *Alterar_Este_Caixa = nullptr;

    void bt_IniciarClick();
    void Encerrar_Este_CaixaClick();
    void Alterar_Este_CaixaClick();

private:
    // Reads the days again and stands on the one of that date.
    void leDias(const QDate &dia = {});
    void ajustaMenu();
};

} // namespace sales
