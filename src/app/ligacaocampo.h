#pragma once

#include "app/campos.h"

#include <QFormLayout>
#include <QObject>
#include <QPointer>

#include <functional>

namespace db {
class Connection;
class Dataset;
} // namespace db

class QComboBox;
class QLabel;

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

} // namespace app
