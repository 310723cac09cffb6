/*
 * Turns the raw bytes of a delimited text file into a table of text cells, guessing each format
 * detail the caller leaves open. read() checks the size, picks the encoding from a byte-order mark
 * or a strict UTF-8 trial, refuses spreadsheet and binary files, and decodes. It then tries each
 * candidate separator on the first rows, parses everything with the winner, and decides the header
 * and decimal mark from the parsed rows. parse() is the one tokenizer for both the trial and the
 * full read, and plainNumber() serves the header and decimal-mark guesses as well as outside
 * callers. Every failure is an Error with a message for the user and, where known, the line.
 */
#include "csv/reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace csv {

namespace {

// How many rows are enough to tell the separator, and the decimal mark.
constexpr int kRowsForSeparator = 30;
constexpr int kRowsForDecimalMark = 2000;

// The records found, plus whether any field opened with a quote; read() copies that flag into
// Format::quoted.
struct Parsed
{
    QList<Row> rows;
    bool quoted = false;
};

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The records of the text split by `separator`, blank ones left out; at
// most `maxRows` of them when it is not negative.
Parsed parse(QStringView text, QChar separator, qsizetype maxRows = -1)
{
    Parsed out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Counts physical lines, so a row records the line where its record starts even after an
    // earlier quoted field has spanned several lines.
    int line = 1;
    // past a line break at i (CR LF, LF or CR), counting the line
    auto skipBreak = [&] {
        // CR LF is consumed as a single break, so it advances the line count by one, not two.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++line;
    };
    // With a limit, stops once that many non-blank rows are kept; blank records do not count
    // toward it.
    while (i < n && (maxRows < 0 || out.rows.size() < maxRows)) {
        Row row;
        row.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            QString field;
            // blanks before an opening quote belong to no field
            qsizetype j = i;
            while (j < n && text[j] == u' ')
                ++j;
            // Only a quote decides that the leading blanks are dropped; for an unquoted field j is
            // discarded and i is not moved, so its leading blanks stay in the cell.
            if (j < n && text[j] == u'"') {
                out.quoted = true;
                // Remembered for the error message, because line moves on with every break inside
                // the quotes.
                const int opened = line;
                i = j + 1;
                for (;;) {
                    if (i >= n)
                        throw Error(QStringLiteral("As aspas abertas na linha %1 não se fecham até o fim do arquivo.")
                                        .arg(opened),
                                    opened);
                    const QChar c = text[i];
                    if (c == u'"') {
                        // Two quotes in a row inside a quoted field stand for one literal quote:
                        // "a""b" gives a"b.
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (isBreak(c)) {
                        // Any break inside quotes, CR LF included, becomes a single LF in the
                        // cell, while skipBreak still counts the line.
                        field += u'\n';
                        skipBreak();
                        continue;
                    }
                    field += c;
                    ++i;
                }
            }
            // the rest of the field (all of it when unquoted; after a
            // closing quote, whatever a careless program wrote there)
            const qsizetype start = i;
            while (i < n && text[i] != separator && !isBreak(text[i]))
                ++i;
            field += text.mid(start, i - start);
            row.cells << field;
            // A separator as the very last character leaves i == n, so the loop runs once more and
            // appends an empty cell: "a;b;" at end of text gives three cells.
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            endOfRecord = true;
            // At end of text no break follows, and the outer loop stops because i == n.
            if (i < n)
                skipBreak();
        }
        // A record of blanks or separators only, such as ";;;", is dropped, but its line is still
        // counted, so later rows keep their true line numbers.
        const bool blank = std::all_of(row.cells.cbegin(), row.cells.cend(),
                                       [](const QString &c) { return c.trimmed().isEmpty(); });
        if (!blank)
            out.rows << row;
    }
    return out;
}

bool looksLikeDate(const QString &cell)
{
    // Only the start is anchored, so "12/05/2024 10:30" matches; day-month-year with '/', '.' or
    // '-', or year first with '-'.
    static const QRegularExpression date(QStringLiteral("^\\s*(\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}|\\d{4}-\\d{1,2}-\\d{1,2})"));
    return date.match(cell).hasMatch();
}

bool looksLikeNumber(const QString &cell)
{
    // A cell counts as a number if either decimal mark reads it.
    return plainNumber(cell, u',') || plainNumber(cell, u'.');
}

// The first row names the columns when none of its cells is a number or a
// date.
bool firstRowIsHeader(const QList<Row> &rows)
{
    // An empty table has no header. Blank cells are ignored, so "NOME;;VALOR" is a header, while
    // "Ana;10,50" is not, because "10,50" reads as a number.
    if (rows.isEmpty())
        return false;
    const QStringList &cells = rows.first().cells;
    return std::none_of(cells.cbegin(), cells.cend(), [](const QString &c) {
        return !c.trimmed().isEmpty() && (looksLikeNumber(c) || looksLikeDate(c));
    });
}

QChar findSeparator(QStringView text)
{
    struct Score
    {
        QChar separator;
        qsizetype alike = 0;   // rows with as many cells as the first
        qsizetype columns = 0; // cells of the first row
    };
    std::optional<Score> best;
    std::optional<Error> failure;
    // Order settles ties: a later candidate replaces the best only with strictly more matching
    // rows, or with as many and more columns. For "a;b,c\nd;e,f", ';' and ',' both give 2 columns
    // and 2 matching rows, the tab gives 1 column and is skipped, so ';' is kept.
    for (QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        Parsed p;
        try {
            // An unclosed quote under one separator does not rule out the others; only the first
            // such error is kept.
            p = parse(text, candidate, kRowsForSeparator);
        } catch (const Error &e) {
            if (!failure)
                failure = e;
            continue;
        }
        if (p.rows.isEmpty())
            continue;
        Score s{candidate, 0, p.rows.first().cells.size()};
        // A candidate that leaves the first row as a single cell tells nothing about the columns.
        if (s.columns < 2)
            continue;
        for (const Row &r : p.rows)
            s.alike += r.cells.size() == s.columns;
        if (!best || s.alike > best->alike || (s.alike == best->alike && s.columns > best->columns))
            best = s;
    }
    if (best)
        return best->separator;
    // The parse error is raised only when no candidate gave two or more columns.
    if (failure)
        throw *failure;
    return u';'; // one column: any separator reads it
}

QChar findDecimalMark(const QList<Row> &rows, int first, QChar separator)
{
    int comma = 0;
    int point = 0;
    // Clamped to the row count; first is 1 when the header row is to be skipped.
    const int last = std::min<int>(static_cast<int>(rows.size()), first + kRowsForDecimalMark);
    for (int r = first; r < last; ++r) {
        for (const QString &cell : rows[r].cells) {
            // "1.234" and "1,234" read either way and tell nothing
            const bool asComma = plainNumber(cell, u',').has_value();
            const bool asPoint = plainNumber(cell, u'.').has_value();
            // "10,5" counts for the comma only, "10.5" for the point only; text cells count for
            // neither.
            comma += asComma && !asPoint;
            point += asPoint && !asComma;
        }
    }
    // A tie, including no number at all, falls back on the separator: ',' between fields implies a
    // decimal point, anything else a decimal comma.
    if (comma != point)
        return comma > point ? u',' : u'.';
    // a comma between fields leaves the point to the numbers
    return separator == u',' ? u'.' : u',';
}

// The byte-order marks are checked first. Without one, a stateless strict UTF-8 decode of the
// whole file decides: any invalid sequence means Windows-1252, while pure ASCII decodes cleanly
// and is reported as UTF-8.
Encoding findEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16Be;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Encoding::Windows1252 : Encoding::Utf8;
}

