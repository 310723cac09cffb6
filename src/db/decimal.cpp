/*
 * Implements exact decimal arithmetic on a qint64 count of units of 10^-scale. Each operation
 * widens the units to a 128-bit integer, aligns scales by multiplying by powers of ten, and rounds
 * half away from zero through divRound. It then narrows back through fits(), which throws
 * db::Error out of range instead of wrapping. parse() is the central reader: fromDouble passes the
 * double's 15-significant-digit text to it, and fromVariant dispatches by variant type to fromInt,
 * fromDouble or parse. Scales outside 0..18 are refused by checkScale, and registerDecimalType
 * installs the QVariant converters once, at library load.
 */
#include "db/decimal.h"

#include "db/database.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace db {

namespace {

// __int128 is a GCC/Clang extension; __extension__ keeps pedantic builds from warning about it.
__extension__ typedef __int128 Int128;

// 10^18 fits in a qint64, and a qint64 magnitude (below 2^63) times 10^18 (below 2^60) stays below
// 2^123, so every rescale inside the allowed range fits the 128-bit intermediate.
constexpr int kMaxScale = 18;

// 10^n, exact for 0 <= n <= 38.
Int128 pow10(int n)
{
    Int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

[[noreturn]] void overflow()
{
    throw Error::outOfRange(QStringLiteral("Valor numérico fora do limite"));
}

// The units of a result, refused when they do not fit.
qint64 fits(Int128 units)
{
    // The check runs on the wide value before narrowing, so an overflowing sum or product throws
    // instead of being truncated.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(units);
}

// Divides rounding half away from zero.
Int128 divRound(Int128 value, Int128 divisor)
{
    // C++ division truncates toward zero and the remainder takes the sign of value, so only the
    // remainder's magnitude is compared with half the divisor. Example: 25/10 gives q 2, r 5, 2*5
    // >= 10, so 3; -25/10 gives q -2, r -5 made 5, so -3. Every divisor passed here is a positive
    // power of ten.
    Int128 q = value / divisor;
    Int128 r = value % divisor;
    if (r < 0)
        r = -r;
    if (2 * r >= divisor)
        q += (value < 0) ? -1 : 1;
    return q;
}

// The units at a larger or smaller scale, unchecked: the magnitude of a
// qint64 times 10^18 still fits.
Int128 unitsAt(const Decimal &d, int scale)
{
    // Example: 1.5 (units 15, scale 1) at scale 3 is 15*100 = 1500; at scale 0 it is divRound(15,
    // 10) = 2.
    if (scale >= d.scale())
        return static_cast<Int128>(d.units()) * pow10(scale - d.scale());
    return divRound(d.units(), pow10(d.scale() - scale));
}

void checkScale(int scale)
{
    if (scale < 0 || scale > kMaxScale)
        overflow();
}

} // namespace

Decimal Decimal::fromInt(qint64 value, int scale)
{
    checkScale(scale);
    // Example: fromInt(7, 2) gives units 700 at scale 2; a value whose scaled units pass the
    // qint64 range throws.
    return Decimal(fits(static_cast<Int128>(value) * pow10(scale)), scale);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // NaN and infinities become zero at the requested scale rather than throwing.
    if (!std::isfinite(value))
        return Decimal(0, scale);
    // Round through the shortest decimal text of the double, so that 1.005
    // typed by a user (stored as 1.00499999...) still rounds as written.
    const QString text = QString::number(value, 'g', 15);
    // Exponent forms that 'g' produces for very large or very small doubles are read by parse's
    // exponent branch.
    if (auto d = parse(text))
        return d->rescaled(scale);
    overflow(); // beyond what any column holds
}

std::optional<Decimal> Decimal::parse(QStringView text, bool *outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    auto tooLarge = [outOfRange]() -> std::optional<Decimal> {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    };
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Int128 units = 0;
    qint64 scale = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    bool dropped = false;  // decimals beyond what an int64 holds
    int firstDropped = -1; // the first of them, for rounding
    qint64 exponent = 0;
    constexpr Int128 kLimit = static_cast<Int128>(std::numeric_limits<qint64>::max());
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            sawDigit = true;
            const int digit = c.digitValue();
            // Whole digits never drop: before the point a value past the qint64 limit is refused
            // at the next check. After the point, once one more digit would pass the limit, every
            // later digit is skipped.
            if (sawPoint && (dropped || units * 10 + digit > kLimit)) {
                // a decimal too fine to keep: only the first one rounds
                if (!dropped)
                    firstDropped = digit;
                dropped = true;
                continue;
            }
            units = units * 10 + digit;
            if (units > kLimit)
                return tooLarge();
            if (sawPoint)
                ++scale;
        } else if ((c == u'.' || c == u',') && !sawPoint) {
            sawPoint = true;
        } else if ((c == u'e' || c == u'E') && sawDigit) {
            bool ok = false;
            // The whole rest of the text must be an integer: "1.5e2" gives 2, while "1e" or "1e2x"
            // gives no number.
            exponent = text.mid(i + 1).toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            // past this any number is too large or 0 alike
            exponent = std::clamp<qint64>(exponent, -1000000000, 1000000000);
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    // Only the first skipped decimal rounds, half away from zero, since the sign is applied
    // afterwards.
    if (firstDropped >= 5)
        ++units;
    // Example: "1.5e2" has units 15, scale 1, exponent 2, so scale becomes -1 and the branch below
    // turns it into units 150 at scale 0.
    scale -= exponent;
    if (scale < 0) {
        // 1e20: whole digits the exponent adds
        if (units != 0) {
            // The scale is tested before pow10 is called, so the power stays within 10^18 and the
            // product cannot leave 128 bits.
            if (scale < -kMaxScale || units * pow10(static_cast<int>(-scale)) > kLimit)
                return tooLarge();
            units *= pow10(static_cast<int>(-scale));
        }
        scale = 0;
    } else if (scale > kMaxScale) {
        // 1e-100000000: finer than any column, at once
        const qint64 excess = scale - kMaxScale;
        // units stay below 10^19, so any excess above 19 rounds to 0 anyway. Example: "1e-25" has
        // units 1, scale 25, excess 7, and divRound(1, 10^7) is 0 at scale 18.
        units = excess > 19 ? 0 : divRound(units, pow10(static_cast<int>(excess)));
        scale = kMaxScale;
    }
    // The rounding step above can push units past the limit.
    if (units > kLimit)
        return tooLarge();
    return Decimal(static_cast<qint64>(negative ? -units : units), static_cast<int>(scale));
}

Decimal Decimal::fromVariant(const QVariant &value, int scale)
{
    // A Decimal or a text comes back at its own scale; only integers, doubles, null and
    // non-numeric text use the requested scale.
    if (!value.isValid() || value.isNull())
        return Decimal(0, scale);
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return fromInt(value.toLongLong(), scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), scale);
    default:
        break;
    }
    bool outOfRange = false;
    if (auto d = parse(value.toString(), &outOfRange))
        return *d;
    if (outOfRange)
        overflow();
    // A text that is no number, such as "abc", reads as zero; only an out-of-range number throws.
    return Decimal(0, scale);
}

