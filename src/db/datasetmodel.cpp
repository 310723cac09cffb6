// The rows of a dataset as a table for grids (datasetmodel.h).

#include "db/datasetmodel.h"

#include "db/documentformat.h"

#include <QDate>
#include <QDateTime>

namespace db {

// The dataset becomes the model's QObject parent, so the model is destroyed with it. The columns
// are built from the dataset's fields right away.
DatasetModel::DatasetModel(Dataset *dataset) : QAbstractTableModel(dataset), m_dataset(dataset)
{
    defaultColumns();
}

void DatasetModel::setColumns(const QVector<Column> &columns)
{
    // The reset makes attached views drop cached indexes and the column count; without it a view
    // could read m_columns past its new end.
    beginResetModel();
    m_columns = columns;
    // Once set, defaultColumns() returns at once, so a later rebuild from the dataset's fields
    // keeps these columns.
    m_columnsGiven = true;
    endResetModel();
}

void DatasetModel::defaultColumns()
{
    if (m_columnsGiven)
        return;
    // Default columns keep Column's defaults: width 0 and readOnly true. Such a grid is never
    // editable, because setData refuses them and flags() gives no edit flag.
    m_columns.clear();
    for (const Field &f : m_dataset->fields()) {
        Column c;
        c.field = f.name;
        c.title = f.name;
        m_columns.append(c);
    }
}

int DatasetModel::columnOf(const QString &field) const
{
    // The first column whose field matches, ignoring case, is returned; -1 when no column shows
    // the field.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatasetModel::setFieldFormat(const QString &field, const QString &format)
{
    // Keys are upper-cased here and on lookup in data(), so the field name's case does not matter;
    // a second call for the same field replaces its format.
    m_formats.insert(field.toUpper(), format);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // the rows read so far: more come as the dataset reads them
    return parent.isValid() ? 0 : static_cast<int>(m_dataset->m_visible.size());
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level fetches, and only while the dataset is active and has rows left to read.
    return !parent.isValid() && m_dataset->isActive() && !m_dataset->isComplete();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // the grid scrolled to the last row read
    if (!parent.isValid())
        m_dataset->readUntil(static_cast<int>(m_dataset->m_visible.size()) + Dataset::kFirstRows - 1);
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

namespace {

// The mask of a number column without a format of its own: its decimals,
// thousands points. A value of no known column is written as it is.
QString defaultMask(const Field *field, const QVariant &v)
{
    // The mask uses the field's own scale for a Decimal field, else the scale of a Decimal value,
    // else 2. Example: scale 3 gives "#,##0.000" and scale 0 gives "#,##0".
    if (!field)
        return {};
    int decimals = 2; // DOUBLE PRECISION columns hold amounts and litres
    if (field->kind == Field::Kind::Decimal)
        decimals = field->scale;
    else if (v.metaType() == QMetaType::fromType<Decimal>())
        decimals = v.value<Decimal>().scale();
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

} // namespace

QString DatasetModel::displayText(const QVariant &v, const Field *field, const QString &format) const
{
    // A null value shows as empty text, not "0" or a default date.
    if (!v.isValid() || v.isNull())
        return {};
    // Decimal is a registered user type with no fixed id among the switch cases, so it is tested
    // by metatype first.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return formatNumber(v.value<Decimal>(), format.isEmpty() ? defaultMask(field, v) : format);
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(v.toDouble(), format.isEmpty() ? defaultMask(field, v) : format);
    case QMetaType::QDate:
        return v.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : format);
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Integers are shown plainly unless a format is given; then they become a scale-0 Decimal
        // so a mask such as "#,##0" applies.
        if (!format.isEmpty())
            return formatNumber(Decimal::fromInt(v.toLongLong()), format);
        return v.toString();
    default:
        break;
    }
    if (field && (field->kind == Field::Kind::Text || field->kind == Field::Kind::Char)) {
        // The document kind comes from the field's column name, or from its field name when that
        // is empty.
        const Document document = documentOfColumn(field->column.isEmpty() ? field->name : field->column);
        if (document != Document::None) {
            // digits only as stored: punctuated; anything else as it is
            const QString text = v.toString().trimmed();
            // Example: CPF "12345678901" is punctuated to "123.456.789-01". A digit count no
            // pattern takes, such as 10 for a CPF, comes back unchanged.
            if (digitsOf(text) == text)
                return formatDocument(text, document);
            return text;
        }
    }
    return v.toString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const Column &c = m_columns[index.column()];
    const int fi = m_dataset->fieldIndex(c.field);
    // A column naming a field the dataset lacks shows nothing in any role.
    if (fi < 0)
        return {};
    const QVariant v = m_dataset->value(index.row(), c.field);
    switch (role) {
    case Qt::DisplayRole: {
        if (c.checkBox)
            return {};
        // A format set on the column wins over one given by setFieldFormat.
        const QString format = !c.format.isEmpty() ? c.format : m_formats.value(c.field.toUpper());
        const QString text = displayText(v, &m_dataset->fields()[fi], format);
        if (!c.names.isEmpty()) {
            // Example: names {"P": "PRIMÁRIO"} turn the text "P" into "P - PRIMÁRIO"; a code not
            // in the map shows as plain text.
            const auto name = c.names.constFind(text.trimmed());
            if (name != c.names.constEnd())
                return text.trimmed() + QStringLiteral(" - ") + name.value();
        }
        return text;
    }
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return {};
        // Only "S", after trimming, ticks the box; "N", empty text or anything else shows
        // unticked.
        return v.toString().trimmed() == QStringLiteral("S") ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return static_cast<int>(c.alignment);
        const Field::Kind k = m_dataset->fields()[fi].kind;
        if (k == Field::Kind::Decimal || k == Field::Kind::Double || k == Field::Kind::Integer)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        // a calculated column: a number is a number, however it came
        const QString format = !c.format.isEmpty() ? c.format : m_formats.value(c.field.toUpper());
        // A format counts as numeric when it has '0' or '#' and no 'd' or 'y'. So "#,##0.00"
        // right-aligns a text value, while "dd/MM/yyyy" does not.
        const bool mascaraNumerica = !format.isEmpty() && !format.contains(u'd') && !format.contains(u'y')
                                     && (format.contains(u'0') || format.contains(u'#'));
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        default:
            break;
        }
        if (mascaraNumerica)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        if (!m_rowForeground)
            return {};
        // The grid row is mapped through m_visible to the dataset's own row before the callback
        // sees it.
        const QColor colour = m_rowForeground(RowView(*m_dataset, m_dataset->m_visible[index.row()]));
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    const Column &c = m_columns[index.column()];
    if (c.readOnly)
        return false;
    // setValue takes no row, so the dataset's current record is moved to the edited row before
    // edit().
    if (index.row() != m_dataset->recNo())
        m_dataset->setRecNo(index.row());
    m_dataset->edit();
    if (c.checkBox && role == Qt::CheckStateRole) {
        const bool checked = value.toInt() == Qt::Checked;
        // The tick is stored as "S" or "N", the same text data() reads back.
        m_dataset->setValue(c.field, checked ? QStringLiteral("S") : QStringLiteral("N"));
    } else if (role == Qt::EditRole) {
        m_dataset->setValue(c.field, value);
    } else {
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles get an invalid variant.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column &c = m_columns[index.column()];
    // Check-box columns are user-checkable rather than editable, so the grid sends CheckStateRole,
    // which setData turns into "S" or "N".
    if (!c.readOnly)
        f |= c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

} // namespace db
