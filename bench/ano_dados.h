#pragma once

// A year of the dairy, for the benchmarks that measure what an office
// reads over a year: the sales side (10,000 customers, 50 products, about
// 165 sales a day with three lines each, cash-book entries) and the milk
// side (the suppliers of folha_dados.h delivering every day, a voucher
// every tenth day, some purchases of other products), paid by a payment
// sheet at the end of every month, posted on both sides, the last month
// still to pay; a sales cash day open on the last day and a few products
// without stock.

#include "cadastros_do_ano.h"
#include "db/database.h"
#include "folha_dados.h"
#include "suppliers/folhapagamento.h"

#include <QDate>
#include <QString>

namespace bench {

// The sales side of a year from `primeiro`: customers 1..10000, products
// 2..51, 60,000 sales spread over `dias` days, 20,000 cash-book entries.
inline void preencheVendas(db::Connection &c, const QDate &primeiro, int dias = 365)
{
    const QString inicio = QStringLiteral("DATE '%1'").arg(primeiro.toString(Qt::ISODate));
    c.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER; BEGIN ") + cadastrosDoAno(10000)
                       + QStringLiteral(" END"));
    // 60,000 sales with three lines each
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; DECLARE D DATE; DECLARE T CHAR(2); "
        "DECLARE CLI INTEGER; DECLARE V NUMERIC(15,2); DECLARE F NUMERIC(15,2); BEGIN "
        "WHILE (I < 60000) DO BEGIN "
        "  D = DATEADD(DAY, I * %2 / 60000, %1); "
        "  T = DECODE(MOD(I, 10), 5, 'NT', 6, 'NT', 7, 'NT', 8, 'CH', 9, 'DN', 'DI'); "
        "  CLI = IIF(T IN ('NT', 'DN') OR MOD(I, 2) = 0, MOD(I * 7, 10000) + 1, NULL); "
        "  V = 10 + MOD(I, 90); "
        "  F = DECODE(T, 'NT', V, 'DN', V / 2, 0); "
        "  IF (MOD(I, 3) = 0) THEN F = 0; "
        "  INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, DT_VENCIMENTO, TIPO, PAGO) "
        "  VALUES (:I + 1, :D, :CLI, :V, 0, :F, DATEADD(DAY, 30, :D), :T, IIF(:F > 0, 'N', 'S')); "
        "  K = 0; WHILE (K < 3) DO BEGIN "
        "    INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO) "
        "    VALUES (1, :I + 1, MOD(:I * 3 + :K, 50) + 2, 1 + MOD(:I, 4), 0.5 + MOD(:I + :K, 7) * 0.25, "
        "            9.5 + MOD(:K, 3)); "
        "    K = K + 1; END "
        "  I = I + 1; END END")
                           .arg(inicio)
                           .arg(dias));
    // 20,000 cash-book entries over the year, on 13 accounts
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE CT INTEGER; BEGIN "
        "WHILE (I < 20000) DO BEGIN "
        "  CT = DECODE(MOD(I, 13), 0, 1, 1, 2, 2, 4, 9 + MOD(I, 13)); "
        "  INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
        "  VALUES (1, :CT, 'LANCAMENTO ' || :I, 5 + MOD(:I, 300), DATEADD(DAY, :I * %2 / 20000, %1), "
        "          IIF(MOD(:I, 3) = 0, 'C', 'D')); "
        "  I = I + 1; END END")
                           .arg(inicio)
                           .arg(dias));
}

// The year up to `ultimo`, both sides, as described above.
inline void preencheAno(db::Connection &c, const QDate &ultimo, int fornecedores = 300)
{
    const QDate primeiro = ultimo.addDays(-364);
    c.execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, 'LATICINIO DE MEDIDA')");
    preencheVendas(c, primeiro);
    preencheLaticinio(c, fornecedores, 365, primeiro);
    // a purchase of cheese from every tenth supplier on the 10th of each month
    for (QDate mes(primeiro.year(), primeiro.month(), 10); mes <= ultimo; mes = mes.addMonths(1)) {
        if (mes < primeiro)
            continue;
        c.execute("INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, DTENTRADA, QUANT, TOTALKG, "
                  "VLRUNIT, VLRTOTAL, PAGO) SELECT 1, CD_FORNECEDOR, 2, CAST(:D AS DATE), 10, 40, 12.5, 500, 'N' "
                  "FROM FORNECEDOR WHERE MOD(CD_FORNECEDOR, 10) = 0",
                  {{"D", mes}});
    }
    // a sheet at the end of every month before the last, posted
    for (QDate fim = QDate(primeiro.year(), primeiro.month(), 1).addMonths(1).addDays(-1); fim < ultimo.addDays(-27);
         fim = QDate(fim.year(), fim.month(), 1).addMonths(2).addDays(-1)) {
        c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, fim); });
        c.transaction([&](db::Transaction &tx) { suppliers::montaFolha(tx, fim, true); });
        c.transaction([&](db::Transaction &tx) { suppliers::lancaLeite(tx, fim, fim.addDays(1)); });
        const bool compras = c.execute("SELECT TOTALOUTROS FROM FOLHAPGTO WHERE DATA = :D", {{"D", fim}})
                                 .value("TOTALOUTROS")
                                 .toDouble() > 0;
        if (compras)
            c.transaction([&](db::Transaction &tx) { suppliers::lancaProdutos(tx, fim); });
    }
    c.execute("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) "
              "VALUES (:D, 1520.50, 830, 410.25, 'N')",
              {{"D", ultimo}});
    c.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = 0 WHERE CD_PRODUTO IN (49, 50, 51)");
}

} // namespace bench
