#pragma once

#include <QString>

#include <optional>

// The checks of bank data as it is typed: a bank account (bank, branch,
// account and their check digits) and a PIX key. Each check that fails
// names the field and says what is wrong, in the words the user reads.
//
// Check digits of a branch or an account are checked only where the bank
// publishes its rule (see hasDigitRule); any other bank's digits are taken
// as typed, and the bank itself refuses a wrong one in its return. CPF and
// CNPJ (a PIX key, an account holder) are checked by their own digits
// (db::validTaxNumber).
namespace bank {

// The kinds of PIX key.
enum class PixKeyType { None, Cpf, Cnpj, Email, Phone, Random };
// The kinds of account a transfer is credited to.
enum class AccountType { Checking, Savings, Payment };

// The fields the checks name.
enum class Field { Bank, Branch, BranchDigit, Account, AccountDigit, AccountType, HolderTaxNumber, PixKeyType, PixKey };

struct Problem
{
    Field field;
    QString text; // "CHAVE PIX: ..."
};

struct AccountData
{
    QString bank;         // COMPE code as typed
    QString branch;       // digits
    QString branchDigit;  // one character, or none
    QString account;      // digits, without its check digit
    QString accountDigit; // one character
};

// The bank's code, the branch (one to five digits), the account (one to
// twelve) and its check digit are there and have their shape; the digits
// agree with the number where the bank has a published rule.
std::optional<Problem> checkAccount(const AccountData &account);

// Whether the bank's rule for its check digits is known here: Banco do
// Brasil (001: branch and account, modulo 11, "X" for ten) and Itaú (341:
// the account's digit over branch and account, modulo 10).
bool hasDigitRule(const QString &bank);
// The check digit of a branch or an account by its bank's rule; empty when
// the bank has no known rule or the number does not fit it.
QString branchDigitOf(const QString &bank, const QString &branch);
QString accountDigitOf(const QString &bank, const QString &branch, const QString &account);

// A PIX key of its kind, as typed: a CPF or CNPJ with right check digits;
// an e-mail of the usual shape (at most 77 characters); a mobile telephone
// as +55, a Brazilian area code and nine digits starting with 9 (typed
// with or without +55 and punctuation); a random key as a UUID.
std::optional<Problem> checkPixKey(PixKeyType type, const QString &key);
// The key as the bank takes it (and as it is stored): a CPF or CNPJ as its
// digits, an e-mail and a random key in small letters, a telephone as
// "+55" and its digits. A key that fails its check comes back trimmed.
QString normalizedPixKey(PixKeyType type, const QString &key);

// The kinds as the registry stores and shows them ("CPF", "CNPJ",
// "E-MAIL", "TELEFONE", "ALEATÓRIA"; "CORRENTE", "POUPANÇA",
// "PAGAMENTO"), and back (None, or Checking, for an empty or unknown text).
QString pixKeyTypeText(PixKeyType type);
PixKeyType pixKeyTypeOf(const QString &text);
QString accountTypeText(AccountType type);
std::optional<AccountType> accountTypeOf(const QString &text);

} // namespace bank
