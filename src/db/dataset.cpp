// The cached dataset: its definition, opening, fields and values. The
// order and filter of its rows are in dataset_order.cpp, reading them in
// dataset_reading.cpp, moving and editing in dataset_editing.cpp, writing
// to the database in dataset_writing.cpp.

#include "db/dataset.h"
#include "db/dataset_p.h"
#include "db/latin1text.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace db {

// Orders two values for sorting and comparing. Invalid and null values count as equal to each
// other and come before everything else, so null against 5 gives -1. When either side is a
// Decimal, both are compared exactly as Decimals. Otherwise QVariant::compare decides. Values it
// cannot order are compared as text, so callers must use only the sign of the result, not that it
// is -1 or 1.
int compareVariants(const QVariant &a, const QVariant &b)
{
    // An invalid QVariant (how a database NULL arrives) and a valid-but-null one are treated
    // alike.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType dec = QMetaType::fromType<Decimal>();
    // Decimal::fromVariant brings the other side, whatever its type, to a Decimal, so the
    // comparison never goes through double.
    if (a.metaType() == dec || b.metaType() == dec) {
        const auto c = Decimal::fromVariant(a) <=> Decimal::fromVariant(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const auto c = QVariant::compare(a, b);
    if (c == QPartialOrdering::Less)
        return -1;
    if (c == QPartialOrdering::Greater)
        return 1;
    if (c == QPartialOrdering::Equivalent)
        return 0;
    // Reached only for an unordered result, such as two types QVariant cannot relate.
    return QString::compare(a.toString(), b.toString());
}

// Equality as the dataset means it: two nulls are the same, a null and any value are not.
// Otherwise values are equal when compareVariants finds them equal, so a Decimal and an integer
// compare as numbers.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    return compareVariants(a, b) == 0;
}

// ---------------------------------------------------------------------------

QVariant RowView::value(const QString &field) const
{
    // Goes through recordValue, so a calculated field's function can read lookup and other
    // calculated columns of the same record as well as data columns.
    const int f = m_dataset.fieldIndex(field);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(field));
    return m_dataset.recordValue(m_record, f);
}

// ---------------------------------------------------------------------------

Dataset::Dataset(Connection *connection, QObject *parent) : QObject(parent), m_connection(connection) {}

Dataset::Dataset(Connection *connection, const QString &sql, QObject *parent)
    : QObject(parent), m_connection(connection), m_sql(sql)
{
}

Dataset::~Dataset() = default;

// Names match without regard to case: setting "pcd" after "PCD" replaces the value and keeps the
// first spelling, so the list holds at most one entry per name.
void Dataset::setParam(const QString &name, const QVariant &value)
{
    for (Param &p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    }
    m_params.push_back({name, value});
}

// An invalid QVariant for a parameter never set, which binds as NULL.
QVariant Dataset::param(const QString &name) const
{
    for (const Param &p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return {};
}

// Names are stored in upper case. The flag stops resolveUpdateTable from guessing the table from
// the fields. An empty key list there is filled from the table's primary key when the dataset
// loads.
void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    m_updateTable = table.toUpper();
    m_keyFields.clear();
    for (const QString &k : keyFields)
        m_keyFields << k.toUpper();
    m_updateTableGiven = true;
}

// Replaces the whole list, stored in upper case.
void Dataset::setReadOnlyFields(const QStringList &fields)
{
    m_readOnly.clear();
    for (const QString &f : fields)
        m_readOnly << f.toUpper();
}

// Only the new column's name is upper-cased. The other names keep their spelling, since fieldIndex
// and lookup are looked up without regard to case. The column is appended after the data fields on
// each load.
void Dataset::addLookupField(const QString &name, const QString &keyField, Dataset *lookup, const QString &lookupKey,
                             const QString &lookupResult)
{
    m_lookups.append({name.toUpper(), keyField, lookupKey, lookupResult, lookup});
}

void Dataset::addCalculatedField(const QString &name, std::function<QVariant(const RowView &)> compute)
{
    m_calculated.append({name.toUpper(), std::move(compute)});
}

// Any earlier master's signals to this dataset are cut first, so a detail follows one master only.
// Passing null just detaches it. The master's closing closes this dataset too.
void Dataset::setMaster(Dataset *master, const QList<QPair<QString, QString>> &paramToMasterField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterLinks = paramToMasterField;
    if (master) {
        connect(master, &Dataset::scrolled, this, &Dataset::masterMoved);
        connect(master, &Dataset::opened, this, &Dataset::masterMoved);
        connect(master, &Dataset::closed, this, &Dataset::close);
    }
}

