#pragma once

#include "db/datasetmodel.h"

#include <QString>

class QObject;

namespace db {
class Dataset;
}

// What the supplier lists of the voucher and price windows share.
namespace suppliers {

// The active suppliers by name, not yet opened.
db::Dataset *fornecedoresAtivos(QObject *dono);

// An amount column of a list: "R$ 1.234,50", 16 characters wide.
db::DatasetModel::Column colunaMoeda(const QString &campo, const QString &titulo, int largura = 16);

// "Marcar/Desmarcar Todos": every row of the list gets the mark "S" in the
// field (or "N"), in the list's working copy only; the current row stays
// where it was.
void marcaTodos(db::Dataset &lista, const QString &campo, bool marcar);

// Whether the row of the list holds the mark "S" in the field.
bool marcado(const db::Dataset &lista, int linha, const QString &campo);

} // namespace suppliers
