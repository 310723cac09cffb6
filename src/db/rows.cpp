// The rows of a statement as values: each column of the output message
// decoded by its type (firebird_p.h).

#include "db/firebird_p.h"

#include <QDateTime>

#include <cstring>

namespace db::fb {

QVector<QVariant> decodeRow(const Prepared &p, const unsigned char *buffer, IAttachment *att, ITransaction *tra)
{
    const int outCount = static_cast<int>(p.fields.size());
    QVector<QVariant> row(outCount);
    for (int i = 0; i < outCount; ++i) {
        // Each column uses the offsets and type cached in p.posicoes instead of asking the
        // metadata for every row.
        const Prepared::Posicao &pos = p.posicoes[i];
        const auto *nullFlag = reinterpret_cast<const short *>(buffer + pos.nullOffset);
        // A nonzero null flag leaves the slot an invalid QVariant, which stands for SQL NULL.
        if (*nullFlag)
            continue;
        const unsigned char *data = buffer + pos.offset;
        const Field &f = p.fields[i];
        const unsigned t = pos.tipo;
        switch (t) {
        case SQL_TEXT:
            // CHAR is fixed width: f.length bytes, its blank padding kept.
            row[i] = QString::fromLatin1(reinterpret_cast<const char *>(data), f.length);
            break;
        case SQL_VARYING: {
            ISC_USHORT len = 0;
            std::memcpy(&len, data, sizeof len);
            // VARCHAR carries its byte length in its first two bytes.
            row[i] = QString::fromLatin1(reinterpret_cast<const char *>(data + sizeof len), len);
            break;
        }
        case SQL_SHORT: {
            ISC_SHORT x;
            std::memcpy(&x, data, sizeof x);
            // A column with decimals becomes a Decimal of the raw integer at f.scale, e.g. 1250 at
            // scale 2 is 12.50; without decimals a plain int.
            row[i] = f.scale > 0 ? QVariant::fromValue(Decimal(x, f.scale)) : QVariant(static_cast<int>(x));
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, data, sizeof x);
            row[i] = f.scale > 0 ? QVariant::fromValue(Decimal(x, f.scale)) : QVariant(static_cast<int>(x));
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, data, sizeof x);
            row[i] = f.scale > 0 ? QVariant::fromValue(Decimal(x, f.scale))
                                 : QVariant(static_cast<qlonglong>(x));
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, data, sizeof x);
            // FLOAT is widened so that every floating column reads as a double.
            row[i] = static_cast<double>(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, data, sizeof x);
            row[i] = x;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, data, sizeof x);
            row[i] = decodeDate(x);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, data, sizeof x);
            row[i] = decodeTime(x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, data, sizeof x);
            row[i] = QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            // The column holds only the blob's id; its bytes are read now, in the same
            // transaction.
            const QByteArray bytes = readBlob(att, tra, id);
            // A text blob becomes a QString by Latin-1, as CHAR and VARCHAR do; any other blob
            // stays bytes.
            if (f.kind == Field::Kind::TextBlob)
                row[i] = QString::fromLatin1(bytes);
            else
                row[i] = bytes;
            break;
        }
        case SQL_BOOLEAN:
            row[i] = *data != 0;
            break;
        default:
            // A type without a case leaves the value invalid, the same as NULL.
            break;
        }
    }
    return row;
}

} // namespace db::fb
