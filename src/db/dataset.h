#pragma once

#include "db/database.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QTimer;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The cached dataset every window works with (the Tb_... and Q_... of the
// windows): rows read once from a statement into memory, browsed, inserted,
// altered and deleted there, and written to the database only when the
// window applies its pending changes. A window sees what others changed
// only when it reopens the dataset. Opening reads the rows a screen shows
// and the rest while the program waits for the user (see isComplete()).

namespace db {

// Thrown by an event handler (BeforePost, BeforeScroll, ...) to stop the
// operation quietly, without any message.
struct Abort
{
};

class Dataset;
class DatasetModel;

// Refused by a dataset that checks the cells it changes
// (Dataset::setCheckChangedCells): rows whose changed cells another
// workstation changed since they were read. Every such row of the dataset
// is listed, not only the first. Thrown inside the action's transaction, it
// rolls the whole action back.
class ChangedElsewhere : public Error
{
public:
    ChangedElsewhere(Dataset *dataset, QList<int> records);
    Dataset *dataset() const { return m_dataset; }
    // The refused rows, as RowView takes them (see Dataset::reloadRows).
    const QList<int> &records() const { return m_records; }

private:
    Dataset *m_dataset;
    QList<int> m_records;
};

// Read access to one row of a dataset, for filters and calculated columns.
class RowView
{
public:
    RowView(const Dataset &dataset, int record) : m_dataset(dataset), m_record(record) {}
    QVariant value(const QString &field) const;
    const Dataset &dataset() const { return m_dataset; }

private:
    const Dataset &m_dataset;
    int m_record;
};

class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit Dataset(Connection *connection = nullptr, QObject *parent = nullptr);
    Dataset(Connection *connection, const QString &sql, QObject *parent = nullptr);
    ~Dataset() override;

