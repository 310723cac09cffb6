#pragma once

#include "app/camposdb.h"
#include "app/janela.h"
#include "app/recusa.h"

#include <QMetaObject>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace app {

// The grid that rows are typed into, one after another (cash-book entries,
// production lines, stock and price corrections).
//
// - Enter walks the typed columns in the order declared; on the last one of
//   a complete row it records the row and starts the next one (at the top
//   or at the end), or, in a grid that never adds rows, goes down a row.
//   An incomplete row sends the cursor back to its first typed column.
//   Enter on an empty grid, Insert, and the first key typed into an empty
//   grid start a row.
// - A row is recorded whenever the cursor leaves it: Enter at its end, the
//   arrow and page keys, a click on another row, and a post of the dataset
//   made by anything else (the dataset moved by the window).
// - Recording: an untouched new row is dropped without a word; a refused
//   row stays as typed, with a message and the cursor back on the field the
//   refusal names; any other is written by the window's action call and
//   kept in the list (or withdrawn when the call did not store it).
// - Leaving the grid while a row is being typed asks first; closing the
//   window or leaving a tab asks through abandona().
// - A chooser column is never typed into: a blank or F2 opens its
//   selection dialog, and the focus comes back to the grid afterwards.
//
// The window declares its dataset (with its columns), then the typed
// columns, the options and the hooks. The grid owns its dataset's
// BeforePost and AfterPost handlers.
class GradeLancamento : public GradeDados, public PreviaTeclas
{
    Q_OBJECT

public:
    // A column the user types (or chooses) into.
    struct Coluna
    {
        enum class Editor { Texto, Decimal, Data, Escolha };
        // What opens a chooser's dialog; true when the row took a choice.
        using Escolhe = std::function<bool(db::Dataset &linha, QWidget *pai)>;

        QString campo;            // the grid column, by the field it shows
        Editor editor = Editor::Texto;
        bool maiusculas = true;   // Texto: letters in upper case while typing
        int decimais = 2;         // Decimal: the places kept
        QString campoValor;       // Escolha: the field the choice is stored in
        Escolhe escolhe;          // Escolha: the dialog

        // The field whose value the row holds for this column.
        QString campoDoValor() const { return campoValor.isEmpty() ? campo : campoValor; }

        static Coluna texto(const QString &campo, bool maiusculas = true);
        static Coluna decimal(const QString &campo, int decimais = 2);
        static Coluna data(const QString &campo);
        // A value chosen in a dialog of the window's own; the column may show
        // another field (a lookup of the value).
        static Coluna escolha(const QString &campo, const QString &campoValor, Escolhe escolhe);
        // A value chosen in the selection dialog over the rows of `lista`
        // (titled, with its columns and a search box): the chosen row's
        // `campoChave` goes into `campoValor`.
        static Coluna escolha(const QString &campo, const QString &campoValor, db::Dataset *lista,
                              const QString &campoChave, const QString &titulo,
                              const QVector<CampoEscolha::Coluna> &colunas);
    };

    struct Opcoes
    {
        // New rows start at the top of the list (else at the end).
        bool novaNoTopo = false;
        // False: the rows of the list are only edited, never added.
        bool acrescenta = true;
        // Asked (information, Yes/No) when the focus leaves the grid while a
        // row is being typed: Yes records it, No discards it and brings the
        // focus back. Empty: the row is recorded without a question.
        QString perguntaAoSair = QStringLiteral(" Salva Ultimas Alterações ?");
    } opcoes;

    // --- hooks ------------------------------------------------------------
    // Whether Enter on the last typed column records the row and moves on;
    // unset: always.
    std::function<bool(const db::Dataset &linha)> linhaCompleta;
    // Whether a new row is untouched (dropped without a word); unset: every
    // typed column empty.
    std::function<bool(const db::Dataset &linha)> linhaEmBranco;
    // Why the row may not be recorded, if it may not: the message is shown
    // (information) and the cursor goes to the refusal's field; the row
    // stays as typed.
    std::function<std::optional<Recusa>(const db::Dataset &linha)> recusaLinha;
    // How a refusal of the row is shown, when not as information with OK;
    // the cursor goes to the refusal's field afterwards all the same.
    std::function<void(const Recusa &recusa)> avisoRecusa;
    // Writes the row being recorded, still in editing so its values can be
    // read: the window's action call in its own transaction. True when
    // stored: the grid posts the row into the list as it stands (the hook
    // may set the key the database gave) and takes it as written. False: not
    // stored; the grid withdraws the row (a new one goes, an altered one
    // shows what it held). A Recusa thrown is shown as recusaLinha's and
    // keeps the row; any other error keeps it too. The hook leaves the
    // dataset's state alone. Unset: the row is only posted into the list,
    // for the window to apply later.
    std::function<bool(db::Dataset &linha)> gravaLinha;
    // After a row was written (true) or withdrawn (false): the window reads
    // back what depends on it. Comes on the next turn when the dataset was
    // posted by something else.
    std::function<void(bool gravada)> depoisDeGravar;

    explicit GradeLancamento(QWidget *pai = nullptr);
    ~GradeLancamento() override;

    void setDataset(db::Dataset *ds) override;
    // The typed columns, in the order Enter walks them; the grid's other
    // columns become read-only. Declared after the dataset's columns.
    void setColunas(const QVector<Coluna> &colunas);
    const QVector<Coluna> &colunas() const { return m_colunas; }
    // The declaration of a grid column, when it is typed.
    const Coluna *colunaTipada(int colunaDoModelo) const;

    // --- actions ----------------------------------------------------------
    // Records the row being typed (see above); true when no row is left
    // being typed.
    bool registraLinha();
    // Records the row being typed and starts a new one, cursor on the first
    // typed column.
    void novaLinha();
    // The row being typed is settled before the list is read again: an
    // untouched one dropped, any other asked about as on leaving the grid.
    void perguntaSalvar();
    // Confirms the cell being typed and drops an untouched new row; true
    // when a row is still being typed.
    bool linhaPendente();
    // Leaving the rows being typed in these grids behind (closing the
    // window, another tab): one question ("Os dados estão sendo alterados no
    // momento ! ..."); Yes discards them all, No keeps them (false).
    static bool abandona(std::initializer_list<GradeLancamento *> grades);

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;

private:
    // Only the typed columns are edited in their cells.
    void aplicaColunas();
    bool teclaNaGrade(QKeyEvent *evento);
    // The typed column Enter goes to from the current one; -1 at the end.
    int proximaTipada() const;
    void vaiParaPrimeira();
    void fimDaLinha();
    void abreEscolha(const Coluna &coluna);
    bool emBranco() const;
    // Shows the refusal and puts the cursor on its field.
    void mostraRecusa(const Recusa &recusa);
    // Runs the checks and the action call; false when the row stays.
    bool confereEGrava(bool &gravada);
    // The row under a click: the row being typed is recorded first; false
    // when it stays (the click is spent).
    bool saiDaLinhaPara(const QPoint &ponto);
    void antesDePostar();
    void depoisDePostar();
    void avisaDepois(bool gravada);
    PreviaTeclas *previaDaJanela() const;
    QWidget *janelaDona() const;

    QVector<Coluna> m_colunas;
    bool m_gravando = false;   // the grid's own post of a recorded row
    bool m_gravadaFora = false; // a row posted by something else was written
    QMetaObject::Connection m_foco;
};

} // namespace app
