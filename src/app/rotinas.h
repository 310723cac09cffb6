#pragma once

#include "db/decimal.h"

#include <QList>
#include <QString>

class QLineEdit;

#include <functional>
#include <optional>

namespace db {
class Dataset;
class RowView;
class Error;
class Transaction;
} // namespace db

// Routines shared by every window.
namespace app {

// True while the dataset is inserting or altering a row.
bool EmEdicao(const db::Dataset &dataset);

// The relationship warning: the database refused a row that other rows use
// (or that uses a row that is not there), and any refusal without a text
// of its own.
QString textoRelacionamentos();
// The row was changed or deleted by another workstation since it was read,
// or is held by one right now.
QString textoAlteradoEmOutraEstacao();
// What the user is told when the database refuses an action's writes: the
// relationship warning for a foreign key; the database's own text for a
// refusal raised by its rules ("Esta venda já tem recebimento lançado...");
// the database layer's own words when the row is in use at another
// workstation right now, when the connection fell (and whether the last
// operation may have been recorded), and for a value its field cannot
// hold; textoAlteradoEmOutraEstacao() for a conflict with another
// workstation or a row no longer there; the relationship warning for
// anything else.
QString textoDaRecusa(const db::Error &erro);

// How AplicaAlteracoes treats a refusal.
struct OpcoesAplicacao
{
    // The transaction is rolled back but the changes stay pending, as
    // typed, so that the window can stay open with them; otherwise they are
    // withdrawn and the datasets show the rows as last read.
    bool manterPendentes = false;
    // The window's own text for a refusal, when it has one for it; an empty
    // text leaves the choice to textoDaRecusa().
    std::function<QString(const db::Error &)> textoRecusa;
    // Asked after a refusal, once the transaction is rolled back and with
    // the changes still pending: true writes them again (it has mended
    // them, say a new row's key taken meanwhile by another workstation),
    // false goes on with the refusal as above.
    std::function<bool(const db::Error &)> tentaDeNovo;
    // For datasets that check the cells they change (see
    // db::Dataset::setCheckChangedCells): what names a refused row to the
    // user (the supplier's name, the product's), and the text built from
    // those names (textoLinhasAlteradas() when not given). The refused rows
    // are read again, what was typed in them dropped; the other changes
    // stay pending or are withdrawn as manterPendentes says.
    std::function<QString(const db::RowView &)> nomeDaLinha;
    std::function<QString(const QStringList &nomes)> textoLinhasAlteradas;
};

// Rows whose cells another workstation changed were not written; they now
// show what is stored.
QString textoLinhasAlteradas(const QStringList &nomes);

// Writes the pending changes (inserted, altered and deleted rows) of the
// datasets, a master before its details, in one transaction and in the
// order db::writeChanges gives (detail deletions first, master inserts
// before detail inserts, a new master's key written into its details),
// together with whatever `tambem` writes in the same transaction. All are
// merged when it commits. When the database refuses any of it, nothing is
// stored, every pending change is withdrawn (or kept, when asked), the
// refusal's text is shown once the transaction has ended, and the result
// is false: the caller stops there.
bool AplicaAlteracoes(const QList<db::Dataset *> &datasets,
                      const std::function<void(db::Transaction &)> &tambem = {}, const OpcoesAplicacao &opcoes = {});
// The same for one dataset.
bool AplicaAlteracoes(db::Dataset &dataset, const std::function<void(db::Transaction &)> &tambem = {});

// The number with the given decimals (rounded), a decimal comma, no
// thousands points, at least two characters wide: 1234.5, 2 -> "1234,50"
// (db::formatNumber with the mask "0.00").
QString FormataNumero(double valor, int decimais);
QString FormataNumero(const db::Decimal &valor, int decimais);

// The one reader of typed numbers: text in Brazilian or plain form,
// exact, rounded to the given decimals (a negative count keeps the
// decimals typed). "1.234,56" and "1234.56" give 1234.56, "R$ 12,5" gives
// 12.5; what cannot be read ("1,234.56") is 0; a number too large to hold
// (more than 18 digits with its decimals) throws db::Error (isOutOfRange()).
db::Decimal DecimalDoTexto(const QString &texto, int decimais = 2);
// The same reading, strict: nothing when the text holds no number or one
// too large to hold.
std::optional<db::Decimal> LeDecimal(const QString &texto, int decimais = 2);
// The same as a double, every typed decimal kept.
double ValorDoTexto(const QString &texto);

// Keeps an edit to what the database can store: as it is typed or pasted,
// curly quotes, dashes and the like become their plain forms
// (db::plainText) and any other character the database's character set
// cannot hold is taken out, with a message saying which.
void AceitaSoTextoDoBanco(QLineEdit *edit);

// The first n characters of the text.
QString Esquerda(const QString &texto, int n);

// The check digits of a company tax number (CNPJ), 14 digits.
bool ValidaCNPJ(const QString &cnpj);

// True when a blank occurs among the first n characters.
bool TemBranco(const QString &texto, int n);

} // namespace app
