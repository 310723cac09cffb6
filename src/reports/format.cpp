// Number masks, dates and plain letters for the printouts (see format.h).

#include "reports/format.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

#include <algorithm>

namespace reports {

// db::Decimal is a custom meta type whose id the switch below cannot name, so it is tested first.
bool isNumber(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatValue(const QVariant &value, const QString &format)
{
    // A null variant of any type gives an empty string before the type is even looked at.
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<db::Decimal>())
        return formatNumber(value.value<db::Decimal>(), format);
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // With no format, integers print as QVariant's plain text, without separators. With a
        // format, they go through a Decimal of scale 0, so 1234 under fmt::Money takes the same
        // path as a Decimal of 1234.
        return format.isEmpty() ? value.toString() : formatNumber(db::Decimal(value.toLongLong(), 0), format);
    case QMetaType::QDate:
        if (format.isEmpty() || format == fmt::Date) {
            // a date per row of a report: written without reading the pattern
            const QDate d = value.toDate();
            // Invalid dates and years outside 1000–9999 go through QDate::toString, because the
            // hand-built text below always has exactly four year digits.
            if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
                return d.toString(fmt::Date);
            // Digits are built by division: day 5 gives '0','5', and year 1234 gives 1234/1000=1,
            // /100%10=2, /10%10=3, %10=4.
            const char16_t text[] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                                     char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/',
                                     char16_t(u'0' + d.year() / 1000), char16_t(u'0' + d.year() / 100 % 10),
                                     char16_t(u'0' + d.year() / 10 % 10), char16_t(u'0' + d.year() % 10)};
            // Exactly ten UTF-16 units: two, slash, two, slash, four.
            return QString(reinterpret_cast<const QChar *>(text), 10);
        }
        return value.toDate().toString(format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? fmt::Time : format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? fmt::Date + u' ' + fmt::Time : format);
    case QMetaType::Bool:
        // Booleans print as the single letters S and N, whatever the format.
        return value.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default:
        break;
    }
    // Every other type uses QVariant's text with trailing whitespace removed; leading whitespace
    // is kept.
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

QString plainLetters(const QString &text)
{
    // Decomposition splits an accented letter into its base letter and combining marks. Dropping
    // the non-spacing marks removes the accents, and recomposing joins whatever remains: "Ç"
    // becomes "C" plus U+0327, then "C".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.normalized(QString::NormalizationForm_C);
}

QStringList wrapText(const QString &text, int width)
{
    QStringList lines;
    QString rest = text.trimmed();
    // A width below 1 is treated as 1, so each pass removes at least one character and the loop
    // ends.
    width = std::max(width, 1);
    while (!rest.isEmpty()) {
        // The search runs backward from index width, so a blank right after a full line still
        // counts. For "abcde fg" at width 5 the blank at 5 cuts "abcde". With no blank, -1
        // triggers the hard cut: "abcdefgh" at width 3 gives "abc", "def", "gh".
        qsizetype cut = rest.size() <= width ? rest.size() : rest.lastIndexOf(u' ', width);
        if (cut <= 0)
            cut = std::min<qsizetype>(width, rest.size());
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

} // namespace reports