// Copies each linked master field into its parameter, or NULL when the master has no rows, then
// reopens, so the rows follow the master's current row.
void Dataset::masterMoved()
{
    if (!m_master || !m_master->isActive())
        return;
    // A master row being inserted has no key yet, so the details stay as they are until it is
    // posted.
    if (m_master->isEditing() && m_master->state() == State::Insert)
        return; // a row being inserted has no details yet
    for (const auto &link : m_masterLinks)
        setParam(link.first, m_master->isEmpty() ? QVariant() : m_master->value(link.second));
    if (isActive())
        close();
    open();
}

// ---------------------------------------------------------------------------
// opening

void Dataset::open(Result rows)
{
    // Whatever was open is closed first, with its events, before BeforeOpen fires for the new
    // rows.
    close();
    fire(BeforeOpen);
    load(rows);
}

// The rows of a result become the dataset's (moved out of it).
void Dataset::load(Result &r)
{
    // r.rows() is passed by non-const reference, so the rows are moved out and r is left without
    // them.
    load(r.fields(), r.rows());
}

// Builds the column list as data fields, then lookups, then calculated fields. recordValue relies
// on exactly that order to tell which kind an index is.
void Dataset::load(const QVector<Field> &fields, QVector<QVector<QVariant>> &rows)
{
    if (m_model)
        m_model->beginResetModel();
    m_fields = fields;
    m_dataFieldCount = static_cast<int>(m_fields.size());
    for (const Lookup &l : m_lookups) {
        Field f;
        f.name = l.name;
        f.kind = Field::Kind::Text;
        // A lookup takes the kind, width and scale of the other dataset's result column when that
        // dataset is open and has it, otherwise plain text. Relation and column are cleared so it
        // names no table column.
        if (l.dataset && l.dataset->isActive() && l.dataset->hasField(l.lookupResult))
            f = l.dataset->field(l.lookupResult), f.name = l.name, f.relation.clear(), f.column.clear();
        m_fields.append(f);
    }
    for (const Calculated &c : m_calculated) {
        Field f;
        f.name = c.name;
        m_fields.append(f);
    }
    m_records.clear();
    rowsTouched();
    m_records.reserve(static_cast<size_t>(rows.size()));
    for (auto &row : rows) {
        Record rec;
        rec.current = std::move(row);
        m_records.push_back(std::move(rec));
    }
    // originals share the rows' data until they change (implicit sharing)
    for (Record &rec : m_records)
        rec.original = rec.current;
    // Runs after m_fields is set, since it reads the data fields' relations.
    resolveUpdateTable();
    m_state = State::Browse;
    m_editRecord = -1;
    rebuildVisible(-1, false);
    // Positions on the first visible row, or on none (-1) when there are no rows, and then eof is
    // set at once.
    m_current = m_visible.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.isEmpty();
    if (m_model) {
        // Columns are set up before the reset ends, so attached views see them when they redraw.
        m_model->defaultColumns();
        m_model->endResetModel();
    }
    fire(AfterOpen);
    Q_EMIT opened();
    Q_EMIT stateChanged();
    Q_EMIT scrolled();
}

// Does nothing on a dataset that is not open, so no close events fire twice.
void Dataset::close()
{
    if (!isActive())
        return;
    fire(BeforeClose);
    // the rows not read are read no more
    m_cursor.reset();
    m_readFailed = false;
    m_inDatabaseOrder = false;
    m_rowsOfKeys.clear();
    m_keysAsked = 0;
    if (m_model)
        m_model->beginResetModel();
    m_records.clear();
    rowsTouched();
    m_visible.clear();
    m_current = -1;
    m_editRecord = -1;
    m_state = State::Inactive;
    if (m_model)
        m_model->endResetModel();
    fire(AfterClose);
    Q_EMIT closed();
    Q_EMIT stateChanged();
}

// Remembers the current row's key values, reopens, then reads every row and moves to the first
// visible row whose keys all equal them under sameValue. When the dataset was empty or has no key
// fields, it stays on the first row as open left it. Example: keys (CDCLIENTE=12) find the row
// holding 12 wherever the new order puts it.
void Dataset::refresh()
{
    QVector<QVariant> key;
    if (!isEmpty()) {
        for (const QString &k : m_keyFields)
            key << value(k);
    }
    close();
    open();
    if (key.isEmpty() || m_keyFields.isEmpty())
        return;
    readAll();
    for (int row = 0; row < m_visible.size(); ++row) {
        bool match = true;
        for (int i = 0; i < m_keyFields.size() && match; ++i)
            match = sameValue(value(row, m_keyFields[i]), key[i]);
        if (match) {
            moveTo(row);
            return;
        }
    }
}

