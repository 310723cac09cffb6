// The grids of the datasets (gradedados.h) and the cell editors they open (delegadodados.h).

#include "app/delegadodados.h"
#include "app/gradedados.h"
#include "app/ligacaocampo.h"

#include "app/janela.h"
#include "app/planilha.h"
#include "db/dataset.h"
#include "db/documentformat.h"

#include <QActionEvent>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

namespace app {

// Chooses the cell editor from the kind of the dataset field behind the column: EditDecimal for
// Decimal and Double, EditData for Date, EditTexto otherwise. The field is looked up only when the
// model is a db::DatasetModel and its dataset has a field with the column's name. Otherwise campo
// keeps its default values and nome is left empty, so the adjustments made for a known field are
// skipped.
QWidget *DelegadoDados::createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const
{
    const QVariant v = indice.data(Qt::EditRole);
    auto *modelo = qobject_cast<const db::DatasetModel *>(indice.model());
    db::Field campo;
    QString nome;
    if (modelo) {
        nome = modelo->columns()[indice.column()].field;
        if (modelo->dataset()->hasField(nome))
            campo = modelo->dataset()->field(nome);
        else
            nome.clear();
    }
    const db::Field::Kind kind = campo.kind;
    const int largura = campo.length;
    if (kind == db::Field::Kind::Decimal || kind == db::Field::Kind::Double) {
        auto *e = new EditDecimal(pai);
        e->setFrame(false);
        // The column's header text becomes the editor's field name, and ajustaAoCampo runs only
        // when a real dataset field was found.
        e->setNomeDoCampo(indice.model()->headerData(indice.column(), Qt::Horizontal).toString());
        if (!nome.isEmpty())
            ajustaAoCampo(e, *modelo->dataset(), nome);
        return e;
    }
    if (kind == db::Field::Kind::Date) {
        auto *e = new EditData(pai);
        return e;
    }
    auto *e = new EditTexto(pai);
    e->setFrame(false);
    if (kind == db::Field::Kind::Integer)
        e->setValidator(nullptr);
    // The length limit applies only to Text and Char fields with a positive declared length. A
    // length of 40 limits typing to 40 characters; a length of 0 leaves it unlimited.
    if ((kind == db::Field::Kind::Text || kind == db::Field::Kind::Char) && largura > 0)
        e->setMaxLength(largura);
    return e;
}

// Fills the editor with the cell's edit value, testing the editor types in the same order
// createEditor creates them. A null or invalid value leaves the decimal editor empty (nullopt)
// rather than showing zero. Text is trimmed, so a padded Char value such as "AB   " opens as "AB".
void DelegadoDados::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    const QVariant v = indice.data(Qt::EditRole);
    if (auto *d = qobject_cast<EditDecimal *>(editor)) {
        d->setValor(v.isValid() && !v.isNull() ? std::optional(db::Decimal::fromVariant(v, d->decimais()))
                                               : std::nullopt);
    } else if (auto *dt = qobject_cast<EditData *>(editor)) {
        dt->setData(v.toDate());
    } else if (auto *t = qobject_cast<QLineEdit *>(editor)) {
        t->setText(v.toString().trimmed());
    }
}

// Writes the editor's value back to the model. An empty decimal, an invalid date and empty text
// are all stored as a null QVariant, not as zero or an empty string. The write runs inside
// protege, like the grid's other dataset-changing calls.
void DelegadoDados::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    protege([&] {
        if (auto *d = qobject_cast<EditDecimal *>(editor)) {
            const auto v = d->valor();
            modelo->setData(indice, v ? v->toVariant() : QVariant(), Qt::EditRole);
        } else if (auto *dt = qobject_cast<EditData *>(editor)) {
            modelo->setData(indice, dt->data().isValid() ? QVariant(dt->data()) : QVariant(), Qt::EditRole);
        } else if (auto *t = qobject_cast<QLineEdit *>(editor)) {
            modelo->setData(indice, t->text().isEmpty() ? QVariant() : QVariant(t->text()), Qt::EditRole);
        }
    });
}

// ---------------------------------------------------------------------------

GradeDados::GradeDados(QWidget *pai) : QTableView(pai)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts switched off; ajustaColunas turns the triggers on once the model has a column
    // that is not read-only.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // rows of one fixed height: a list of thousands of rows lays out at once
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font's line height plus 6 pixels of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    // By default the last column takes the leftover width; ajustaColunas switches this off when a
    // stretching column has been named.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new DelegadoDados(this));
    // Tab moves the focus out of the grid instead of moving from cell to cell.
    setTabKeyNavigation(false);
    // A double click on the empty space below the rows gives an invalid index and emits nothing.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            Q_EMIT duploClique();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        // The bounds check stops a click on a header section past the model's column list from
        // indexing out of range. The signal carries the field name, not the section number.
        if (auto *m = modelo(); m && s < m->columns().size())
            Q_EMIT tituloClicado(m->columns()[s].field);
    });
    // The separator and the export action go into the widget's own action list, which
    // contextMenuEvent shows and actionEvent keeps in order.
    m_separador = new QAction(this);
    m_separador->setSeparator(true);
    m_exportar = new QAction(QStringLiteral("Exportar para planilha (CSV)…"), this);
    m_exportar->setObjectName(QStringLiteral("Exportar_Planilha"));
    connect(m_exportar, &QAction::triggered, this, [this] { protege([this] { exportaParaPlanilha(this); }); });
    addAction(m_separador);
    addAction(m_exportar);
}

