#pragma once

#include "app/gradelancamento.h"
#include "app/janela.h"
#include "app/registrooperacoes.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace db {
class Dataset;
}

namespace app {

class EditTexto;

// A window whose rows are corrected by hand in a grid (supplier prices and
// debits, product stock): a band with its title, a search box when asked
// and "&Sair", over a grid that only edits the rows it lists and never
// adds one. What is typed stays in the window's copy of the rows and is
// written when the window closes: only the cells the user changed, in one
// transaction, and a row only while the cells changed in it still hold, in
// the database, what was read (changes elsewhere to its other cells, a
// sale moving the stock, do not block it). When the write is refused the
// window stays open: rows changed elsewhere are read again, what was typed
// in them dropped and their names told; the other changes stay pending.
// Closing again asks whether to drop those ("Os dados estão sendo
// alterados ..."); No writes them. A number cell emptied by the user is
// refused as the cursor leaves its row (an empty price is no price).
//
// The window names its components, declares its dataset (with its
// columns), sets the options, then calls inicia().
class FormCorrecao : public Janela
{
    Q_OBJECT

public:
    explicit FormCorrecao(QWidget *pai = nullptr);

    // --- components ---------------------------------------------------------
    QWidget *Painel_Titulo = nullptr;
    QLabel *lb_Titulo = nullptr;
    QLabel *Label_consulta = nullptr;   // only when the window searches
    EditTexto *Edit_consulta = nullptr;
    QPushButton *Sair = nullptr;
    GradeLancamento *Grid_Correcao = nullptr;

    struct Opcoes
    {
        QString titulo;       // the band's text
        QString campoBusca;   // the search box locates on this column
        QString rotuloBusca = QStringLiteral("CONSULTA POR FORNECEDOR");
        QString campoNome = QStringLiteral("NOME"); // names a refused row
        // The text that tells the rows changed elsewhere by their names
        // (app::textoLinhasAlteradas when not given).
        std::function<QString(const QStringList &nomes)> textoLinhasAlteradas;
        // The action as the record of who did what names it
        // (app::operacao::EstoqueCorrigido...), and the registry whose rows
        // are corrected: each write records a row for every row it
        // corrects, named by its code and name, each amount by its column
        // from what it was to what was typed ("PREÇO DE 0,45 PARA 0,50").
        QString acaoRegistro;
        Cadastro cadastroRegistro = Cadastro::Fornecedor;
        // Columns whose correction is another action (a supplier's debit
        // is a balance corrected, beside his price): by the column's field.
        QHash<QString, QString> acaoDoCampo;
    } opcoes;

    // Builds what the options ask for and opens the dataset; the typed
    // columns in the order Enter walks them.
    void inicia(db::Dataset *tabela, const QVector<GradeLancamento::Coluna> &colunas);
    db::Dataset *tabela() const { return m_tabela; }

    // Writes what was typed (the row being typed first); false when it was
    // refused: the message was shown and the window keeps the rows.
    bool gravaAlteracoes();
    void SairClick();

    QString textoNumeroVazio(const QString &coluna) const;

protected:
    // The band, for controls of the window's own after the search box.
    QHBoxLayout *banda() const { return m_banda; }
    bool FormClose() override;

private:
    // The refusal of a number cell the user emptied in the row being typed.
    std::optional<Recusa> numeroEsvaziado(const db::Dataset &linha) const;

    db::Dataset *m_tabela = nullptr;
    QHBoxLayout *m_banda = nullptr;
    // The amounts typed since the last write, by row: what the record says
    // of the write (each row's amounts, by their columns' titles, from what
    // was read to what was typed).
    struct Digitado;
    QList<ValorRegistrado> valoresDe(const Digitado &d, const QString &acao) const;

    QVector<QVariant> m_lidos; // the typed cells of the row as they were when its editing began
    struct Digitado
    {
        QVariant chave;
        struct Valor
        {
            QString campo;
            QVariant valor; // as typed
            QVariant antes; // as read from the database
            int decimais;
        };
        QList<Valor> valores;
    };
    QList<Digitado> m_digitados;
    bool m_recusada = false;   // the last write was refused
};

} // namespace app
