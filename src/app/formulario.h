#pragma once

#include <QString>

class QAction;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QWidget;

namespace app {

// The labelled fields of a window laid out on a grid, in tab order: each
// field named and placed with its caption (the caption's buddy, so that
// its shortcut reaches the field). The caption stands
// - beside the field (Rotulo::AoLado): right-aligned in the column before
//   it, the field left-aligned after it; or
// - above the field (Rotulo::Acima), each field in a column of its own;
// `porLinha` fields to a line, the next field starting the next line.
//
//   app::Formulario f(new QGridLayout, app::Formulario::Rotulo::Acima, 4);
//   EDIT_RECEBIMENTO = f.campo(new app::EditData(this), u"EDIT_RECEBIMENTO"_s, u"RECEBIMENTO"_s);
class Formulario
{
public:
    enum class Rotulo { AoLado, Acima };

    explicit Formulario(QGridLayout *grade, Rotulo rotulo = Rotulo::AoLado, int porLinha = 1);

    // Names the field and puts it with its caption (none when empty) after
    // the fields before it; returns the field.
    template <class W>
    W *campo(W *w, const QString &nome, const QString &rotulo)
    {
        poe(w, nome, rotulo);
        return w;
    }
    // A widget right after the last field, on its line (the asterisk of a
    // required field, a name looked up); the next field is not moved.
    void aoLado(QWidget *w);
    // The last field is required: a red asterisk beside it.
    void obrigatorio();
    // The next field starts a line of its own.
    void quebraLinha();

    QGridLayout *grade() const { return m_grade; }
    // The caption of the last field.
    QLabel *ultimoRotulo() const { return m_ultimoRotulo; }

private:
    void poe(QWidget *w, const QString &nome, const QString &rotulo);

    QGridLayout *m_grade;
    Rotulo m_rotulo;
    int m_porLinha;
    int m_linha = 0;
    int m_coluna = 0;
    QWidget *m_ultimoCampo = nullptr;
    int m_ultimaLinha = 0; // where the last field stands
    int m_ultimaColuna = 0;
    int m_extras = 0; // widgets put beside the last field
    QLabel *m_ultimoRotulo = nullptr;
};

// Names the field and adds it to a row (laid out by `linha`) right after
// its caption (its buddy); returns the field.
QWidget *poeNaLinha(QBoxLayout *linha, QWidget *campo, const QString &nome, const QString &rotulo);
template <class W>
W *campoNaLinha(QBoxLayout *linha, W *campo, const QString &nome, const QString &rotulo)
{
    poeNaLinha(linha, campo, nome, rotulo);
    return campo;
}

// A field with its caption (its buddy) right above it, in a box of their
// own made in `pai`: the box, for a row of such fields or a form's row.
QWidget *campoRotulado(const QString &rotulo, QWidget *campo, QWidget *pai);

// The value of a total under a list: named, bold, right-aligned, wide
// enough for the largest sum; made in `pai`, laid out by the caller.
QLabel *valorDeTotal(QWidget *pai, const QString &nome);
// A total at the end of a footer row: its caption, then its value, which
// is returned.
QLabel *totalDoRodape(QBoxLayout *rodape, const QString &rotulo, const QString &nome, QWidget *pai);

// An item of a list's context menu (the list shows its actions on a right
// click or the Menu key), named; returns it.
QAction *acaoDaLista(QWidget *lista, const QString &nome, const QString &legenda);

} // namespace app
