#pragma once

#include <QStringList>

class QObject;

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace sales {

// The lines of one sale (ITENS_PEDIDOS of the parameter PCDPEDIDO) as the
// sales windows list them: the product's name looked up among `produtos`
// (PRODUTO) and the line's total, its price times its weight in cents
// (TOTAL). The grid shows the columns PRODUTO, VALOR_UNITARIO, QUANTIDADE,
// PESO and TOTAL in the order given.
db::Dataset *itensDaVenda(db::Connection *conexao, db::Dataset *produtos, const QStringList &colunas, QObject *pai);

} // namespace sales
