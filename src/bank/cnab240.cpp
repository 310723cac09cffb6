/*
 * Builds CNAB 240 remittance files line by line and names them. writeRemittance groups the
 * payments by the form that kindOf derives from methodOf. For each group that has payments, it
 * writes a batch header, a segment A and a segment B per payment, and a batch trailer, all between
 * a file header and a file trailer. Each line is a Line: 240 blanks that the field setters
 * overwrite at 1-based, inclusive positions, so any position no setter touches stays blank.
 * Trailer counts and batch numbers come from the same counters that number the lines as they are
 * added.
 */
#include "bank/cnab240.h"

#include "bank/banks.h"
#include "db/documentformat.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bank {

namespace {

// Every Line starts with this many blanks, and put keeps that length by replacing exactly one
// field's width.
constexpr int kWidth = 240;
const QString kFileLayout = u"103"_s;
const QString kBatchLayout = u"046"_s;

// A text as the layout's alphanumeric fields take it: capitals, the
// accents taken off, anything else outside printable ASCII a blank.
QString plain(const QString &text)
{
    // Decomposition splits an accented letter into its base letter plus a non-spacing mark, and
    // the loop drops the mark, so "ção" becomes "CAO".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const char16_t u = c.toUpper().unicode();
        // Uppercase is applied after the marks are gone. Any character still outside printable
        // ASCII becomes a blank, one blank per UTF-16 unit.
        out += u >= 0x20 && u < 0x7f ? QChar(u) : QChar(u' ');
    }
    return out;
}

// One line being written: blanks until its fields are put in.
class Line
{
public:
    Line() : m_text(kWidth, u' ') {}

    // A text field: left-aligned, blanks after, cut at the field's end.
    Line &alpha(int first, int last, const QString &value) { return put(first, last, plain(value)); }
    // The same, as it is (a PIX key keeps its small letters).
    Line &raw(int first, int last, const QString &value)
    {
        QString v;
        // Unlike alpha, this keeps letter case and does not strip accents. Each character outside
        // printable ASCII becomes a blank.
        for (QChar c : value)
            v += c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QChar(u' ');
        return put(first, last, v);
    }
    // A number: right-aligned with zeros; one that does not fit is a fault
    // of the program (the values are checked before they get here).
    Line &number(int first, int last, const QString &digits)
    {
        const int width = last - first + 1;
        // A value wider than its field throws instead of being cut. A narrower one gets zeros on
        // the left, so 42 in a five-wide field is "00042".
        if (digits.size() > width)
            throw std::logic_error("CNAB field too narrow for its value");
        return put(first, last, QString(digits).rightJustified(width, u'0'));
    }
    Line &number(int first, int last, qint64 value) { return number(first, last, QString::number(value)); }
    Line &amount(int first, int last, const db::Decimal &value) { return number(first, last, value.rescaled(2).units()); }
    Line &date(int first, const QDate &d) { return number(first, first + 7, d.toString(u"ddMMyyyy"_s)); }

    const QString &text() const { return m_text; }

private:
    Line &put(int first, int last, const QString &value)
    {
        const int width = last - first + 1;
        // Positions are 1-based and inclusive, hence first - 1. The value is cut to the width or
        // padded with blanks, so the line always stays kWidth long.
        m_text.replace(first - 1, width, value.left(width).leftJustified(width, u' '));
        return *this;
    }
    QString m_text;
};

// A bank's way of taking a batch of payments ("forma de lançamento") and
// the clearing house that carries them ("câmara centralizadora").
struct Kind
{
    int form;        // 45 PIX, 01 current account, 05 savings, 41 TED to someone else
    QString house;   // 009 PIX, 000 within the bank, 018 TED
};

// The method decides the form. Within the payer's bank, only savings gets form 05, so checking and
// payment accounts share form 01 and go in one batch.
Kind kindOf(const Payer &payer, const Payment &p)
{
    switch (methodOf(payer, p)) {
    case Method::Pix:
        return {45, u"009"_s};
    case Method::Credit:
        return {p.accountType == AccountType::Savings ? 5 : 1, u"000"_s};
    case Method::Ted:
        break;
    }
    return {41, u"018"_s};
}

int registrationType(const QString &taxNumber)
{
    // Gives 2 for a 14-digit number, 1 for an 11-digit one, and 0 for any other length.
    return taxNumber.size() == 14 ? 2 : taxNumber.size() == 11 ? 1 : 0;
}

