#pragma once

#include "db/database.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace testsupport {

// The size of a dairy whose work is generated for tests and benchmarks.
struct Laticinio
{
    int produtores = 300;       // milk suppliers delivering every day
    int clientes = 40;          // customers buying on note and in cash
    int vendasPorDia = 30;
    int lancamentosPorDia = 8;  // general cash-book entries
    int diasEntreFolhas = 15;   // a payment sheet built and posted so often
};

// Registers the producers and customers, after the codes the demo uses, and
// the counter group's sales menu. Goes on a database made with the demo
// data.
void cadastraLaticinio(db::Connection &c, const Laticinio &l);

// One day of every kind of data, stored as the windows store it and in one
// transaction: milk of every producer, vouchers, cream, a production run,
// the sales cash day with its sales on note and in cash, receipts, a
// return, a cheque, cash-book entries, and on every diasEntreFolhas-th day
// (`n` counts the days from 0) a payment sheet built and posted. Running
// totals (stock, debits, cash-day and cash-book sums) move as the windows
// move them.
void lancaDia(db::Connection &c, const Laticinio &l, const QDate &dia, int n);

// Rows of every table of the database, by table name.
QMap<QString, int> contaLinhas(db::Connection &c);

// The running totals a dairy lives by, as text, by name: stock of every
// product, customers' and suppliers' debits, the cash days' and cash
// book's sums, the last values drawn from the sequences.
QMap<QString, QString> totaisCorrentes(db::Connection &c);

} // namespace testsupport
