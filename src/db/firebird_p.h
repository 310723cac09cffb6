#pragma once

// Inside the database layer only: the Firebird client's interfaces and what
// the connection, its statements and their messages share. Nothing outside
// src/db/ includes this file.

#include "db/database.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QHash>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db::fb {

using namespace Firebird;

constexpr unsigned kDialect = 3;

IMaster *master();
IUtil *util();

// A status wrapper that throws FbException and frees itself.
class Status : public ThrowStatusWrapper
{
public:
    Status() : ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

// The client's error as ours: the server's whole message, its codes, and
// the text of a PSQL exception when one was raised.
Error toError(const FbException &e);

QDate decodeDate(ISC_DATE d);
QTime decodeTime(ISC_TIME t);
ISC_DATE encodeDate(const QDate &d);
ISC_TIME encodeTime(const QTime &t);
Field::Kind kindOf(unsigned type, int subType, int scale);

// Writes a blob and returns its id.
ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes);
QByteArray readBlob(IAttachment *att, ITransaction *tra, ISC_QUAD id);

// A statement prepared once and kept by its connection.
struct Prepared
{
    IStatement *statement = nullptr;
    IMessageMetadata *input = nullptr;
    IMessageMetadata *output = nullptr;
    unsigned type = 0;
    QStringList names;       // parameter names in order; empty entries for '?'
    QVector<Field> fields;   // output columns
    QVector<Field> inFields; // input parameters as described by the server
    // Where each output column lies in the message, read once: decoding
    // then asks the metadata nothing per row.
    struct Posicao
    {
        unsigned tipo;
        unsigned offset;
        unsigned nullOffset;
    };
    QVector<Posicao> posicoes;

    Prepared() = default;
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    ~Prepared();
};

// The input message of one execution: the values given by name (or by
// position for '?') matched to the statement's parameters and written in
// the server's binary form. Owns its metadata.
class InputMessage
{
public:
    InputMessage() = default;
    InputMessage(InputMessage &&other) noexcept;
    InputMessage &operator=(InputMessage &&) = delete;
    ~InputMessage();

    IMessageMetadata *metadata() const { return m_metadata; }
    unsigned char *data() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    friend InputMessage encodeParameters(const Prepared &, IAttachment *, ITransaction *, const Params &,
                                         const QString &, const std::function<int(const Field &)> &);
    IMessageMetadata *m_metadata = nullptr;
    std::vector<unsigned char> m_buffer;
};

// Throws Error for a parameter without a value, a value naming no
// parameter, or a value the parameter cannot hold: a number beyond its
// precision (`precision` gives the digits of a scaled one), a text longer
// than its column or than a message carries, a character the database's
// character set has no place for. Blobs are written through the
// transaction on the way.
InputMessage encodeParameters(const Prepared &p, IAttachment *att, ITransaction *tra, const Params &params,
                              const QString &sql, const std::function<int(const Field &)> &precision);

// One row of the output message as values (see database.h for the types).
QVector<QVariant> decodeRow(const Prepared &p, const unsigned char *buffer, IAttachment *att, ITransaction *tra);

} // namespace db::fb

namespace db {

// The statements a connection has prepared, by their text.
struct Connection::Cache
{
    std::unordered_map<QString, std::unique_ptr<fb::Prepared>> statements;
    // the declared precision of scaled numbers, by "TABLE.COLUMN" and, the
    // widest, by scale (numericPrecision)
    struct Precisions
    {
        QHash<QString, int> byColumn;
        QHash<int, int> byScale;
    };
    std::optional<Precisions> precisions;
    // the cursors still reading, ended if the attachment goes first
    std::vector<Cursor *> cursors;
};

} // namespace db
