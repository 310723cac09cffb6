#pragma once

#include "app/gradelancamento.h"

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Dataset;
}

// The datasets of a production run as the production and packing windows
// type it, and the grid its produced or packed items are typed into.
namespace production {

// The output lines (SAIDA_PRODUCAO) or the produced items (ITENS_PRODUCAO)
// of the current run of `producao`: read again whenever the run changes,
// written with it (a new run's key goes into them), each new row keyed by
// its procedure. Their product's name ("PRODUTO") and unit ("UNIDADE") are
// looked up in `produtos`.
db::Dataset *saidasDaProducao(db::Dataset *producao, db::Dataset *produtos, QObject *pai);
db::Dataset *itensDaProducao(db::Dataset *producao, db::Dataset *produtos, QObject *pai);

// A run just appended: its date, every total 0, no lines or items yet (its
// key comes from the database when it is saved).
void iniciaProducao(db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens, const QDate &dia);

// Drops, while browsing, the rows for which `vazia` holds.
void tiraVazias(db::Dataset &ds, const std::function<bool(int linha)> &vazia);
// An item without product, or without a quantity above zero.
bool itemVazio(const db::Dataset &itens, int linha);
// Deletes the current row; one being inserted is only dropped.
void apagaAtual(db::Dataset &ds);

// The grid of produced (or packed) items: the product chosen in its column
// `colunaProduto`, the quantity typed; the rows go into the list, to be
// written with the run. `depois` runs after each row is recorded.
void configuraGradeItens(app::GradeLancamento &grade, const QString &colunaProduto,
                         const app::GradeLancamento::Coluna::Escolhe &escolhe, const std::function<void()> &depois);

} // namespace production
