#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Spreadsheets and other programs' exports read as CSV files, as they come:
// the reader finds how the file is written (its encoding, the character
// between fields, the decimal mark of its numbers, whether fields are
// quoted, whether the first row names the columns) and hands the rows over
// as text cells, each row with the line of the file where it starts. It
// knows nothing of what the cells mean: the one who reads them decides.
//
//   Encodings: UTF-8 with or without a byte-order mark, UTF-16 with its
//   byte-order mark (a spreadsheet's "Unicode text"), and Windows-1252 (what
//   Excel writes on a Brazilian Windows) for any file that is not UTF-8;
//   Latin-1 is Windows-1252 without its 32 printable signs at 0x80-0x9F.
//   Fields: separated by ';', ',' or a tab; a field between double quotes
//   may hold the separator, line breaks and quotes written twice ("").
//   Lines: ended by CR LF, LF or CR; blank lines (or lines of separators
//   only, as spreadsheets leave at the end) carry no row.
namespace csv {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1252 };

// How a file is written.
struct Format
{
    Encoding encoding = Encoding::Utf8;
    QChar separator = u';';
    QChar decimalMark = u',';
    bool quoted = false; // some field is between quotes
    bool header = true;  // the first row names the columns
};

// What the reader takes as given instead of finding it out.
struct Options
{
    std::optional<Encoding> encoding;
    std::optional<QChar> separator;
    std::optional<QChar> decimalMark;
    std::optional<bool> header;
    // Larger files are refused, not read into memory.
    qint64 maxBytes = 64 * 1024 * 1024;
};

// One row: the line of the file where it starts (1 for the first line; a
// quoted field with line breaks makes a row span several lines) and its
// cells, as many as the table has columns (missing ones empty).
struct Row
{
    int line = 0;
    QStringList cells;
};

struct Table
{
    Format format;
    // The names of the columns: the header's cells (trimmed), or "COLUNA n"
    // where the file has no header or the header leaves a column unnamed.
    QStringList columns;
    QList<Row> rows; // after the header
};

// A file that cannot be read as a table: not text, damaged, too large, a
// quote never closed. The message is in the user's words; `line` is the
// file's line it is about (0: the file as a whole).
class Error : public std::runtime_error
{
public:
    Error(const QString &message, int line = 0);
    const QString &message() const { return m_message; }
    int line() const { return m_line; }

private:
    QString m_message;
    int m_line;
};

// Reads the bytes of a CSV file; throws Error.
Table read(const QByteArray &bytes, const Options &options = {});
// Reads the file; throws Error, also when it cannot be opened.
Table readFile(const QString &path, const Options &options = {});
// The file's bytes, for read(); throws Error when it cannot be opened or is
// larger than options.maxBytes.
QByteArray readBytes(const QString &path, const Options &options = {});

// The text of the bytes in that encoding (for the encodings above).
QString decode(const QByteArray &bytes, Encoding encoding);

// How the format reads to the user: "UTF-8 com BOM; separador ';';
// vírgula decimal; campos entre aspas; com cabeçalho".
QString describe(const Format &format);
QString encodingName(Encoding encoding);

// A number as the file writes it, made plain ("-1234.56": a point before
// the decimals, no thousands separators), or nothing when the text is no
// number written with that decimal mark. Thousands may be grouped by the
// other mark, in threes ("1.234.567,89" with the decimal comma); a sign
// and the currency "R$" may come first.
std::optional<QString> plainNumber(const QString &text, QChar decimalMark);

} // namespace csv