Error tooLarge(qint64 size, const Options &options)
{
    // Sizes are shown in whole megabytes, rounded down by integer division.
    return Error(QStringLiteral("O arquivo tem %1 MB; o maior que se lê tem %2 MB.")
                     .arg(size / (1024 * 1024))
                     .arg(options.maxBytes / (1024 * 1024)));
}

// A spreadsheet program's own file chosen instead of its CSV export.
void refuseSpreadsheetFile(const QByteArray &bytes, Encoding encoding)
{
    const QString saveAsCsv = QStringLiteral("Salve a planilha como CSV (\"Salvar como\", tipo CSV) e escolha o "
                                             "arquivo .csv.");
    // Spreadsheet files are recognized by their leading signature bytes alone.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0"))
        throw Error(QStringLiteral("O arquivo é uma planilha do Excel ou do LibreOffice, não um arquivo CSV. ")
                    + saveAsCsv);
    // UTF-16 text carries a zero byte in every ASCII character, so the zero-byte test applies only
    // to the other encodings.
    if (encoding != Encoding::Utf16Le && encoding != Encoding::Utf16Be && bytes.contains('\0'))
        throw Error(QStringLiteral("O arquivo não é um texto (CSV). ") + saveAsCsv);
}

} // namespace

// The message is kept as a QString as well, so message() returns it without converting back from
// std::string.
Error::Error(const QString &message, int line)
    : std::runtime_error(message.toStdString()), m_message(message), m_line(line)
{
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Utf8Bom:
        // Strips the three mark bytes itself; when Options forces this encoding on a file that has
        // no mark, the bytes are decoded unchanged.
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        // the decoder takes the byte-order mark off
        QStringDecoder d(encoding == Encoding::Utf16Le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d.decode(bytes);
    }
    case Encoding::Windows1252: {
        // Qt knows it through ICU, which Debian's Qt is built with
        QStringDecoder d("windows-1252");
        // Fails with an Error when this Qt build has no decoder for the codec; there is no
        // fallback.
        if (!d.isValid())
            throw Error(QStringLiteral("Esta instalação do Qt não lê arquivos em Windows-1252."));
        return d.decode(bytes);
    }
    }
    return {};
}