// Without a given table, the update table is the single relation shared by all data fields that
// have one: fields from CLIENTE and CIDADE together give none, and the dataset has no table to
// write to. A changed table drops the old key fields.
void Dataset::resolveUpdateTable()
{
    if (!m_updateTableGiven) {
        QString table;
        for (int i = 0; i < m_dataFieldCount; ++i) {
            const QString &rel = m_fields[i].relation;
            if (rel.isEmpty())
                continue;
            if (table.isEmpty())
                table = rel;
            else if (table != rel) {
                table.clear();
                break;
            }
        }
        if (table != m_updateTable)
            m_keyFields.clear();
        m_updateTable = table;
    }
    if (m_updateTable.isEmpty() || !m_keyFields.isEmpty())
        return;
    // Only when the table is known and has no keys yet: its primary key columns, in key order.
    // They are trimmed because system names come back padded as CHAR. A table without a primary
    // key leaves the list empty.
    const Result keys = m_connection->execute(
        QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) AS F FROM RDB$RELATION_CONSTRAINTS C "
                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                       "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                       "ORDER BY S.RDB$FIELD_POSITION"),
        {{QStringLiteral("T"), m_updateTable}});
    for (const auto &row : keys.rows())
        m_keyFields << row[0].toString();
}

// ---------------------------------------------------------------------------
// fields and values

int Dataset::fieldIndex(const QString &name) const
{
    // Linear and case-insensitive, returning the first match, so a lookup or calculated column
    // with a data field's name is never reached by name.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const Field &Dataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
    return m_fields[i];
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names << f.name;
    return names;
}

// The record is an index into m_records, not a visible row. Example: with 5 data fields, 1 lookup
// and 2 calculated, index 5 is the lookup and 6 and 7 are the calculated ones. A lookup whose key
// field is unknown, or which has no dataset, gives an invalid QVariant, as does any index past the
// end.
QVariant Dataset::recordValue(int record, int f) const
{
    if (record < 0)
        return {};
    if (f < m_dataFieldCount)
        return m_records[static_cast<size_t>(record)].current[f];
    const int l = f - m_dataFieldCount;
    if (l < m_lookups.size()) {
        const Lookup &lk = m_lookups[l];
        if (!lk.dataset)
            return {};
        const int keyIndex = fieldIndex(lk.keyField);
        if (keyIndex < 0)
            return {};
        return lk.dataset->lookup(lk.lookupKey, recordValue(record, keyIndex), lk.lookupResult);
    }
    const int c = l - static_cast<int>(m_lookups.size());
    if (c < m_calculated.size() && m_calculated[c].compute)
        return m_calculated[c].compute(RowView(*this, record));
    return {};
}

QVariant Dataset::value(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
    return recordValue(currentRecord(), f);
}

// Only data columns keep an original. Lookup and calculated columns, and a dataset with no current
// row, answer with their present value.
QVariant Dataset::originalValue(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
    const int record = currentRecord();
    if (record < 0 || f >= m_dataFieldCount)
        return recordValue(record, f);
    return m_records[static_cast<size_t>(record)].original[f];
}

// Row counts visible rows in their present order. Rows not yet read are fetched up to it first. A
// row past the end gives an invalid QVariant rather than an error; an unknown name throws before
// anything is read.
QVariant Dataset::value(int row, const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
    readUntil(row);
    if (row < 0 || row >= m_visible.size())
        return {};
    return recordValue(m_visible[row], f);
}

// Index-based and never throwing: any bad row or field gives an invalid QVariant.
QVariant Dataset::fieldValue(int row, int field) const
{
    readUntil(row);
    if (row < 0 || row >= m_visible.size() || field < 0 || field >= m_fields.size())
        return {};
    return recordValue(m_visible[row], field);
}

Decimal Dataset::decimal(const QString &name) const
{
    const Field &f = field(name);
    // A non-decimal field is read at scale 2.
    return Decimal::fromVariant(value(name), f.kind == Field::Kind::Decimal ? f.scale : 2);
}

