// The bank's return of a CNAB 240 file of payments, read whole and checked
// line by line before anything of it is given.

#include "bank/cnab240.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace bank {

FormatError::FormatError(int line, const QString &reason)
    : std::runtime_error(reason.toStdString()), m_line(line), m_reason(reason)
{
}

namespace {

// After its line end is stripped, each line must have exactly this many characters, or split
// throws.
constexpr int kWidth = 240;

// The constructor splits and checks the whole file first; read then walks m_lines with the cursor
// m_at. The first record that fails any check throws FormatError, so a caller gets either a
// complete Return or an exception and never a partial result.
class Reader
{
public:
    explicit Reader(const QByteArray &file) { split(file); }

    // The order read expects is the file header at index 0, then any number of batches that each
    // open with a type '1' line, then one type '9' trailer. batches numbers the batches from 1 as
    // they are read, so batch can require lot numbers 1, 2, 3 in that order and trailer can
    // compare the count.
    Return read()
    {
        if (m_lines.isEmpty())
            throw FormatError(0, u"o arquivo está vazio"_s);
        Return r = header();
        int batches = 0;
        // The header always occupies index 0, so reading resumes on the line after it.
        m_at = 1;
        while (m_at < m_lines.size() && type(m_at) == u'1')
            batch(r, ++batches);
        // The lines ran out inside the batch loop, so the error points at the file's last line.
        if (m_at >= m_lines.size())
            throw FormatError(static_cast<int>(m_lines.size()), u"o arquivo termina sem o trailer de arquivo (registro 9)"_s);
        if (type(m_at) != u'9')
            throw FormatError(m_at + 1, u"esperava-se um header de lote (registro 1) ou o trailer de arquivo (9), "
                                        "e o registro é do tipo %1"_s
                                            .arg(type(m_at)));
        trailer(batches);
        return r;
    }

private:
    // For "H\r\nT\r\n\n", splitting on '\n' gives "H\r", "T\r", "", "". The loop drops the two
    // trailing empties, and each remaining line loses its '\r'. Only blank lines at the end are
    // dropped; a blank line in the middle fails the length check with its line number. Latin-1
    // maps one byte to one QChar, so character positions stay byte positions.
    void split(const QByteArray &file)
    {
        QList<QByteArray> parts = file.split('\n');
        // the line end after the last line, or none
        while (!parts.isEmpty() && parts.last().trimmed().isEmpty())
            parts.removeLast();
        for (int i = 0; i < parts.size(); ++i) {
            QByteArray p = parts[i];
            if (p.endsWith('\r'))
                p.chop(1);
            if (p.size() != kWidth)
                throw FormatError(i + 1, u"a linha tem %1 caracteres; cada linha de um arquivo CNAB 240 tem 240"_s
                                             .arg(p.size()));
            m_lines << QString::fromLatin1(p);
        }
    }

    // QString index 7 is the eighth character, where each record carries its type.
    QChar type(int i) const { return m_lines[i].at(7); }
    QString at(int i, int first, int last) const { return field(m_lines[i], first, last); }

    // Every character must be an ASCII digit, so "00150" gives 150, while " 150", "-150" or an
    // empty field throws. ok also turns false if toLongLong overflows, and that case throws too.
    qint64 number(int i, int first, int last, const QString &what) const
    {
        const QString t = at(i, first, last);
        bool ok = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qint64 v = ok ? t.toLongLong(&ok) : 0;
        if (!ok)
            throw FormatError(i + 1, u"%1 (posições %2 a %3) deveria ter só números: \"%4\""_s.arg(what)
                                         .arg(first)
                                         .arg(last)
                                         .arg(t));
        return v;
    }

    // The field holds digits only, with no decimal separator; it is paired here with a scale of 2.
    db::Decimal amount(int i, int first, int last, const QString &what) const
    {
        return db::Decimal(number(i, first, last, what), 2);
    }

    // DDMMAAAA; zeros for none.
    QDate date(int i, int first, const QString &what) const
    {
        // A field of eight zeros gives a null QDate. Running number first also makes any non-digit
        // throw before parsing.
        if (number(i, first, first + 7, what) == 0)
            return {};
        const QDate d = QDate::fromString(at(i, first, first + 7), u"ddMMyyyy"_s);
        // Eight digits that name no real day, such as day 31 in a 30-day month or month 13, throw
        // here.
        if (!d.isValid())
            throw FormatError(i + 1, u"%1 (posições %2 a %3) não é uma data: \"%4\""_s.arg(what)
                                         .arg(first)
                                         .arg(first + 7)
                                         .arg(at(i, first, first + 7)));
        return d;
    }

