/*
 * Validates typed bank-account data and PIX keys, and converts key and account types between enums
 * and the text the registry stores. checkAccount first checks the shape of each field in order,
 * then compares the typed check digits with those computed by branchDigitOf and accountDigitOf,
 * which apply the two bank rules known here. It returns only the first Problem it finds.
 * checkPixKey dispatches on the key type. normalizedPixKey calls checkPixKey and reshapes a key
 * only after it passes.
 */
#include "bank/checks.h"

#include "bank/banks.h"
#include "db/documentformat.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace bank {

namespace {

// Empty text counts as not digits, so callers that use this as a shape test also reject blank
// fields.
bool onlyDigits(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int digit(QChar c)
{
    // Gives a meaningful value only for an ASCII digit; both modulo functions are reached only
    // with text that passed onlyDigits.
    return c.unicode() - u'0';
}

// Banco do Brasil: the digits weighed from the right by 2, 3, 4...; 11 less
// the sum modulo 11; "X" for 10 and 0 for 11.
QString moduloOnzeBB(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digit(digits[i]) * static_cast<int>(digits.size() - i + 1);
    const int d = 11 - sum % 11;
    // With sum 2, d is 9 and the digit is "9". A remainder of 1 gives 10, written "X"; a remainder
    // of 0 gives 11, written "0".
    return d == 10 ? u"X"_s : QString::number(d == 11 ? 0 : d);
}

// Itaú: branch and account weighed alternately by 2 and 1 from the right,
// the digits of each product summed; 10 less the sum modulo 10.
QString moduloDezItau(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // (size - i) is odd for the last digit, so the weights run 2, 1, 2, ... from the right.
        const int p = digit(digits[i]) * ((digits.size() - i) % 2 == 1 ? 2 : 1);
        // Adds the digits of each product, so 7*2 = 14 adds 1 + 4 = 5. For branch 0001 and account
        // 00001 (digits "000100001") the sum is 1 + 2 = 3, and the digit is 7.
        sum += p / 10 + p % 10;
    }
    // The outer modulo makes a sum that is already a multiple of 10 give digit 0 instead of 10.
    return QString::number((10 - sum % 10) % 10);
}

// Area codes of Brazil's telephones (two digits).
bool areaCode(int ddd)
{
    static const QList<int> valid = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 27, 28, 31, 32, 33, 34,
                                     35, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 53, 54, 55, 61, 62,
                                     63, 64, 65, 66, 67, 68, 69, 71, 73, 74, 75, 77, 79, 81, 82, 83, 84, 85,
                                     86, 87, 88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    // A number whose two area digits are missing from this list, such as 20, is refused as a
    // mobile key.
    return valid.contains(ddd);
}

// A telephone typed as "+55 (35) 99123-4567", "35991234567" or "+5535991234567":
// its 13 digits with the country's code, or nothing.
std::optional<QString> phoneDigits(const QString &typed)
{
    const QString t = typed.trimmed();
    // Allows only an optional leading plus, digits, spaces, parentheses, hyphens and dots. Letters
    // make the key fail instead of being dropped.
    static const QRegularExpression allowed(u"^\\+?[0-9 ()\\-.]+$"_s);
    if (!allowed.match(t).hasMatch())
        return std::nullopt;
    QString d = db::digitsOf(t);
    // With a leading plus, the country code must already be typed and must be 55. Without one,
    // only an 11-digit national number gets 55 put in front, so "35991234567" becomes
    // "5535991234567".
    if (t.startsWith(u'+')) {
        if (!d.startsWith(u"55"_s))
            return std::nullopt;
    } else if (d.size() == 11) {
        d.prepend(u"55"_s);
    }
    // Every accepted result is 13 digits: 55, two area digits and nine subscriber digits. A
    // ten-digit number without the leading 9 fails here.
    if (d.size() != 13 || !d.startsWith(u"55"_s))
        return std::nullopt;
    return d;
}

// Shown in the telephone error message as the expected form.
const QString kMobileExample = u"+5535991234567"_s;

} // namespace

bool hasDigitRule(const QString &bank)
{
    const QString c = bankCode(bank);
    // Compares normalized codes, so "1", "01" and "001" all mean Banco do Brasil.
    return c == u"001"_s || c == u"341"_s;
}

QString branchDigitOf(const QString &bank, const QString &branch)
{
    // Only Banco do Brasil has a branch rule here. A branch longer than four digits, or one with
    // non-digits, gives empty, which checkAccount treats as nothing to compare.
    if (bankCode(bank) == u"001"_s && onlyDigits(branch) && branch.size() <= 4)
        return moduloOnzeBB(branch.rightJustified(4, u'0'));
    return {};
}

