#pragma once

#include "app/janelaconsulta.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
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
// It opens on today's operations. Under the list, the operation the list is
// on in full, its keys and each of its values on a line of their own, as
// long as they are. Only a master user opens it; the others are told so.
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
    QPlainTextEdit *Mem_Detalhe = nullptr; // the current row in full

    void LocalizarClick() override;
    void ImprimirClick() override;
};

// The message a user who is not master reads instead of the window.
QString textoSomenteMaster();

// The current row of `registro` (a dataset of the window's query) in full,
// one line for each of: the moment, the user and the workstation, the
// action, the keys, and each value.
QString detalheDaOperacao(const db::Dataset &registro);

// The list as printed: its period and choices in the title, one row per
// row of `registro` (a dataset of the window's query), its keys and values
// whole, on as many lines as they take.
void montaImpRegistro(reports::PageReport &relatorio, const db::Dataset &registro, const QString &periodo,
                      const QString &usuario, const QString &acao, const QString &razaoSocial);

} // namespace accesscontrol
