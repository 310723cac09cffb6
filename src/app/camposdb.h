#pragma once

#include "app/campos.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace db {
class Connection;
class Dataset;
class DatasetModel;
struct Field;
} // namespace db

class QKeyEvent;
class QLabel;
class QToolButton;

// Widgets tied to a field of a cached dataset: they show the current row's
// value, and what the user types goes into the row being inserted or
// altered (at the latest when it is posted).

namespace app {

// The tie itself; owned by the widget.
class LigacaoCampo : public QObject
{
    Q_OBJECT

public:
    // Without `le` the widget only shows the field.
    LigacaoCampo(QWidget *widget, db::Dataset *dataset, const QString &campo,
                 std::function<void(const QVariant &)> mostra, std::function<QVariant()> le);
    db::Dataset *dataset() const { return m_dataset; }
    const QString &campo() const { return m_campo; }
    // Dataset to widget.
    void atualiza();
    // Widget to dataset, when the dataset is editing.
    void grava();
    // Called by the widget whenever the user changes it.
    void editado() { grava(); }
    // Runs once the dataset is open and the field known (widths, limits).
    std::function<void()> aoAbrir;

private:
    QPointer<db::Dataset> m_dataset;
    QString m_campo;
    std::function<void(const QVariant &)> m_mostra;
    std::function<QVariant()> m_le;
    bool m_gravando = false;
    bool m_mostrando = false;
};

// The tie of a widget, if it has one.
LigacaoCampo *ligacaoDe(QWidget *widget);

// Ties for each kind of input widget. Text edits take the column's width as
// their limit.
LigacaoCampo *liga(EditTexto *edit, db::Dataset *ds, const QString &campo);
LigacaoCampo *liga(EditDecimal *edit, db::Dataset *ds, const QString &campo);
// The decimals and the range of a decimal edit from its column of a
// dataset: a NUMERIC's decimals, and the digits its declaration keeps (the
// digits its storage holds, 4, 9 or 18, when the database does not say); a
// DOUBLE PRECISION keeps the edit's decimals and takes 15 digits.
void ajustaAoCampo(EditDecimal *edit, const db::Dataset &ds, const QString &campo, bool decimaisDoCampo = true);
// The same for a free edit, tied to no dataset, whose value an action
// stores into a column of a table: it never takes more digits than the
// column holds.
void ajustaAColuna(EditDecimal *edit, db::Connection *conexao, const QString &tabela, const QString &coluna,
                   bool decimaisDaColuna = true);
LigacaoCampo *liga(EditData *edit, db::Dataset *ds, const QString &campo);
// Stores only the digits.
LigacaoCampo *liga(EditMascara *edit, db::Dataset *ds, const QString &campo);
LigacaoCampo *liga(CaixaSN *caixa, db::Dataset *ds, const QString &campo);
// A fixed list: stores the item's first `prefixo` characters (all of it when
// 0) and shows the item that starts with the stored value.
LigacaoCampo *liga(QComboBox *lista, db::Dataset *ds, const QString &campo, int prefixo = 0);
// A read-only label showing the value with a display format.
LigacaoCampo *liga(QLabel *rotulo, db::Dataset *ds, const QString &campo, const QString &formato = {});
// A picture (BLOB) shown stretched in a label.
LigacaoCampo *ligaImagem(QLabel *imagem, db::Dataset *ds, const QString &campo);

// A new input widget, named, tied to a column of the dataset and put on the
// next row of a group of fields; constructor arguments (a mask, a caption)
// come last.
template <class W, class... Args>
W *campoLigado(QFormLayout *grupo, db::Dataset *ds, const QString &nome, const QString &rotulo,
               const QString &coluna, int largura, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(nome);
    if (largura > 0)
        w->setMaximumWidth(largura);
    grupo->addRow(rotulo, w);
    liga(w, ds, coluna);
    return w;
}

// The text a required-field check reads from any input widget.
QString textoDoCampo(const QWidget *campo);

// A search box over a list: every change of its text moves the dataset to
// the first row whose field begins with the text, ignoring case; an empty
// text, or one that no row begins with, leaves the row where it is.
void ligaBusca(QLineEdit *busca, db::Dataset *ds, const QString &campo);

// A drop-down list of the rows of another dataset: shows one column, stores
// the key column.
class ComboLookup : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboLookup(QWidget *pai = nullptr);
    void setLista(db::Dataset *lista, const QString &campoChave, const QString &campoExibido);
    QVariant chave() const;
    void setChave(const QVariant &chave);
    // Fills the list again from the dataset (it follows its reopening).
    void recarrega();

Q_SIGNALS:
    void escolhido();

private:
    QPointer<db::Dataset> m_lista;
    QString m_chave, m_exibido;
    bool m_carregando = false;
};
LigacaoCampo *liga(ComboLookup *lookup, db::Dataset *ds, const QString &campo);

