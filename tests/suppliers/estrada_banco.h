#pragma once

// The sheet of 15 March 2026 (estrada_folha.h) posted on both sides and
// paid through the bank. The dairy (company 1, CNPJ 11.222.333/0001-81)
// keeps its account at Banco do Brasil, branch 1584-9, account 210169-6,
// agreement 123456. Besides the four suppliers of the sheet's road:
//
//   5 EVARISTO  own price 2.00: good milk on 4 March (100)
//   6 FABIO     own price 2.00: good milk on 6 March (50)
//   7 GERALDO   own price 2.00: good milk on 7 March (30)
//
// and where each one's money goes:
//
//   1 ANTONIO   PIX by telephone +5535991234567        milk net 311.10
//   2 BENEDITO  nothing                                 milk net -59.00
//   3 CICERO    TED to Itaú 0057, savings 12345-7      milk 0, products 60.00
//   4 DORIVAL   Banco do Brasil 1584-9, 00012345-5     milk 165.00, products 35.50
//   5 EVARISTO  PIX by e-mail evaristo@fazenda.com.br  milk 200.00
//   6 FABIO     TED to Itaú 0057, current 12345-7 (account of his wife,
//               CPF 111.444.777-35)                    milk 100.00
//   7 GERALDO   nothing                                 milk 60.00
//
// The milk remittance pays ANTONIO, DORIVAL, EVARISTO and FABIO (776.10);
// BENEDITO (less than nothing), CICERO (nothing) and GERALDO (no bank) are
// paid at the counter.

#include "estrada_folha.h"
#include "suppliers/folhapagamento.h"

namespace estrada {

inline void empresaNoBanco(db::Connection &c)
{
    c.execute("UPDATE OR INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO, CIDADE, UF, CEP, BANCO, AGENCIA, "
              "AGENCIA_DV, CONTA, CONTA_DV, CONVENIO) VALUES (1, 'LATICINIO ZUZORO DA REVUZOVOD', '11222333000181', "
              "'RUA DA FABRICA, 100', 'REVUZOVOD', 'MG', '37550000', '001', '1584', '9', '210169', '6', '123456') "
              "MATCHING (CDEMPRESA)");
}

inline void banco(db::Connection &c, int fornecedor, const char *colunas)
{
    c.execute(QStringLiteral("UPDATE FORNECEDOR SET %1 WHERE CD_FORNECEDOR = :F").arg(QString::fromUtf8(colunas)),
              {{"F", fornecedor}});
}

inline void preparaBanco(db::Connection &c)
{
    prepara(c);
    const char *nomes[] = {"EVARISTO", "FABIO", "GERALDO"};
    for (int i = 0; i < 3; ++i)
        c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES (:C, :N, 2.00, 0, 'S')",
                  {{"C", i + 5}, {"N", nomes[i]}});
    leite(c, 5, "2026-03-04", 100, 0);
    leite(c, 6, "2026-03-06", 50, 0);
    leite(c, 7, "2026-03-07", 30, 0);
    empresaNoBanco(c);
    banco(c, 1, "CPF = '52998224725', TIPO_PIX = 'TELEFONE', CHAVE_PIX = '+5535991234567'");
    banco(c, 3, "CPF = '12345678909', BANCO = '341', AG = '0057', CONTA = '12345', CONTA_DV = '7', "
                "TIPO_CONTA = 'POUPANÇA'");
    banco(c, 4, "CPF = '11144477735', BANCO = '001', AG = '1584', AG_DV = '9', CONTA = '00012345', CONTA_DV = '5', "
                "TIPO_CONTA = 'CORRENTE', ENDERECO = 'CORREGO FUNDO, KM 3', CIDADE = 'REVUZOVOD'");
    banco(c, 5, "TIPO_PIX = 'E-MAIL', CHAVE_PIX = 'evaristo@fazenda.com.br'");
    banco(c, 6, "BANCO = '341', AG = '0057', CONTA = '12345', CONTA_DV = '7', TIPO_CONTA = 'CORRENTE', "
                "CPF_CNPJ_TITULAR = '11144477735'");
}

// The road with the sheet built at the suppliers' prices and posted, milk
// (on 16 March) and products.
inline void folhaLancada(db::Connection &c)
{
    preparaBanco(c);
    c.transaction([](db::Transaction &tx) {
        suppliers::criaFolha(tx, kFolha);
        suppliers::montaFolha(tx, kFolha, true);
        suppliers::lancaLeite(tx, kFolha, QDate(2026, 3, 16));
        suppliers::lancaProdutos(tx, kFolha);
    });
}

} // namespace estrada
