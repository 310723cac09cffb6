#pragma once

#include <QPointer>
#include <QTableView>

namespace db {
class Dataset;
class DatasetModel;
} // namespace db

namespace app {

// The grid of a dataset: whole rows selected, the current row following
// the dataset both ways, check-box columns for "S"/"N", read-only unless a
// column says otherwise. Its context menu ends with "Exportar para planilha
// (CSV)…" after the window's own actions; a window that pops a menu of its
// own (Qt::CustomContextMenu) adds acaoExportar() to it.
class GradeDados : public QTableView
{
    Q_OBJECT

public:
    explicit GradeDados(QWidget *pai = nullptr);
    QAction *acaoExportar() const { return m_exportar; }
    virtual void setDataset(db::Dataset *ds);
    db::Dataset *dataset() const { return m_dataset; }
    db::DatasetModel *modelo() const;
    // Widths of the columns in characters, from the model's columns; a
    // column without one gets what its values take.
    void ajustaColunas();
    // Wide enough to show every column.
    QSize sizeHint() const override;
    // The column that takes the width the others leave (a chooser's name);
    // the last one does when none is given.
    void setColunaElastica(const QString &campo);

    // The cursor and the cell being typed (rows typed into a grid: see
    // GradeLancamento).
    // The field of the current column; empty when there is none.
    QString campoAtual() const;
    // The text of the cell being typed goes into the row (which starts being
    // edited) and the cell closes; nothing happens when no cell is open.
    void confirmaEdicao();
    // Puts the cursor on the field's column in the current row.
    void vaiParaColuna(const QString &campo);
    // The grid or the cell being typed has the focus.
    bool temFoco() const;

Q_SIGNALS:
    void duploClique();
    void tituloClicado(const QString &campo);

protected:
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void actionEvent(QActionEvent *evento) override;

private:
    void segueDataset();
    int larguraDaColuna(int coluna) const;

    QAction *m_separador;
    QAction *m_exportar;

    QPointer<db::Dataset> m_dataset;
    QString m_elastica;
    bool m_sincronizando = false;
    int m_mudando = 0;
};

} // namespace app
