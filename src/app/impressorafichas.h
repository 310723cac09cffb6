#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Which printer prints the suppliers' slips on this workstation, and how:
// a dot-matrix printer in its own text mode (the slip goes to its print
// queue raw, as the printer's commands) or any other printer (the slip
// painted as a page). Each user chooses once per workstation; the choice
// lives in ImpressoraFichas.INI beside the user's Corvena.INI:
//
//     [FICHAS]
//     IMPRESSORA=FICHAS
//     MODO=TEXTO            (or GRAFICO)
//
// The first slip printed asks for it when there is none.
namespace app {

struct ImpressoraFichas
{
    QString impressora;   // the print queue's name
    bool modoTexto = true; // dot-matrix text mode; false: painted

    bool operator==(const ImpressoraFichas &) const = default;
};

QString caminhoImpressoraFichas();
// The choice kept, if any (a file without a printer's name is none).
std::optional<ImpressoraFichas> leImpressoraFichas();
bool gravaImpressoraFichas(const ImpressoraFichas &escolha);

// The dialog of the choice: the system's print queues and the two ways of
// printing, opened on the choice given (or the system's default queue and
// the text mode).
class DlgImpressoraFichas : public QDialog
{
    Q_OBJECT

public:
    explicit DlgImpressoraFichas(const std::optional<ImpressoraFichas> &atual, QWidget *pai = nullptr);
    ImpressoraFichas escolha() const;

    QComboBox *cbImpressora = nullptr;
    QRadioButton *rbTexto = nullptr;
    QRadioButton *rbGrafico = nullptr;
    QLabel *lbSemImpressoras = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancelar = nullptr;
};

// Asks with the dialog, keeps what is chosen and returns it; nothing when
// the user cancels. A choice that cannot be kept is still returned, and the
// user told.
std::optional<ImpressoraFichas> escolheImpressoraFichas(QWidget *pai);
// The choice kept, or, when there is none, the one the user makes now.
std::optional<ImpressoraFichas> impressoraFichas(QWidget *pai);

QString textoImpressoraFichasNaoGravada(const QString &caminho);

} // namespace app