    // m_bank comes from the header, so header must run before any call. Each later line must then
    // repeat that bank code in positions 1 to 3.
    void sameBank(int i) const
    {
        if (at(i, 1, 3) != m_bank)
            throw FormatError(i + 1, u"a linha é do banco %1 e o arquivo do banco %2"_s.arg(at(i, 1, 3), m_bank));
    }

    // Position 143 marks the file as a remessa ("1") or a retorno ("2"). Only "2" is accepted, and
    // any other value gets its own message.
    Return header()
    {
        if (type(0) != u'0' || at(0, 4, 7) != u"0000"_s)
            throw FormatError(1, u"a primeira linha não é um header de arquivo (registro 0, lote 0000)"_s);
        const QString codigo = at(0, 143, 143);
        if (codigo == u"1"_s)
            throw FormatError(1, u"o arquivo é uma remessa, não um retorno do banco"_s);
        if (codigo != u"2"_s)
            throw FormatError(1, u"o header não diz se o arquivo é remessa ou retorno (posição 143: \"%1\")"_s.arg(codigo));
        Return r;
        // The bank code and the tax number are stored as read, leading zeros included; the number
        // calls that follow only check that they are digits.
        m_bank = r.bank = at(0, 1, 3);
        number(0, 1, 3, u"o código do banco"_s);
        r.taxNumber = at(0, 19, 32);
        number(0, 19, 32, u"o CNPJ/CPF da empresa"_s);
        r.agreement = at(0, 33, 52).trimmed();
        r.branch = at(0, 53, 57);
        r.account = at(0, 59, 70);
        r.generated = date(0, 144, u"a data de geração"_s);
        r.sequence = static_cast<int>(number(0, 158, 163, u"o número seqüencial do arquivo"_s));
        return r;
    }

