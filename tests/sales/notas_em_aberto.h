#pragma once

// The open notes the receipts tests settle, stored as a sale on account
// leaves them: one customer, JOSE DA SILVA (901), with notes 7 (30,00),
// 9 (50,00) and 11 (100,00) and a balance of 180,00; a second customer,
// MARIA DAS DORES (902), with note 15 (20,00); a note without customer
// (17); and the open cash day.

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace notas {

inline const QDate kDia(2026, 3, 2);

inline QVariant dinheiro(const QString &texto)
{
    return db::Decimal::parse(texto)->toVariant();
}

inline QString texto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : db::Decimal::fromVariant(v, 2).toString();
}

inline void cliente(db::Connection &c, int codigo, const QString &nome, const QString &debito)
{
    c.execute("insert into CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, DEBITO) values (:C, :N, 'LAVRAS', :D)",
              {{"C", codigo}, {"N", nome}, {"D", dinheiro(debito)}});
}

inline void nota(db::Connection &c, int pedido, const QVariant &cliente, const QString &falta,
                 const QDate &data = kDia.addDays(-10))
{
    c.execute("insert into PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, TIPO, PAGO) "
              "values (:P, :D, :C, :V, 0, :V, 'NT', 'N')",
              {{"P", pedido}, {"D", data}, {"C", cliente}, {"V", dinheiro(falta)}});
}

inline void caixa(db::Connection &c, const QDate &dia, const char *lancado)
{
    c.execute("insert into CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) values (:D, 0, 0, 0, :L)",
              {{"D", dia}, {"L", lancado}});
}

inline void prepara(db::Connection &c)
{
    cliente(c, 901, "JOSE DA SILVA", "180");
    cliente(c, 902, "MARIA DAS DORES", "20");
    nota(c, 7, 901, "30");
    nota(c, 9, 901, "50");
    nota(c, 11, 901, "100");
    nota(c, 15, 902, "20");
    nota(c, 17, QVariant(), "40");
    caixa(c, kDia, "N");
}

// "order:FALTA:PAGO" of the customer's notes.
inline QStringList faltas(db::Connection &c, int cliente = 901)
{
    const db::Result r = c.execute("select CD_PEDIDO, FALTA, PAGO from PEDIDO where CD_CLIENTE = :C order by CD_PEDIDO",
                                   {{"C", cliente}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QString("%1:%2:%3").arg(r.value(i, "CD_PEDIDO").toInt()).arg(texto(r.value(i, "FALTA")),
                                                                          r.value(i, "PAGO").toString().trimmed());
    return l;
}

// "order:VALOR" of the links of receipts (PEDIDO "N"), in key order.
inline QStringList links(db::Connection &c)
{
    const db::Result r = c.execute("select I.CD_PEDIDO, I.VALOR from ITENSPAGAMENTO I join PAGAMENTO P "
                                   "on P.CD_PAGAMENTO = I.CD_PAGAMENTO where P.PEDIDO = 'N' order by I.CDITENS");
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QString("%1:%2").arg(r.value(i, "CD_PEDIDO").toInt()).arg(texto(r.value(i, "VALOR")));
    return l;
}

// "VALORTOTAL DESCONTO VALOR_DN VALOR_CH customer day" of every receipt.
inline QStringList recebimentos(db::Connection &c)
{
    const db::Result r = c.execute("select * from PAGAMENTO where PEDIDO = 'N' order by CD_PAGAMENTO");
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QStringList{texto(r.value(i, "VALORTOTAL")), texto(r.value(i, "DESCONTO")), texto(r.value(i, "VALOR_DN")),
                         texto(r.value(i, "VALOR_CH")), r.value(i, "CD_CLIENTE").toString(),
                         r.value(i, "DATA").toDate().toString("dd/MM")}
                 .join(' ');
    return l;
}

inline QString debito(db::Connection &c, int cliente = 901)
{
    return texto(c.execute("select DEBITO from CLIENTE where CD_CLIENTE = :C", {{"C", cliente}}).value("DEBITO"));
}

inline QString recebido(db::Connection &c, const QDate &dia = kDia)
{
    return texto(c.execute("select RECEBIMENTO from CAIXA where DATA = :D", {{"D", dia}}).value("RECEBIMENTO"));
}

// A cheque of the receipt, held or written off with type 1.
inline void cheque(db::Connection &c, int pagamento, int numero, bool baixado = false)
{
    c.execute("insert into CHEQUE (CD_CHEQUE, CD_PAGAMENTO, EMITENTE, BANCO, CONTA, NUM_CHEQUE, VALOR, CD_TIPOSAIDA, "
              "DTBAIXA) values (1, :P, 'JOSE DA SILVA', 'BB', '555', :N, 10, :T, :B)",
              {{"P", pagamento}, {"N", numero}, {"T", baixado ? QVariant(1) : QVariant()},
               {"B", baixado ? QVariant(kDia) : QVariant()}});
}

} // namespace notas
