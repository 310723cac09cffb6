#pragma once

#include "app/ligacaocampo.h"

#include <QComboBox>
#include <QPointer>

namespace app {

// A drop-down list of the rows of another dataset: shows one column, stores
// the key column.
class ComboLookup : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboLookup(QWidget *pai = nullptr);
    void setLista(db::Dataset *lista, const QString &campoChave, const QString &campoExibido);
    QVariant chave() const;
    void setChave(const QVariant &chave);
    // Fills the list again from the dataset (it follows its reopening).
    void recarrega();

Q_SIGNALS:
    void escolhido();

private:
    QPointer<db::Dataset> m_lista;
    QString m_chave, m_exibido;
    bool m_carregando = false;
};
LigacaoCampo *liga(ComboLookup *lookup, db::Dataset *ds, const QString &campo);

} // namespace app
