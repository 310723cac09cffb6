#pragma once

// A year of the dairy, for the benchmarks that measure what a year of data
// costs: built on the server by a few loops (a year's rows in seconds).
//
// - Milk: `fornecedores` suppliers ("PRODUTOR 0001"..., own prices 2.30 to
//   2.49; general prices 2.35 and 1.10) deliver every day from `inicio`
//   for `dias` days (some days acid milk too, in the same row), and each
//   gets a voucher of 50 every `diasEntreVales` days; deliveries and
//   vouchers dated before `pagoAntesDe` are settled.
// - Sales: `clientes` customers ("CLIENTE 00001"..., 40 towns, balances
//   -100 to 599; with `precosEspeciais` each one a special price of a
//   product), products 2 to 51, `vendas` sales spread over the days
//   with three lines each (half the sales notes or cheques, some still
//   owed), `recebimentos` receipts of one note each, `lancamentos`
//   cash-book entries on 13 accounts (accounts 10 to 19 added).
// - The company row, when there is none, so that the printouts have their
//   heading.

#include "cadastros_do_ano.h"
#include "db/database.h"

#include <QDate>
#include <QString>

namespace bench {

struct Ano
{
    QDate inicio = QDate(2025, 1, 1);
    int dias = 365;
    int fornecedores = 300;
    int diasEntreVales = 7; // 0: no vouchers
    QDate pagoAntesDe;      // invalid: nothing settled
    int clientes = 0;
    bool precosEspeciais = false; // a special price for each customer
    int vendas = 0;
    int recebimentos = 0;
    int lancamentos = 0;

