#pragma once

#include "db/database.h"
#include "db/decimal.h"
#include "reports/rows.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The supplier's statement ("Extrato do Fornecedor"): for one supplier and
// a period, everything that moved what the dairy owes him, in date order,
// with that balance at the start, after each row and at the end.
//
// What he is owed rises with each delivery of milk (its litres at the
// price the sheet that paid it used, or, not yet on a posted sheet, at his
// own price for good milk and the general acid price, as the next sheet
// built at the individual prices will pay it) and each purchase of another
// product (its value); it falls with each voucher (the money he took in
// advance) and with the net each posted side of a payment sheet paid him
// (its credit less the vouchers it deducted). Once a sheet is posted, what
// it settled no longer counts: the balance after it is what is still to
// be paid. Values are rounded to the cent delivery by delivery, as the
// slips print them; when what a sheet settled does not add up to what it
// credited (a sheet rounds its credit once, over the whole line), a row
// "AJUSTE DA FOLHA" right after the sheet says by how much.
namespace suppliers {

enum class LancamentoExtrato {
    Entrega,       // milk: one kind (good or acid) per row
    Compra,        // another product the dairy bought from him
    Vale,          // a voucher
    FolhaLeite,    // the milk side of a posted sheet
    FolhaProdutos, // its products side
    AjusteFolha,   // what a sheet settled and did not credit (or the reverse)
};

struct LinhaExtrato
{
    QDate dia;
    LancamentoExtrato tipo = LancamentoExtrato::Entrega;
    QString historico;
    // Deliveries: the litres of the row's kind and the price per litre.
    std::optional<db::Decimal> litrosBom, litrosAcido, preco;
    // The sheet that paid (deliveries, purchases) or settled (vouchers)
    // the row; invalid while it is open.
    QDate folha;
    // Settled outside any sheet the statement knows: shown, counted in no
    // balance.
    bool semFolha = false;
    // Sheet rows: the side's credit, haver and net as the sheet stores them,
    // and, when it went to the bank, how and when the bank paid it (or
    // that it refused, or has not yet answered), as the historic ends.
    std::optional<db::Decimal> creditoFolha, haverFolha, liquidoFolha;
    QString banco;
    db::Decimal credito{0, 2}; // raises what he is owed
    db::Decimal debito{0, 2};  // lowers it
    db::Decimal saldo{0, 2};   // after the row

    // What the column "FOLHA" shows: the sheet's date, "A PAGAR" (a
    // delivery or purchase not yet paid), "EM ABERTO" (a voucher not yet
    // settled), "PAGO" (settled outside any sheet); empty on sheet rows.
    QString situacao() const;
};

// The totals of a month of the period.
struct MesExtrato
{
    QDate mes; // its first day
    db::Decimal litrosBom{0, 2}, litrosAcido{0, 2}, credito{0, 2}, debito{0, 2};
    db::Decimal saldo{0, 2}; // at its end (within the period)
};

struct Extrato
{
    int fornecedor = 0;
    QString nome;
    QDate inicio, fim;
    // What a delivery not yet paid is valued at.
    db::Decimal precoBom{0, 2}, precoAcido{0, 2};
    db::Decimal saldoInicial{0, 2}, saldoFinal{0, 2};
    std::vector<LinhaExtrato> linhas; // those of the period
    std::vector<MesExtrato> meses;
    db::Decimal litrosBom{0, 2}, litrosAcido{0, 2}, credito{0, 2}, debito{0, 2}; // of the period
};

// Reads the statement in one snapshot (or in the caller's): the
// supplier's history up to the end of the period, for the balance at its
// start. A supplier that does not exist gives an empty statement without
// a name.
Extrato leExtrato(db::Connection &conexao, int fornecedor, const QDate &inicio, const QDate &fim);
Extrato leExtrato(db::Transaction &tx, int fornecedor, const QDate &inicio, const QDate &fim);

// The period a payment sheet paid: from the day after the sheet before it
// (a month back when it is the first) to its date.
std::pair<QDate, QDate> periodoDaFolha(db::Connection &conexao, const QDate &folha);

// "TOTAL DE MARÇO/2026".
QString textoTotalDoMes(const QDate &mes);

// The rows as the window lists them: "SALDO ANTERIOR", then the rows of
// each month followed by its totals. Columns DATA, HISTORICO, LT_BOM,
// LT_ACIDO, PRECO, FOLHA, CREDITO, DEBITO, SALDO and TIPO ("S" the
// opening balance, "L" a row, "T" a month's totals).
reports::Rows extratoNaGrade(const Extrato &extrato);
// The rows alone, with the key of their month (MES), as the report prints
// them.
reports::Rows extratoImpresso(const Extrato &extrato);

} // namespace suppliers