bool Dataset::isNull(const QString &name) const
{
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

namespace {

// The integer a field of the given width (2, 4 or 8 bytes) holds, refused
// with the field's name when it does not fit.
qlonglong fittedInteger(const Field &f, const QVariant &shown, long double n)
{
    // A width of 2 or 4 sets its own limit; any other width is treated as 8 bytes. Example: width
    // 4 takes -2147483648 through 2147483647, and 2147483648 is refused.
    const long double limit = f.length == 2 ? 32767.0L : (f.length == 4 ? 2147483647.0L : 9223372036854775807.0L);
    if (!(n <= limit && n >= -limit - 1)) // a NaN fits nowhere either
        throw Error::outOfRange(QStringLiteral("O valor %1 não cabe em %2.").arg(shown.toString(), f.name));
    return static_cast<qlonglong>(n);
}

} // namespace

// Brings a value to what field f holds, so that comparing, showing and writing see the server's
// form. Null or invalid input gives an invalid QVariant, and so does an empty or blank string for
// numeric fields.
QVariant Dataset::coerce(const Field &f, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.kind) {
    case Field::Kind::Text:
    case Field::Kind::Char: {
        QString s = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString();
        // Text longer than the field's length is cut to it, and CHAR text is padded with spaces to
        // it, as the server returns CHAR(n). Example: CHAR(3) "AB" becomes "AB ", and "ABCDE" in a
        // 3-character field becomes "ABC". A length of 0 applies neither.
        s = databaseText(s, f.name);
        if (f.length > 0 && s.size() > f.length)
            s.truncate(f.length);
        if (f.kind == Field::Kind::Char && f.length > 0 && s.size() < f.length)
            s = s.leftJustified(f.length, u' ');
        return s;
    }
    case Field::Kind::Integer: {
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            const qlonglong n = s.toLongLong(&ok);
            // A number too large for toLongLong is told apart from text that is no integer by
            // asking Decimal::parse whether it failed for range. "1.5" parses as a Decimal, so it
            // gets the not-an-integer error.
            if (!ok) {
                bool outOfRange = false;
                if (!Decimal::parse(s, &outOfRange) && outOfRange)
                    throw Error::outOfRange(QStringLiteral("O valor %1 não cabe em %2.").arg(s, f.name));
                throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
            }
            return fittedInteger(f, v, static_cast<long double>(n));
        }
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return fittedInteger(f, v, static_cast<long double>(v.value<Decimal>().rescaled(0).units()));
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return fittedInteger(f, v, std::round(static_cast<long double>(v.toDouble())));
        return fittedInteger(f, v, static_cast<long double>(v.toLongLong()));
    }
    case Field::Kind::Decimal: {
        // what the column holds, or a refusal naming it: never a number
        // that wrapped around or that the column's precision cannot keep
        const int precision = m_connection ? m_connection->numericPrecision(f) : 18;
        auto refused = [&] {
            return Error::outOfRange(QStringLiteral("O valor %1 não cabe em %2.").arg(v.toString().trimmed(), f.name));
        };
        Decimal d;
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool outOfRange = false;
            const auto parsed = Decimal::parse(s, &outOfRange);
            if (!parsed) {
                if (outOfRange)
                    throw refused();
                throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(s));
            }
            d = *parsed;
        } else {
            // An out-of-range error from the conversion is re-told with this field's name.
            try {
                d = Decimal::fromVariant(v, f.scale);
            } catch (const Error &e) {
                if (!e.isOutOfRange())
                    throw;
                throw refused();
            }
        }
        return d.fitted(f.scale, precision, f.name).toVariant();
    }
    case Field::Kind::Double: {
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().toDouble();
        // A string is parsed as a Decimal, so double fields accept the same number syntax as
        // NUMERIC ones.
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            const auto d = Decimal::parse(s);
            if (!d)
                throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(s));
            return d->toDouble();
        }
        return v.toDouble();
    }
    case Field::Kind::Date: {
        // A date-time keeps only its date.
        if (v.metaType() == QMetaType::fromType<QDateTime>())
            return v.toDateTime().date();
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        return v;
    }
}

// Rejects an unknown field, then a dataset not in edit. Lookup and calculated columns are ignored
// quietly. The value is coerced to the field before comparison.
void Dataset::setValue(const QString &name, const QVariant &v)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw Error(QStringLiteral("Campo desconhecido: %1").arg(name));
    if (!isEditing())
        throw Error(QStringLiteral("O conjunto de dados não está em edição"));
    if (f >= m_dataFieldCount)
        return; // lookups and calculated columns follow their sources
    QVariant &slot = m_records[static_cast<size_t>(m_editRecord)].current[f];
    const QVariant c = coerce(m_fields[f], v);
    // An equal value changes nothing and emits nothing. A null held as a valid-but-null QVariant
    // is still replaced, since coerce gives an invalid one, so nulls end up in one form.
    if (sameValue(slot, c) && slot.isValid() == c.isValid())
        return;
    slot = c;
    rowsTouched();
    // Repaints every column of the current row, because lookups and calculated columns may depend
    // on the changed field.
    if (m_model && m_current >= 0)
        Q_EMIT m_model->dataChanged(m_model->index(m_current, 0),
                                    m_model->index(m_current, m_model->columnCount() - 1));
    // Emits the field's own name, not the spelling the caller passed.
    Q_EMIT valueChanged(m_fields[f].name);
}

// Created on first request. From then on, loading, closing and setValue notify it.
DatasetModel *Dataset::model()
{
    if (!m_model)
        m_model = new DatasetModel(this);
    return m_model;
}

} // namespace db
