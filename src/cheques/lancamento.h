#pragma once

#include "app/recusa.h"
#include "db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace db {
class Transaction;
}

// The writes of cheque entry: the cheques received, each a CHEQUE row that
// the database keys on insertion. A cheque is the same as another when
// both carry the same number on the same account (CONTA, compared as
// text); a cheque without account is never the same as any other.
namespace cheques {

// A cheque as the user records it.
struct Cheque
{
    int numero = 0;          // NUM_CHEQUE
    QString conta;           // CONTA; empty: none (stored as NULL)
    QString banco;
    QString emitente;        // the issuer, who wrote the cheque
    QString portador;        // the bearer, who handed it over; optional
    QVariant cliente;        // CD_CLIENTE; null: none
    db::Decimal valor{0, 2};
    QDate recebimento;
    QDate vencimento;
    QString obs;
};

QString textoCamposVazios();
QString textoNumeroInvalido();
QString textoValorInvalido();
// A cheque recorded already: "ESTE CHEQUE JÁ FOI LANCADO PARA O CLIENTE "
// + its issuer + " IMPOSSIVEL LANÇAR NOVAMENTE".
QString textoDuplicado(const QString &emitente);
// The same when the cheques are written, naming the cheque's number.
QString textoDuplicadoNaGravacao(const QString &emitente, int numero);

// "NUMERO CHQ" as typed: a whole number (digits only, within the column's
// range), or nothing.
std::optional<int> numeroDoTexto(const QString &texto);

// Whether two cheques are the same cheque: the same number on the same
// account, which is not empty (blanks around an account do not count).
bool mesmoCheque(const QString &conta, int numero, const QString &outraConta, int outroNumero);

// Why the cheque may not be recorded, if it may not: an issuer and a bank
// are required (textoCamposVazios), the value must be above zero
// (textoValorInvalido), the number may not be negative (textoNumeroInvalido).
std::optional<app::Recusa> recusaCheque(const Cheque &cheque);

// The issuer of a stored cheque that is the same as this one, leaving out
// the stored cheques of the keys in `fora` (deleted in the same action);
// nothing when there is none.
std::optional<QString> emitenteDuplicado(db::Transaction &tx, const QString &conta, int numero,
                                         const QList<int> &fora = {});

// What closing the entry dialog writes, as one action.
struct Lancamento
{
    int pagamento = 0;       // the payment the new cheques settle (CD_PAGAMENTO); 0: none (NULL)
    QVector<Cheque> novos;   // the cheques recorded in the dialog
    QList<int> apagados;     // stored cheques deleted in it (CD_CHEQUE)
};

// Deletes the cheques deleted, then stores each new one under a key the
// database gives, and returns those keys in order. Every cheque is checked
// again here, as the dialog checked it, and against what other
// workstations stored meanwhile: refused (nothing stored) for a cheque
// recusaCheque refuses, and with textoDuplicadoNaGravacao for a cheque the
// same as a stored one or as one before it in the list.
QList<int> gravaCheques(db::Transaction &tx, const Lancamento &lancamento);

// The cheques written off together (CD_CHEQUE, the type and day of the
// write-off, their sum) in the record of who did what; in the transaction
// that writes them off.
struct Baixa
{
    QList<int> cheques;
    int tipo = 0;
    QDate dia;
    db::Decimal total{0, 2};
};
void registraBaixa(db::Transaction &tx, const Baixa &baixa);

// Write-offs undone (the type of exit and its date cleared), as they are
// written: the cheques and their total.
struct BaixaDesfeita
{
    QList<int> cheques;
    db::Decimal total{0, 2};
};
void registraBaixaDesfeita(db::Transaction &tx, const BaixaDesfeita &desfeita);

// A stored cheque deleted on its own (CD_CHEQUE, NUM_CHEQUE, VALOR) in the
// record of who did what; in the transaction that deletes it.
struct ChequeApagado
{
    int chave = 0;
    int numero = 0;
    db::Decimal valor{0, 2};
};
void registraApagado(db::Transaction &tx, const ChequeApagado &apagado);

} // namespace cheques
