#pragma once

#include "db/database.h"
#include "db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <vector>

// The day at a glance ("Painel"), as the main window shows it behind the
// task windows: the milk received today beside the daily average of the
// 30 days before, the litres of each of the last 60 days, the open sales
// cash day, the customers' overdue notes, the vouchers not yet settled by a
// sheet, the products without stock and the last automatic copy of an
// embedded database. All of it is read in one snapshot, which ends before
// anything is shown.
namespace app {

struct LeiteDoDia
{
    QDate dia;
    db::Decimal bom{0, 2}, acido{0, 2};
};

struct FigurasPainel
{
    QDate hoje;

    // Milk (product 1) by delivery date.
    LeiteDoDia leiteHoje;
    db::Decimal mediaBom{0, 2}, mediaAcido{0, 2}; // a day of the 30 before today, days without milk too
    std::vector<LeiteDoDia> ultimosDias;          // the 60 days up to today, every one of them

    // The open sales cash day (invalid: none is open) and its sums so far.
    QDate caixa;
    db::Decimal vendasAVista{0, 2}, vendasAPrazo{0, 2}, recebimentos{0, 2};

    // Notes still owed (FALTA > 0) due today or earlier, as "TOTAL DÉBITO
    // VENCIDO" of the customers' report counts them.
    int notasVencidas = 0;
    db::Decimal totalVencido{0, 2};

    // Vouchers not yet settled by a posted sheet (without the paid mark,
    // as the vouchers' window takes them).
    int valesAbertos = 0;
    db::Decimal totalVales{0, 2};

    // Products whose stock is zero or below, by name.
    int semEstoque = 0;
    QStringList produtosSemEstoque; // the first few names

    // The database is opened embedded: it has automatic copies.
    bool copiasLocais = false;
    QDateTime ultimaCopia; // invalid: none made yet
};

// How many products without stock are named.
constexpr int kProdutosNomeados = 5;

// Reads the figures of the day `hoje` in one snapshot; the copy's time
// comes from the copies' folder beside an embedded database.
FigurasPainel lePainel(db::Connection &conexao, const QDate &hoje);
FigurasPainel lePainel(db::Transaction &tx, const QDate &hoje);

} // namespace app
