#pragma once

#include "app/camposdb.h"
#include "app/janela.h"
#include "db/database.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace app {
class EditData;
}

namespace production {

// The frame of the production reports' windows: one tab, a row with what
// the user chooses and the buttons "&Localizar" (when the report searches),
// "Imprimir " and "&Sair", a title bar, and below it what the window puts
// in corpo() (its grids and totals). Enter moves to the next field.
class JanelaRelatorio : public app::Janela
{
    Q_OBJECT

public:
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Relatorio = nullptr;
    QLabel *Panel_Titulo = nullptr;
    QPushButton *Localizar = nullptr; // absent when the report lists everything at once
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    app::EditData *Edit_DataInicial = nullptr; // the period, when the report searches one
    app::EditData *Edit_DataFinal = nullptr;

    virtual void LocalizarClick() {}
    virtual void ImprimirClick() = 0;
    void SairClick();

protected:
    JanelaRelatorio(const QString &aba, const QString &barraTitulo, bool localiza, QWidget *pai);

    // The row of choices, before the buttons.
    QHBoxLayout *selecao() const { return m_selecao; }
    QVBoxLayout *corpo() const { return m_corpo; }

    // "DATA INICIAL" and "DATA FINAL" in the row of choices.
    void campoPeriodo();
    // Both dates typed; otherwise the user is told and false.
    bool periodoPreenchido() const;
    // The list read again with these values of its parameters.
    static void reabre(db::Dataset *lista, const db::Params &parametros);
    // A chooser of the row of choices, emptied again with Delete, and the
    // label beside it that shows the name of what was chosen (the field
    // `exibido` of the row chosen).
    app::CampoEscolha *campoEscolha(const QString &rotulo, const QString &nome, db::Dataset *lista,
                                    const QString &chave, const QString &exibido, const QString &titulo,
                                    const QVector<app::CampoEscolha::Coluna> &colunas);
    // A title bar over a grid.
    QLabel *barraTitulo(const QString &texto, const QString &nome);

private:
    QHBoxLayout *m_selecao = nullptr;
    QVBoxLayout *m_corpo = nullptr;
};

} // namespace production