QString accountDigitOf(const QString &bank, const QString &branch, const QString &account)
{
    const QString c = bankCode(bank);
    // Banco do Brasil's account digit depends on the account alone, padded to eight digits. Itaú's
    // is computed over four branch digits plus five account digits.
    if (c == u"001"_s && onlyDigits(account) && account.size() <= 8)
        return moduloOnzeBB(account.rightJustified(8, u'0'));
    if (c == u"341"_s && onlyDigits(branch) && branch.size() <= 4 && onlyDigits(account) && account.size() <= 5)
        return moduloDezItau(branch.rightJustified(4, u'0') + account.rightJustified(5, u'0'));
    return {};
}

std::optional<Problem> checkAccount(const AccountData &a)
{
    // Checks run in field order and stop at the first failure, so the user is shown one problem at
    // a time, for the earliest wrong field.
    if (bankCode(a.bank).isEmpty())
        return Problem{Field::Bank, u"BANCO: digite o código do banco, de um a três números (001 é o Banco do Brasil)."_s};
    // The name used in mismatch messages: the listed bank's name, or "banco 123" for a valid code
    // the list lacks.
    const QString nome = bankName(a.bank).isEmpty() ? u"banco "_s + bankCode(a.bank) : bankName(a.bank);
    if (!onlyDigits(a.branch) || a.branch.size() > 5)
        return Problem{Field::Branch, u"AGÊNCIA: digite só os números da agência, até cinco, sem o dígito."_s};
    // One character: a digit, or X or P in either case. The branch digit may also be left empty;
    // the account digit may not.
    static const QRegularExpression oneDigit(u"^[0-9XxPp]$"_s);
    if (!a.branchDigit.isEmpty() && !oneDigit.match(a.branchDigit).hasMatch())
        return Problem{Field::BranchDigit, u"DÍGITO DA AGÊNCIA: um número, ou X, ou nada."_s};
    if (!onlyDigits(a.account) || a.account.size() > 12)
        return Problem{Field::Account, u"CONTA: digite só os números da conta, até doze, sem o dígito."_s};
    if (!oneDigit.match(a.accountDigit).hasMatch())
        return Problem{Field::AccountDigit, u"DÍGITO DA CONTA: digite o dígito da conta (um número, ou X)."_s};
    const QString agencia = branchDigitOf(a.bank, a.branch);
    // A mismatch is reported only when there is both a typed digit and a computed one. The
    // comparison ignores case, so a typed "x" matches a computed "X".
    if (!a.branchDigit.isEmpty() && !agencia.isEmpty() && a.branchDigit.toUpper() != agencia)
        return Problem{Field::BranchDigit, u"DÍGITO DA AGÊNCIA: o dígito %1 não confere com a agência %2 do %3; "
                                           "confira a agência e o dígito."_s
                                               .arg(a.branchDigit.toUpper(), a.branch, nome)};
    const QString conta = accountDigitOf(a.bank, a.branch, a.account);
    if (!conta.isEmpty() && a.accountDigit.toUpper() != conta)
        return Problem{Field::AccountDigit, u"DÍGITO DA CONTA: o dígito %1 não confere com a conta %2 da agência %3 "
                                            "do %4; confira a agência, a conta e o dígito."_s
                                                .arg(a.accountDigit.toUpper(), a.account, a.branch, nome)};
    // For Itaú, branch and account are already known to be digits here. So an empty computed digit
    // can only mean the branch had more than four digits or the account more than five.
    if (bankCode(a.bank) == u"341"_s && conta.isEmpty())
        return Problem{Field::Account, u"CONTA: no Itaú a agência tem quatro números e a conta cinco."_s};
    return std::nullopt;
}

