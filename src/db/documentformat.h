#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Tax numbers, postal codes and telephones are stored as their digits only
// and shown with their punctuation. Each kind has one pattern per length it
// accepts ('9' stands for a digit, anything else is punctuation):
//   Cpf       "999.999.999-99"
//   Cnpj      "99.999.999/9999-99"
//   CpfCnpj   either of the two, by the number of digits
//   Cep       "99999-999"
//   Telefone  "(99)9999-9999" or, for a mobile, "(99)99999-9999"
enum class Document { None, Cpf, Cnpj, CpfCnpj, Cep, Telefone };

// The patterns of a kind, shortest first; an edit's own mask ("999-99")
// stands for itself.
QStringList documentPatterns(Document kind);
// The kind a column holds, by its name (CPF, CNPJ, CPF_CGC, CEP, TELEFONE,
// FONE); None for any other column.
Document documentOfColumn(const QString &column);
// The kind an edit mask describes ("999.999.999-99;0;_", "(99)9999-9999");
// None when it is none of them.
Document documentOfMask(const QString &mask);

// The digits of a text, in order.
QString digitsOf(const QString &text);
// The digits laid into the pattern of their length, punctuation included;
// the digits as they are when no pattern has that length.
QString formatDocument(const QString &digits, const QStringList &patterns);
QString formatDocument(const QString &digits, Document kind);
// The same while the digits are still being typed: laid into the shortest
// pattern that holds them, up to the last digit typed ("(35)34").
QString formatPartialDocument(const QString &digits, const QStringList &patterns);

// Whether the digits are a tax number of the kind whose two check digits
// are right (the published modulo-11 rule of each): a CPF has 11 digits, a
// CNPJ 14, and CpfCnpj takes either by the count. Only digits are read: a
// text with punctuation or any other character is not one (digitsOf takes
// them out first). A number of one digit repeated ("000.000.000-00") passes
// the arithmetic but is never issued, and is not one either. Any other kind
// holds no tax number: false.
bool validTaxNumber(const QString &digits, Document kind);

} // namespace db
