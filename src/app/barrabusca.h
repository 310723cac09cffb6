#pragma once

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The criteria bar of the report and query windows (app::JanelaConsulta):
// the fields side by side, each under its label, and the window's buttons
// at the right.
namespace app {

class BarraBusca
{
public:
    // In a group box with the title, or in a plain widget when it is empty.
    explicit BarraBusca(QWidget *pai, const QString &titulo = {});
    QWidget *widget() const { return m_caixa; }

    // Names the field and puts it under its label (none when empty), after
    // the fields before it on its line.
    void campo(QWidget *campo, const QString &nome, const QString &rotulo = {});
    // The next fields go on a line of their own under these.
    void quebraLinha();
    // A button, named, after the ones before it.
    QPushButton *botao(const QString &nome, const QString &legenda, const QString &dica = {});

private:
    QWidget *m_caixa;
    QGridLayout *m_campos;
    QHBoxLayout *m_botoes;
    int m_linha = 0;
    int m_coluna = 0;
};

} // namespace app
