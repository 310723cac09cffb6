// A grid of 10,000 milk deliveries with two looked-up columns (the
// supplier's name out of 10,000 suppliers, the product's name), sorted by
// the supplier's name and every row's two names read as the grid reads
// them; beside it, as the floor, the same rows sorted by a column of their
// own and two of their own columns read. Also 5,000 single lookups among
// the 10,000 suppliers.
//
//   bench_lookup_grid [rows]
//
// Each figure is timed 9 times: min / median / max, and the median's ratio
// to the floor's median.

#include "db/dataset.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures
{
    double min, median, max;
};

Figures time(int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        measured();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

void print(const char *what, const Figures &f, const Figures &floor)
{
    std::printf("  %-54s min %8.2f  median %8.2f  max %8.2f ms  (%.2fx the floor)\n", what, f.min, f.median, f.max,
                f.median / floor.median);
}

// Reads the display text of the given columns of every row, as a grid
// painting them would.
void readAll(db::DatasetModel *model, const QList<int> &columns)
{
    qsizetype chars = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col : columns)
            chars += model->data(model->index(row, col), Qt::DisplayRole).toString().size();
    }
    if (chars == 0)
        qFatal("nothing was read");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    constexpr int runs = 9;

    auto c = testsupport::freshDatabase(true);
    c->transaction([&](db::Transaction &tx) {
        tx.execute("delete from ENTRADA_PRODUTO");
        tx.execute("delete from FORNECEDOR");
        for (int s = 1; s <= rows; ++s)
            tx.execute("insert into FORNECEDOR (CD_FORNECEDOR, NOME, ATIVO) values (:C, :N, 'S')",
                       {{"C", s}, {"N", QStringLiteral("PRODUTOR %1").arg((s * 7919) % 100000, 5, 10, QChar('0'))}});
        for (int e = 1; e <= rows; ++e)
            tx.execute("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, DTENTRADA, QUANTLTBOM, "
                       "QUANTLTACIDO, PAGO) values (1, :F, :P, '2024-03-01', :Q, 0, 'N')",
                       {{"F", (e * 31) % rows + 1}, {"P", e % 10 + 1}, {"Q", db::Decimal((e * 37) % 50000, 2).toVariant()}});
    });

    db::Dataset fornecedores(c.get(), "SELECT CD_FORNECEDOR, NOME FROM FORNECEDOR");
    db::Dataset produtos(c.get(), "SELECT CD_PRODUTO, NOME FROM PRODUTO");
    db::Dataset entradas(c.get(), "SELECT * FROM ENTRADA_PRODUTO");
    entradas.addLookupField("FORNECEDOR", "CD_FORNECEDOR", &fornecedores, "CD_FORNECEDOR", "NOME");
    entradas.addLookupField("PRODUTO", "CD_PRODUTO", &produtos, "CD_PRODUTO", "NOME");
    fornecedores.open();
    produtos.open();
    entradas.open();
    if (entradas.recordCount() != rows || fornecedores.recordCount() != rows)
        qFatal("expected %d rows", rows);
    db::DatasetModel *model = entradas.model();
    model->setColumns({{"CD_ENTRADA", "CODIGO"},
                       {"FORNECEDOR", "FORNECEDOR"},
                       {"PRODUTO", "PRODUTO"},
                       db::DatasetModel::Column::formatted("QUANTLTBOM", "LITROS", "#,##0.00"),
                       {"DTENTRADA", "DATA"}});
    auto unsorted = [&] { entradas.setIndexFieldNames({}); };

    const Figures floor = time(runs, unsorted, [&] {
        entradas.setIndexFieldNames({"QUANTLTBOM"});
        readAll(model, {3, 4});
    });
    const Figures grid = time(runs, unsorted, [&] {
        entradas.setIndexFieldNames({"FORNECEDOR"});
        readAll(model, {1, 2});
    });
    // the suppliers change between runs: each run builds the index again
    int seq = 0;
    const Figures changed = time(
        runs,
        [&] {
            unsorted();
            fornecedores.first();
            fornecedores.edit();
            fornecedores.setValue("NOME", QStringLiteral("ALTERADO %1").arg(++seq));
            fornecedores.post();
        },
        [&] {
            entradas.setIndexFieldNames({"FORNECEDOR"});
            readAll(model, {1, 2});
        });
    const Figures single = time(runs, [] {}, [&] {
        int found = 0;
        for (int i = 0; i < rows / 2; ++i)
            found += fornecedores.lookup("CD_FORNECEDOR", (i * 13) % rows + 1, "NOME").isValid() ? 1 : 0;
        if (found != rows / 2)
            qFatal("lookups failed");
    });

    std::printf("grid of %d deliveries with two looked-up columns, %d suppliers (%d runs)\n", rows, rows, runs);
    print("floor: sorted by its own column, two own columns read", floor, floor);
    print("sorted by the supplier's name, both names read", grid, floor);
    print("the same after the suppliers changed (index rebuilt)", changed, floor);
    print("5,000 lookups among the suppliers", single, floor);
    std::printf("  goal: the sorted grid with its looked-up columns under 100 ms\n");
    return 0;
}
