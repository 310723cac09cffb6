#pragma once

// What the tests of the cream intake share: the stock of cream, the
// intakes as text, and the window opened from the menu.

#include "app/frmprincipal.h"
#include "db/database.h"
#include "production/frmentproduto.h"
#include "support/gui.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace cremetest {

constexpr int kCreme = 2; // CDCREME of the demo

inline QString estoque(testsupport::Ambiente &amb)
{
    return db::Decimal::fromVariant(amb.conexao()
                                        .execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = :P",
                                                 {{"P", kCreme}})
                                        .value("ESTOQUE_ATUAL"),
                                    2)
        .toString();
}

// "day/weight" of every intake (the day counted from today), in the order
// stored.
inline QStringList entradas(testsupport::Ambiente &amb)
{
    const db::Result r = amb.conexao().execute("select DTENTRADA, PESO from ENTRADA_CREME order by CD_ENTRADACREME");
    QStringList l;
    for (const auto &row : r.rows())
        l << QString::number(QDate::currentDate().daysTo(row[0].toDate())) + "/"
                 + db::Decimal::fromVariant(row[1], 2).toString();
    return l;
}

// The window open from the menu, with no cream in stock.
inline production::FrmEntProduto *abre(testsupport::Ambiente &amb)
{
    amb.conexao().execute("update PRODUTO set ESTOQUE_ATUAL = 0 where CD_PRODUTO = :P", {{"P", kCreme}});
    amb.menu("Entrada_de_Creme");
    return app::janela<production::FrmEntProduto>();
}

} // namespace cremetest