// The payer's identification, account and name, the same on the file's
// header and on every batch's (positions 18 to 102).
void payerFields(Line &l, const Payer &p)
{
    l.number(18, 18, registrationType(p.taxNumber))
        .number(19, 32, p.taxNumber)
        .alpha(33, 52, p.agreement)
        .number(53, 57, p.branch)
        .alpha(58, 58, p.branchDigit)
        .number(59, 70, p.account)
        .alpha(71, 71, p.accountDigit)
        .alpha(73, 102, p.name);
}

Line control(const Payer &payer, int batch, int type)
{
    Line l;
    // Positions 1 to 8 of every line hold the bank code, the batch number and the record type. The
    // types are 0 for the file header, 1 for a batch header, 3 for a detail, 5 for a batch trailer
    // and 9 for the file trailer.
    l.number(1, 3, bankCode(payer.bank)).number(4, 7, batch).number(8, 8, type);
    return l;
}

QString fileHeader(const Remittance &r)
{
    Line l = control(r.payer, 0, 0);
    payerFields(l, r.payer);
    l.alpha(103, 132, bankName(r.payer.bank))
        .number(143, 143, 1) // remittance
        .date(144, r.generated.date())
        .number(152, 157, r.generated.time().toString(u"HHmmss"_s))
        .number(158, 163, r.sequence)
        .number(164, 166, kFileLayout)
        .number(167, 171, 0);
    return l.text();
}

QString batchHeader(const Remittance &r, int batch, const Kind &k)
{
    Line l = control(r.payer, batch, 1);
    l.alpha(9, 9, u"C"_s)      // credit
        .number(10, 11, 20)    // payments to suppliers
        .number(12, 13, k.form)
        .number(14, 16, kBatchLayout);
    payerFields(l, r.payer);
    // The postal code's digits are split: the first five go to 213-217 and the next three to
    // 218-220.
    l.alpha(103, 142, r.batchMessage)
        .alpha(143, 172, r.payer.street)
        .number(173, 177, 0)
        .alpha(193, 212, r.payer.city)
        .number(213, 217, db::digitsOf(r.payer.postalCode).left(5))
        .alpha(218, 220, db::digitsOf(r.payer.postalCode).mid(5, 3))
        .alpha(221, 222, r.payer.state)
        .number(223, 224, 1); // paid from the account
    return l.text();
}

QString complementType(AccountType t)
{
    switch (t) {
    case AccountType::Savings:
        return u"PP"_s;
    case AccountType::Payment:
        return u"PG"_s;
    case AccountType::Checking:
        break;
    }
    return u"CC"_s;
}

QString segmentA(const Remittance &r, int batch, int record, const Kind &k, const Payment &p)
{
    Line l = control(r.payer, batch, 3);
    l.number(9, 13, record).alpha(14, 14, u"A"_s).number(15, 15, 0).number(16, 17, 0).number(18, 20, k.house);
    // A PIX payment is routed by its key in segment B, so the payee's bank, branch and account are
    // zeros here, and digit positions 29 and 42 stay blank.
    if (k.form == 45) {
        l.number(21, 23, 0).number(24, 28, 0).number(30, 41, 0);
    } else {
        l.number(21, 23, bankCode(p.bank))
            .number(24, 28, p.branch)
            .alpha(29, 29, p.branchDigit)
            .number(30, 41, p.account)
            .alpha(42, 42, p.accountDigit);
    }
    l.alpha(44, 73, p.name)
        .alpha(74, 93, p.yourNumber)
        .date(94, r.paymentDate)
        .alpha(102, 104, u"BRL"_s)
        .number(105, 119, 0)
        .amount(120, 134, p.amount)
        .number(155, 162, 0)
        .number(163, 177, 0);
    // Only TED batches (form 41) fill positions 220 to 226, with a fixed code and the account type
    // CC, PP or PG.
    if (k.form == 41)
        l.alpha(220, 224, u"00005"_s).alpha(225, 226, complementType(p.accountType)); // to a supplier
    l.number(230, 230, 0);
    return l.text();
}

QString initiation(PixKeyType t)
{
    switch (t) {
    case PixKeyType::Phone:
        return u"01"_s;
    case PixKeyType::Email:
        return u"02"_s;
    case PixKeyType::Cpf:
    case PixKeyType::Cnpj:
        return u"03"_s;
    case PixKeyType::Random:
        return u"04"_s;
    case PixKeyType::None:
        break;
    }
    // Empty for None, so alpha leaves positions 15 to 17 blank.
    return {};
}

