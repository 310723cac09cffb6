// The cached dataset: rows found by key (Dataset::lookup), through an index
// per key field built when first needed and rebuilt after the rows change.

#include "db/dataset.h"
#include "db/dataset_p.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace db {

namespace {

// A number's text without the zeros its scale adds: 12.50 and 12.5 alike.
QString canonical(const Decimal &d)
{
    QString s = d.toString();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

std::optional<Decimal> asDecimal(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString)
        return Decimal::parse(v.toString());
    return Decimal::fromVariant(v, 9);
}

} // namespace

QString lookupKeyText(const Field &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.kind) {
    case Field::Kind::Integer:
    case Field::Kind::Decimal:
    case Field::Kind::Double: {
        // a whole number's text is its canonical text
        const int type = value.metaType().id();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short)
            return QString::number(value.toLongLong());
        const std::optional<Decimal> d = asDecimal(value);
        // a text that is no number finds no number
        return d ? canonical(*d) : u'?' + value.toString();
    }
    case Field::Kind::Char:
    case Field::Kind::Text: {
        QString s = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString()
                                                                        : value.toString();
        qsizetype end = s.size();
        while (end > 0 && s[end - 1] == u' ')
            --end;
        s.truncate(end);
        return s;
    }
    case Field::Kind::Date:
        return (value.metaType() == QMetaType::fromType<QDateTime>() ? value.toDateTime().date() : value.toDate())
            .toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

const QHash<QString, int> &Dataset::keyIndex(int field) const
{
    auto it = std::find_if(m_keyIndexes.begin(), m_keyIndexes.end(),
                           [field](const KeyIndex &k) { return k.field == field; });
    if (it == m_keyIndexes.end()) {
        m_keyIndexes.push_back({field, m_rowsVersion + 1, {}});
        it = m_keyIndexes.end() - 1;
    }
    if (it->version != m_rowsVersion) {
        it->rows.clear();
        it->rows.reserve(static_cast<qsizetype>(m_records.size()));
        const Field &f = m_fields[field];
        // from the last row to the first: the first row with a key wins
        for (size_t i = m_records.size(); i-- > 0;) {
            if (m_records[i].status == Record::Status::Deleted)
                continue;
            const QString key = lookupKeyText(f, m_records[i].current[field]);
            if (!key.isNull())
                it->rows.insert(key, static_cast<int>(i));
        }
        it->version = m_rowsVersion;
    }
    return it->rows;
}

int Dataset::findRecord(int field, const QVariant &key) const
{
    if (!key.isValid() || key.isNull())
        return -1;
    if (field >= m_dataFieldCount) {
        // a looked-up or calculated column has no index: row by row
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i].status != Record::Status::Deleted
                && sameValue(recordValue(static_cast<int>(i), field), key))
                return static_cast<int>(i);
        }
        return -1;
    }
    const QString text = lookupKeyText(m_fields[field], key);
    if (text.isNull())
        return -1;
    return keyIndex(field).value(text, -1);
}

namespace {

// Keys asked of the database, one by one, while a list is being read (the
// names a screen of another list shows); past these, the list is read.
constexpr int kKeysAsked = 64;

} // namespace

std::optional<QVector<QVariant>> Dataset::rowOfKey(int field, const QVariant &key) const
{
    if (!m_cursor || field >= m_dataFieldCount)
        return std::nullopt;
    const QString text = lookupKeyText(m_fields[field], key);
    if (text.isNull())
        return QVector<QVariant>();
    const QString cached = QString::number(field) + u':' + text;
    if (const auto it = m_rowsOfKeys.constFind(cached); it != m_rowsOfKeys.cend())
        return it.value();
    if (m_keysAsked >= kKeysAsked)
        return std::nullopt;
    ++m_keysAsked;
    // the statement's rows of that key, in the snapshot they are read in
    QString name = m_fields[field].name;
    name.replace(u'"', QStringLiteral("\"\""));
    Params params = m_params;
    params.push_back({QStringLiteral("CHAVE_PROCURADA__"), key});
    Result found;
    try {
        found = m_cursor->execute(QStringLiteral("SELECT * FROM (%1) X WHERE X.\"%2\" = :CHAVE_PROCURADA__").arg(m_sql, name),
                                  params);
    } catch (const Error &) {
        // a statement that cannot be asked that way: its rows are read
        m_keysAsked = kKeysAsked;
        return std::nullopt;
    }
    if (found.rowCount() > 1 || found.columnCount() != m_dataFieldCount)
        return std::nullopt; // the first of several is the first in the list
    const QVector<QVariant> row = found.isEmpty() ? QVector<QVariant>() : found.row(0);
    m_rowsOfKeys.insert(cached, row);
    return row;
}

QVariant Dataset::lookup(const QString &keyField, const QVariant &key, const QString &resultField) const
{
    if (!isActive())
        return {};
    const int k = fieldIndex(keyField);
    const int r = fieldIndex(resultField);
    if (k < 0 || r < 0)
        return {};
    if (!isComplete() && r < m_dataFieldCount) {
        // a few keys while the list is still being read: asked one by one
        if (const auto row = rowOfKey(k, key))
            return row->isEmpty() ? QVariant() : row->at(r);
    }
    readAll();
    const int record = findRecord(k, key);
    return record < 0 ? QVariant() : recordValue(record, r);
}

} // namespace db
