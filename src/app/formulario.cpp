/*
 * Places named widgets with their captions on grid and box layouts. Formulario moves a cursor
 * (m_linha, m_coluna) across a QGridLayout: each poe puts the caption and the field at the cursor,
 * remembers that spot for aoLado and obrigatorio, and then advances. The free functions build a
 * captioned field in a row or box, footer totals and context-menu actions.
 */
#include "app/formulario.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

Formulario::Formulario(QGridLayout *grade, Rotulo rotulo, int porLinha)
    : m_grade(grade), m_rotulo(rotulo), m_porLinha(porLinha)
{
}

void Formulario::poe(QWidget *w, const QString &nome, const QString &rotulo)
{
    w->setObjectName(nome);
    // Reset first so that ultimoRotulo() is null after a field with no caption.
    m_ultimoRotulo = nullptr;
    if (!rotulo.isEmpty()) {
        m_ultimoRotulo = new QLabel(rotulo, w->parentWidget());
        m_ultimoRotulo->setBuddy(w);
    }
    if (m_rotulo == Rotulo::AoLado) {
        if (m_ultimoRotulo)
            m_grade->addWidget(m_ultimoRotulo, m_linha, 2 * m_coluna, Qt::AlignRight | Qt::AlignVCenter);
        m_grade->addWidget(w, m_linha, 2 * m_coluna + 1, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        if (m_ultimoRotulo)
            m_grade->addWidget(m_ultimoRotulo, 2 * m_linha, m_coluna);
        m_grade->addWidget(w, 2 * m_linha + 1, m_coluna);
    }
    m_ultimoCampo = w;
    m_ultimaLinha = m_linha;
    m_ultimaColuna = m_coluna;
    m_extras = 0;
    // After porLinha fields the cursor wraps to the next line.
    if (++m_coluna == m_porLinha)
        quebraLinha();
}

void Formulario::aoLado(QWidget *w)
{
    ++m_extras;
    // Each extra goes one column further along the last field's line. With AoLado, the first extra
    // beside a field in column 0 lands in grid column 2.
    if (m_rotulo == Rotulo::AoLado)
        m_grade->addWidget(w, m_ultimaLinha, 2 * m_ultimaColuna + 1 + m_extras, Qt::AlignLeft | Qt::AlignVCenter);
    else
        m_grade->addWidget(w, 2 * m_ultimaLinha + 1, m_ultimaColuna + m_extras);
}

void Formulario::obrigatorio()
{
    auto *l = new QLabel(QStringLiteral("*"), m_ultimoCampo->parentWidget());
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    aoLado(l);
}

QWidget *poeNaLinha(QBoxLayout *linha, QWidget *campo, const QString &nome, const QString &rotulo)
{
    campo->setObjectName(nome);
    auto *l = new QLabel(rotulo, campo->parentWidget());
    l->setBuddy(campo);
    linha->addWidget(l);
    linha->addWidget(campo);
    return campo;
}

QWidget *campoRotulado(const QString &rotulo, QWidget *campo, QWidget *pai)
{
    auto *caixa = new QWidget(pai);
    auto *l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto *r = new QLabel(rotulo, caixa);
    r->setBuddy(campo);
    l->addWidget(r);
    // The field is moved into the box, so the box now owns it.
    campo->setParent(caixa);
    l->addWidget(campo);
    return caixa;
}

void Formulario::quebraLinha()
{
    // Does nothing at the start of a line, so calling it twice, or after an automatic wrap, leaves
    // no empty line.
    if (m_coluna == 0)
        return;
    ++m_linha;
    m_coluna = 0;
}

QLabel *valorDeTotal(QWidget *pai, const QString &nome)
{
    auto *valor = new QLabel(pai);
    valor->setObjectName(nome);
    valor->setMinimumWidth(120);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = valor->font();
    f.setBold(true);
    valor->setFont(f);
    return valor;
}

QLabel *totalDoRodape(QBoxLayout *rodape, const QString &rotulo, const QString &nome, QWidget *pai)
{
    rodape->addWidget(new QLabel(rotulo, pai));
    QLabel *valor = valorDeTotal(pai, nome);
    rodape->addWidget(valor);
    return valor;
}

QAction *acaoDaLista(QWidget *lista, const QString &nome, const QString &legenda)
{
    auto *a = new QAction(legenda, lista);
    a->setObjectName(nome);
    lista->addAction(a);
    // With this policy the list shows its added actions as its context menu.
    lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    return a;
}

} // namespace app
