#pragma once

// A small road of milk, purchases and vouchers around the payment sheet of
// 15 March 2026, and how the tests of the sheets read what is stored.
//
//   1 ANTONIO   own price 2.20: good milk on 1 March (100.50) and 10 March
//               (50), acid milk on 10 March (20), good milk on 16 March
//               (after the sheet); vouchers of 5 March (40.00) and 20 March
//               (25.00, after the sheet)
//   2 BENEDITO  own price 2.10: good milk on 12 March (10); vouchers of
//               8 March (50.00) and 14 March (30.00), more than the milk
//   3 CICERO    only purchases: 11 March (60.00) and 18 March (after)
//   4 DORIVAL   own price 2.25: good milk on 2 March (80), a purchase on
//               9 March (35.50), a voucher of 3 March (15.00)
//
// General prices 2.00 (good) and 1.00 (acid).

#include "db/database.h"

#include <QDate>
#include <QStringList>

namespace estrada {

inline const QDate kFolha(2026, 3, 15);

inline QString dinheiro(const QVariant &v)
{
    return db::Decimal::fromVariant(v, 2).toString();
}

inline void leite(db::Connection &c, int fornecedor, const char *dia, double bom, double acido)
{
    c.execute("INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA,CD_FORNECEDOR,CD_PRODUTO,QUANTLTBOM,QUANTLTACIDO,DTENTRADA,PAGO) "
              "VALUES (1, :F, 1, :B, :A, :D, 'N')",
              {{"F", fornecedor}, {"B", bom}, {"A", acido}, {"D", QDate::fromString(dia, Qt::ISODate)}});
}

inline void compra(db::Connection &c, int fornecedor, const char *dia, double total)
{
    c.execute("INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, DTENTRADA, QUANT, TOTALKG, VLRUNIT, "
              "VLRTOTAL, PAGO) VALUES (1, :F, 2, :D, 2, 4, :U, :V, 'N')",
              {{"F", fornecedor}, {"D", QDate::fromString(dia, Qt::ISODate)}, {"U", total / 4}, {"V", total}});
}

// A voucher as its window issues it: ticked, and in the supplier's debit.
inline void vale(db::Connection &c, int fornecedor, const char *dia, double valor)
{
    c.transaction([&](db::Transaction &tx) {
        tx.execute("insert into adiantamento (Cd_fornecedor,Valor,Dtvale,Descricao,ACAO,LANCADO,IMPRESSO,PAGO) values "
                   "(:pcdFornecedor,:pvalor,:pdata,:pdescricao,'S','S','N','N')",
                   {{"pcdFornecedor", fornecedor}, {"pvalor", valor}, {"pdata", QDate::fromString(dia, Qt::ISODate)},
                    {"pdescricao", QStringLiteral("VALE DE %1").arg(QString::fromLatin1(dia))}});
        tx.execute("UPDATE FORNECEDOR SET TOTAL_DEBITO = TOTAL_DEBITO + :V WHERE CD_FORNECEDOR = :F",
                   {{"V", valor}, {"F", fornecedor}});
    });
}

inline void prepara(db::Connection &c)
{
    c.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.00, PRECOLEITEACIDO = 1.00");
    c.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, ESTOQUE_ATUAL) VALUES (2, 'QUEIJO', 'KG', 1, 0)");
    const char *nomes[] = {"ANTONIO", "BENEDITO", "CICERO", "DORIVAL"};
    const double precos[] = {2.20, 2.10, 2.30, 2.25};
    for (int i = 0; i < 4; ++i)
        c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES (:C, :N, :P, 0, 'S')",
                  {{"C", i + 1}, {"N", nomes[i]}, {"P", precos[i]}});
    leite(c, 1, "2026-03-01", 100.5, 0);
    leite(c, 1, "2026-03-10", 50, 0);
    leite(c, 1, "2026-03-10", 0, 20);
    leite(c, 1, "2026-03-16", 30, 0);
    leite(c, 2, "2026-03-12", 10, 0);
    leite(c, 4, "2026-03-02", 80, 0);
    compra(c, 3, "2026-03-11", 60);
    compra(c, 3, "2026-03-18", 20);
    compra(c, 4, "2026-03-09", 35.5);
    vale(c, 1, "2026-03-05", 40);
    vale(c, 1, "2026-03-20", 25);
    vale(c, 2, "2026-03-08", 50);
    vale(c, 2, "2026-03-14", 30);
    vale(c, 4, "2026-03-03", 15);
}

// The lines of the sheet in name order: litres, prices, credit, haver,
// net, then the products' credit, haver and net.
inline QStringList linhas(db::Connection &c, const QDate &folha = kFolha)
{
    QStringList out;
    const auto r = c.execute("SELECT * FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :D ORDER BY NOME", {{"D", folha}});
    for (int i = 0; i < r.rowCount(); ++i)
        out << QStringLiteral("%1 %2+%3 @%4/%5 C%6 H%7 L%8 | P%9 H%10 L%11")
                   .arg(r.value(i, "NOME").toString(), dinheiro(r.value(i, "QUANTLTBOM")),
                        dinheiro(r.value(i, "QUANTLTACIDO")),
                        db::Decimal::fromVariant(r.value(i, "PRECOLTBOM"), 3).toString(),
                        db::Decimal::fromVariant(r.value(i, "PRECOLTACIDO"), 3).toString(),
                        dinheiro(r.value(i, "TOTALCREDITO")), dinheiro(r.value(i, "TOTALHAVER")),
                        dinheiro(r.value(i, "LIQUIDO")), dinheiro(r.value(i, "TOTALOUTROS")))
                   .arg(dinheiro(r.value(i, "HAVERPRODUTOS")), dinheiro(r.value(i, "LIQUIDOPRODUTOS")));
    return out;
}

