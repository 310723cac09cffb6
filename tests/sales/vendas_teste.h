/*
 * Writes the company, customers, products, sales and sale lines straight into the database with
 * fixed SQL, so report tests start from known rows. Amounts are passed as text and turned into
 * exact decimals by dec. Customers always get a term of 30, and products are always KG with weight
 * 1 and price 10.
 */
#pragma once

// The rows the sales reports read, stored directly as the sale windows store
// them: the company, customers, products, sales with their lines.

#include "app/frmprincipal.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QDate>
#include <QString>

namespace vendasteste {

inline const QString kEmpresa = QStringLiteral("LATICINIOS TESTE DO VALE LTDA");

// Parses decimal text such as "90.00" into a database value; the parse result is dereferenced, so
// callers must pass a number the parser accepts.
inline QVariant dec(const char *valor)
{
    return db::Decimal::parse(QString::fromLatin1(valor))->toVariant();
}

// The company of the report headings, read again by the main window.
inline void empresa(app::FrmPrincipal &principal)
{
    principal.DB_Corvena->execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, :R)", {{"R", kEmpresa}});
    // Closing and reopening tb_empresa makes it fetch the row just inserted.
    principal.tb_empresa->close();
    principal.tb_empresa->open();
}

inline void cliente(db::Connection &c, int codigo, const QString &nome, const QString &cidade = {},
                    const char *debito = "0", const QString &cpf = {})
{
    c.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, CPF_CGC, DEBITO, PRAZO) "
              "VALUES (:C, :N, :M, :CPF, :D, 30)",
              {{"C", codigo}, {"N", nome}, {"M", cidade}, {"CPF", cpf}, {"D", dec(debito)}});
}

inline void produto(db::Connection &c, int codigo, const QString &nome)
{
    c.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA) VALUES (:C, :N, 'KG', 1, 10)",
              {{"C", codigo}, {"N", nome}});
}

struct Venda
{
    int pedido;
    QDate data;
    int cliente;         // 0: none
    const char *tipo;
    const char *total;
    const char *falta = "0";
    QDate vencimento = {};
    const char *desconto = "0";
};

// A zero customer and an invalid due date are stored as NULL; PAGO is S only when falta parses to
// zero, so a sale with anything left to pay gets N.
inline void venda(db::Connection &c, const Venda &v)
{
    const db::Decimal falta = *db::Decimal::parse(QString::fromLatin1(v.falta));
    c.execute("INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, DT_VENCIMENTO, TIPO, PAGO) "
              "VALUES (:P, :D, :C, :T, :DESC, :F, :V, :TIPO, :PAGO)",
              {{"P", v.pedido},
               {"D", v.data},
               {"C", v.cliente ? QVariant(v.cliente) : QVariant()},
               {"T", dec(v.total)},
               {"DESC", dec(v.desconto)},
               {"F", falta.toVariant()},
               {"V", v.vencimento.isValid() ? QVariant(v.vencimento) : QVariant()},
               {"TIPO", QString::fromLatin1(v.tipo)},
               {"PAGO", falta.isZero() ? "S" : "N"}});
}

// Quantity, weight and price are text converted with dec; the line's key is always 1.
inline void item(db::Connection &c, int pedido, int produto, const char *quantidade, const char *peso,
                 const char *preco)
{
    c.execute("INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO) "
              "VALUES (1, :P, :PR, :Q, :PE, :V)",
              {{"P", pedido}, {"PR", produto}, {"Q", dec(quantidade)}, {"PE", dec(peso)}, {"V", dec(preco)}});
}

} // namespace vendasteste
