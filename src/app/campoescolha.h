#pragma once

#include "app/ligacaocampo.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace app {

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

} // namespace app
