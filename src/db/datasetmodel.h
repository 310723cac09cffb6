#pragma once

#include "db/dataset.h"
#include "db/numberformat.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QMap>

#include <functional>

namespace db {

// The rows of a dataset as a table for grids. Columns are the dataset's
// fields unless the window lists its own (with titles); check-box columns
// show "S" as ticked. Numbers are right-aligned and shown with their
// column's decimals ("18,00", a price of three decimals "9,500") unless the
// column has a format of its own; tax numbers, postal codes and telephones
// (CPF, CNPJ, CPF_CGC, CEP, TELEFONE, FONE) with their punctuation.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        Column(QString f = {}, QString t = {}, int w = 0) : field(std::move(f)), title(std::move(t)), width(w) {}
        // A column shown as a check box ("S" ticked), editable when asked.
        static Column check(QString f, QString t, bool editable = false)
        {
            Column c(std::move(f), std::move(t));
            c.checkBox = true;
            c.readOnly = !editable;
            return c;
        }
        // A column shown with a display format ("#,##0.00", ",0.###").
        static Column formatted(QString f, QString t, QString fmt)
        {
            Column c(std::move(f), std::move(t));
            c.format = std::move(fmt);
            return c;
        }
        // A code that stands for a name, shown with it: "P - PRIMÁRIO".
        static Column named(QString f, QString t, QMap<QString, QString> names, int w = 0)
        {
            Column c(std::move(f), std::move(t), w);
            c.names = std::move(names);
            return c;
        }
        QString field;
        QString title;
        int width = 0;           // characters; 0 = the model decides
        bool checkBox = false;   // "S"/"N" shown and toggled as a check box
        bool readOnly = true;
        QString format;          // display format: "#,##0.00", ",0.###", "dd/MM/yyyy"
        Qt::Alignment alignment = {};
        QMap<QString, QString> names; // code -> name shown beside it
    };

    explicit DatasetModel(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    void setColumns(const QVector<Column> &columns);
    const QVector<Column> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;
    // Default display format of a field wherever the model shows it.
    void setFieldFormat(const QString &field, const QString &format);
    // The colour of a row's texts (a note past its due date in red); an
    // invalid colour leaves the grid's own.
    void setRowForeground(std::function<QColor(const RowView &row)> colour) { m_rowForeground = std::move(colour); }

    // The rows read so far (see Dataset::isComplete()).
    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Text of a value as the grid shows it.
    QString displayText(const QVariant &value, const Field *field, const QString &format) const;

private:
    friend class Dataset;
    // Columns of every field, unless the window gave its own.
    void defaultColumns();

    Dataset *m_dataset;
    QVector<Column> m_columns;
    bool m_columnsGiven = false;
    QHash<QString, QString> m_formats;
    std::function<QColor(const RowView &)> m_rowForeground;
};

} // namespace db