std::optional<Problem> checkPixKey(PixKeyType type, const QString &key)
{
    const QString k = key.trimmed();
    // With no type chosen, only an empty key is accepted. A key typed without a type sends the
    // user to the type field.
    if (type == PixKeyType::None)
        return k.isEmpty() ? std::nullopt
                           : std::optional(Problem{Field::PixKeyType, u"TIPO DA CHAVE PIX: escolha o tipo da chave."_s});
    if (k.isEmpty())
        return Problem{Field::PixKey, u"CHAVE PIX: digite a chave, ou deixe o tipo em branco."_s};
    switch (type) {
    case PixKeyType::Cpf:
    case PixKeyType::Cnpj: {
        const bool cpf = type == PixKeyType::Cpf;
        static const QRegularExpression shape(u"^[0-9./\\- ]+$"_s);
        // The shape test lets through digits with dots, slashes, hyphens and spaces. The check
        // digits are then verified on the digits alone.
        if (!shape.match(k).hasMatch()
            || !db::validTaxNumber(db::digitsOf(k), cpf ? db::Document::Cpf : db::Document::Cnpj))
            return Problem{Field::PixKey, cpf ? u"CHAVE PIX: o CPF %1 não é válido; confira os números."_s.arg(k)
                                              : u"CHAVE PIX: o CNPJ %1 não é válido; confira os números."_s.arg(k)};
        return std::nullopt;
    }
    case PixKeyType::Email: {
        static const QRegularExpression shape(
            u"^[A-Za-z0-9_%+\\-]+(\\.[A-Za-z0-9_%+\\-]+)*@[A-Za-z0-9]([A-Za-z0-9\\-]*[A-Za-z0-9])?"
            "(\\.[A-Za-z0-9]([A-Za-z0-9\\-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"_s);
        // Length is limited to 77 first. The pattern then needs a dotted local part, domain labels
        // that neither start nor end with a hyphen, and a final label of two or more letters.
        if (k.size() > 77 || !shape.match(k).hasMatch())
            return Problem{Field::PixKey, u"CHAVE PIX: %1 não é um e-mail (nome@provedor.com.br, até 77 letras)."_s.arg(k)};
        return std::nullopt;
    }
    case PixKeyType::Phone: {
        const std::optional<QString> d = phoneDigits(k);
        // In phoneDigits' result, positions 2 and 3 are the area code and position 4 is the first
        // subscriber digit, which must be 9. For "5535991234567" the area code is 35 and that
        // digit is 9.
        if (!d || !areaCode(d->mid(2, 2).toInt()) || d->at(4) != u'9')
            return Problem{Field::PixKey, u"CHAVE PIX: o telefone é um celular com +55, o DDD e os nove números "
                                          "(%1); %2 não é."_s
                                              .arg(kMobileExample, k)};
        return std::nullopt;
    }
    case PixKeyType::Random: {
        static const QRegularExpression uuid(
            u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
        // Requires hex groups of 8-4-4-4-12 joined by hyphens, in either case. normalizedPixKey
        // lowers the case afterwards.
        if (!uuid.match(k).hasMatch())
            return Problem{Field::PixKey, u"CHAVE PIX: a chave aleatória tem 32 letras e números em cinco grupos "
                                          "separados por traços (8-4-4-4-12); %1 não tem."_s
                                              .arg(k)};
        return std::nullopt;
    }
    // None has already returned above. This case only makes the switch name every enumerator.
    case PixKeyType::None:
        break;
    }
    return std::nullopt;
}

QString normalizedPixKey(PixKeyType type, const QString &key)
{
    const QString k = key.trimmed();
    // A key that fails its check comes back only trimmed, so the telephone case below runs only
    // for a key that phoneDigits accepted.
    if (checkPixKey(type, k))
        return k;
    switch (type) {
    case PixKeyType::Cpf:
    case PixKeyType::Cnpj:
        return db::digitsOf(k);
    case PixKeyType::Email:
    case PixKeyType::Random:
        return k.toLower();
    case PixKeyType::Phone:
        // For example, "(35) 99123-4567" becomes "+5535991234567".
        return u"+"_s + *phoneDigits(k);
    case PixKeyType::None:
        break;
    }
    return k;
}

namespace {

struct Nome
{
    PixKeyType tipo;
    QString texto;
};

// Pairs each key type except None with its stored text. Both lookups below scan this one table, so
// a type and its text map to each other both ways.
const Nome kTipos[] = {{PixKeyType::Cpf, u"CPF"_s},
                       {PixKeyType::Cnpj, u"CNPJ"_s},
                       {PixKeyType::Email, u"E-MAIL"_s},
                       {PixKeyType::Phone, u"TELEFONE"_s},
                       {PixKeyType::Random, u"ALEATÓRIA"_s}};

} // namespace

QString pixKeyTypeText(PixKeyType type)
{
    for (const Nome &n : kTipos) {
        if (n.tipo == type)
            return n.texto;
    }
    // None is not in the table, so its text is empty.
    return {};
}

PixKeyType pixKeyTypeOf(const QString &text)
{
    // The match is exact after trimming and is case-sensitive, so "cpf" gives None.
    const QString t = text.trimmed();
    for (const Nome &n : kTipos) {
        if (n.texto == t)
            return n.tipo;
    }
    return PixKeyType::None;
}

QString accountTypeText(AccountType type)
{
    switch (type) {
    case AccountType::Checking:
        return u"CORRENTE"_s;
    case AccountType::Savings:
        return u"POUPANÇA"_s;
    case AccountType::Payment:
        return u"PAGAMENTO"_s;
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::optional<AccountType> accountTypeOf(const QString &text)
{
    // Compares the trimmed text exactly with each type's text. An empty or unknown text gives
    // nullopt.
    for (AccountType t : {AccountType::Checking, AccountType::Savings, AccountType::Payment}) {
        if (accountTypeText(t) == text.trimmed())
            return t;
    }
    return std::nullopt;
}

} // namespace bank
