// The parameters of a statement as the server reads them: each value
// matched to its parameter by name (or by position for '?') and written in
// the parameter's binary form (firebird_p.h).

#include "db/firebird_p.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace db::fb {

namespace {

Error conversionError(const Field &f, const QVariant &value)
{
    return Error(QStringLiteral("Valor inválido para o parâmetro %1: \"%2\"").arg(f.name, value.toString()));
}

QString storedText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

qint64 integerValue(const Field &f, const QVariant &value, int scale)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().rescaled(scale).units();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Decimal::fromInt(value.toLongLong(), scale).units();
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble(), scale).units();
    default:
        break;
    }
    if (auto d = Decimal::parse(value.toString()))
        return d->rescaled(scale).units();
    throw conversionError(f, value);
}

// The value given for each parameter of the statement, in order.
QVector<const QVariant *> matchValues(const Prepared &p, const Params &params, const QString &sql)
{
    const int inCount = static_cast<int>(p.inFields.size());
    QVector<const QVariant *> values(inCount, nullptr);
    std::vector<bool> used(params.size(), false);
    for (int i = 0; i < inCount; ++i) {
        const QString &name = i < p.names.size() ? p.names[i] : QString();
        if (name.isEmpty()) {
            if (i < static_cast<int>(params.size())) {
                values[i] = &params[static_cast<size_t>(i)].value;
                used[static_cast<size_t>(i)] = true;
            }
        } else {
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
        if (!values[i])
            throw Error(QStringLiteral("Parâmetro :%1 sem valor em: %2").arg(p.inFields[i].name, sql));
    }
    for (size_t k = 0; k < params.size(); ++k) {
        if (!used[k])
            throw Error(QStringLiteral("Parâmetro :%1 não existe em: %2").arg(params[k].name, sql));
    }
    return values;
}

// Writes one value (not null) at its place in the message: t is the
// parameter's type in the message, scale its decimals, text the bytes of a
// text parameter.
void encodeValue(const Field &f, unsigned t, int scale, const QVariant &v, const QByteArray &text,
                 unsigned char *data, IAttachment *att, ITransaction *tra)
{
    switch (t) {
    case SQL_VARYING: {
        const QByteArray &b = text;
        const auto len = static_cast<ISC_USHORT>(b.size());
        std::memcpy(data, &len, sizeof len);
        std::memcpy(data + sizeof len, b.constData(), static_cast<size_t>(b.size()));
        break;
    }
    case SQL_SHORT: {
        const qint64 x = integerValue(f, v, scale);
        if (x < -32768 || x > 32767)
            throw Error(QStringLiteral("Valor fora do limite para %1: %2").arg(f.name).arg(x));
        const auto s = static_cast<ISC_SHORT>(x);
        std::memcpy(data, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        const qint64 x = integerValue(f, v, scale);
        if (x < INT32_MIN || x > INT32_MAX)
            throw Error(QStringLiteral("Valor fora do limite para %1: %2").arg(f.name).arg(x));
        const auto l = static_cast<ISC_LONG>(x);
        std::memcpy(data, &l, sizeof l);
        break;
    }
    case SQL_INT64: {
        const ISC_INT64 x = integerValue(f, v, scale);
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = 0;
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
        if (t == SQL_FLOAT) {
            const float fl = static_cast<float>(d);
            std::memcpy(data, &fl, sizeof fl);
        } else {
            std::memcpy(data, &d, sizeof d);
        }
        break;
    }
    case SQL_TYPE_DATE: {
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
        if (!dt.isValid() && v.toDate().isValid())
            dt = v.toDate().startOfDay();
        if (!dt.isValid())
            throw conversionError(f, v);
        ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
        std::memcpy(data, &x, sizeof x);
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = v.metaType() == QMetaType::fromType<QByteArray>() ? v.toByteArray()
                                                                                  : v.toString().toLatin1();
        const ISC_QUAD id = writeBlob(att, tra, bytes);
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_BOOLEAN: {
        const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
        std::memcpy(data, &b, sizeof b);
        break;
    }
    default:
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
    if (m_metadata)
        m_metadata->release();
}

InputMessage encodeParameters(const Prepared &p, IAttachment *att, ITransaction *tra, const Params &params,
                              const QString &sql)
{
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
        IMetadataBuilder *builder = p.input->getBuilder(&st);
        for (int i = 0; i < inCount; ++i) {
            const QVariant &v = *values[i];
            if (!v.isValid() || v.isNull())
                continue;
            const unsigned t = p.input->getType(&st, static_cast<unsigned>(i)) & ~1u;
            if (t == SQL_TEXT || t == SQL_VARYING || t == SQL_NULL) {
                texts[static_cast<size_t>(i)] = storedText(v).toLatin1();
                builder->setType(&st, static_cast<unsigned>(i), SQL_VARYING + 1);
                builder->setLength(&st, static_cast<unsigned>(i),
                                   static_cast<unsigned>(std::max<qsizetype>(1, texts[static_cast<size_t>(i)].size())));
            }
        }
        message.m_metadata = builder->getMetadata(&st);
        builder->release();
        IMessageMetadata *meta = message.m_metadata;
        message.m_buffer.assign(meta->getMessageLength(&st), 0);
        unsigned char *buffer = message.m_buffer.data();
        for (int i = 0; i < inCount; ++i) {
            const unsigned idx = static_cast<unsigned>(i);
            const QVariant &v = *values[i];
            auto *nullFlag = reinterpret_cast<short *>(buffer + meta->getNullOffset(&st, idx));
            if (!v.isValid() || v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            encodeValue(p.inFields[i], meta->getType(&st, idx) & ~1u, -meta->getScale(&st, idx), v, texts[idx],
                        buffer + meta->getOffset(&st, idx), att, tra);
        }
    } catch (const FbException &e) {
        throw toError(e);
    }
    return message;
}

} // namespace db::fb
