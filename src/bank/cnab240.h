#pragma once

#include "bank/checks.h"
#include "db/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// Payments to a bank in FEBRABAN's CNAB 240 layout (version 10: file layout
// 103, batch layout 046), and the bank's return of them.
//
// A remittance file is a file header, one batch per way of paying (PIX by
// key; credit to an account of the payer's own bank, current or savings;
// TED to an account of another bank), each a batch header, a segment A and
// a segment B per payment and a batch trailer, and a file trailer. Every
// line has exactly 240 characters and ends in CR LF; numbers are right-
// aligned with zeros, texts left-aligned with blanks, in capitals without
// accents (a PIX key goes as it is). The return has the same shape, each
// segment A followed by its B and, for a payment made, perhaps a Z with
// the bank's authentication.
namespace bank {

// Who pays: the company, its account at its bank and the bank's agreement
// with it ("convênio").
struct Payer
{
    QString bank;         // COMPE code
    QString taxNumber;    // CNPJ (14 digits) or CPF (11)
    QString name;
    QString agreement;    // up to 20 characters
    QString branch, branchDigit, account, accountDigit;
    QString street, city, postalCode, state; // the batch header's address
};

// How a payment travels.
enum class Method {
    Pix,    // by PIX key
    Credit, // to an account of the payer's bank
    Ted,    // to an account of another bank
};

struct Payment
{
    QString yourNumber; // the company's number for the payment (20), given back in the return
    QString name;       // the payee
    QString taxNumber;  // the payee's (or account holder's) CPF or CNPJ digits
    PixKeyType keyType = PixKeyType::None;
    QString key;        // normalized (normalizedPixKey)
    QString bank, branch, branchDigit, account, accountDigit;
    AccountType accountType = AccountType::Checking;
    db::Decimal amount{0, 2};
    QString payeeCode;  // the company's code of the payee
    QString street, city;
    QString message;    // told to the payee (PIX), at most 60 characters
};

struct Remittance
{
    Payer payer;
    int sequence = 0;     // the file's sequence number, never reused by the payer
    QDateTime generated;
    QDate paymentDate;
    QString batchMessage; // on every batch header (40)
    std::vector<Payment> payments;
};

// How the payment goes from this payer: by PIX when it has a key, else to
// its account, in the same bank or by TED.
Method methodOf(const Payer &payer, const Payment &payment);

// The file, lines of 240 characters each ending in CR LF, in Latin-1 (only
// ASCII characters in fact). The payments are grouped in batches by method
// (PIX, credit to a checking or payment account, credit to a savings
// account, TED), in their order within each.
QByteArray writeRemittance(const Remittance &remittance);

// The file's name: "PG", the agreement's digits (or the payer's tax number
// without one), the date and the sequence number: PG123456_20260316_000042.REM.
QString remittanceFileName(const Payer &payer, const QDate &date, int sequence);

// A payment as the bank returns it.
struct ReturnedPayment
{
    int line = 0;              // the file's line of its segment A, from 1
    QString yourNumber;        // as sent
    QString bankNumber;        // the bank's own number for it
    db::Decimal amount{0, 2};  // as sent
    QDate effectiveDate;       // when the bank made it (null when it did not)
    db::Decimal effectiveAmount{0, 2};
    QStringList occurrences;   // the bank's two-character codes, in order
    QString authentication;    // segment Z, when the bank sent one
};

struct Return
{
    QString bank, taxNumber, agreement, branch, account;
    int sequence = 0;          // the bank's file number
    QDate generated;
    std::vector<ReturnedPayment> payments;
};

// A file that is no CNAB 240 return, or one damaged: the line where it
// stops making sense (from 1; 0 for the file as a whole) and why.
class FormatError : public std::runtime_error
{
public:
    FormatError(int line, const QString &reason);
    int line() const { return m_line; }
    const QString &reason() const { return m_reason; }

private:
    int m_line;
    QString m_reason;
};

// Reads a return file whole: every line of 240 characters (CR LF or LF at
// its end), a file header of a return, batches each with its header,
// details and trailer whose counts and sum agree with its details, a file
// trailer whose counts agree with the file. Anything else throws
// FormatError, and nothing of the file is given.
Return readReturn(const QByteArray &file);

// Field positions as the layout numbers them (from 1, both ends included).
QString field(const QString &line, int first, int last);

} // namespace bank
