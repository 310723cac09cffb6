#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

// The cash book's reports by account ("Impressão de Contas"): the entries of
// one account number over a period with their credit and debit totals, and
// the general expense, each marked account's total over a period.
namespace cashbook {

struct MovimentoConta
{
    // CD_MOVIMENTO, CD_CONTA, NUM_CONTA, NOME_CONTA (the account's
    // DESCRICAO), DESCRICAO, VALOR, DATA, DEBITO_CREDITO: newest first
    db::Result lancamentos;
    db::Decimal creditos;
    db::Decimal debitos;
    db::Decimal diferenca() const { return creditos - debitos; }
};

// The entries dated from `inicio` to `fim`, both included, of every account
// whose number is `numConta` (accounts sharing a number add up).
MovimentoConta leMovimentoConta(db::Connection &conexao, int numConta, const QDate &inicio, const QDate &fim);

struct DespesaGeral
{
    // CD_CONTA, NUM_CONTA, DESCRICAO, SAIREL, SALDO of the accounts marked to
    // appear in the report (SAIREL "S") whose total over the period is
    // neither zero nor null, by name
    db::Result contas;
    db::Decimal total; // of SALDO
};

// Leaves in SALDO of every account its total over the period (SOMA_CONTA:
// debits less credits) and reads the marked accounts, inside the caller's
// transaction. SALDO is one column for every workstation: the transaction
// must be a writing one, so that another workstation's run for other
// dates waits for it (or is retried) instead of changing the figures
// between the run and the reading.
DespesaGeral leDespesaGeral(db::Transaction &tx, const QDate &inicio, const QDate &fim);

// The account movements printed (FrmImpcaixaGeralDiario): the account's
// name in the title, the dates as the window shows them and the difference
// as its footer shows it.
void montaImpCaixaGeralDiario(reports::PageReport &relatorio, const MovimentoConta &movimento,
                              const QString &nomeConta, const QString &inicio, const QString &fim,
                              const QString &total, const QString &razaoSocial);

// The general expense printed (FrmImpDespesaGeral), likewise.
void montaImpDespesaGeral(reports::PageReport &relatorio, const DespesaGeral &despesa, const QString &inicio,
                          const QString &fim, const QString &total, const QString &razaoSocial);

} // namespace cashbook