    QDate fim() const { return inicio.addDays(dias - 1); }
};

inline void preencheAno(db::Connection &c, const Ano &a)
{
    const QString inicio = a.inicio.toString(QStringLiteral("yyyy-MM-dd"));
    const QString pago = a.pagoAntesDe.isValid() ? a.pagoAntesDe.toString(QStringLiteral("yyyy-MM-dd")) : inicio;
    auto bloco = [&](const QString &declaracoes, const QString &corpo) {
        c.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER = 0; "
                                          "DECLARE D DATE; ")
                           + declaracoes + QStringLiteral(" BEGIN ") + corpo + QStringLiteral(" END"));
    };

    c.execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) SELECT 1, 'LATICINIO DE MEDIDA LTDA' FROM RDB$DATABASE "
              "WHERE NOT EXISTS (SELECT 1 FROM EMPRESA)");
    c.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.35, PRECOLEITEACIDO = 1.10");

    if (a.fornecedores > 0) {
        bloco({}, QStringLiteral("I = 1; WHILE (I <= %1) DO BEGIN "
                                 "  INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, FAZENDA, PRECO, TOTAL_DEBITO, VALORVALE, ATIVO) "
                                 "  VALUES (:I, 'PRODUTOR ' || LPAD(:I, 4, '0'), 'FAZENDA ' || :I, "
                                 "          (230 + MOD(:I, 20)) / 100.00, 0, 0, 'S'); "
                                 "  I = I + 1; END")
                      .arg(a.fornecedores));
        // day by day, every supplier, as the milk comes in
        const QString vale = a.diasEntreVales <= 0
                                 ? QString()
                                 : QStringLiteral("IF (MOD(:I + :J, %1) = 0) THEN "
                                                  "  INSERT INTO ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, "
                                                  "    DESCRICAO, ACAO, LANCADO, IMPRESSO, PAGO) "
                                                  "  VALUES (1, :I, 50, :D, 'VALE', 'S', 'S', 'N', "
                                                  "          IIF(:D < DATE '%2', 'S', 'N')); ")
                                       .arg(a.diasEntreVales)
                                       .arg(pago);
        bloco({}, QStringLiteral("WHILE (J < %1) DO BEGIN "
                                 "  D = DATEADD(DAY, :J, DATE '%2'); I = 1; "
                                 "  WHILE (I <= %3) DO BEGIN "
                                 "    INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, "
                                 "      QUANTLTACIDO, DTENTRADA, PAGO) "
                                 "    VALUES (1, :I, 1, 40 + MOD(:I * 7 + :J * 13, 160) + 0.25, "
                                 "            IIF(MOD(:I + :J, 9) = 0, 12.5, 0), :D, IIF(:D < DATE '%4', 'S', 'N')); "
                                 "    %5 I = I + 1; END "
                                 "  J = J + 1; END")
                      .arg(a.dias)
                      .arg(inicio)
                      .arg(a.fornecedores)
                      .arg(pago, vale));
        c.execute("UPDATE FORNECEDOR F SET TOTAL_DEBITO = (SELECT COALESCE(SUM(V.VALOR), 0) FROM ADIANTAMENTO V "
                  "WHERE V.CD_FORNECEDOR = F.CD_FORNECEDOR AND V.PAGO = 'N')");
    }

    if (a.clientes > 0 || a.vendas > 0 || a.lancamentos > 0) {
        bloco({}, cadastrosDoAno(std::max(a.clientes, 1)));
    }
    if (a.precosEspeciais) {
        bloco({}, QStringLiteral("I = 1; WHILE (I <= %1) DO BEGIN "
                                 "  INSERT INTO CLIENTE_PRODUTO_DESCONTO (CD_CLIENTE, CD_PRODUTO, PRECO) "
                                 "  VALUES (:I, MOD(:I, 9) + 2, (1000 + MOD(:I, 5000)) / 1000.000); "
                                 "  I = I + 1; END")
                      .arg(a.clientes));
    }
    if (a.vendas > 0) {
        // a tenth of the sales notes, a few cheques and mixed; a third of
        // what is on account already paid
        bloco(QStringLiteral("DECLARE K INTEGER; DECLARE T CHAR(2); DECLARE CLI INTEGER; DECLARE V NUMERIC(15,2); "
                             "DECLARE F NUMERIC(15,2);"),
              QStringLiteral("WHILE (I < %1) DO BEGIN "
                             "  D = DATEADD(DAY, I * %2 / %1, DATE '%3'); "
                             "  T = DECODE(MOD(I, 10), 5, 'NT', 6, 'NT', 7, 'NT', 8, 'CH', 9, 'DN', 'DI'); "
                             "  CLI = IIF(T IN ('NT', 'DN') OR MOD(I, 2) = 0, MOD(I * 7, %4) + 1, NULL); "
                             "  V = 10 + MOD(I, 90); "
                             "  F = DECODE(T, 'NT', V, 'DN', V / 2, 0); "
                             "  IF (MOD(I, 3) = 0) THEN F = 0; "
                             "  INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, "
                             "    DT_VENCIMENTO, TIPO, PAGO) "
                             "  VALUES (:I + 1, :D, :CLI, :V, 0, :F, DATEADD(DAY, 30, :D), :T, IIF(:F > 0, 'N', 'S')); "
                             "  K = 0; WHILE (K < 3) DO BEGIN "
                             "    INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE, PESO, "
                             "      VALOR_UNITARIO) "
                             "    VALUES (1, :I + 1, MOD(:I * 3 + :K, 50) + 2, 1 + MOD(:I, 4), 0.5 + MOD(:I + :K, 7) * 0.25, "
                             "            9.5 + MOD(:K, 3)); "
                             "    K = K + 1; END "
                             "  I = I + 1; END")
                  .arg(a.vendas)
                  .arg(a.dias)
                  .arg(inicio)
                  .arg(std::max(a.clientes, 1)));
        c.execute("SET GENERATOR GEN_PEDIDO TO " + QString::number(a.vendas));
    }
    if (a.recebimentos > 0) {
        bloco({}, QStringLiteral("WHILE (I < %1) DO BEGIN "
                                 "  INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, CD_FORMAPAGAMENTO, VALORTOTAL, "
                                 "    VALOR_DN, DESCONTO, OBS, PEDIDO) "
                                 "  VALUES (GEN_ID(GEN_PAGAMENTO, 1), DATEADD(DAY, I * %2 / %1, DATE '%3'), "
                                 "          MOD(:I * 7, %4) + 1, 1, 50, 50, 0, 'RECEBIMENTO', 'N'); "
                                 "  INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) "
                                 "  VALUES (GEN_ID(GEN_ITENSPAGAMENTO, 1), GEN_ID(GEN_PAGAMENTO, 0), "
                                 "          MOD(:I * 10, %5) + 6, 50); "
                                 "  I = I + 1; END")
                      .arg(a.recebimentos)
                      .arg(a.dias)
                      .arg(inicio)
                      .arg(std::max(a.clientes, 1))
                      .arg(std::max(a.vendas - 10, 1)));
    }
    if (a.lancamentos > 0) {
        bloco(QStringLiteral("DECLARE CT INTEGER;"),
              QStringLiteral("WHILE (I < %1) DO BEGIN "
                             "  CT = DECODE(MOD(I, 13), 0, 1, 1, 2, 2, 4, 9 + MOD(I, 13)); "
                             "  INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                             "  VALUES (1, :CT, 'LANCAMENTO ' || :I, 5 + MOD(:I, 300), "
                             "          DATEADD(DAY, :I * %2 / %1, DATE '%3'), IIF(MOD(:I, 3) = 0, 'C', 'D')); "
                             "  I = I + 1; END")
                  .arg(a.lancamentos)
                  .arg(a.dias)
                  .arg(inicio));
    }
}

} // namespace bench
