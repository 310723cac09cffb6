// Punctuation of tax numbers, postal codes and telephones (documentformat.h).

#include "db/documentformat.h"

namespace db {

namespace {

int digitCount(const QString &pattern)
{
    // Each '9' in a pattern is one digit slot, so "999.999.999-99" takes 11 digits.
    return static_cast<int>(pattern.count(u'9'));
}

// The digits into the pattern, stopping after the last digit.
QString layInto(const QString &digits, const QString &pattern)
{
    // Punctuation after the last digit is never added. Example: "123456" in "99999-999" gives
    // "12345-6", and "1234" gives "1234".
    QString out;
    int next = 0;
    for (const QChar c : pattern) {
        if (next >= digits.size())
            break;
        if (c == u'9')
            out += digits[next++];
        else
            out += c;
    }
    return out;
}

// The check digit after the first `count` digits: their weighted sum
// modulo 11, the weights running 2, 3, ... from the right (back to 2 after
// 9 for a CNPJ, on and on for a CPF).
int checkDigit(const QString &digits, int count, bool cnpj)
{
    int sum = 0;
    int weight = 2;
    for (int i = count - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - u'0') * weight;
        weight = cnpj && weight == 9 ? 2 : weight + 1;
    }
    // A remainder of 0 or 1 gives check digit 0; any other remainder r gives 11 - r.
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

QStringList documentPatterns(Document kind)
{
    switch (kind) {
    case Document::Cpf:
        return {QStringLiteral("999.999.999-99")};
    case Document::Cnpj:
        return {QStringLiteral("99.999.999/9999-99")};
    case Document::CpfCnpj:
        return {QStringLiteral("999.999.999-99"), QStringLiteral("99.999.999/9999-99")};
    case Document::Cep:
        return {QStringLiteral("99999-999")};
    case Document::Telefone:
        return {QStringLiteral("(99)9999-9999"), QStringLiteral("(99)99999-9999")};
    case Document::None:
        break;
    }
    return {};
}

Document documentOfColumn(const QString &column)
{
    // Trimming and upper-casing let "cpf " or "Fone" match.
    const QString c = column.trimmed().toUpper();
    if (c == QLatin1String("CPF"))
        return Document::Cpf;
    if (c == QLatin1String("CNPJ"))
        return Document::Cnpj;
    if (c == QLatin1String("CPF_CGC"))
        return Document::CpfCnpj;
    if (c == QLatin1String("CEP"))
        return Document::Cep;
    if (c == QLatin1String("TELEFONE") || c == QLatin1String("FONE"))
        return Document::Telefone;
    return Document::None;
}

Document documentOfMask(const QString &mask)
{
    // "999.999.999-99;0;_": the part before the first ';', '0' as '9'
    QString p = mask.section(u';', 0, 0);
    // Mask digits written as '0' become '9', so "(00)0000-0000" matches the telephone pattern.
    // CpfCnpj is not in the list, so a mask never maps to it.
    p.replace(u'0', u'9');
    for (Document d : {Document::Telefone, Document::Cpf, Document::Cnpj, Document::Cep}) {
        if (documentPatterns(d).contains(p))
            return d;
    }
    return Document::None;
}

QString digitsOf(const QString &text)
{
    QString d;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            d += c;
    }
    return d;
}

QString formatDocument(const QString &digits, const QStringList &patterns)
{
    for (const QString &p : patterns) {
        // Only an exact digit count matches: for CpfCnpj, 11 digits take the CPF pattern and 14
        // the CNPJ one; any other count comes back unchanged.
        if (digitCount(p) == digits.size())
            return layInto(digits, p);
    }
    return digits;
}

QString formatDocument(const QString &digits, Document kind)
{
    return formatDocument(digits, documentPatterns(kind));
}

QString formatPartialDocument(const QString &digits, const QStringList &patterns)
{
    if (digits.isEmpty())
        return {};
    for (const QString &p : patterns) {
        // The first pattern with room is used, so a telephone of up to 10 digits goes into the
        // first pattern and one of 11 into the second.
        if (digitCount(p) >= digits.size())
            return layInto(digits, p);
    }
    return digits;
}

bool validTaxNumber(const QString &digits, Document kind)
{
    const int n = static_cast<int>(digits.size());
    const bool cpf = n == 11 && (kind == Document::Cpf || kind == Document::CpfCnpj);
    const bool cnpj = n == 14 && (kind == Document::Cnpj || kind == Document::CpfCnpj);
    if (!cpf && !cnpj)
        return false;
    // Text with non-digits fails, and so does a number made of one repeated digit, such as
    // "00000000000".
    if (digitsOf(digits) != digits || digits.count(digits[0]) == n)
        return false;
    // The first check digit is computed from the n-2 digits before it, the second from the n-1
    // digits that include the first.
    return checkDigit(digits, n - 2, cnpj) == digits[n - 2].unicode() - u'0'
           && checkDigit(digits, n - 1, cnpj) == digits[n - 1].unicode() - u'0';
}

} // namespace db
