#pragma once

// What the tests of product purchases share: products of their own beside
// the demo's, the stock of a product, and the purchases as text.

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace comprastest {

// 50 "EMBALAGEM 500G" (units of 0,5 kg), 51 "SAL GROSSO" (1 kg),
// 52 "ETIQUETA" (no unit weight) and 53 "FITA ADESIVA" (0,25 kg), all
// with no stock.
inline void cadastraProdutos(db::Connection &c)
{
    c.transaction([](db::Transaction &tx) {
        const char *sql = "INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, "
                          "QUANT_DEVOLVIDA, CD_TIPO_FABRICADOS) VALUES (:C, :N, 'UN', :P, 0, 0, 0, 2)";
        tx.execute(sql, {{"C", 50}, {"N", "EMBALAGEM 500G"}, {"P", db::Decimal(500, 3).toVariant()}});
        tx.execute(sql, {{"C", 51}, {"N", "SAL GROSSO"}, {"P", db::Decimal(1000, 3).toVariant()}});
        tx.execute(sql, {{"C", 52}, {"N", "ETIQUETA"}, {"P", QVariant()}});
        tx.execute(sql, {{"C", 53}, {"N", "FITA ADESIVA"}, {"P", db::Decimal(250, 3).toVariant()}});
    });
}

inline QString estoque(db::Connection &c, int produto)
{
    return db::Decimal::fromVariant(c.execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = :P", {{"P", produto}})
                                        .value("ESTOQUE_ATUAL"),
                                    2)
        .toString();
}

// The stock of products 50 to 53, "50:10.00 51:0.00 ...".
inline QString estoques(db::Connection &c)
{
    QStringList e;
    for (int p = 50; p <= 53; ++p)
        e << QStringLiteral("%1:%2").arg(p).arg(estoque(c, p));
    return e.join(u' ');
}

// "supplier product quant kg price total paid" of every purchase, in the
// order stored; a missing value is "-".
inline QStringList compras(db::Connection &c)
{
    const db::Result r = c.execute("select * from ENTRADA_PRODUTO where CD_PRODUTO <> 1 order by CD_ENTRADA");
    auto d = [&](int i, const char *campo) {
        const QVariant v = r.value(i, campo);
        return v.isNull() ? QStringLiteral("-") : db::Decimal::fromVariant(v, 2).toString();
    };
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                      .arg(r.value(i, "CD_FORNECEDOR").toInt())
                      .arg(r.value(i, "CD_PRODUTO").toInt())
                      .arg(d(i, "QUANT"), d(i, "TOTALKG"), d(i, "VLRUNIT"), d(i, "VLRTOTAL"),
                           r.value(i, "PAGO").toString());
    return linhas;
}

// A purchase stored as it is, without the stock moving.
inline int insereCompra(db::Connection &c, int fornecedor, int produto, const char *quant, const char *kg,
                        const char *valor, const char *total, const QDate &dia, const char *pago = "N")
{
    return c
        .execute(QStringLiteral("insert into ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANT, TOTALKG, "
                                "VLRUNIT, VLRTOTAL, DTENTRADA, PAGO) values (1, :F, :P, %1, %2, %3, %4, :D, '%5') "
                                "returning CD_ENTRADA")
                     .arg(QLatin1String(quant), QLatin1String(kg), QLatin1String(valor), QLatin1String(total),
                          QLatin1String(pago)),
                 {{"F", fornecedor}, {"P", produto}, {"D", dia}})
        .value("CD_ENTRADA")
        .toInt();
}

// A trigger that refuses, after the stock has moved, any purchase row
// written or deleted with a quantity of 13.
inline void instalaFalhaDeTeste(db::Connection &c)
{
    c.executeImmediate("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
    c.executeImmediate("CREATE TRIGGER ENTRADA_PRODUTO_FALHA FOR ENTRADA_PRODUTO ACTIVE AFTER INSERT OR UPDATE OR "
                       "DELETE POSITION 99 AS BEGIN "
                       "IF ((INSERTING OR UPDATING) AND NEW.QUANT = 13) THEN EXCEPTION E_FALHA_TESTE; "
                       "IF (DELETING AND OLD.QUANT = 13) THEN EXCEPTION E_FALHA_TESTE; END");
}

} // namespace comprastest
