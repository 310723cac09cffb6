#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace suppliers {

// "Marcar/Desmarcar Todos" of the supplier lists: every row of the list
// gets the mark "S" in the field (or "N"), in the list's working copy only;
// the current row stays where it was.
void marcaTodos(db::Dataset &lista, const QString &campo, bool marcar);

// Whether the row of the list holds the mark "S" in the field.
bool marcado(const db::Dataset &lista, int linha, const QString &campo);

} // namespace suppliers
