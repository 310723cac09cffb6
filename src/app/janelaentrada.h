#pragma once

#include "app/janela.h"
#include "app/recusa.h"

#include <QDate>

#include <functional>

class QAction;
class QPushButton;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace app {

class EditData;
class GradeDados;

// The day-entry windows (milk, cream, purchases of products): the list of
// the entries of a date under an entry panel that opens only to type one.
// Browsing, "Entrada" (F4) opens the panel for a new entry, "Alterar" for
// the current one, "Deletar" (F6, or the list's menu) deletes it after two
// questions; while typing, "Cancelar" (F8) drops what was typed. Enter walks
// the fields and records on "Gravar". Closing while typing asks first.
//
// The window builds its fields into Painel_Entrada (with botaoGravar() last
// of them) and the rest of its layout (a QVBoxLayout of its own), names
// Edit_Data, sets the options, then calls inicia(), which adds the button
// bar at the foot and reads the first list. The entry itself (the values
// typed and the action function that writes them) is the window's.
class JanelaEntrada : public Janela
{
    Q_OBJECT

public:
    enum class Modo { Navegando, Inserindo, Alterando };

    explicit JanelaEntrada(QWidget *pai = nullptr);

    // --- components ---------------------------------------------------------
    EditData *Edit_Data = nullptr;         // built by the window
    QWidget *Painel_Selecao = nullptr;     // built by the window, when it has one
    QWidget *Painel_Entrada = nullptr;
    QPushButton *Gravar = nullptr;
    QAction *Apagar_Entrada = nullptr;     // on the list's menu
    QWidget *Navegador = nullptr;
    QPushButton *Entrada = nullptr;
    QPushButton *Alterar = nullptr;
    QPushButton *Deletar = nullptr;
    QPushButton *Cancelar = nullptr;
    QPushButton *Primeiro = nullptr;       // the movement buttons, when asked
    QPushButton *Anterior = nullptr;
    QPushButton *Proximo = nullptr;
    QPushButton *Ultimo = nullptr;
    QPushButton *Sair = nullptr;

    Modo modo() const { return m_modo; }
    // The date whose entries the list holds.
    QDate dataAtual() const { return m_data; }

    // --- actions ------------------------------------------------------------
    void EntradaClick();
    void AlterarClick();
    void DeletarClick();
    // Reads the panel and writes the entry (inserting or altering).
    virtual void GravarClick() = 0;
    void CancelarClick();
    void SairClick();

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    struct Opcoes
    {
        QString campoChave = QStringLiteral("CD_ENTRADA");
        // The second question before a deletion (the stock it lowers).
        QString perguntaDeletar;
        QString textoApagar = QStringLiteral("Apagar este Entrada"); // the list's menu item
        // Entries a payment sheet settles (PAGO = 'S') are neither altered
        // nor deleted: this text says why. Empty: no entry is ever settled.
        QString textoPaga;
        bool botoesRegistro = true; // "Primeiro" ... "Último" in the bar
        // The list is the one of the date in Edit_Data, read again as soon as
        // another date is taken (otherwise the window reads it on demand).
        bool segueData = true;
        // Entering the date field, or another date taken, drops the entry
        // being typed (otherwise the entry goes to the new date).
        bool dataCancela = false;
        // "Cancelar" reads the list again (otherwise the list stays, its
        // current row shown).
        bool releAoCancelar = true;
    } opcoes;

    // At the end of the window's constructor: the bar, the list's menu, the
    // handlers, and the first list (today's, when it follows the date).
    void inicia(db::Dataset *lista, GradeDados *grade);
    // "Gravar", the last field of the entry panel (the window lays it out).
    QPushButton *botaoGravar();

    // Reads the entries of the date, which becomes the current one.
    void abreDia(const QDate &dia);
    // After a new entry: the list brought up to date by the entries stored
    // since it was read (this one and those of other workstations), not
    // read again whole unless something else changed; the totals again.
    void leNovas();
    // The list's current row in the fields while browsing, or the fields
    // emptied when there is none.
    void atualizaCampos();
    // Panel, list and buttons after the mode; foco takes the focus when the
    // panel opens.
    void ajustaBotoes(QWidget *foco = nullptr);
    // Back to browsing, the list read again where it stands.
    void navega();
    // The entry being altered (0 while inserting).
    int chave() const { return m_chave; }

    // A save refused (settled or changed at another workstation meanwhile):
    // browsing what the database holds, the refusal told.
    void recusada(const Recusa &recusa);

    // --- the window's steps -------------------------------------------------
    // The current row (there is one) in the fields.
    virtual void mostraLinha() = 0;
    virtual void limpaCampos() = 0;
    // The field that takes the focus as the panel opens (after the mode).
    virtual QWidget *primeiroCampo() const = 0;
    // Deletes the entry in the transaction.
    virtual void apaga(db::Transaction &tx, int chave) = 0;
    // The totals under the list, after each reading.
    virtual void calculaTotais() {}
    // Reads the list again, where it stands.
    virtual void releLista();
    // Checked before a new entry; false says why and opens nothing.
    virtual bool podeEntrar() { return true; }
    // Enter on a control of the window's own, before the focus moves on;
    // true when that was the whole of it.
    virtual bool teclaEnter(QWidget *) { return false; }

    bool FormClose() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void DataAlterada();
    // The list stands on an entry that may be altered or deleted; otherwise
    // the user is told why (textoVazia for an empty list).
    bool linhaLivre(const QString &textoVazia) const;

    db::Dataset *m_lista = nullptr;
    GradeDados *m_grade = nullptr;
    Modo m_modo = Modo::Navegando;
    QDate m_data;
    int m_chave = 0;
};

} // namespace app
