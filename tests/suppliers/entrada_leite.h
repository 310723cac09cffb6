#pragma once

// What the tests of the milk intake share: the stock of milk, the rows of a
// date as text, and a delivery stored as it is.

#include "db/database.h"
#include "db/decimal.h"
#include "support/gui.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace leitetest {

inline QString litros(const QVariant &v)
{
    return db::Decimal::fromVariant(v, 2).toString();
}

inline QString estoque(testsupport::Ambiente &amb)
{
    return litros(amb.conexao().execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL"));
}

// The milk rows of a date as "supplier:good/acid", in the order stored.
inline QStringList entradas(testsupport::Ambiente &amb, const QDate &dia = QDate::currentDate())
{
    const db::Result r = amb.conexao().execute(
        "select CD_FORNECEDOR, QUANTLTBOM, QUANTLTACIDO, PAGO from ENTRADA_PRODUTO "
        "where CD_PRODUTO = 1 and DTENTRADA = :D order by CD_ENTRADA",
        {{"D", dia}});
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1:%2/%3")
                      .arg(r.value(i, "CD_FORNECEDOR").toInt())
                      .arg(litros(r.value(i, "QUANTLTBOM")), litros(r.value(i, "QUANTLTACIDO")));
    return linhas;
}

// A delivery stored as it is, without the stock moving.
inline void insereNoBanco(testsupport::Ambiente &amb, int fornecedor, const char *bom, const char *acido,
                          const QDate &dia, const char *pago = "N")
{
    amb.conexao().execute(QStringLiteral("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, "
                                         "QUANTLTBOM, QUANTLTACIDO, DTENTRADA, PAGO) values (1, :F, 1, %1, %2, :D, '%3')")
                              .arg(QLatin1String(bom), QLatin1String(acido), QLatin1String(pago)),
                          {{"F", fornecedor}, {"D", dia}});
}

} // namespace leitetest
