/*
 * Fills a test database with a dairy's data. cadastraLaticinio registers producers, customers and
 * one menu access row in a single transaction. lancaDia then adds one day n in its own
 * transaction: milk intake and vouchers, a production run, sales and note payments, cash-book
 * entries and, on some days, a payroll. Amounts come only from n and loop counters, so the same
 * settings give the same rows. contaLinhas and totaisCorrentes read back per-table row counts and
 * a set of totals as strings.
 */
#include "support/movimento.h"

namespace testsupport {

namespace {

// Producer and customer keys start at 101, and every query on them filters or offsets by these
// values.
constexpr int kPrimeiroProdutor = 101;
constexpr int kPrimeiroCliente = 101;
// Products of the demo that are sold: butter of 200 g and 500 g, cheeses,
// yoghurt.
constexpr int kVendidos[] = {4, 5, 6, 7, 10};

// Whole cents as a two-place decimal: centavos(3125) is 31.25.
db::Decimal centavos(qint64 n)
{
    return db::Decimal(n, 2);
}

// Runs a procedure and takes its CODIGO output as the next key.
int chave(db::Transaction &tx, const QString &procedimento)
{
    return tx.execute(QStringLiteral("EXECUTE PROCEDURE ") + procedimento).value("CODIGO").toInt();
}

int sequencia(db::Transaction &tx, const QString &gerador)
{
    // The generator name is spliced into the text, since an identifier cannot be a parameter.
    return tx.execute(QStringLiteral("SELECT NEXT VALUE FOR %1 AS N FROM RDB$DATABASE").arg(gerador)).value("N").toInt();
}

void estoque(db::Transaction &tx, int produto, const db::Decimal &quanto)
{
    // Adds quanto to one product's stock; a negative amount lowers it.
    tx.execute(QStringLiteral("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + :Q WHERE CD_PRODUTO = :P"),
               {{"Q", quanto.toVariant()}, {"P", produto}});
}

void leite(db::Transaction &tx, const QDate &dia, int n)
{
    const db::Params p = {{"J", n}, {"DIA", dia}};
    // Every producer from 101 up delivers product 1. Good litres are 40 + (code*7 + n*13) mod 160,
    // plus 0.25; producer 101 on day 0 gives 40 + 707 mod 160 = 107.25. Sour litres are 12.5 when
    // code + n is a multiple of 9.
    tx.execute(QStringLiteral(
                   "INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, QUANTLTBOM, QUANTLTACIDO, "
                   "DTENTRADA, PAGO) "
                   "SELECT 1, F.CD_FORNECEDOR, 1, 40 + MOD(F.CD_FORNECEDOR * 7 + CAST(:J AS INTEGER) * 13, 160) + 0.25, "
                   "IIF(MOD(F.CD_FORNECEDOR + CAST(:J AS INTEGER), 9) = 0, 12.5, 0), CAST(:DIA AS DATE), 'N' "
                   "FROM FORNECEDOR F WHERE F.CD_FORNECEDOR >= %1")
                   .arg(kPrimeiroProdutor),
               p);
    // The sum covers every product-1 intake of that date, so each date must be loaded only once.
    tx.execute(QStringLiteral("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + "
                              "(SELECT COALESCE(SUM(QUANTLTBOM), 0) FROM ENTRADA_PRODUTO "
                              "WHERE DTENTRADA = :DIA AND CD_PRODUTO = 1) WHERE CD_PRODUTO = 1"),
               {{"DIA", dia}});
    // a voucher for every tenth producer, on their debit
    tx.execute(QStringLiteral(
                   "INSERT INTO ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, ACAO, LANCADO, "
                   "IMPRESSO, PAGO) "
                   "SELECT 1, F.CD_FORNECEDOR, 50 + MOD(F.CD_FORNECEDOR, 7) * 10, CAST(:DIA AS DATE), 'VALE', 'S', 'S', "
                   "'N', 'N' FROM FORNECEDOR F WHERE F.CD_FORNECEDOR >= %1 AND MOD(F.CD_FORNECEDOR + CAST(:J AS INTEGER), 10) = 0")
                   .arg(kPrimeiroProdutor),
               p);
    // The debit rises by the voucher's amount under the same condition; producer 103 on day 7 gets
    // 50 + (103 mod 7)*10 = 100.
    tx.execute(QStringLiteral("UPDATE FORNECEDOR F SET TOTAL_DEBITO = TOTAL_DEBITO + 50 + MOD(F.CD_FORNECEDOR, 7) * 10 "
                              "WHERE F.CD_FORNECEDOR >= %1 AND MOD(F.CD_FORNECEDOR + CAST(:J AS INTEGER), 10) = 0")
                   .arg(kPrimeiroProdutor),
               {{"J", n}});
}

void producao(db::Transaction &tx, const QDate &dia, int n)
{
    // Cream is 30.00 + (n mod 11)*1.25; day 3 gives 3375 cents, 33.75, added to product 2.
    const db::Decimal creme = centavos(3000 + (n % 11) * 125);
    tx.execute(QStringLiteral("INSERT INTO ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) VALUES (1, :D, :P)"),
               {{"D", dia}, {"P", creme.toVariant()}});
    estoque(tx, 2, creme);

    // The run's key from GEN_PRODUCAO links the output and item rows below.
    const int run = sequencia(tx, QStringLiteral("GEN_PRODUCAO"));
    // Milk used is 1200.00 + (n mod 5)*10.00, and cheese made is 50.00 + (n mod 7)*1.00.
    const db::Decimal gasto = centavos(120000 + (n % 5) * 1000);
    const db::Decimal feito = centavos(5000 + (n % 7) * 100);
    tx.execute(QStringLiteral("INSERT INTO PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                              "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO, PESO, RENDIMENTO) "
                              "VALUES (:C, :D, 2, :G, 0, 0, :F, :F, :F, 8.5)"),
               {{"C", run}, {"D", dia}, {"G", gasto.toVariant()}, {"F", feito.toVariant()}});
    // Product 1 leaves as primary material, category 'P', in the amount used.
    tx.execute(QStringLiteral("INSERT INTO SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, CATEGORIA, QUANT) "
                              "VALUES (:S, :C, 1, 'P', :G)"),
               {{"S", chave(tx, QStringLiteral("INCREMENTA_SAIDA_PROD"))}, {"C", run}, {"G", gasto.toVariant()}});
    tx.execute(QStringLiteral("INSERT INTO ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
                              "VALUES (:I, :C, 6, :F)"),
               {{"I", chave(tx, QStringLiteral("INCREMENTA_ITENS_PROD"))}, {"C", run}, {"F", feito.toVariant()}});
    // the database moves the stock of the line (milk out) and the item (cheese in)
}

void vendas(db::Transaction &tx, const Laticinio &l, const QDate &dia, int n)
{
    // The day's CAIXA row starts at zero and unlaunched; each sale and payment below adds to it.
    tx.execute(QStringLiteral("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) "
                              "VALUES (:D, 0, 0, 0, 'N')"),
               {{"D", dia}});
    for (int v = 0; v < l.vendasPorDia; ++v) {
        // k numbers sales across days, so customer, product, quantity and price cycle separately.
        // With 8 sales a day, day 2's sale 3 is k = 19: product kVendidos[4] = 10, quantity 4.00,
        // price 6.90 + 6*0.50 = 9.90, total 39.60.
        const int k = n * l.vendasPorDia + v;
        const int cliente = kPrimeiroCliente + k % l.clientes;
        const int produto = kVendidos[k % 5];
        const db::Decimal quantidade = centavos(100 * (1 + k % 4));
        const db::Decimal preco(690 + (k % 13) * 50, 2);
        const db::Decimal total = quantidade.multipliedBy(preco, 2);
        // Sales with k a multiple of 3 are cash, paid with nothing outstanding. The others are
        // notes: FALTA is the whole total, due in 30 days and added to the customer's debit.
        const bool nota = k % 3 != 0;
        const int pedido = chave(tx, QStringLiteral("INCREMENTA_PEDIDO"));
        tx.execute(QStringLiteral("INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, "
                                  "DT_VENCIMENTO, TIPO, PAGO) VALUES (:P, :D, :C, :T, 0, :F, :V, :TIPO, :PAGO)"),
                   {{"P", pedido},
                    {"D", dia},
                    {"C", cliente},
                    {"T", total.toVariant()},
                    {"F", (nota ? total : centavos(0)).toVariant()},
                    {"V", dia.addDays(30)},
                    {"TIPO", nota ? QStringLiteral("NT") : QStringLiteral("DI")},
                    {"PAGO", nota ? QStringLiteral("N") : QStringLiteral("S")}});
        tx.execute(QStringLiteral("INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE, "
                                  "PESO, VALOR_UNITARIO) VALUES (1, :P, :PR, :Q, :Q, :U)"),
                   {{"P", pedido}, {"PR", produto}, {"Q", quantidade.toVariant()}, {"U", preco.toVariant()}});
        estoque(tx, produto, quantidade); // made as it is sold: the stock stays put
        if (nota)
            tx.execute(QStringLiteral("UPDATE CLIENTE SET DEBITO = DEBITO + :V WHERE CD_CLIENTE = :C"),
                       {{"V", total.toVariant()}, {"C", cliente}});
        // Cash sales add to VENDAAVISTA and notes to VENDAAPRAZO, so together the two give the
        // day's sales.
        tx.execute(QStringLiteral("UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + :A, VENDAAPRAZO = VENDAAPRAZO + :N "
                                  "WHERE DATA = :D"),
                   {{"A", (nota ? centavos(0) : total).toVariant()},
                    {"N", (nota ? total : centavos(0)).toVariant()},
                    {"D", dia}});
    }

    // a customer pays the notes of a week ago
    const int cliente = kPrimeiroCliente + n % l.clientes;
    // Customer 101 + n mod clientes pays every unpaid note dated seven or more days back, lowest
    // key first. Early days find none and skip the block.
    const db::Result notas = tx.execute(QStringLiteral("SELECT CD_PEDIDO, FALTA FROM PEDIDO WHERE CD_CLIENTE = :C "
                                                       "AND PAGO = 'N' AND DATA <= :D ORDER BY CD_PEDIDO"),
                                        {{"C", cliente}, {"D", dia.addDays(-7)}});
    if (!notas.isEmpty()) {
        // The payment total is the sum of the notes' outstanding FALTA.
        db::Decimal pago(0, 2);
        for (const auto &linha : notas.rows())
            pago += db::Decimal::fromVariant(linha[1], 2);
        const int pagamento = chave(tx, QStringLiteral("INCREMENTA_PAGAMENTO"));
        // Days with n mod 7 = 0 pay by cheque (form 2), the whole amount in VALOR_CH. Other days
        // pay cash (form 1), in VALOR_DN.
        const bool cheque = n % 7 == 0;
        tx.execute(QStringLiteral("INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, CD_FORMAPAGAMENTO, "
                                  "VALORTOTAL, VALOR_CH, VALOR_DN, DESCONTO, OBS, PEDIDO) "
                                  "VALUES (:P, :D, :C, :F, :T, :CH, :DN, 0, 'RECEBIMENTO', 'N')"),
                   {{"P", pagamento},
                    {"D", dia},
                    {"C", cliente},
                    {"F", cheque ? 2 : 1},
                    {"T", pago.toVariant()},
                    {"CH", (cheque ? pago : centavos(0)).toVariant()},
                    {"DN", (cheque ? centavos(0) : pago).toVariant()}});
        // Each note gets an item row for its outstanding amount, then is marked paid with FALTA 0
        // and linked to the payment.
        for (const auto &linha : notas.rows()) {
            tx.execute(QStringLiteral("INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) "
                                      "VALUES (:I, :P, :PE, :V)"),
                       {{"I", chave(tx, QStringLiteral("INCREMENTA_ITENS_PAGAMENTO"))},
                        {"P", pagamento},
                        {"PE", linha[0]},
                        {"V", linha[1]}});
            tx.execute(QStringLiteral("UPDATE PEDIDO SET FALTA = 0, PAGO = 'S', CD_PAGAMENTO = :P WHERE CD_PEDIDO = :PE"),
                       {{"P", pagamento}, {"PE", linha[0]}});
        }
        // The customer's debit falls by the amount paid, and the day's RECEBIMENTO rises by the
        // same amount.
        tx.execute(QStringLiteral("UPDATE CLIENTE SET DEBITO = DEBITO - :V WHERE CD_CLIENTE = :C"),
                   {{"V", pago.toVariant()}, {"C", cliente}});
        tx.execute(QStringLiteral("UPDATE CAIXA SET RECEBIMENTO = RECEBIMENTO + :V WHERE DATA = :D"),
                   {{"V", pago.toVariant()}, {"D", dia}});
        // The cheque carries number 1000 + n and falls due 15 days after the day.
        if (cheque)
            tx.execute(QStringLiteral("INSERT INTO CHEQUE (CD_CHEQUE, CD_PAGAMENTO, CD_CLIENTE, EMITENTE, PORTADOR, "
                                      "BANCO, CONTA, NUM_CHEQUE, VALOR, DT_RECEBIMENTO, DT_VENCIMENTO, MARCOU) "
                                      "VALUES (1, :P, :C, 'EMITENTE DO CHEQUE', 'LATICINIO', 'BANCO DO BRASIL', "
                                      "'12345-6', :N, :V, :D, :VENC, 'N')"),
                       {{"P", pagamento},
                        {"C", cliente},
                        {"N", 1000 + n},
                        {"V", pago.toVariant()},
                        {"D", dia},
                        {"VENC", dia.addDays(15)}});
    }

    // a return of butter, half of it taken up again
    tx.execute(QStringLiteral("INSERT INTO DEVOLUCAO (CD_DEVOLUCAO, CD_PRODUTO, DT_DEVOLUCAO, QUANT_DEVOLVIDA, "
                              "QUANT_REAPROVEITADA) VALUES (:C, 4, :D, 2, 1)"),
               {{"C", sequencia(tx, QStringLiteral("GEN_DEVOLUCAO"))}, {"D", dia}});
    // The row is marked launched only after all of the day's sales and payments are in it.
    tx.execute(QStringLiteral("UPDATE CAIXA SET LANCADO = 'S' WHERE DATA = :D"), {{"D", dia}});
}

void livroCaixa(db::Transaction &tx, const Laticinio &l, const QDate &dia, int n)
{
    // Accounts 2 and 4 are credits; 3, 5 and 6 are debits. Entry i uses contas[(n + i) mod 5], so
    // the accounts rotate from day to day.
    static const int contas[] = {2, 3, 4, 5, 6};
    for (int i = 0; i < l.lancamentosPorDia; ++i) {
        const int conta = contas[(n + i) % 5];
        const bool credito = conta == 2 || conta == 4;
        // The amount is 10.00 + ((n*31 + i*17) mod 500)*1.00; day 1, entry 1 gives 58.00.
        tx.execute(QStringLiteral("INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                                  "VALUES (1, :C, :T, :V, :D, :DC)"),
                   {{"C", conta},
                    {"T", credito ? QStringLiteral("ENTRADA DO DIA") : QStringLiteral("DESPESA DO DIA")},
                    {"V", centavos(1000 + ((n * 31 + i * 17) % 500) * 100).toVariant()},
                    {"D", dia},
                    {"DC", credito ? QStringLiteral("C") : QStringLiteral("D")}});
    }
}

void folha(db::Transaction &tx, const QDate &dia)
{
    // The FOLHAPGTO row for the date is inserted before both procedures run with that same date.
    const db::Params p = {{"PDTPAGAMENTO", dia}};
    tx.execute(QStringLiteral("INSERT INTO FOLHAPGTO (DATA, FOLHALANCADA, LANCAR) VALUES (:PDTPAGAMENTO, 'N', 'S')"), p);
    tx.execute(QStringLiteral("EXECUTE PROCEDURE MONTAPAGAMENTOFORNECEDOR :PDTPAGAMENTO"), p);
    tx.execute(QStringLiteral("EXECUTE PROCEDURE LANCAFOLHA :PDTPAGAMENTO"), p);
}

} // namespace

void cadastraLaticinio(db::Connection &c, const Laticinio &l)
{
    // Producers get zero-padded names such as PRODUTOR 0001 and prices from 2.30 to 2.49, cycling
    // every 20; customers get names such as CLIENTE 001.
    c.transaction([&](db::Transaction &tx) {
        for (int i = 0; i < l.produtores; ++i)
            tx.execute(QStringLiteral("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, CIDADE, DT_CADASTRO, PRECO, "
                                      "TOTAL_DEBITO, MONTAVALE, ATIVO) VALUES (:C, :N, 'REVUZOVOD', '2025-12-01', :P, 0, 'N', 'S')"),
                       {{"C", kPrimeiroProdutor + i},
                        {"N", QStringLiteral("PRODUTOR %1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                        {"P", db::Decimal(230 + i % 20, 2).toVariant()}});
        for (int i = 0; i < l.clientes; ++i)
            tx.execute(QStringLiteral("INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, UF, PRAZO, DEBITO) "
                                      "VALUES (:C, :N, 'REVUZOVOD', 'MG', 30, 0)"),
                       {{"C", kPrimeiroCliente + i}, {"N", QStringLiteral("CLIENTE %1").arg(i + 1, 3, 10, QLatin1Char('0'))}});
        // the counter group sees the sales (the demo's menu has the row already)
        tx.execute(QStringLiteral("UPDATE OR INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (2, 'Vendas_', 'S') "
                                  "MATCHING (CDGRUPO, MENU)"));
    });
}

void lancaDia(db::Connection &c, const Laticinio &l, const QDate &dia, int n)
{
    c.transaction([&](db::Transaction &tx) {
        // The steps run in this order inside one transaction call: milk, production, sales, cash
        // book, payroll.
        leite(tx, dia, n);
        producao(tx, dia, n);
        vendas(tx, l, dia, n);
        livroCaixa(tx, l, dia, n);
        // A payroll runs when n + 1 is a multiple of diasEntreFolhas; with 15 that is n = 14, 29
        // and so on. Zero or less means no payroll.
        if (l.diasEntreFolhas > 0 && (n + 1) % l.diasEntreFolhas == 0)
            folha(tx, dia);
    });
}

QMap<QString, int> contaLinhas(db::Connection &c)
{
    QMap<QString, int> linhas;
    // Only user tables are counted: system flag 0 and no view BLR. Names are trimmed because
    // RDB$RELATION_NAME is padded.
    const db::Result tabelas = c.execute(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    for (const auto &t : tabelas.rows()) {
        const QString nome = t[0].toString();
        // a table name is not a value: it cannot be a parameter
        linhas[nome] = c.execute(QStringLiteral("SELECT COUNT(*) AS N FROM \"%1\"").arg(nome)).value("N").toInt();
    }
    return linhas;
}

QMap<QString, QString> totaisCorrentes(db::Connection &c)
{
    // Each pair is a label and a query whose first column of row 0 becomes that label's text.
    // Stock is listed as code=quantity pairs in product order.
    static const char *const consultas[][2] = {
        {"estoque", "SELECT LIST(CD_PRODUTO || '=' || ESTOQUE_ATUAL, ' ') FROM (SELECT CD_PRODUTO, ESTOQUE_ATUAL FROM PRODUTO ORDER BY CD_PRODUTO)"},
        {"debito dos clientes", "SELECT SUM(DEBITO) FROM CLIENTE"},
        {"debito dos fornecedores", "SELECT SUM(TOTAL_DEBITO) FROM FORNECEDOR"},
        {"vendas a vista", "SELECT SUM(VENDAAVISTA) FROM CAIXA"},
        {"vendas a prazo", "SELECT SUM(VENDAAPRAZO) FROM CAIXA"},
        {"recebimentos", "SELECT SUM(RECEBIMENTO) FROM CAIXA"},
        {"saldo do livro caixa", "SELECT FIRST 1 SALDOATUAL FROM SALDOCAIXA ORDER BY DTSALDO DESC"},
        {"creditos do livro caixa", "SELECT SUM(TOTCREDITO) FROM SALDOCAIXA"},
        {"leite pago", "SELECT SUM(LIQUIDO) FROM PAGAMENTO_FORNECEDOR"},
        {"sequencias", "SELECT LIST(TRIM(RDB$GENERATOR_NAME), ' ') FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
    };
    QMap<QString, QString> totais;
    // The generator names come back as one space-separated string. The loop below splits it and
    // reads each value with GEN_ID(name, 0), which adds nothing to the generator.
    for (const auto &q : consultas)
        totais[QString::fromLatin1(q[0])] = c.execute(QString::fromLatin1(q[1])).row(0).value(0).toString();
    // the sequences' values: new keys after a restore follow the old ones
    for (const QString &g : totais[QStringLiteral("sequencias")].split(u' ', Qt::SkipEmptyParts))
        totais[g] = c.execute(QStringLiteral("SELECT GEN_ID(%1, 0) AS N FROM RDB$DATABASE").arg(g)).value("N").toString();
    return totais;
}

} // namespace testsupport
