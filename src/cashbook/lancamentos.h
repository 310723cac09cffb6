#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Transaction;
}

// The writes of the general cash book's entries. Each takes the transaction
// of the user's action; the database keeps the days' totals and balances
// (SALDOCAIXA) from the entries themselves.
namespace cashbook {

// An entry as the user types it.
struct Lancamento
{
    QVariant conta;          // CD_CONTA; null: no account
    QString descricao;       // empty: none
    db::Decimal valor{0, 2};
};

// Which list an entry belongs to: DEBITO_CREDITO "C" or "D".
enum class Natureza { Credito, Debito };

QString textoValorPositivo();

// Why the entry may not be stored, if it may not: a value that is not
// above zero (about the field "VALOR").
std::optional<app::Recusa> recusaLancamento(const Lancamento &lancamento);

// Stores a new entry on the day; returns the key the database gave it.
// Refused for a value not above zero or without a day, and for a
// description or a value its column cannot hold (named DESCRIÇÃO and
// VALOR, with the most each takes).
int gravaLancamento(db::Transaction &tx, const QDate &dia, Natureza natureza, const Lancamento &lancamento);
// The same, as part of another action (a voucher's debit) that is
// recorded by itself: the entry is not recorded apart.
int gravaLancamentoDeOutraAcao(db::Transaction &tx, const QDate &dia, Natureza natureza, const Lancamento &lancamento);
// An entry another part of the dairy posts by itself (the closing of a
// sales cash day): stored as given, a value of zero included; returns the
// key the database gave it. Refused only without a day.
int gravaLancamentoAutomatico(db::Transaction &tx, const QDate &dia, Natureza natureza, int conta,
                              const QString &descricao, const db::Decimal &valor);
// Gives the stored entry the account, description and value typed; its day
// and its list stay. Refused, with the relationship text, when the entry is
// no longer in the database.
void alteraLancamento(db::Transaction &tx, int chave, const Lancamento &lancamento);
// Deletes the entry; refused the same way when it is gone already.
void apagaLancamento(db::Transaction &tx, int chave);

} // namespace cashbook