Decimal Decimal::rescaled(int scale) const
{
    // An unchanged scale is returned without the range check, even when it lies outside 0..18.
    if (scale == m_scale)
        return *this;
    checkScale(scale);
    return Decimal(fits(unitsAt(*this, scale)), scale);
}

Decimal Decimal::fitted(int scale, int precision, const QString &field) const
{
    auto refused = [&] {
        // Example: NUMERIC(15, 2) reports 13 digits before the comma and 2 after.
        const int whole = std::max(0, precision - scale);
        return Error::outOfRange(
            QStringLiteral("O valor %1 não cabe em %2: até %3 dígitos antes da vírgula e %4 depois.")
                .arg(toBrazilian(), field)
                                     .arg(whole)
                                     .arg(scale));
    };
    if (scale < 0 || scale > kMaxScale)
        throw refused();
    const Int128 units = unitsAt(*this, scale);
    const Int128 magnitude = units < 0 ? -units : units;
    // Rounding comes first, so in NUMERIC(5, 2) 999.995 becomes units 100000, reaches 10^5, and is
    // refused. The clamp keeps pow10 within its exact range.
    if (magnitude >= pow10(std::clamp(precision, 0, 38)) || magnitude > std::numeric_limits<qint64>::max())
        throw refused();
    return Decimal(static_cast<qint64>(units), scale);
}