// The line of a supplier (by name), empty when it has none.
inline QString linha(db::Connection &c, const QString &nome, const QDate &folha = kFolha)
{
    for (const QString &l : linhas(c, folha)) {
        if (l.startsWith(nome + u' '))
            return l;
    }
    return {};
}

// The sheet: milk totals, products totals, FOLHALANCADA, PRODUTOSPAGOS,
// LANCAR; empty when there is no sheet.
inline QString folha(db::Connection &c, const QDate &data = kFolha)
{
    const auto r = c.execute("SELECT * FROM FOLHAPGTO WHERE DATA = :D", {{"D", data}});
    if (r.isEmpty())
        return {};
    return QStringList{dinheiro(r.value("TOTALCREDITO")), dinheiro(r.value("TOTALDEBITO")),
                       dinheiro(r.value("TOTALPAGO")), dinheiro(r.value("TOTALOUTROS")),
                       dinheiro(r.value("HAVERPRODUTOS")), dinheiro(r.value("LIQUIDOPRODUTOS")),
                       r.value("FOLHALANCADA").toString(), r.value("PRODUTOSPAGOS").toString(),
                       r.value("LANCAR").toString()}
        .join(u' ');
}

inline int chaveDaLinha(db::Connection &c, int fornecedor, const QDate &folha = kFolha)
{
    return c.execute("SELECT CD_PAG_FORNECEDOR FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :D AND CD_FORNECEDOR = :F",
                     {{"D", folha}, {"F", fornecedor}})
        .value("CD_PAG_FORNECEDOR")
        .toInt();
}

// Every intake as "supplier day[ P] PAGO[=line]" (P: a purchase).
inline QStringList entradas(db::Connection &c)
{
    QStringList out;
    const auto r = c.execute("SELECT CD_FORNECEDOR, DTENTRADA, CD_PRODUTO, PAGO, CD_PAG_FORNECEDOR, QUANTLTACIDO "
                             "FROM ENTRADA_PRODUTO ORDER BY CD_FORNECEDOR, DTENTRADA, CD_PRODUTO, QUANTLTACIDO");
    for (const auto &row : r.rows())
        out << QStringLiteral("%1 %2%3 %4%5")
                   .arg(row[0].toInt())
                   .arg(row[1].toDate().toString("dd/MM"), row[2].toInt() == 1 ? "" : " P", row[3].toString(),
                        row[4].isNull() ? QString() : QStringLiteral("=%1").arg(row[4].toInt()));
    return out;
}

// Every voucher as "supplier day ACAO PAGO[=line]".
inline QStringList vales(db::Connection &c)
{
    QStringList out;
    const auto r = c.execute("SELECT CD_FORNECEDOR, DTVALE, ACAO, PAGO, CD_PAG_FORNECEDOR FROM ADIANTAMENTO "
                             "ORDER BY CD_FORNECEDOR, DTVALE");
    for (const auto &row : r.rows())
        out << QStringLiteral("%1 %2 %3%4%5")
                   .arg(row[0].toInt())
                   .arg(row[1].toDate().toString("dd/MM"), row[2].toString(), row[3].toString(),
                        row[4].isNull() ? QString() : QStringLiteral("=%1").arg(row[4].toInt()));
    return out;
}

// The suppliers' TOTAL_DEBITO in code order.
inline QString debitos(db::Connection &c)
{
    QStringList out;
    const auto r = c.execute("SELECT TOTAL_DEBITO FROM FORNECEDOR ORDER BY CD_FORNECEDOR");
    for (const auto &row : r.rows())
        out << dinheiro(row[0]);
    return out.join(u' ');
}

// The cash book as "account day description value D/C", in the order stored.
inline QStringList caixa(db::Connection &c)
{
    QStringList out;
    const auto r = c.execute("SELECT CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO FROM MOVIMENTO ORDER BY CD_MOVIMENTO");
    for (const auto &row : r.rows())
        out << QStringLiteral("%1 %2 %3%4 %5")
                   .arg(row[0].toInt())
                   .arg(row[1].toDate().toString("dd/MM/yyyy"), row[2].toString(), dinheiro(row[3]),
                        row[4].toString());
    return out;
}

// Everything a sheet's action may write, to show that a refused one wrote
// nothing.
inline QString tudo(db::Connection &c)
{
    return QStringList{linhas(c).join(u'\n'), folha(c), entradas(c).join(u','), vales(c).join(u','), debitos(c),
                       caixa(c).join(u',')}
        .join(u'\n');
}

} // namespace estrada
