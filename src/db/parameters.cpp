// The parameters of a statement as the server reads them: each value
// matched to its parameter by name (or by position for '?') and written in
// the parameter's binary form (firebird_p.h).

#include "db/firebird_p.h"
#include "db/latin1text.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <limits>

namespace db::fb {

namespace {

Error conversionError(const Field &f, const QVariant &value)
{
    return Error(QStringLiteral("Valor inválido para o parâmetro %1: \"%2\"").arg(f.name, value.toString()));
}

QString storedText(const QVariant &value)
{
    // A QDate is written in ISO order, year-month-day, so a date given for a text parameter has
    // one spelling; any other type goes as QVariant's own text.
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

// The longest text a message carries in a VARCHAR; its length travels in
// two bytes, and the server takes no more.
constexpr qsizetype kLongestText = 32765;

Error tooLarge(const Field &f, const QString &value)
{
    // Built with Error::outOfRange rather than the plain constructor, marking the value as
    // readable but too big for f.
    return Error::outOfRange(QStringLiteral("O valor %1 não cabe em %2.").arg(value, f.name));
}

// The value in units of the parameter's scale, refused when the parameter
// (a column of `precision` digits) cannot hold it.
qint64 integerValue(const Field &f, const QVariant &value, int scale, int precision)
{
    Decimal d;
    // A Decimal is taken as it is; every other type is first brought to a Decimal and then fitted
    // once, at the end.
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        d = value.value<Decimal>();
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            // A bool becomes 1 or 0, so a flag can go into a numeric parameter.
            d = Decimal(value.toBool() ? 1 : 0, 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            d = Decimal(value.toLongLong(), 0);
            break;
        case QMetaType::ULongLong:
            // An unsigned value above the largest qint64 would come out of toLongLong as a
            // negative number, so it is refused before converting.
            if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                throw tooLarge(f, value.toString());
            d = Decimal(value.toLongLong(), 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            try {
                // The double becomes a Decimal at the parameter's own scale, not at whatever
                // decimals it happens to carry.
                d = Decimal::fromDouble(value.toDouble(), scale);
            } catch (const Error &) { // only a double beyond any number
                throw tooLarge(f, value.toString());
            }
            break;
        default: {
            bool outOfRange = false;
            // Anything else, text above all, is parsed; parse reports through outOfRange whether
            // it failed on a number too long, which picks tooLarge over a conversion error.
            const auto parsed = Decimal::parse(value.toString(), &outOfRange);
            if (!parsed)
                throw outOfRange ? tooLarge(f, value.toString()) : conversionError(f, value);
            d = *parsed;
        }
        }
    }
    // fitted brings d to `scale` decimals and holds it to `precision` digits, naming f in its
    // error; units() is then the scaled integer, e.g. 12.5 at scale 2 gives 1250.
    return d.fitted(scale, precision, f.name).units();
}

// The bytes of a text parameter as the database stores them; refused when
// longer than its column (trailing blanks aside, as the server counts) or
// than a message carries, or holding a character the database has no
// place for.
QByteArray textBytes(const Field &f, const QVariant &value, unsigned declaredLength, bool checkLength)
{
    // databaseText is where a character the database has no place for is refused; what it returns
    // is taken as Latin-1 bytes.
    const QByteArray bytes = databaseText(storedText(value), f.name).toLatin1();
    qsizetype used = bytes.size();
    // Trailing blanks are not counted against the column, as the server does not count them: "abc
    // " fits a column of 3.
    while (used > 0 && bytes[used - 1] == ' ')
        --used;
    // Without checkLength only the message limit applies; with it, the smaller of the column's
    // length and that limit, e.g. 10 for a VARCHAR(10).
    const qsizetype limit = checkLength ? std::min<qsizetype>(declaredLength, kLongestText) : kLongestText;
    // The whole byte count, blanks included, must fit the message's two-byte length, while only
    // the counted length is held to the column.
    if (bytes.size() > kLongestText || used > limit)
        throw Error::outOfRange(QStringLiteral("O texto de %1 caracteres não cabe em %2: até %3 caracteres.")
                                    .arg(bytes.size())
                                    .arg(f.name)
                                    .arg(limit));
    return bytes;
}

// The value given for each parameter of the statement, in order.
QVector<const QVariant *> matchValues(const Prepared &p, const Params &params, const QString &sql)
{
    const int inCount = static_cast<int>(p.inFields.size());
    // One slot per parameter of the statement; a null pointer marks one still without a value,
    // checked at the end of each turn.
    QVector<const QVariant *> values(inCount, nullptr);
    // Marks which given values were claimed, so a value that matches no parameter is reported
    // rather than ignored.
    std::vector<bool> used(params.size(), false);
    for (int i = 0; i < inCount; ++i) {
        const QString &name = i < p.names.size() ? p.names[i] : QString();
        // A parameter without a name ('?') takes the given value at the same position, whatever
        // name that value has.
        if (name.isEmpty()) {
            if (i < static_cast<int>(params.size())) {
                values[i] = &params[static_cast<size_t>(i)].value;
                used[static_cast<size_t>(i)] = true;
            }
        } else {
            // Names match case-insensitively, with or without a leading colon, so ':id', 'ID' and
            // 'id' all match :id; the first match wins, and one value may serve several parameters
            // of the same name.
            for (size_t k = 0; k < params.size(); ++k) {
                QStringView given = params[k].name;
                if (given.startsWith(u':'))
                    given = given.mid(1);
                if (given.compare(name, Qt::CaseInsensitive) == 0) {
                    values[i] = &params[k].value;
                    used[k] = true;
                    break;
                }
            }
        }
        // A parameter left without a value stops the statement before anything is sent; the error
        // quotes the SQL.
        if (!values[i])
            throw Error(QStringLiteral("Parâmetro :%1 sem valor em: %2").arg(p.inFields[i].name, sql));
    }
    // Every given value must have been claimed, so a misspelt name fails here instead of being
    // dropped.
    for (size_t k = 0; k < params.size(); ++k) {
        if (!used[k])
            throw Error(QStringLiteral("Parâmetro :%1 não existe em: %2").arg(params[k].name, sql));
    }
    return values;
}

// Writes one value (not null) at its place in the message: t is the
// parameter's type in the message, scale its decimals, precision its
// digits when it is a scaled number, text the bytes of a text parameter.
void encodeValue(const Field &f, unsigned t, int scale, int precision, const QVariant &v, const QByteArray &text,
                 unsigned char *data, IAttachment *att, ITransaction *tra)
{
    switch (t) {
    // The bytes come already converted and checked by textBytes: a two-byte length, then the
    // bytes, with no padding.
    case SQL_VARYING: {
        const QByteArray &b = text;
        const auto len = static_cast<ISC_USHORT>(b.size());
        std::memcpy(data, &len, sizeof len);
        std::memcpy(data + sizeof len, b.constData(), static_cast<size_t>(b.size()));
        break;
    }
    case SQL_SHORT: {
        // The value in scaled units, then held to 16 bits; e.g. 400 at scale 2 gives 40000, beyond
        // 32767, and is refused.
        const qint64 x = integerValue(f, v, scale, precision);
        if (x < -32768 || x > 32767)
            throw Error::outOfRange(QStringLiteral("Valor fora do limite para %1: %2").arg(f.name).arg(x));
        const auto s = static_cast<ISC_SHORT>(x);
        std::memcpy(data, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        const qint64 x = integerValue(f, v, scale, precision);
        if (x < INT32_MIN || x > INT32_MAX)
            throw Error::outOfRange(QStringLiteral("Valor fora do limite para %1: %2").arg(f.name).arg(x));
        const auto l = static_cast<ISC_LONG>(x);
        std::memcpy(data, &l, sizeof l);
        break;
    }
    case SQL_INT64: {
        // No range check here: integerValue already returns a qint64, the width of ISC_INT64.
        const ISC_INT64 x = integerValue(f, v, scale, precision);
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = 0;
        // A Decimal goes through its double; other values through QVariant's conversion, and text
        // it cannot read falls back to Decimal::parse.
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            d = v.value<Decimal>().toDouble();
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok) {
                auto parsed = Decimal::parse(v.toString());
                if (!parsed)
                    throw conversionError(f, v);
                d = parsed->toDouble();
            }
        }
        // SQL_FLOAT holds four bytes, so the double is narrowed; SQL_DOUBLE and SQL_D_FLOAT are
        // written as the double itself.
        if (t == SQL_FLOAT) {
            const float fl = static_cast<float>(d);
            std::memcpy(data, &fl, sizeof fl);
        } else {
            std::memcpy(data, &d, sizeof d);
        }
        break;
    }
    case SQL_TYPE_DATE: {
        // A QDateTime gives its date part; a value QVariant does not turn into a date is read as
        // ISO text.
        QDate d = v.metaType() == QMetaType::fromType<QDateTime>() ? v.toDateTime().date() : v.toDate();
        if (!d.isValid())
            d = QDate::fromString(v.toString(), Qt::ISODate);
        if (!d.isValid())
            throw conversionError(f, v);
        const ISC_DATE x = encodeDate(d);
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime tm = v.toTime();
        if (!tm.isValid())
            throw conversionError(f, v);
        const ISC_TIME x = encodeTime(tm);
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_TIMESTAMP: {
        QDateTime dt = v.toDateTime();
        // A bare date becomes a timestamp at the start of that day.
        if (!dt.isValid() && v.toDate().isValid())
            dt = v.toDate().startOfDay();
        if (!dt.isValid())
            throw conversionError(f, v);
        ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_BLOB: {
        // A QByteArray goes into the blob as raw bytes, anything else as text in the database's
        // character set; the message carries only the id writeBlob returns.
        const QByteArray bytes = v.metaType() == QMetaType::fromType<QByteArray>()
                                     ? v.toByteArray()
                                     : databaseText(v.toString(), f.name).toLatin1();
        const ISC_QUAD id = writeBlob(att, tra, bytes);
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_BOOLEAN: {
        // QVariant::toBool decides truth, whatever the value's type; the engine's FB_TRUE or
        // FB_FALSE is written.
        const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
        std::memcpy(data, &b, sizeof b);
        break;
    }
    default:
        // Any type without a case above is reported as a conversion error.
        throw conversionError(f, v);
    }
}

} // namespace

InputMessage::InputMessage(InputMessage &&other) noexcept
    : m_metadata(std::exchange(other.m_metadata, nullptr)), m_buffer(std::move(other.m_buffer))
{
}

InputMessage::~InputMessage()
{
    // Releases the metadata taken from the builder in encodeParameters; a moved-from message holds
    // null and releases nothing.
    if (m_metadata)
        m_metadata->release();
}

InputMessage encodeParameters(const Prepared &p, IAttachment *att, ITransaction *tra, const Params &params,
                              const QString &sql, const std::function<int(const Field &)> &precision)
{
    // Matching first means a missing or unknown parameter is reported before any call to the
    // server.
    const QVector<const QVariant *> values = matchValues(p, params, sql);
    const int inCount = static_cast<int>(values.size());
    InputMessage message;
    if (inCount == 0)
        return message;
    try {
        Status st;
        // Texts travel as VARCHAR of their real length so that the server,
        // not the client, decides about truncation.
        std::vector<QByteArray> texts(static_cast<size_t>(inCount));
        // A builder on the prepared input metadata lets text parameters be retyped while the
        // others keep the server's types.
        IMetadataBuilder *builder = p.input->getBuilder(&st);
        for (int i = 0; i < inCount; ++i) {
            const QVariant &v = *values[i];
            if (!v.isValid() || v.isNull())
                continue;
            // The low bit of a type is its nullable flag; masking it leaves the plain type, and
            // setType below sets it again with SQL_VARYING + 1.
            const unsigned t = p.input->getType(&st, static_cast<unsigned>(i)) & ~1u;
            // A parameter of type SQL_NULL also gets text, but with no declared length it is held
            // only to the message limit.
            if (t == SQL_TEXT || t == SQL_VARYING || t == SQL_NULL) {
                const unsigned declared = p.input->getLength(&st, static_cast<unsigned>(i));
                texts[static_cast<size_t>(i)] = textBytes(p.inFields[i], v, declared, t != SQL_NULL);
                builder->setType(&st, static_cast<unsigned>(i), SQL_VARYING + 1);
                // The length is the text's real byte count, at least 1: 'abc' gives VARCHAR(3),
                // and an empty text VARCHAR(1) holding nothing.
                builder->setLength(&st, static_cast<unsigned>(i),
                                   static_cast<unsigned>(std::max<qsizetype>(1, texts[static_cast<size_t>(i)].size())));
            }
        }
        // The final metadata fixes every offset, so the buffer can only be sized and filled after
        // it; the builder is released once it is taken.
        message.m_metadata = builder->getMetadata(&st);
        builder->release();
        IMessageMetadata *meta = message.m_metadata;
        // The buffer starts zeroed, at the message's full length.
        message.m_buffer.assign(meta->getMessageLength(&st), 0);
        unsigned char *buffer = message.m_buffer.data();
        for (int i = 0; i < inCount; ++i) {
            const unsigned idx = static_cast<unsigned>(i);
            const QVariant &v = *values[i];
            // Each parameter has a two-byte null flag: -1 for null, 0 for a value.
            auto *nullFlag = reinterpret_cast<short *>(buffer + meta->getNullOffset(&st, idx));
            if (!v.isValid() || v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            const Field &f = p.inFields[i];
            // The metadata's scale is negative for decimals (-2 for two places), so it is negated:
            // scale 2 means units of 0.01.
            const int scale = -meta->getScale(&st, idx);
            // Only a scaled number asks the precision callback for its digits; an unscaled one is
            // held to 18, every number of which fits an INT64.
            encodeValue(f, meta->getType(&st, idx) & ~1u, scale, scale > 0 ? precision(f) : 18, v, texts[idx],
                        buffer + meta->getOffset(&st, idx), att, tra);
        }
    } catch (const FbException &e) {
        // Engine exceptions from the metadata calls become the program's Error.
        throw toError(e);
    }
    return message;
}

} // namespace db::fb
