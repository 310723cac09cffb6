#pragma once

#include <QString>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The parts the report windows share: the search bar over the list (the
// fields side by side, each under its label, and the window's buttons at
// the right), the bold title of a list, and the totals of a footer.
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

// A list's title: bold, larger by the factor.
QLabel *tituloDeLista(const QString &texto, QWidget *pai, double escala = 1.3);

// A total at the end of a footer: its label, then its value (named, bold,
// right-aligned), which is returned.
QLabel *totalDoRodape(QBoxLayout *rodape, const QString &rotulo, const QString &nome, QWidget *pai);

} // namespace app