    // --- definition -------------------------------------------------------
    void setConnection(Connection *connection) { m_connection = connection; }
    Connection *connection() const { return m_connection; }
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }
    // Parameters of the statement, kept between openings.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // Forgets every parameter (a window that changes the statement, and
    // with it the parameters it takes).
    void clearParams() { m_params.clear(); }
    // The table that pending changes are written to, and its key columns.
    // Both are found by themselves when the statement reads one table.
    void setUpdateTable(const QString &table, const QStringList &keyFields = {});
    QString updateTable() const { return m_updateTable; }
    QStringList keyFields() const { return m_keyFields; }
    // Columns read but never written back (joined or computed in SQL).
    void setReadOnlyFields(const QStringList &fields);
    // An alteration writes only the cells changed in the cache. With this
    // on, it also requires each of those cells to hold, in the database, the
    // value read: a cell another workstation changed in the meantime is not
    // overwritten, while changes to the row's other cells (a sale moving the
    // stock) do not block. Every refused row is collected and the write ends
    // with ChangedElsewhere; the caller rolls back and may reloadRows() them.
    void setCheckChangedCells(bool on) { m_checkChangedCells = on; }
    bool checksChangedCells() const { return m_checkChangedCells; }

    // A column looked up in another dataset: value of lookupResult in the
    // row of `lookup` whose lookupKey equals this row's keyField.
    void addLookupField(const QString &name, const QString &keyField, Dataset *lookup, const QString &lookupKey,
                        const QString &lookupResult);
    // A column computed from the row whenever it is read.
    void addCalculatedField(const QString &name, std::function<QVariant(const RowView &)> compute);

    // Master–detail: reopened with the master's current values whenever the
    // master scrolls or reopens; params maps a parameter of this statement
    // to a field of the master.
    void setMaster(Dataset *master, const QList<QPair<QString, QString>> &paramToMasterField);

    // --- opening ------------------------------------------------------------
    void open();
    // Opens on rows read elsewhere instead of running the statement: a
    // report's lines read in one snapshot with its totals, shown in a grid
    // as they were read. Closes first when open. refresh() runs the
    // statement, when the dataset has one.
    void open(Result rows);
    // Opens as open() does, and asks `sql` (a SELECT: totals over all the
    // rows) in the snapshot the rows are read in, before the first of them:
    // what it returns agrees with the rows, however many are still to be
    // read. A list of thousands shows its first screen with its totals
    // without reading the rest first.
    Result openAsking(const QString &sql, const Params &params = {});
    void close();
    // Reopens and tries to stay on the row with the same key.
    void refresh();

    // --- reading --------------------------------------------------------------
    // open() reads the first rows (a screen of a grid), and the rest a slice
    // at a time while the program waits for the user, all of them as they
    // were when it opened (Cursor); a grid shows them as they come.
    // Whatever needs every row reads the rest first: recordCount(), a row
    // not yet read, last(), locate(), lookup(), a filter or an order,
    // editing. A dataset filtered or ordered when it opens reads them all.
    bool isComplete() const { return !m_cursor && !m_readFailed; }
    void readAll() const;
    // The rows open() reads before it returns.
    static constexpr int kFirstRows = 100;
    // For a list in the order of its numeric key, the keys rising as rows
    // are stored: the rows stored since it was read (above the highest key
    // it holds, by this workstation or others) added at its end, the rest
    // kept as they are. False, and nothing read, when that would not be the
    // list as it stands now: rows gone, or stored under a lower key meanwhile
    // (its count says so), a filter, an order, changes not yet written; the
    // caller then reads it again.
    bool readNewer(const QString &keyField);
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    // --- fields -------------------------------------------------------------
    const QVector<Field> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when unknown
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const Field &field(const QString &name) const;
    QStringList fieldNames() const;

    // --- navigation ---------------------------------------------------------
    int recordCount() const
    {
        readAll();
        return static_cast<int>(m_visible.size());
    }
    bool isEmpty() const
    {
        if (m_visible.isEmpty())
            readAll();
        return m_visible.isEmpty();
    }
    // Position of the current row among the visible ones, -1 when empty.
    int recNo() const { return m_current; }
    void setRecNo(int row);
    void first();
    void prior();
    void next();
    void last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // The current row is the last one (the rows all read).
    bool onLastRow() const;
    // Moves to the first visible row whose field matches. Text is compared
    // ignoring case when asked, and as a prefix when partial is set.
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false, bool partial = false);
    // Value of resultField in the first row whose keyField equals key,
    // without moving; invalid when there is none. Numbers compare by value
    // (1 and 1,00 alike), texts without trailing blanks, as the database
    // compares them. Found through an index of the key field, built on
    // first use and again after the rows change.
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;

    // --- values ---------------------------------------------------------------
    // Value of the current row (the row being edited while editing).
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const; // any visible row
    // The value of the current row as it was read (or last written): what
    // a write that checks its changed cells expects the database still to
    // hold. A looked-up or calculated field gives its value now.
    QVariant originalValue(const QString &field) const;
    // The same by the field's place (fieldIndex()), for a loop over many rows.
    QVariant fieldValue(int row, int field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    Decimal decimal(const QString &field) const;
    // Changes a field of the row being inserted or altered, converted to the
    // field's type (texts cut to the column's width, CHAR padded to it).
    void setValue(const QString &field, const QVariant &value);
    bool isNull(const QString &field) const;

    // --- editing ------------------------------------------------------------
    void insert(); // a new row before the current one
    void append(); // a new row at the end
    // A new row at the end holding these values, posted: added whole or
    // not at all. A value its column cannot hold (db::Error), or a post its
    // handlers stop, leaves the dataset as it was.
    void appendRow(const QList<QPair<QString, QVariant>> &values);
    void edit();   // alter the current row (on an empty dataset: insert)
    void post();
    void cancel();
    void remove(); // delete the current row

    // --- writing to the database -------------------------------------------
    int changeCount() const;
    bool hasPendingChanges() const { return changeCount() > 0; }
    // Writes every pending change through the given transaction, stopping
    // at the first one the database refuses (db::Error). Inserted rows come
    // back with what the database gave them (a key made by a trigger,
    // defaults): kept aside until mergeChangeLog(), which stores them in the
    // cached rows, so that a later alteration or deletion reaches exactly
    // the row that was inserted. The same as db::writeChanges(tx, {this}).
    void writeChanges(Transaction &tx);
    // Takes the pending changes, with what the last write returned, as the
    // new state of the rows: once the transaction has committed.
    void mergeChangeLog();
    // Forgets what a write returned when its transaction did not commit;
    // the changes stay pending, as typed.
    void forgetWrite();
    // Writes the pending changes in a transaction of their own and merges
    // them; throws db::Error, leaving the changes pending as they were,
    // when refused.
    void applyUpdates();
    // Withdraws every pending change: the rows are again as last read.
    void cancelUpdates();
    // Reads these rows (as ChangedElsewhere lists them) again from the
    // database, dropping what was typed in them; a row no longer there
    // leaves the cache. The other pending changes stay as they are.
    void reloadRows(const QList<int> &records);

    // The fields of this dataset that hold its master's key, each with the
    // master's field: when both are written together (db::writeChanges),
    // rows inserted here take the master's values from its current row as
    // just written, the key the database gave a new master row included.
    // Without this, the pairs of setMaster whose parameter is also a field
    // of this dataset serve.
    void setLinkFields(Dataset *master, const QList<QPair<QString, QString>> &fieldToMasterField);

    // --- local filter and order --------------------------------------------
    void setFilter(std::function<bool(const RowView &)> filter);
    // The same from a text such as "cd_produto <> 3 and (cd_fornecedor = 7)":
    // comparisons (= <> < > <= >=) of a field with a number or a 'text',
    // joined by and / or / not and parentheses. Throws Error when malformed.
    void setFilterText(const QString &expression);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // Orders the rows by these fields (ascending), like an index. Set
    // before the dataset opens, the database orders the rows where it can
    // (columns of the statement, names looked up in a list of the same
    // connection read whole from a statement of its own): the first screen
    // comes at once and the rest are read as for any list. Otherwise, and
    // whenever the rows change or the order is set on an open dataset,
    // every row is read and ordered here.
    void setIndexFieldNames(const QStringList &fields);

    // --- grids ---------------------------------------------------------------
    DatasetModel *model();

    // --- events a window hooks (one handler each; throw Abort to stop) ------
    std::function<void()> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    std::function<void()> BeforeInsert, AfterInsert, OnNewRecord;
    std::function<void()> BeforeEdit, AfterEdit, BeforePost, AfterPost;
    std::function<void()> BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    std::function<void()> BeforeScroll, AfterScroll;

Q_SIGNALS:
    // For widgets and detail datasets; windows use the handlers above.
    void opened();
    void closed();
    // A row is about to be posted: bound edits hand over what they hold.
    void aboutToPost();
    void scrolled();     // the current row changed
    void stateChanged(); // browse, insert, edit, inactive
    void valueChanged(const QString &field);
    void rowsChanged();  // rows added, removed, reordered or refreshed

private:
    struct Record
    {
        enum class Status { Unchanged, Inserted, Modified, Deleted };
        QVector<QVariant> original;
        QVector<QVariant> current;
        Status status = Status::Unchanged;
        bool wasInserted = false; // inserted since the last merge
        // the row as the database holds it after a write not yet merged:
        // what an insert returned, the link fields taken from the master
        std::optional<QVector<QVariant>> written;
    };
    struct Lookup
    {
        QString name, keyField, lookupKey, lookupResult;
        QPointer<Dataset> dataset;
    };
    struct Calculated
    {
        QString name;
        std::function<QVariant(const RowView &)> compute;
    };

    friend class RowView;
    friend class DatasetModel;
    friend void writeChanges(Transaction &tx, const QList<Dataset *> &datasets);
    friend void mergeChangeLogs(const QList<Dataset *> &datasets);
    friend void applyUpdates(const QList<Dataset *> &datasets);

    // the three steps of a write, in the order writeChanges() gives them
    void checkWritable() const;
    bool writable(int field) const;
    QString keyWhere(const Record &rec, Params &params) const;
    void writeDeletions(Transaction &tx);
    void writeAlterations(Transaction &tx);
    void writeInsertions(Transaction &tx, const QList<Dataset *> &group);
    // master and pairs (this field, master field) that fill new rows
    std::pair<Dataset *, QList<QPair<QString, QString>>> linkFields() const;
    // the row of the current record, as written when it was
    QVector<QVariant> writtenRow(int record) const;

    QVariant recordValue(int record, int fieldIndex) const;
    // the record whose field equals key (-1: none), through the index
    int findRecord(int field, const QVariant &key) const;
    // The statement ordered by the index fields, or nothing when the
    // database cannot order it as this dataset would.
    QString orderedSql() const;
    // A column of the statement as it names it; nothing for a looked-up or
    // calculated field.
    QString columnName(const QString &name) const;
    // while rows are still to be read: the row of a key asked of the
    // database in the rows' snapshot (empty: none; nothing: not asked)
    std::optional<QVector<QVariant>> rowOfKey(int field, const QVariant &key) const;
    const QHash<QString, int> &keyIndex(int field) const;
    int currentRecord() const { return m_current >= 0 ? m_visible[m_current] : -1; }
    void rebuildVisible(int keepRecord = -1, bool notifyModel = true);
    void moveTo(int row);
    void checkActive() const;
    void checkBrowse();
    void resolveUpdateTable();
    void load(Result &r);
    void load(const QVector<Field> &fields, QVector<QVector<QVariant>> &rows);
    // the reading of the rest of the rows (dataset_reading.cpp)
    void readMore(int count);
    void readSlice();
    void readAgain();
    // rows read later, at the end of the list as they stand
    void appendRows(QVector<QVector<QVariant>> &rows);
    void readUntil(int row) const;
    void startEditing(State state, int position);
    QVariant coerce(const Field &f, const QVariant &v) const;
    void masterMoved();
    void notifyRowsChanged();
    // the rows, or the values of their fields, changed: indexes of lookups
    // into this dataset are rebuilt when next used
    void rowsTouched() { ++m_rowsVersion; }
    void fire(const std::function<void()> &handler) const
    {
        if (handler)
            handler();
    }

    Connection *m_connection = nullptr;
    QString m_sql;
    Params m_params;
    QString m_updateTable;
    QStringList m_keyFields;
    bool m_updateTableGiven = false;
    QStringList m_readOnly;
    bool m_checkChangedCells = false;

    State m_state = State::Inactive;
    QVector<Field> m_fields;           // fields of the statement
    int m_dataFieldCount = 0;          // then lookups, then calculated ones
    QVector<Lookup> m_lookups;
    QVector<Calculated> m_calculated;
    std::vector<Record> m_records;
    QVector<int> m_visible; // record indexes in view order
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_editRecord = -1;             // record being inserted or altered
    int m_beforeInsert = -1;           // the current record when an insert began
    QVector<QVariant> m_editSaved;     // its values before alter
    std::function<bool(const RowView &)> m_filter;
    bool m_filtered = false;
    QStringList m_indexFields;
    bool m_inDatabaseOrder = false; // the rows being loaded came ordered
    QPointer<Dataset> m_master;
    QList<QPair<QString, QString>> m_masterLinks;
    QPointer<Dataset> m_linkMaster;
    QList<QPair<QString, QString>> m_linkFields;
    DatasetModel *m_model = nullptr;
    std::unique_ptr<Cursor> m_cursor; // the rows still to be read
    bool m_readFailed = false;        // a reading cut short, to be made again
    QTimer *m_reading = nullptr;
    // rows found by key while the rest are being read, and how many asked
    mutable QHash<QString, QVector<QVariant>> m_rowsOfKeys;
    mutable int m_keysAsked = 0;
    quint64 m_rowsVersion = 0;
    struct KeyIndex
    {
        int field;
        quint64 version; // of the rows it was built from
        QHash<QString, int> rows;
    };
    mutable std::vector<KeyIndex> m_keyIndexes;
};

// Several datasets written as one user action, through one transaction:
// a master listed before its details. Deletions run from the last dataset
// to the first (details before their masters), then alterations, then
// insertions from the first to the last (masters before details), each
// detail's new rows taking their link fields from the master as just
// written (see Dataset::setLinkFields). Stops at the first refusal
// (db::Error); what the inserts returned waits for mergeChangeLogs().
void writeChanges(Transaction &tx, const QList<Dataset *> &datasets);
// After the commit: every dataset takes its changes as the new state of its
// rows, and a detail's parameters follow its master's merged key.
void mergeChangeLogs(const QList<Dataset *> &datasets);
// After a rollback: every dataset forgets what the write returned; the
// changes stay pending.
void forgetWrites(const QList<Dataset *> &datasets);
// In a transaction of their own, retried on conflicts like every action,
// and merged; on a refusal the changes stay pending and db::Error is thrown.
void applyUpdates(const QList<Dataset *> &datasets);

} // namespace db

// Every user of a dataset may hand it to a grid.
#include "db/datasetmodel.h"
