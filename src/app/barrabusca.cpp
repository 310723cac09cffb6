/*
 * Lays out the criteria bar: a grid of labelled fields, a stretch, then a button row held to the
 * bottom edge. campo and quebraLinha place fields at a moving line and column cursor, and botao
 * appends buttons after the earlier ones.
 */
#include "app/barrabusca.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace app {

BarraBusca::BarraBusca(QWidget *pai, const QString &titulo)
    : m_caixa(titulo.isEmpty() ? new QWidget(pai) : new QGroupBox(titulo, pai))
{
    auto *h = new QHBoxLayout(m_caixa);
    m_campos = new QGridLayout;
    h->addLayout(m_campos);
    h->addStretch(1);
    m_botoes = new QHBoxLayout;
    h->addLayout(m_botoes);
    h->setAlignment(m_botoes, Qt::AlignBottom);
}

void BarraBusca::campo(QWidget *campo, const QString &nome, const QString &rotulo)
{
    campo->setObjectName(nome);
    if (!rotulo.isEmpty()) {
        auto *l = new QLabel(rotulo, m_caixa);
        l->setBuddy(campo);
        m_campos->addWidget(l, 2 * m_linha, m_coluna);
    }
    m_campos->addWidget(campo, 2 * m_linha + 1, m_coluna++);
}

void BarraBusca::quebraLinha()
{
    ++m_linha;
    m_coluna = 0;
}

QPushButton *BarraBusca::botao(const QString &nome, const QString &legenda, const QString &dica)
{
    auto *b = new QPushButton(legenda, m_caixa);
    b->setObjectName(nome);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    m_botoes->addWidget(b);
    return b;
}

} // namespace app
