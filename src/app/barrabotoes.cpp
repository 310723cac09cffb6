/*
 * Creates QPushButtons for window button bars. It also builds the four navigation buttons that
 * move a dataset to its first, previous, next or last row.
 */
#include "app/barrabotoes.h"

#include "app/janela.h"
#include "db/dataset.h"

#include <QBoxLayout>
#include <QPushButton>

namespace app {

namespace {

QPushButton *botao(QWidget *pai, const QString &nome, const QString &legenda, const OpcoesBotao &opcoes)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // Without tomaFoco the button takes no focus, so clicking it leaves the focus in the field
    // being edited.
    if (!opcoes.tomaFoco)
        b->setFocusPolicy(Qt::NoFocus);
    if (!opcoes.dica.isEmpty())
        b->setToolTip(opcoes.dica);
    return b;
}

} // namespace

QPushButton *botaoDaBarra(QWidget *barra, const QString &nome, const QString &legenda)
{
    QPushButton *b = botao(barra, nome, legenda, {});
    // A bar without a layout gets the button only as a child; the caller places it.
    if (barra->layout())
        barra->layout()->addWidget(b);
    return b;
}

QPushButton *botaoDaBarra(QWidget *pai, QBoxLayout *barra, const QString &nome, const QString &legenda,
                          const OpcoesBotao &opcoes)
{
    QPushButton *b = botao(pai, nome, legenda, opcoes);
    barra->addWidget(b);
    return b;
}

BotoesRegistro botoesRegistro(QWidget *barra, db::Dataset *ds)
{
    // Object names are kept without accents while the captions carry them, so code finding buttons
    // by name uses the plain spellings.
    const BotoesRegistro b{botaoDaBarra(barra, QStringLiteral("Primeiro"), QStringLiteral("Primeiro")),
                           botaoDaBarra(barra, QStringLiteral("Anterior"), QStringLiteral("Anterior")),
                           botaoDaBarra(barra, QStringLiteral("Proximo"), QStringLiteral("Próximo")),
                           botaoDaBarra(barra, QStringLiteral("Ultimo"), QStringLiteral("Último"))};
    // Each button moves the dataset's cursor directly; ds is also the context object passed to
    // conecta.
    conecta(b.Primeiro, &QPushButton::clicked, ds, [ds] { ds->first(); });
    conecta(b.Anterior, &QPushButton::clicked, ds, [ds] { ds->prior(); });
    conecta(b.Proximo, &QPushButton::clicked, ds, [ds] { ds->next(); });
    conecta(b.Ultimo, &QPushButton::clicked, ds, [ds] { ds->last(); });
    return b;
}

} // namespace app
