#pragma once

#include "db/datasetmodel.h"

#include <QString>

#include <functional>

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

// Changes, in the list's working copy, every row whose mark in the field
// is "S" (or, when `marcadas` is false, every row without it): `muda`
// finds the row being altered and sets its values; the row is posted
// afterwards. The grids do not follow the list from row to row, which
// ends on the row it was on.
void alteraLinhas(db::Dataset &lista, const QString &campo, bool marcadas,
                  const std::function<void(db::Dataset &linha)> &muda);

// "Marcar/Desmarcar Todos": every row of the list gets the mark "S" in the
// field (or "N"), in the working copy only.
void marcaTodos(db::Dataset &lista, const QString &campo, bool marcar);

// Whether the row of the list holds the mark "S" in the field.
bool marcado(const db::Dataset &lista, int linha, const QString &campo);

} // namespace suppliers