QString segmentB(const Remittance &r, int batch, int record, const Kind &k, const Payment &p)
{
    Line l = control(r.payer, batch, 3);
    l.number(9, 13, record).alpha(14, 14, u"B"_s);
    // Every segment B carries the payee's registration type and tax number, whatever the form.
    l.number(18, 18, registrationType(p.taxNumber)).number(19, 32, p.taxNumber);
    if (k.form == 45) {
        // For PIX: the initiation code goes in 15 to 17, then the message, then the key. The key
        // is written with raw, so its letters keep their case.
        l.alpha(15, 17, initiation(p.keyType)).alpha(68, 127, p.message).raw(128, 226, p.key);
    } else {
        // Other payments repeat the payment date and amount and add the payee's address and the
        // payee code.
        l.alpha(33, 62, p.street)
            .number(63, 67, 0)
            .alpha(98, 117, p.city)
            .number(118, 122, 0)
            .date(128, r.paymentDate)
            .amount(136, 150, p.amount)
            .number(151, 210, 0)
            .alpha(211, 225, p.payeeCode)
            .number(226, 226, 0);
    }
    l.number(227, 232, 0).number(233, 240, 0);
    return l.text();
}

QString batchTrailer(const Payer &payer, int batch, int records, const db::Decimal &sum)
{
    Line l = control(payer, batch, 5);
    // records is the batch's whole line count, its header and trailer included.
    l.number(18, 23, records).amount(24, 41, sum).number(42, 59, 0).number(60, 65, 0);
    return l.text();
}

QString fileTrailer(const Payer &payer, int batches, int records)
{
    Line l = control(payer, 9999, 9);
    l.number(18, 23, batches).number(24, 29, records).number(30, 35, 0);
    return l.text();
}

} // namespace

Method methodOf(const Payer &payer, const Payment &payment)
{
    // A PIX key decides the method before any bank comparison. Both codes are normalized, so payer
    // "1" and payee "001" count as the same bank.
    if (payment.keyType != PixKeyType::None && !payment.key.isEmpty())
        return Method::Pix;
    return bankCode(payment.bank) == bankCode(payer.bank) ? Method::Credit : Method::Ted;
}

QByteArray writeRemittance(const Remittance &r)
{
    QStringList lines;
    lines << fileHeader(r);
    // the batches in a fixed order: PIX, current (and payment) accounts and
    // savings in the payer's bank, TED
    const std::array<int, 4> forms = {45, 1, 5, 41};
    int batch = 0;
    for (int form : forms) {
        std::vector<const Payment *> these;
        for (const Payment &p : r.payments) {
            // Every payment is classified again on each pass, and payments keep their input order
            // within a batch.
            if (kindOf(r.payer, p).form == form)
                these.push_back(&p);
        }
        if (these.empty())
            continue;
        ++batch;
        // Every payment in the group has the same form, and each form maps to one clearing house,
        // so the first payment's Kind stands for the whole batch.
        const Kind k = kindOf(r.payer, *these.front());
        lines << batchHeader(r, batch, k);
        int record = 0;
        db::Decimal sum(0, 2);
        for (const Payment *p : these) {
            // Record numbers run across both segments and restart in each batch: n payments end at
            // record 2n.
            lines << segmentA(r, batch, ++record, k, *p);
            lines << segmentB(r, batch, ++record, k, *p);
            sum += p->amount;
        }
        // With two payments, record is 4, so the trailer counts 6 lines: four segments plus the
        // batch header and the trailer itself.
        lines << batchTrailer(r.payer, batch, record + 2, sum);
    }
    // Counts every line so far, plus one for the trailer itself. One batch with one payment gives
    // file header, batch header, A, B and batch trailer, which is 5, so 6.
    lines << fileTrailer(r.payer, batch, static_cast<int>(lines.size()) + 1);
    QByteArray out;
    out.reserve(lines.size() * (kWidth + 2));
    for (const QString &l : lines) {
        // alpha and raw fields hold only printable ASCII. Each line is followed by CR LF.
        out += l.toLatin1();
        out += "\r\n";
    }
    return out;
}

QString remittanceFileName(const Payer &payer, const QDate &date, int sequence)
{
    // Uses the agreement's digits, or the payer's tax number when the agreement has none.
    QString who = db::digitsOf(payer.agreement);
    if (who.isEmpty())
        who = db::digitsOf(payer.taxNumber);
    // The sequence is padded with zeros to six digits: 42 becomes 000042.
    return u"PG%1_%2_%3.REM"_s.arg(who, date.toString(u"yyyyMMdd"_s)).arg(sequence, 6, 10, QLatin1Char('0'));
}

QString field(const QString &line, int first, int last)
{
    // Turns the layout's 1-based, inclusive positions into mid's offset and length: field(line,
    // 19, 32) is mid(18, 14).
    return line.mid(first - 1, last - first + 1);
}

} // namespace bank
