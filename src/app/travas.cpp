/*
 * Takes row locks with SELECT … WITH LOCK inside the caller's transaction, in the order set out in
 * travas.h.
 */
#include "app/travas.h"

#include "db/database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

bool travaCaixa(db::Transaction &tx, const QDate &dia)
{
    return !tx.execute(u"SELECT DATA FROM CAIXA WHERE DATA = :PDATA WITH LOCK"_s, {{u"PDATA"_s, dia}}).isEmpty();
}

bool travaCliente(db::Transaction &tx, int cliente)
{
    return !tx.execute(u"SELECT CD_CLIENTE FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE WITH LOCK"_s,
                       {{u"PCDCLIENTE"_s, cliente}})
                .isEmpty();
}

void travaProdutos(db::Transaction &tx, QList<int> produtos)
{
    // Sorting and then removing repeats locks each product once, lowest code first.
    std::sort(produtos.begin(), produtos.end());
    produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
    for (const int produto : produtos) {
        // Codes of zero and below are skipped.
        if (produto > 0)
            tx.execute(u"SELECT CD_PRODUTO FROM PRODUTO WHERE CD_PRODUTO = :PCDPRODUTO WITH LOCK"_s,
                       {{u"PCDPRODUTO"_s, produto}});
    }
}

} // namespace app