// A key chosen in a selection dialog, or typed: the code typed is looked
// up in the list as it is typed (chave() follows it) and taken when the
// field is left (escolhido), a code the list does not hold is refused with
// a message; F2, the blank or the button opens the dialog. The field says
// so when empty. It may show a column of the chosen row (its name) beside
// the code.
class CampoEscolha : public QWidget
{
    Q_OBJECT

public:
    struct Coluna
    {
        QString campo;
        QString titulo;
    };
    explicit CampoEscolha(QWidget *pai = nullptr);
    void setLista(db::Dataset *lista, const QString &campoChave, const QString &titulo, const QVector<Coluna> &colunas);
    // The column of the list shown beside the code ("NOME").
    void setCampoNome(const QString &campo);
    QVariant chave() const { return m_valor; }
    void setChave(const QVariant &chave);
    QString texto() const;
    QLineEdit *editor() const { return m_editor; }
    QToolButton *botao() const { return m_botao; }
    // The name shown beside the code (a label, empty without setCampoNome).
    QLabel *nome() const { return m_nome; }
    // Opens the selection dialog; true when a row was chosen.
    bool escolhe();
    // A choice that may be taken back (a filter: all when empty): Delete or
    // Backspace empties the field, and escolhido() tells it.
    void setLimpavel(bool on);
    // Opens the selection dialog as soon as the field is entered (Enter,
    // Tab, a click, the window putting the focus there), not when the focus
    // only comes back to it from a closed dialog.
    void setAbreAoEntrar(bool on) { m_abreAoEntrar = on; }

Q_SIGNALS:
    void escolhido();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void codigoDigitado();
    void codigoConfirmado();
    void mostraNome();

    bool m_abreAoEntrar = false;
    bool m_limpavel = false;
    QLineEdit *m_editor;
    QToolButton *m_botao;
    QLabel *m_nome;
    QPointer<db::Dataset> m_lista;
    QString m_campoChave, m_titulo, m_campoNome;
    QVector<Coluna> m_colunas;
    QVariant m_valor;
    // what escolhido last told (or the row showed): a typed code is told
    // when it differs
    QVariant m_anunciado;
    bool m_escolhendo = false;
    bool m_saidaParaOutraJanela = false;
};
LigacaoCampo *liga(CampoEscolha *escolha, db::Dataset *ds, const QString &campo);

// Edits grid cells: the decimal comma for amounts, upper case for texts.
class DelegadoDados : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;
};

// The grid of a dataset: whole rows selected, the current row following
// the dataset both ways, check-box columns for "S"/"N", read-only unless a
// column says otherwise. Its context menu ends with "Exportar para planilha
// (CSV)…" after the window's own actions; a window that pops a menu of its
// own (Qt::CustomContextMenu) adds acaoExportar() to it.
class GradeDados : public QTableView
{
    Q_OBJECT

public:
    explicit GradeDados(QWidget *pai = nullptr);
    QAction *acaoExportar() const { return m_exportar; }
    virtual void setDataset(db::Dataset *ds);
    db::Dataset *dataset() const { return m_dataset; }
    db::DatasetModel *modelo() const;
    // Widths of the columns in characters, from the model's columns; a
    // column without one gets what its values take.
    void ajustaColunas();
    // Wide enough to show every column.
    QSize sizeHint() const override;
    // The column that takes the width the others leave (a chooser's name);
    // the last one does when none is given.
    void setColunaElastica(const QString &campo);

    // The cursor and the cell being typed (rows typed into a grid: see
    // GradeLancamento).
    // The field of the current column; empty when there is none.
    QString campoAtual() const;
    // The text of the cell being typed goes into the row (which starts being
    // edited) and the cell closes; nothing happens when no cell is open.
    void confirmaEdicao();
    // Puts the cursor on the field's column in the current row.
    void vaiParaColuna(const QString &campo);
    // The grid or the cell being typed has the focus.
    bool temFoco() const;

Q_SIGNALS:
    void duploClique();
    void tituloClicado(const QString &campo);

protected:
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void actionEvent(QActionEvent *evento) override;

private:
    void segueDataset();
    int larguraDaColuna(int coluna) const;

    QAction *m_separador;
    QAction *m_exportar;

    QPointer<db::Dataset> m_dataset;
    QString m_elastica;
    bool m_sincronizando = false;
    int m_mudando = 0;
};

// The keys of a chooser's search box, the same in every chooser: Enter
// takes the list's current row (escolhe), Down, Up, Page Down and Page Up
// move the list. True when the key was one of them.
bool teclaDaBusca(const QKeyEvent *tecla, GradeDados *lista, const std::function<void()> &escolhe);

// A modal list to choose a row of a dataset from, with a search box over
// the first text column; the dataset stays on the chosen row.
class DialogoEscolha : public QDialog
{
    Q_OBJECT

public:
    DialogoEscolha(db::Dataset *lista, const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                   QWidget *pai = nullptr);
    GradeDados *grade() const { return m_grade; }
    QLineEdit *busca() const { return m_busca; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    GradeDados *m_grade;
    QLineEdit *m_busca;
};

// Opens the selection dialog over `lista`, on the row whose `campoChave`
// is `atual` when there is one; the chosen row's key, or nothing when the
// dialog was left without a choice.
std::optional<QVariant> escolheNaLista(db::Dataset *lista, const QString &campoChave, const QVariant &atual,
                                       const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                                       QWidget *pai);

} // namespace app
