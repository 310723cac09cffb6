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

// Rows whose cells another workstation changed were not written; they now
// show what is stored.
QString textoLinhasAlteradas(const QStringList &nomes);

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

// The check digits of a company tax number (CNPJ), 14 digits
// (db::validTaxNumber).
bool ValidaCNPJ(const QString &cnpj);

// True when a blank occurs among the first n characters.
bool TemBranco(const QString &texto, int n);

} // namespace app
