#pragma once

// What the sales tests put in the database before selling, and how they
// read it back.

#include "cheques/lancamento.h"
#include "db/database.h"
#include "sales/vendas.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace dados {

inline QVariant dec(const QString &texto)
{
    return db::Decimal::parse(texto)->toVariant();
}

inline void cliente(db::Connection &c, int codigo, const QString &nome, int prazo = 0, const QString &debito = "0")
{
    c.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, ENDERECO, MUNICIPIO, UF, PRAZO, DEBITO) "
              "VALUES (:C, :N, :E, 'POUSO ALEGRE', 'MG', :P, :D)",
              {{"C", codigo}, {"N", nome}, {"E", "RUA " + nome}, {"P", prazo}, {"D", dec(debito)}});
}

// PESO: kilograms per unit; PRECO_VENDA: per kilogram.
inline void produto(db::Connection &c, int codigo, const QString &nome, const QString &peso, const QString &preco,
                    const QString &estoque)
{
    c.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, QUANT_DEVOLVIDA) "
              "VALUES (:C, :N, 'UN', :P, :V, :E, 0)",
              {{"C", codigo}, {"N", nome}, {"P", dec(peso)}, {"V", dec(preco)}, {"E", dec(estoque)}});
}

inline void precoEspecial(db::Connection &c, int cliente, int produto, const QString &preco)
{
    c.execute("INSERT INTO CLIENTE_PRODUTO_DESCONTO (CD_CLIENTE, CD_PRODUTO, PRECO) VALUES (:C, :P, :V)",
              {{"C", cliente}, {"P", produto}, {"V", dec(preco)}});
}

inline void dia(db::Connection &c, const QDate &d, const QString &lancado = "N")
{
    c.execute("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO, MOV_VENDAAVISTA, "
              "MOV_RECEBIMENTO) VALUES (:D, 0, 0, 0, :L, 0, 0)",
              {{"D", d}, {"L", lancado}});
}

inline void empresa(db::Connection &c)
{
    c.execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO, CIDADE, UF, FONE) VALUES "
              "(1, 'LATICINIO TESTE LTDA', '12345678000190', 'RUA DO LEITE 10', 'POUSO ALEGRE', 'MG', '3534210000')");
}

// A value as text: decimals with a point ("12.50"), dates dd/MM/yyyy, NULL
// as "-", texts without trailing blanks.
inline QString texto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return "-";
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString("dd/MM/yyyy");
    return v.toString().trimmed();
}

// The rows of a statement, each as its values joined by " ".
inline QStringList linhas(db::Connection &c, const QString &sql, const db::Params &params = {})
{
    const db::Result r = c.execute(sql, params);
    QStringList saida;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList valores;
        for (const QVariant &v : r.row(i))
            valores << texto(v);
        saida << valores.join(' ');
    }
    return saida;
}

inline QString um(db::Connection &c, const QString &sql, const db::Params &params = {})
{
    return linhas(c, sql, params).value(0);
}

inline QString estoque(db::Connection &c, int produto)
{
    return um(c, "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = :P", {{"P", produto}});
}

inline QString debito(db::Connection &c, int cliente)
{
    return um(c, "SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = :C", {{"C", cliente}});
}

// "VENDAAVISTA VENDAAPRAZO" of the day.
inline QString somasDoDia(db::Connection &c, const QDate &d)
{
    return um(c, "SELECT VENDAAVISTA, VENDAAPRAZO FROM CAIXA WHERE DATA = :D", {{"D", d}});
}

inline int conta(db::Connection &c, const QString &tabela)
{
    return c.execute("SELECT COUNT(*) AS N FROM " + tabela).value("N").toInt();
}

// The text of the refusal of an action, or "" when it passes.
template <class F>
QString recusa(F &&f)
{
    try {
        f();
    } catch (const app::Recusa &r) {
        return r.texto();
    }
    return {};
}

inline db::Decimal d(const QString &texto)
{
    return *db::Decimal::parse(texto);
}

inline sales::ItemVenda item(int produto, const QString &preco, const QString &quantidade, const QString &peso)
{
    sales::ItemVenda i;
    i.produto = produto;
    i.preco = d(preco).rescaled(3);
    i.quantidade = d(quantidade).rescaled(2);
    i.peso = d(peso).rescaled(2);
    return i;
}

// A sale on the day with its keys drawn: one line of product 10, 4 units
// weighing 10 kg at 10,00 (100,00), due 10 days after the day.
inline sales::Venda venda(db::Connection &c, const QDate &dia, const QString &metodo, int cliente = 0)
{
    sales::Venda v;
    const sales::ChavesVenda k = c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    v.pedido = k.pedido;
    v.pagamento = k.pagamento;
    v.dia = dia;
    v.cliente = cliente;
    v.metodo = metodo;
    v.formaPagamento =
        c.execute("SELECT CD_FORMAPAGAMENTO FROM FORMA_PAGAMENTO WHERE LANCAMENTO = :L", {{"L", metodo}})
            .value("CD_FORMAPAGAMENTO")
            .toInt();
    v.itens = {item(10, "10", "4", "10")};
    v.vencimento = dia.addDays(10);
    return v;
}

inline void grava(db::Connection &c, const sales::Venda &v)
{
    c.transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
}

// A cheque of ANA's for the payment, as the cheque dialog writes it.
inline void cheque(db::Connection &c, int pagamento, int numero, const QString &conta, const QString &valor)
{
    cheques::Cheque ch;
    ch.numero = numero;
    ch.conta = conta;
    ch.banco = "BANCO";
    ch.emitente = "ANA";
    ch.valor = d(valor);
    c.transaction([&](db::Transaction &tx) { cheques::gravaCheques(tx, {pagamento, {ch}, {}}); });
}

} // namespace dados
