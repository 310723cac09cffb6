/*
 * Fills a drop-down from the rows of a second dataset, each item showing one field and carrying
 * another as its key, and ties that key to a field of a dataset through LigacaoCampo. setLista
 * connects the list's open and close signals to recarrega, which refills the items and puts the
 * previous key back. The escolhido signal comes only from user choices made outside a reload, and
 * the tie answers it by calling editado.
 */
#include "app/combolookup.h"

#include "app/janela.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QBuffer>
#include <QFocusEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
// ---------------------------------------------------------------------------

ComboLookup::ComboLookup(QWidget *pai) : QComboBox(pai)
{
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_carregando)
            Q_EMIT escolhido();
    });
}

void ComboLookup::setLista(db::Dataset *lista, const QString &campoChave, const QString &campoExibido)
{
    if (m_lista)
        disconnect(m_lista, nullptr, this, nullptr);
    m_lista = lista;
    m_chave = campoChave;
    m_exibido = campoExibido;
    connect(lista, &db::Dataset::opened, this, &ComboLookup::recarrega);
    connect(lista, &db::Dataset::closed, this, &ComboLookup::recarrega);
    recarrega();
}

void ComboLookup::recarrega()
{
    // Saved before clear() and restored after the refill, so the selection survives while its key
    // is still among the rows.
    const QVariant atual = chave();
    m_carregando = true;
    clear();
    if (m_lista && m_lista->isActive()) {
        for (int i = 0; i < m_lista->recordCount(); ++i)
            addItem(m_lista->value(i, m_exibido).toString().trimmed(), m_lista->value(i, m_chave));
    }
    setChave(atual);
    m_carregando = false;
}

QVariant ComboLookup::chave() const
{
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void ComboLookup::setChave(const QVariant &chave)
{
    int achado = -1;
    if (chave.isValid() && !chave.isNull()) {
        for (int i = 0; i < count(); ++i) {
            // Compared as strings, so 5 and "5" match; a null key selects nothing.
            if (itemData(i).toString() == chave.toString()) {
                achado = i;
                break;
            }
        }
    }
    setCurrentIndex(achado);
}

LigacaoCampo *liga(ComboLookup *lookup, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        lookup, ds, campo, [lookup](const QVariant &v) { lookup->setChave(v); },
        [lookup]() -> QVariant { return lookup->chave(); });
    QObject::connect(lookup, &ComboLookup::escolhido, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

} // namespace app
