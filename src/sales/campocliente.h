#pragma once

#include "app/camposdb.h"

#include <QPointer>
#include <QVariant>

namespace db {
class Dataset;
}

namespace sales {

// The customer box of the sales windows: the names of a customer list to
// choose from, which also takes a name typed (completed from the list as
// it is typed). Empty means no customer. The list is filled in one go
// whenever its dataset opens: the dairy has thousands of customers.
class CampoCliente : public app::ComboLookup
{
    Q_OBJECT

public:
    explicit CampoCliente(QWidget *pai = nullptr);

    // The customers: NOME shown, CD_CLIENTE kept.
    void setClientes(db::Dataset *clientes);

    // The customer whose name the box shows, chosen or typed (upper and
    // lower case alike), or an invalid QVariant for none. A part of a name
    // takes the first customer whose name begins with it, as the list
    // offered it; a text no name begins with stays in the box to be mended
    // (naoEncontrado()).
    QVariant confere();
    // The box holds a text that is no customer's.
    bool naoEncontrado() const;
    QString textoNaoEncontrado() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void recarrega();
    void vigiaSugestoes();

    QPointer<db::Dataset> m_clientes;
};

} // namespace sales