    // first is the index of the batch header. Detail records must carry the batch's lot text and
    // be numbered 1, 2, 3 in order. sent and made add up the A segments' amounts as sent and as
    // made, for the trailer's sum. current points at the batch's latest A payment, so B, C and Z
    // segments before any A throw. A Z segment sets that payment's authentication; B and C are
    // accepted but none of their fields is read.
    void batch(Return &r, int expected)
    {
        const int first = m_at;
        sameBank(first);
        const qint64 lote = number(first, 4, 7, u"o número do lote"_s);
        if (lote != expected)
            throw FormatError(first + 1, u"o lote %1 vem no lugar do lote %2"_s.arg(lote).arg(expected));
        const QString loteTexto = at(first, 4, 7);
        ++m_at;
        int record = 0;
        db::Decimal sent(0, 2), made(0, 2);
        ReturnedPayment *current = nullptr;
        // Taking the size before the loop lets the end of the method tell whether this batch added
        // any payment.
        const size_t before = r.payments.size();
        while (m_at < m_lines.size() && type(m_at) == u'3') {
            const int i = m_at++;
            sameBank(i);
            if (at(i, 4, 7) != loteTexto)
                throw FormatError(i + 1, u"o detalhe é do lote %1, dentro do lote %2"_s.arg(at(i, 4, 7), loteTexto));
            // ++record makes the first detail 1; "00003" after the second detail passes, while a
            // skipped or repeated number throws.
            if (number(i, 9, 13, u"o número do registro no lote"_s) != ++record)
                throw FormatError(i + 1, u"o registro %1 do lote vem no lugar do %2"_s.arg(at(i, 9, 13)).arg(record));
            const QString segment = at(i, 14, 14);
            if (segment == u"A"_s) {
                ReturnedPayment p;
                p.line = i + 1;
                p.yourNumber = at(i, 74, 93).trimmed();
                p.amount = amount(i, 120, 134, u"o valor do pagamento"_s);
                p.bankNumber = at(i, 135, 154).trimmed();
                p.effectiveDate = date(i, 155, u"a data da efetivação"_s);
                p.effectiveAmount = amount(i, 163, 177, u"o valor efetivado"_s);
                const QString codes = at(i, 231, 240);
                // Positions 231 to 240 hold up to five two-character codes. "00BD      " gives
                // "00" and "BD", and the blank pairs are skipped.
                for (int c = 0; c < codes.size(); c += 2) {
                    const QString code = codes.mid(c, 2).trimmed();
                    if (!code.isEmpty())
                        p.occurrences << code;
                }
                sent += p.amount;
                made += p.effectiveAmount;
                r.payments.push_back(p);
                // current is taken again after every push_back, so it only ever points at the
                // element just added.
                current = &r.payments.back();
            } else if (segment == u"B"_s || segment == u"C"_s || segment == u"Z"_s) {
                if (!current)
                    throw FormatError(i + 1, u"o segmento %1 vem antes de qualquer segmento A do lote"_s.arg(segment));
                if (segment == u"Z"_s)
                    current->authentication = at(i, 15, 78).trimmed();
            } else {
                throw FormatError(i + 1, u"o segmento \"%1\" não é de um pagamento por crédito (A, B, C ou Z)"_s.arg(segment));
            }
        }
        if (m_at >= m_lines.size() || type(m_at) != u'5')
            throw FormatError(std::min<int>(m_at + 1, static_cast<int>(m_lines.size())),
                              u"o lote %1 não termina com o seu trailer (registro 5)"_s.arg(loteTexto));
        const int last = m_at++;
        sameBank(last);
        if (at(last, 4, 7) != loteTexto)
            throw FormatError(last + 1, u"o trailer é do lote %1, e fecha o lote %2"_s.arg(at(last, 4, 7), loteTexto));
        const qint64 count = number(last, 18, 23, u"a quantidade de registros do lote"_s);
        // The count covers the batch header and the trailer as well. With the header at index 1,
        // two details and the trailer at index 4, the count is 4 − 1 + 1 = 4.
        if (count != last - first + 1)
            throw FormatError(last + 1, u"o trailer do lote conta %1 registros, e o lote tem %2"_s.arg(count).arg(last - first + 1));
        // the sum of the payments as sent, or as made (banks differ)
        const db::Decimal sum = amount(last, 24, 41, u"a soma dos valores do lote"_s);
        // The trailer's sum is accepted if it equals either total, because banks fill it with one
        // or the other.
        if (sum != sent && sum != made)
            throw FormatError(last + 1, u"a soma do trailer do lote (%1) não é a soma dos pagamentos do lote (%2)"_s
                                            .arg(sum.toBrazilian(), sent.toBrazilian()));
        if (r.payments.size() == before)
            throw FormatError(first + 1, u"o lote %1 não tem nenhum pagamento (segmento A)"_s.arg(loteTexto));
    }

    // The trailer must carry lot 9999 and be the very last line. Its batch count must equal the
    // batches read, and its record count must equal all lines.
    void trailer(int batches)
    {
        const int i = m_at;
        sameBank(i);
        if (at(i, 4, 7) != u"9999"_s)
            throw FormatError(i + 1, u"o trailer de arquivo tem o lote %1, e não 9999"_s.arg(at(i, 4, 7)));
        if (i + 1 != m_lines.size())
            throw FormatError(i + 2, u"há linhas depois do trailer do arquivo"_s);
        const qint64 lotes = number(i, 18, 23, u"a quantidade de lotes"_s);
        if (lotes != batches)
            throw FormatError(i + 1, u"o trailer do arquivo conta %1 lotes, e o arquivo tem %2"_s.arg(lotes).arg(batches));
        const qint64 registros = number(i, 24, 29, u"a quantidade de registros"_s);
        // The record count includes the file header and trailer: one batch of four records gives 4
        // + 2 = 6.
        if (registros != m_lines.size())
            throw FormatError(i + 1, u"o trailer do arquivo conta %1 registros, e o arquivo tem %2"_s.arg(registros)
                                         .arg(m_lines.size()));
    }

    // One Latin-1 string of 240 characters per line, in file order.
    QStringList m_lines;
    QString m_bank;
    // Index of the next line to read; header and batch move it forward.
    int m_at = 0;
};

} // namespace

// The Reader lives only for this call, and any FormatError it throws passes straight to the
// caller.
Return readReturn(const QByteArray &file)
{
    return Reader(file).read();
}

} // namespace bank
