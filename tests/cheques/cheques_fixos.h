#pragma once

// A small fixed set of received cheques for the searches, named by their
// numbers:
//
//   num  account  issuer                 customer  value   received  due    written off
//   101  0123     JOSE DA SILVA          901       100,00  01/03     05/03  -
//   102  123      D'AVILA TRANSPORTES    902       200,00  02/03     10/03  -
//   103  555      JOSE DA SILVA          901        50,00  03/03     08/03  1 DEPOSITADO 09/03
//   104  555      MARIA D'AJUDA          - (bearer FULANO)  75,50  15/03  20/03  -
//   105  777      ANA MARIA              902        30,00  20/02     01/03  2 DEVOLVIDO 05/03
//   106  0123     JOSEFA LIMA            901        10,00  05/03     11/03  -
//
// (2026). The customers are JOSE DA SILVA (901) and ANA MARIA (902).

#include "db/database.h"

#include <QDate>
#include <QStringList>

namespace fixos {

inline QDate dia(int d, int m = 3)
{
    return QDate(2026, m, d);
}

inline void cheque(db::Connection &c, int numero, const char *conta, const char *emitente, const QVariant &cliente,
                   const char *valor, const QDate &recebido, const QDate &vence, const QVariant &tipo = {},
                   const QDate &baixa = {}, const char *portador = nullptr)
{
    c.execute("insert into CHEQUE (CD_CHEQUE, NUM_CHEQUE, CONTA, EMITENTE, CD_CLIENTE, VALOR, DT_RECEBIMENTO, "
              "DT_VENCIMENTO, CD_TIPOSAIDA, DTBAIXA, BANCO, PORTADOR, MARCOU) values (1, :N, :C, :E, :CL, :V, :R, :D, "
              ":T, :B, 'BANCO DO BRASIL', :P, 'N')",
              {{"N", numero}, {"C", conta}, {"E", emitente}, {"CL", cliente},
               {"V", db::Decimal::parse(QString(valor))->toVariant()}, {"R", recebido}, {"D", vence}, {"T", tipo},
               {"B", baixa.isValid() ? QVariant(baixa) : QVariant()},
               {"P", portador ? QVariant(portador) : QVariant()}});
}

inline void prepara(db::Connection &c)
{
    c.execute("insert into CLIENTE (CD_CLIENTE, NOME, DEBITO) values (901, 'JOSE DA SILVA', 0)");
    c.execute("insert into CLIENTE (CD_CLIENTE, NOME, DEBITO) values (902, 'ANA MARIA', 0)");
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (1, 'DEPOSITADO')");
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (2, 'DEVOLVIDO')");
    cheque(c, 101, "0123", "JOSE DA SILVA", 901, "100", dia(1), dia(5));
    cheque(c, 102, "123", "D'AVILA TRANSPORTES", 902, "200", dia(2), dia(10));
    cheque(c, 103, "555", "JOSE DA SILVA", 901, "50", dia(3), dia(8), 1, dia(9));
    cheque(c, 104, "555", "MARIA D'AJUDA", QVariant(), "75.5", dia(15), dia(20), {}, {}, "FULANO");
    cheque(c, 105, "777", "ANA MARIA", 902, "30", dia(20, 2), dia(1), 2, dia(5));
    cheque(c, 106, "0123", "JOSEFA LIMA", 901, "10", dia(5), dia(11));
}

// "number type date mark" of a stored cheque ("-" for empty).
inline QString situacao(db::Connection &c, int numero)
{
    const db::Result r =
        c.execute("select CD_TIPOSAIDA, DTBAIXA, MARCOU from CHEQUE where NUM_CHEQUE = :N", {{"N", numero}});
    if (r.isEmpty())
        return QString("%1 apagado").arg(numero);
    const auto t = [](const QVariant &v) { return v.isNull() ? QString("-") : v.toString().trimmed(); };
    return QString("%1 %2 %3 %4")
        .arg(numero)
        .arg(t(r.value("CD_TIPOSAIDA")),
             r.value("DTBAIXA").isNull() ? QString("-") : r.value("DTBAIXA").toDate().toString("dd/MM"),
             t(r.value("MARCOU")));
}

} // namespace fixos