double Decimal::toDouble() const
{
    // Through text, so that 0.1 comes out as the double nearest to 0.1.
    return toString().toDouble();
}

QString Decimal::toString() const
{
    const bool negative = m_units < 0;
    // Widen before negating: the magnitude of INT64_MIN does not fit in qint64.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(m_units)
                                                  : static_cast<unsigned long long>(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        // Example: units 5 at scale 2 give "5", padded to "005", then "0.05"; the extra leading
        // zero leaves one whole digit.
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

QString Decimal::toBrazilian() const
{
    QString s = toString();
    s.replace(u'.', u',');
    return s;
}

Decimal Decimal::operator-() const
{
    // Negating INT64_MIN throws through fits instead of wrapping back to itself.
    return Decimal(fits(-static_cast<Int128>(m_units)), m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    // Example: 1.5 + 0.25 is taken at scale 2, so 150 + 25 = 175, that is 1.75.
    const int s = std::max(a.m_scale, b.m_scale);
    return Decimal(fits(unitsAt(a, s) + unitsAt(b, s)), s);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return Decimal(fits(unitsAt(a, s) - unitsAt(b, s)), s);
}

Decimal Decimal::multipliedBy(const Decimal &o, int scale) const
{
    checkScale(scale);
    // both factors below 2^63: the product fits in 126 bits
    const Int128 product = static_cast<Int128>(m_units) * o.m_units;
    const int productScale = m_scale + o.m_scale;
    // Example: 1.50 * 2.345 at scale 3 gives 150 * 2345 = 351750 at scale 5, and divRound by 100
    // gives 3518, that is 3.518.
    if (productScale >= scale)
        return Decimal(fits(divRound(product, pow10(productScale - scale))), scale);
    const Int128 factor = pow10(scale - productScale);
    const Int128 limit = std::numeric_limits<qint64>::max();
    // The product is bounded before scaling up, so product * factor (factor at most 10^18) stays
    // inside 128 bits before fits() checks it.
    if (product > limit || product < -limit)
        overflow();
    return Decimal(fits(product * factor), scale);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    // Example: 0.5 * 0.5 keeps scale 1, so 25 at scale 2 rounds to 3, that is 0.3.
    return a.multipliedBy(b, std::max(a.m_scale, b.m_scale));
}

bool operator==(const Decimal &a, const Decimal &b)
{
    // Equality is by value, so 1.5 equals 1.50 even though their units and scales differ.
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // compared at the finer scale, never rounded nor refused
    const int s = std::max(a.m_scale, b.m_scale);
    const Int128 x = static_cast<Int128>(a.m_units) * pow10(s - a.m_scale);
    const Int128 y = static_cast<Int128>(b.m_units) * pow10(s - b.m_scale);
    return x < y ? std::strong_ordering::less : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

void registerDecimalType()
{
    // A function-local static runs its initialiser once, even across threads, so later calls
    // register nothing twice.
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, qlonglong>(
            [](const Decimal &d) { return d.rescaled(0).units(); });
        // Both integer converters first round to whole units, half away from zero, through
        // rescaled(0).
        QMetaType::registerConverter<Decimal, int>(
            [](const Decimal &d) { return static_cast<int>(d.rescaled(0).units()); });
        return true;
    }();
    (void)done;
}

} // namespace db

namespace {
// Converters are in place as soon as the library is loaded.
const bool decimalRegistered = (db::registerDecimalType(), true);
} // namespace
