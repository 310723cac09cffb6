#pragma once

#include "app/janelaconsulta.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

namespace accesscontrol {

// "Registro de Operações": who recorded, changed or deleted what, and who
// logged in or was refused, over a period, for one user or all, for one
// action or all; the list to preview (print, PDF) and to a spreadsheet.
// Only a master user opens it; the others are told so.
class FrmRegistroOperacoes : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmRegistroOperacoes(QWidget *pai = nullptr);

    db::Dataset *Q_Registro = nullptr;
    QLabel *Label_Titulo = nullptr;
    app::EditData *EDIT_DTINICIAL = nullptr;
    app::EditData *EDIT_DTFINAL = nullptr;
    QComboBox *CB_Usuario = nullptr; // "(TODOS)" first, then the logins
    QComboBox *CB_Acao = nullptr;    // "(TODAS)" first, then the actions
    QPushButton *Localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::GradeDados *Grid_Registro = nullptr;
    QLabel *lb_Total = nullptr;      // how many rows are listed

    void LocalizarClick() override;
    void ImprimirClick() override;
};

// The message a user who is not master reads instead of the window.
QString textoSomenteMaster();

// The list as printed: its period and choices in the title, one line per
// row of `registro` (a dataset of the window's query).
void montaImpRegistro(reports::PageReport &relatorio, const db::Dataset &registro, const QString &periodo,
                      const QString &usuario, const QString &acao, const QString &razaoSocial);

} // namespace accesscontrol