void GradeDados::contextMenuEvent(QContextMenuEvent *evento)
{
    // the window's actions, if any, then the export (a leading separator
    // is not drawn)
    QMenu::exec(actions(), evento->globalPos(), nullptr, this);
}

// Moves every newly added action ahead of the export pair. If a window adds action A, the list
// [sep, export, A] becomes [A, sep, export]. The re-adding raises new ActionAdded events for the
// separator and the export action, which the first two tests skip. The test that export is already
// last stops any further reordering.
void GradeDados::actionEvent(QActionEvent *evento)
{
    QTableView::actionEvent(evento);
    // the window's own actions come first, the export last
    if (evento->type() == QEvent::ActionAdded && evento->action() != m_separador && evento->action() != m_exportar
        && actions().constLast() != m_exportar) {
        removeAction(m_separador);
        removeAction(m_exportar);
        addAction(m_separador);
        addAction(m_exportar);
    }
}

// m_dataset is a QPointer, so it reads null once the dataset is destroyed, and the grid then
// reports no model.
db::DatasetModel *GradeDados::modelo() const
{
    return m_dataset ? m_dataset->model() : nullptr;
}

// ds must not be null because it is dereferenced at once. During each structural change of the
// model, from its about-to signal to its done signal, m_mudando is raised. Any currentRowChanged
// the view fires in that time is ignored, and when the change ends the view is moved to the
// dataset's row instead.
void GradeDados::setDataset(db::Dataset *ds)
{
    m_dataset = ds;
    setModel(ds->model());
    // While the rows change, the view moves its current row by itself; that
    // must not move the dataset (it would post the row being edited).
    auto *m = ds->model();
    auto inicio = [this] { ++m_mudando; };
    auto fim = [this] {
        // The counter never goes below zero, even if an end signal arrives without a matching
        // begin.
        if (m_mudando > 0)
            --m_mudando;
        // segueDataset acts only once the counter is back to zero, so with nested changes only the
        // outermost end realigns the view.
        segueDataset();
    };
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, inicio);
    connect(m, &QAbstractItemModel::rowsInserted, this, fim);
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, inicio);
    connect(m, &QAbstractItemModel::rowsRemoved, this, fim);
    connect(m, &QAbstractItemModel::layoutAboutToBeChanged, this, inicio);
    connect(m, &QAbstractItemModel::layoutChanged, this, fim);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, inicio);
    connect(m, &QAbstractItemModel::modelReset, this, fim);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // A row move is not sent back to the dataset when segueDataset caused it
                // (m_sincronizando), when a model change is in progress, or when there is no
                // dataset. This keeps the two sides from driving each other in a loop.
                if (m_sincronizando || m_mudando > 0 || !m_dataset || !atual.isValid())
                    return;
                // The dataset moves only on a real change of row. If it stays where it was, the
                // segueDataset call that follows puts the view back on the dataset's row.
                if (atual.row() != m_dataset->recNo())
                    protege([&] { m_dataset->setRecNo(atual.row()); });
                segueDataset();
            });
    connect(ds, &db::Dataset::scrolled, this, &GradeDados::segueDataset);
    connect(ds, &db::Dataset::rowsChanged, this, &GradeDados::segueDataset);
    connect(ds, &db::Dataset::opened, this, [this] {
        ajustaColunas();
        segueDataset();
    });
    // Columns are resized again on every model reset, as well as on opened above.
    connect(ds->model(), &QAbstractItemModel::modelReset, this, &GradeDados::ajustaColunas);
    // Sizes and aligns once now, for a dataset that is already open.
    ajustaColunas();
    segueDataset();
}

