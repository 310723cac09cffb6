// Numbers written through display masks (numberformat.h): one formatter
// for grids, windows and printouts.

#include "db/numberformat.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>

namespace db {

namespace {

// One section of a mask, read once.
struct Section
{
    QString prefix;       // literal text before the digits
    QString suffix;       // literal text after them
    bool grouping = false;
    int minInt = 0;       // integer digits always written
    int minDec = 0;       // decimals always written
    int maxDec = 0;       // decimals written at most
    bool hasDigits = false;
};

QList<QString> splitSections(const QString &mask)
{
    QList<QString> sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    sections.append(current);
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    enum { Before, Digits, After } state = Before;
    bool point = false;
    QString intPlaces, decPlaces;
    QChar quote;
    auto literal = [&](QChar c) {
        if (state == Before)
            s.prefix += c;
        else {
            state = After;
            s.suffix += c;
        }
    };
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        const bool numeric = c == u'#' || c == u'0' || c == u',' || c == u'.';
        if (!numeric || state == After) {
            literal(c);
            continue;
        }
        state = Digits;
        if (c == u'.') {
            point = true;
        } else if (c == u',') {
            if (!point)
                s.grouping = true;
        } else if (point) {
            decPlaces += c;
        } else {
            intPlaces += c;
        }
    }
    s.hasDigits = !intPlaces.isEmpty() || !decPlaces.isEmpty();
    const qsizetype firstZero = intPlaces.indexOf(u'0');
    s.minInt = firstZero < 0 ? 0 : static_cast<int>(intPlaces.size() - firstZero);
    s.maxDec = static_cast<int>(decPlaces.size());
    s.minDec = static_cast<int>(decPlaces.lastIndexOf(u'0') + 1);
    return s;
}

// The magnitude of an already rounded value through one section, written
// digit by digit (grids and printouts write a number per cell).
QString applySection(const Section &s, const Decimal &rounded)
{
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    const qint64 units = rounded.units();
    // widened before negating: the magnitude of INT64_MIN does not fit in qint64
    unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                             : static_cast<unsigned long long>(units);
    // the decimals, the last first, less the zeros the mask does not keep
    char16_t decimals[20];
    int decCount = rounded.scale();
    for (int i = decCount - 1; i >= 0; --i) {
        decimals[i] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    while (decCount > s.minDec && decimals[decCount - 1] == u'0')
        --decCount;
    // the integer digits, the last first ("0" alone counts as none)
    char16_t integer[24];
    int intCount = 0;
    while (magnitude > 0) {
        integer[intCount++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    while (intCount < s.minInt && intCount < 24)
        integer[intCount++] = u'0';

    QString out;
    out.reserve(s.prefix.size() + intCount + intCount / 3 + decCount + 1 + s.suffix.size());
    out += s.prefix;
    for (int i = intCount - 1; i >= 0; --i) {
        out += QChar(integer[i]);
        if (s.grouping && i > 0 && i % 3 == 0)
            out += u'.';
    }
    if (decCount > 0) {
        out += u',';
        out += QStringView(decimals, decCount);
    }
    out += s.suffix;
    return out;
}

// A mask read once into its sections.
struct Mask
{
    Section positive;
    std::optional<Section> negative, zero;
    int maxDec = 0; // the most decimals any section writes
};

const Mask &parsedMask(const QString &text)
{
    // a few masks serve every grid and printout
    thread_local QHash<QString, Mask> known;
    if (const auto it = known.constFind(text); it != known.cend())
        return it.value();
    if (known.size() >= 128)
        known.clear();
    const QList<QString> texts = splitSections(text);
    Mask m;
    m.positive = parseSection(texts[0]);
    if (texts.size() >= 2 && !texts[1].isEmpty())
        m.negative = parseSection(texts[1]);
    if (texts.size() >= 3 && !texts[2].isEmpty())
        m.zero = parseSection(texts[2]);
    for (const QString &section : texts)
        m.maxDec = std::max(m.maxDec, parseSection(section).maxDec);
    return known.insert(text, m).value();
}

QString plainNumber(const Decimal &value)
{
    return value.toBrazilian();
}

QString plainNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e') || s.contains(u'E'))
        s = QString::number(value, 'f', 6);
    s.replace(u'.', u',');
    return s;
}

} // namespace

QString formatNumber(const Decimal &value, const QString &mask)
{
    if (mask.isEmpty())
        return plainNumber(value);
    const Mask &m = parsedMask(mask);
    const Decimal rounded = value.rescaled(m.positive.maxDec);
    if (rounded.isNegative() && m.negative)
        return applySection(*m.negative, (-value).rescaled(m.negative->maxDec));
    if (rounded.isZero() && m.zero)
        return applySection(*m.zero, Decimal(0, m.zero->maxDec));
    const QString text = applySection(m.positive, rounded);
    return rounded.isNegative() ? u'-' + text : text;
}

QString formatNumber(double value, const QString &mask)
{
    if (mask.isEmpty())
        return plainNumber(value);
    // Rounded once, through the double's shortest decimal text, to the
    // most decimals any section writes.
    const int decimals = parsedMask(mask).maxDec;
    return formatNumber(Decimal::fromDouble(value, decimals), mask);
}

QString decimalsMask(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

} // namespace db
