#pragma once

// The dairy the payment sheet benchmarks measure: `suppliers` milk
// suppliers delivering every day for `days` days from `first` (some days
// acid milk too), each with a voucher every tenth day; general prices 2.35
// and 1.10, own prices 2.30 to 2.49 (the milk of bench/ano.h).

#include "ano.h"
#include "db/database.h"

#include <QDate>

namespace bench {

inline void preencheLaticinio(db::Connection &c, int suppliers, int days, const QDate &first)
{
    Ano ano;
    ano.inicio = first;
    ano.dias = days;
    ano.fornecedores = suppliers;
    ano.diasEntreVales = 10;
    preencheAno(c, ano);
}

// What any build must read at least: the unpaid milk up to the date,
// summed per supplier.
inline const char *kPisoLeitura = "SELECT CD_FORNECEDOR, SUM(QUANTLTBOM) AS BOM, SUM(QUANTLTACIDO) AS ACIDO "
                                  "FROM ENTRADA_PRODUTO WHERE CD_PRODUTO = 1 AND PAGO = 'N' "
                                  "AND DTENTRADA <= :PDTPAGAMENTO GROUP BY CD_FORNECEDOR";

// Posting the sheet as the window does: the two cash-book rows of its
// totals, then LANCAFOLHA, in the caller's transaction.
inline void lancaFolha(db::Transaction &tx, const QDate &folha)
{
    const db::Params data = {{"PDTPAGAMENTO", folha}};
    const auto f = tx.execute("SELECT TOTALDEBITO, TOTALCREDITO FROM FOLHAPGTO WHERE DATA = :PDTPAGAMENTO", data);
    const QString insere = "INSERT INTO MOVIMENTO (CD_CONTA,DESCRICAO,VALOR,DATA,DEBITO_CREDITO) ";
    tx.execute(insere + "VALUES (1,:PDESCRICAO,:PVALOR,:PDATA,'C')",
               {{"PDESCRICAO", "RECEBIMENTO DE VALES "}, {"PVALOR", f.value("TOTALDEBITO")}, {"PDATA", folha}});
    tx.execute(insere + "VALUES (1,:PDESCRICAO,:PVALOR,:PDATA,'D')",
               {{"PDESCRICAO", "PAGAMENTO FORNECEDORES "}, {"PVALOR", f.value("TOTALCREDITO")}, {"PDATA", folha}});
    tx.execute("EXECUTE PROCEDURE LANCAFOLHA :PDTPAGAMENTO", data);
}

} // namespace bench
