// The Firebird client as the database layer uses it: its master interface,
// errors, dates and times, blobs and prepared statements (firebird_p.h).

#include "db/firebird_p.h"

#include <algorithm>

namespace db::fb {

// The function-local static runs its initializer once, on the first call, so the embedded
// environment and the decimal type are prepared before fb_get_master_interface is reached, and
// every later call returns that same pointer.
IMaster *master()
{
    static IMaster *m = [] {
        prepareEmbeddedEnvironment();
        registerDecimalType();
        return fb_get_master_interface();
    }();
    return m;
}

IUtil *util()
{
    return master()->getUtilInterface();
}

Error toError(const FbException &e)
{
    IStatus *status = e.getStatus();
    // The formatted status is read as Latin-1 from a fixed 4096-byte buffer and trimmed of
    // surrounding blanks.
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    QString message = QString::fromLatin1(buffer).trimmed();

    // A PSQL exception arrives as isc_except followed by isc_random
    // strings: the exception's name, then its message. Keep the last one.
    std::vector<long> codes;
    QString exceptionText;
    qint64 concurrent = 0;
    // The status vector is walked as pairs of kind and argument until isc_arg_end; a null vector
    // yields no codes and no exception text.
    const intptr_t *v = status->getErrors();
    bool inException = false;
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        const intptr_t arg = v[1];
        // "concurrent transaction number is N": the holder of the row, a
        // number or (64 bits wide) its text
        if (!codes.empty() && codes.back() == isc_concurrent_transaction && concurrent == 0) {
            // Only the argument right after an isc_concurrent_transaction code is read, and only
            // while concurrent is still zero, so the first holder found is kept.
            if (kind == isc_arg_number)
                concurrent = static_cast<qint64>(arg);
            else if (kind == isc_arg_string && arg)
                concurrent = QByteArray(reinterpret_cast<const char *>(arg)).toLongLong();
        }
        // Each gds code is kept. isc_except or isc_except2 opens the exception state, isc_random
        // keeps it, and any other code closes it. Each string met while it is open overwrites
        // exceptionText, so after the name and then the message, the message remains.
        if (kind == isc_arg_gds) {
            codes.push_back(static_cast<long>(arg));
            if (arg == isc_except || arg == isc_except2)
                inException = true;
            else if (arg != isc_random)
                inException = false;
        } else if (kind == isc_arg_string && inException && arg) {
            exceptionText = QString::fromLatin1(reinterpret_cast<const char *>(arg));
        } else if (kind == isc_arg_cstring) {
            // A cstring argument takes three slots (kind, length, pointer), so it skips the common
            // step of two; stepping by two would read the pointer as the next kind.
            v += 3; // length and pointer
            continue;
        }
        v += 2;
    }
    return Error(message, std::move(codes), exceptionText, concurrent);
}


QDate decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    util()->decodeTime(t, &h, &m, &s, &f);
    // The fraction comes in ten-thousandths of a second, so dividing by 10 gives milliseconds:
    // 12345 becomes 1234 ms, and the last tenth is dropped.
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f / 10));
}

ISC_DATE encodeDate(const QDate &d)
{
    return util()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                              static_cast<unsigned>(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    // Milliseconds times 10 give ten-thousandths again: 1234 ms is stored as 12340, so a
    // decode-encode round trip keeps the milliseconds.
    return util()->encodeTime(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                              static_cast<unsigned>(t.second()), static_cast<unsigned>(t.msec() * 10));
}

Field::Kind kindOf(unsigned type, int subType, int scale)
{
    // The low bit of the SQL type marks a nullable column; masking it off lets both forms of a
    // type share one case.
    switch (type & ~1u) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Integer storage with a negative scale holds a scaled number: an INT64 of 12345 with
        // scale -2 means 123.45, so it is Decimal; scale 0 stays Integer.
        return scale < 0 ? Field::Kind::Decimal : Field::Kind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Field::Kind::Double;
    case SQL_TEXT:
        return Field::Kind::Char;
    case SQL_VARYING:
        return Field::Kind::Text;
    case SQL_TYPE_DATE:
        return Field::Kind::Date;
    case SQL_TYPE_TIME:
        return Field::Kind::Time;
    case SQL_TIMESTAMP:
        return Field::Kind::Timestamp;
    case SQL_BLOB:
        // Subtype 1 is a text blob; every other subtype is read as a binary Blob.
        return subType == 1 ? Field::Kind::TextBlob : Field::Kind::Blob;
    case SQL_BOOLEAN:
        return Field::Kind::Boolean;
    case SQL_NULL:
        return Field::Kind::Null;
    default:
        return Field::Kind::Text;
    }
}


// Writes a blob and returns its id.
ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes)
{
    // Status throws FbException at the first failing call, so any error leaves this function as
    // that exception.
    Status st;
    ISC_QUAD id{};
    IBlob *blob = att->createBlob(&st, tra, &id, 0, nullptr);
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // The bytes go in segments of at most 32768: 70000 bytes are written as 32768, 32768 and
        // 4432. Empty bytes still create and close a blob and return its id.
        const qsizetype chunk = std::min<qsizetype>(bytes.size() - pos, 32768);
        blob->putSegment(&st, static_cast<unsigned>(chunk), bytes.constData() + pos);
        pos += chunk;
    }
    blob->close(&st);
    return id;
}

QByteArray readBlob(IAttachment *att, ITransaction *tra, ISC_QUAD id)
{
    Status st;
    QByteArray bytes;
    IBlob *blob = att->openBlob(&st, tra, &id, 0, nullptr);
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT means the segment did not fit the buffer and its rest comes with the next
        // call, so it is appended like RESULT_OK; any other result ends the reading.
        const int r = blob->getSegment(&st, sizeof buffer, buffer, &got);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            bytes.append(buffer, static_cast<qsizetype>(got));
        else
            break;
    }
    blob->close(&st);
    return bytes;
}

// The metadata are released when present. If free throws, release is called instead, so the
// interface is still let go and no exception leaves the destructor.
Prepared::~Prepared()
{
    if (input)
        input->release();
    if (output)
        output->release();
    if (statement) {
        try {
            Status st;
            statement->free(&st);
        } catch (const FbException &) {
            statement->release();
        }
    }
}

} // namespace db::fb
