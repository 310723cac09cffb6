#pragma once

// The dairy the payment sheet benchmarks measure: `suppliers` milk
// suppliers delivering every day for `days` days from `first` (some days
// acid milk too), each with a voucher every tenth day; general prices 2.35
// and 1.10, own prices 2.30 to 2.49.

#include "db/database.h"

#include <QDate>

namespace bench {

inline void preencheLaticinio(db::Connection &c, int suppliers, int days, const QDate &first)
{
    c.transaction([&](db::Transaction &tx) {
        tx.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.35, PRECOLEITEACIDO = 1.10");
        for (int s = 1; s <= suppliers; ++s)
            tx.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) "
                       "VALUES (:C, :N, :P, 0, 'S')",
                       {{"C", s},
                        {"N", QStringLiteral("PRODUTOR %1").arg(s, 4, 10, QLatin1Char('0'))},
                        {"P", db::Decimal(230 + s % 20, 2).toVariant()}});
    });
    for (int d = 0; d < days; ++d) {
        const db::Params p = {{"J", d}, {"DIA", first.addDays(d)}};
        c.transaction([&](db::Transaction &tx) {
            tx.execute("INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, QUANTLTACIDO, "
                       "DTENTRADA, PAGO) "
                       "SELECT 1, F.CD_FORNECEDOR, 1, 40 + MOD(F.CD_FORNECEDOR * 7 + CAST(:J AS INTEGER) * 13, 160) + 0.25, "
                       "IIF(MOD(F.CD_FORNECEDOR + CAST(:J AS INTEGER), 9) = 0, 12.5, 0), CAST(:DIA AS DATE), 'N' FROM FORNECEDOR F",
                       p);
            tx.execute("INSERT INTO ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, ACAO, "
                       "LANCADO, IMPRESSO, PAGO) "
                       "SELECT 1, F.CD_FORNECEDOR, 50, CAST(:DIA AS DATE), 'VALE', 'S', 'S', 'N', 'N' FROM FORNECEDOR F "
                       "WHERE MOD(F.CD_FORNECEDOR + CAST(:J AS INTEGER), 10) = 0",
                       p);
        });
    }
    c.execute("UPDATE FORNECEDOR F SET TOTAL_DEBITO = (SELECT COALESCE(SUM(V.VALOR), 0) FROM ADIANTAMENTO V "
              "WHERE V.CD_FORNECEDOR = F.CD_FORNECEDOR)");
}

// What any build must read at least: the unpaid milk up to the date,
// summed per supplier.
inline const char *kPisoLeitura = "SELECT CD_FORNECEDOR, SUM(QUANTLTBOM) AS BOM, SUM(QUANTLTACIDO) AS ACIDO "
                                  "FROM ENTRADA_PRODUTO WHERE CD_PRODUTO = 1 AND PAGO = 'N' "
                                  "AND DTENTRADA <= :PDTPAGAMENTO GROUP BY CD_FORNECEDOR";

} // namespace bench
