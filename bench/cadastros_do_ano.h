#pragma once

// The registries behind a year of sales, shared by the benchmarks that
// build one: customers 1..`clientes` (debts of -100 to 599), products 2..51
// (10 a kilo, a large stock) and cash-book accounts 10..19 (the first seven
// in the reports). A PSQL body for an EXECUTE BLOCK that declares I.

#include <QString>

namespace bench {

inline QString cadastrosDoAno(int clientes)
{
    return QStringLiteral("I = 1; WHILE (I <= %1) DO BEGIN "
                          "  INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, CPF_CGC, DEBITO, PRAZO) "
                          "  VALUES (:I, 'CLIENTE ' || LPAD(:I, 5, '0'), 'CIDADE ' || MOD(:I, 40), "
                          "          '' || (10000000000 + :I), MOD(:I, 700) - 100, 30); "
                          "  I = I + 1; END "
                          "I = 2; WHILE (I <= 51) DO BEGIN "
                          "  INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL) "
                          "  VALUES (:I, 'PRODUTO ' || LPAD(:I, 3, '0'), 'KG', 1, 10, 1000000); "
                          "  I = I + 1; END "
                          "I = 10; WHILE (I <= 19) DO BEGIN "
                          "  INSERT INTO CONTA (CD_CONTA, NUM_CONTA, DESCRICAO, SAIREL, SALDO) "
                          "  VALUES (:I, :I, 'CONTA ' || :I, IIF(:I < 17, 'S', 'N'), 0); "
                          "  I = I + 1; END")
        .arg(clientes);
}

} // namespace bench