// Widths are in characters, converted with the advance of '0' in the grid's font plus 12 pixels.
// With a 7-pixel '0', a 10-character date column gets 82 pixels. A named elastic column that
// exists in the model stretches, and the last-section stretch is switched off; otherwise the last
// section stretches. The grid becomes editable by double click, the edit key or any key as soon as
// one column is not read-only.
void GradeDados::ajustaColunas()
{
    auto *m = modelo();
    if (!m)
        return;
    const int ch = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int elastica = m_elastica.isEmpty() ? -1 : m->columnOf(m_elastica);
    horizontalHeader()->setStretchLastSection(elastica < 0);
    bool editavel = false;
    for (int i = 0; i < m->columns().size(); ++i) {
        const auto &c = m->columns()[i];
        horizontalHeader()->setSectionResizeMode(i, i == elastica ? QHeaderView::Stretch : QHeaderView::Interactive);
        setColumnWidth(i, larguraDaColuna(i) * ch + 12);
        if (!c.readOnly)
            editavel = true;
    }
    setEditTriggers(editavel ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
}

// Assumes a model is set, because modelo() is dereferenced, and that coluna is in range. The
// result is never below the title's length plus two. For a document column it is also never below
// the length of the document's last pattern plus two. A 5-letter title gives 7, so a declared
// width of 4 is raised to 7.
int GradeDados::larguraDaColuna(int coluna) const
{
    const db::DatasetModel::Column &c = modelo()->columns()[coluna];
    // a title is never cut ("PG PRODUTOS" over a one-letter flag), nor a
    // tax number or telephone shown with its punctuation
    int titulo = static_cast<int>(c.title.size()) + 2;
    const db::Document documento = db::documentOfColumn(c.field);
    if (documento != db::Document::None)
        titulo = std::max(titulo, static_cast<int>(db::documentPatterns(documento).constLast().size()) + 2);
    // A declared width overrides the field's kind, but not the title minimum.
    if (c.width > 0)
        return std::max(c.width, titulo);
    // what its values take: a date, an amount with its points, a code, a
    // text up to a sensible width; never less than its title
    int largura = 10;
    const db::Dataset *ds = m_dataset;
    if (ds && ds->hasField(c.field)) {
        const db::Field &f = ds->field(c.field);
        switch (f.kind) {
        case db::Field::Kind::Date:
            largura = 10;
            break;
        case db::Field::Kind::Decimal:
        case db::Field::Kind::Double:
            largura = 12;
            break;
        case db::Field::Kind::Integer:
            largura = 6;
            break;
        case db::Field::Kind::Text:
        case db::Field::Kind::Char:
            // Text columns follow their declared length but stay between 2 and 30 characters: a
            // 60-character field gets 30, and a 1-character flag gets 2 before the title minimum
            // is applied.
            largura = std::clamp(f.length, 2, 30);
            break;
        default:
            break;
        }
        // A check-box column takes 3 characters, whatever its field kind.
        if (c.checkBox)
            largura = 3;
    }
    return std::max(largura, titulo);
}

QSize GradeDados::sizeHint() const
{
    // wide enough for every column
    QSize s = QTableView::sizeHint();
    // The scroll bar's width is counted even when the bar is hidden, and the result is never below
    // QTableView's own hint.
    int largura = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (verticalHeader()->isVisible())
        largura += verticalHeader()->sizeHint().width();
    for (int i = 0; model() && i < model()->columnCount(); ++i) {
        if (!isColumnHidden(i))
            largura += columnWidth(i);
    }
    s.setWidth(std::max(s.width(), largura));
    return s;
}

// Resizes at once, so the choice takes effect even after the dataset has been set.
void GradeDados::setColunaElastica(const QString &campo)
{
    m_elastica = campo;
    ajustaColunas();
}

QString GradeDados::campoAtual() const
{
    auto *m = modelo();
    const QModelIndex i = currentIndex();
    if (!m || !i.isValid() || i.column() >= m->columns().size())
        return {};
    return m->columns()[i.column()].field;
}

// indexWidget returns the editor open on the current cell. commitData sends its value through the
// delegate's setModelData, and closeEditor with NoHint closes it without moving to another cell.
void GradeDados::confirmaEdicao()
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The row is the view's current row or, when there is none, the dataset's record number. An
// unknown field, a negative row or a row past the model's rows leaves the cursor where it is.
void GradeDados::vaiParaColuna(const QString &campo)
{
    auto *m = modelo();
    if (!m)
        return;
    const int coluna = m->columnOf(campo);
    const int linha = currentIndex().isValid() ? currentIndex().row() : (m_dataset ? m_dataset->recNo() : -1);
    if (coluna < 0 || linha < 0 || linha >= m->rowCount())
        return;
    setCurrentIndex(m->index(linha, coluna));
}

// An editor open in a cell is a descendant of the view, so typing into a cell also counts as
// having the focus.
bool GradeDados::temFoco() const
{
    QWidget *foco = QApplication::focusWidget();
    return foco && (foco == this || isAncestorOf(foco));
}

// Puts the view's current cell on the dataset's record, keeping the current column (or column 0
// when there is none). It does nothing during a model change, when the dataset has no record
// (recNo below 0), or when the view is already on that row. m_sincronizando is raised around
// setCurrentIndex so the currentRowChanged handler does not send this move back to the dataset.
void GradeDados::segueDataset()
{
    if (!m_dataset || !selectionModel() || m_mudando > 0)
        return;
    const int linha = m_dataset->recNo();
    const QModelIndex atual = currentIndex();
    if (linha < 0 || (atual.isValid() && atual.row() == linha))
        return;
    m_sincronizando = true;
    const int coluna = atual.isValid() ? atual.column() : 0;
    setCurrentIndex(model()->index(linha, coluna));
    m_sincronizando = false;
}

} // namespace app