Table read(const QByteArray &bytes, const Options &options)
{
    // Checked before anything is decoded, so an oversized buffer is refused early.
    if (bytes.size() > options.maxBytes)
        throw tooLarge(bytes.size(), options);
    Table table;
    Format &f = table.format;
    // Each format detail comes from Options when set and is guessed otherwise, and later guesses
    // build on earlier ones: the separator is sought in the decoded text, and the decimal mark
    // skips the header row.
    f.encoding = options.encoding.value_or(findEncoding(bytes));
    refuseSpreadsheetFile(bytes, f.encoding);
    const QString text = decode(bytes, f.encoding);
    f.separator = options.separator ? *options.separator : findSeparator(text);
    Parsed parsed = parse(text, f.separator);
    // Checked on the full parse: a file of blank lines or separators only fails here.
    if (parsed.rows.isEmpty())
        throw Error(QStringLiteral("O arquivo não tem nenhuma linha preenchida."));
    f.quoted = parsed.quoted;
    f.header = options.header.value_or(firstRowIsHeader(parsed.rows));
    f.decimalMark = options.decimalMark ? *options.decimalMark : findDecimalMark(parsed.rows, f.header ? 1 : 0, f.separator);

    qsizetype width = 0;
    for (const Row &r : parsed.rows)
        width = std::max(width, r.cells.size());
    // The header row comes out only after the width is measured, so a header wider than every data
    // row still gives all its columns.
    const QStringList names = f.header ? parsed.rows.takeFirst().cells : QStringList();
    for (qsizetype c = 0; c < width; ++c) {
        const QString name = names.value(c).simplified();
        // For the header "NOME;;VALOR" the columns are NOME, COLUNA 2 and VALOR.
        table.columns << (name.isEmpty() ? QStringLiteral("COLUNA %1").arg(c + 1) : name);
    }
    // Short rows are padded with empty cells up to the widest row, so every row has one cell per
    // column.
    for (Row &r : parsed.rows) {
        while (r.cells.size() < width)
            r.cells << QString();
    }
    table.rows = std::move(parsed.rows);
    return table;
}

QByteArray readBytes(const QString &path, const Options &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    // Uses the size the file system reports, so an oversized file is never loaded; read() checks
    // the byte count again.
    if (file.size() > options.maxBytes)
        throw tooLarge(file.size(), options);
    return file.readAll();
}

Table readFile(const QString &path, const Options &options)
{
    return read(readBytes(path, options), options);
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 com BOM");
    case Encoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

QString describe(const Format &format)
{
    const QString separator = format.separator == u'\t' ? QStringLiteral("tabulação")
                                                          : QStringLiteral("'%1'").arg(format.separator);
    QStringList parts = {encodingName(format.encoding), QStringLiteral("separador ") + separator,
                         format.decimalMark == u',' ? QStringLiteral("vírgula decimal")
                                                    : QStringLiteral("ponto decimal")};
    if (format.quoted)
        parts << QStringLiteral("campos entre aspas");
    parts << (format.header ? QStringLiteral("com cabeçalho") : QStringLiteral("sem cabeçalho"));
    return parts.join(QStringLiteral("; "));
}

// Worked example with ',': "R$ -1.234,5" loses "R$" in the first pass and '-' in the second; the
// pattern splits "1.234" and "5", the points are removed, and the result is "-1234.5".
std::optional<QString> plainNumber(const QString &text, QChar decimalMark)
{
    // Grouping must be exact, so "1.23,4" fails; the whole part may be empty, so ",5" reads as
    // "0.5".
    static const QRegularExpression withComma(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d+))?$"));
    static const QRegularExpression withPoint(QStringLiteral("^(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d+))?$"));
    QString t = text.trimmed();
    bool negative = false;
    bool sign = false;
    bool currency = false;
    // "-R$ 5,00", "R$ -5,00", "+5"
    for (int pass = 0; pass < 2; ++pass) {
        if (!currency && t.startsWith(QStringLiteral("R$"))) {
            currency = true;
            t = t.mid(2).trimmed();
        } else if (!sign && !t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
            sign = true;
            negative = t[0] == u'-';
            t = t.mid(1).trimmed();
        }
    }
    const QRegularExpressionMatch m = (decimalMark == u',' ? withComma : withPoint).match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    const QString decimals = m.captured(2);
    // An empty text, or a bare sign or "R$", matches with both groups empty and is no number.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    // Here the other mark can only be a thousands separator, so removing it leaves digits.
    whole.remove(decimalMark == u',' ? u'.' : u',');
    QString plain = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!decimals.isEmpty())
        plain += u'.' + decimals;
    return plain;
}

} // namespace csv
