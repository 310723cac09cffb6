#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
class Rows;
}

// "Relatório de Clientes": customers with their balances, and for one of
// them the open notes (sales with something still owed, FALTA > 0) split
// into overdue and not yet due.
namespace sales {

// The consultations of "ESCOLHA A CONSULTA", in the list's order.
enum class ConsultaClientes { PorNome, ComDebito, Todos, NotasVencidas };

struct ListaClientes
{
    ConsultaClientes consulta = ConsultaClientes::Todos;
    QDate data; // NOTAS VENCIDAS: notes due on or before it
    // CD_CLIENTE, NOME, CPF_CGC, MUNICIPIO, DEBITO, by name
    db::Result clientes;
    // the customers' DEBITO; under NOTAS VENCIDAS the open amount (FALTA)
    // of the unpaid notes due on or before the date, those that put the
    // customers in the list
    db::Decimal total;
};

// `cliente` is the customer of POR NOME, `data` the date of NOTAS VENCIDAS.
ListaClientes leClientes(db::Connection &conexao, ConsultaClientes consulta, const QVariant &cliente,
                         const QDate &data);
// The same list opened in a window's dataset, which reads its first rows at
// once and the rest as they are wanted; its total, returned, is asked of the
// database in the snapshot the rows are read in.
db::Decimal abreClientes(db::Dataset &lista, ConsultaClientes consulta, const QVariant &cliente, const QDate &data);

struct NotasCliente
{
    // the open notes, all of them, or under NOTAS VENCIDAS those due on or
    // before its date; by number
    db::Result notas;
    db::Decimal vencido; // due on or before `hoje` (or the date): a note due today is overdue
    std::optional<db::Decimal> aVencer; // due later; none under NOTAS VENCIDAS
};

// The notes of the customer for the list they were read with.
NotasCliente leNotasCliente(db::Connection &conexao, const ListaClientes &lista, int cliente, const QDate &hoje);

// The totals as the window shows them: "#,##0.00"; under NOTAS VENCIDAS the
// to-fall-due total is the text "0.00" and the general total the overdue one.
struct TextosNotas
{
    QString vencido;
    QString aVencer;
    QString geral;
};
TextosNotas textosNotas(const NotasCliente &notas);
QString textoTotalClientes(const db::Decimal &total);

// The customer list printed (FrmImpRelCliente): CD_CLIENTE, NOME, CPF_CGC,
// MUNICIPIO and DEBITO of the rows listed, with the list's total as the
// window shows it.
void montaImpRelCliente(reports::PageReport &relatorio, const reports::Rows &clientes, const QString &total,
                        const QString &razaoSocial);

// One customer's notes printed (FrmImpRelClienteNotas), with the footer's
// totals as the window shows them.
void montaImpRelClienteNotas(reports::PageReport &relatorio, const NotasCliente &notas, const QString &cliente,
                             const QString &cidade, const TextosNotas &totais, const QString &razaoSocial);

} // namespace sales
