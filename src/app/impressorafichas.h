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
// The first slip printed asks for it when there is none; the user may
// also only see the slips ("Visualizar") and print or save them from there.
namespace app {

struct ImpressoraFichas
{
    QString impressora;    // the print queue's name
    bool modoTexto = true; // dot-matrix text mode; false: painted
    // The user asked to see the slips first ("Visualizar"), in the
    // preview, from which they are printed or saved as PDF: no printer, and
    // nothing kept.
    bool visualizar = false;

    bool operator==(const ImpressoraFichas &) const = default;
};

QString caminhoImpressoraFichas();
// The choice kept, if any (a file without a printer's name is none).
std::optional<ImpressoraFichas> leImpressoraFichas();
bool gravaImpressoraFichas(const ImpressoraFichas &escolha);

// Whether the dialog offers "Visualizar" (not where the slips are shown
// already).
enum class ComVisualizar { Sim, Nao };

// The dialog of the choice: the system's print queues and the two ways of
// printing, opened on the choice given (or the system's default queue and
// the text mode); "Visualizar" whatever the queues. With no queue it says
// in one line how one is added; when the print service does not answer it
// says so.
class DlgImpressoraFichas : public QDialog
{
    Q_OBJECT

public:
    explicit DlgImpressoraFichas(const std::optional<ImpressoraFichas> &atual, QWidget *pai = nullptr,
                                 ComVisualizar visualizar = ComVisualizar::Sim);
    // What exec() returns on "Visualizar".
    static constexpr int kVisualizar = 2;
    ImpressoraFichas escolha() const;

    QComboBox *cbImpressora = nullptr;
    QRadioButton *rbTexto = nullptr;
    QRadioButton *rbGrafico = nullptr;
    QLabel *lbSemImpressoras = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btVisualizar = nullptr;
    QPushButton *btCancelar = nullptr;
};

QString textoSemImpressoras();

// Asks with the dialog, keeps the printer chosen and returns it (or
// "Visualizar", kept nowhere); nothing when the user cancels. A choice that
// cannot be kept is still returned, and the user told.
std::optional<ImpressoraFichas> escolheImpressoraFichas(QWidget *pai, ComVisualizar visualizar = ComVisualizar::Sim);
// The choice kept, or, when there is none, the one the user makes now.
std::optional<ImpressoraFichas> impressoraFichas(QWidget *pai, ComVisualizar visualizar = ComVisualizar::Sim);

QString textoImpressoraFichasNaoGravada(const QString &caminho);

// While it lives the program shows that it waits for the print service
// (the wait cursor): each call to it may take a few seconds
// (reports::kPrintServiceSeconds).
class EsperaImpressao
{
public:
    EsperaImpressao();
    ~EsperaImpressao();
    EsperaImpressao(const EsperaImpressao &) = delete;
    EsperaImpressao &operator=(const EsperaImpressao &) = delete;
};

} // namespace app
