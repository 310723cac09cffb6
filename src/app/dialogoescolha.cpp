/*
 * A modal chooser over a dataset. A search box sits above a grid bound to the dataset, and typing
 * locates rows in the first text column. The dialog's event filter passes Enter and the moving
 * keys through teclaDaBusca, so the dataset's current row moves while the typing stays in the box.
 * escolheNaLista opens the dataset if needed, puts it on the current key, runs the dialog and
 * reads the key of whatever row the dataset is on when accepted.
 */
#include "app/dialogoescolha.h"

#include "app/gradedados.h"
#include "app/janela.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QBuffer>
#include <QFocusEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
// ---------------------------------------------------------------------------

bool teclaDaBusca(const QKeyEvent *tecla, GradeDados *lista, const std::function<void()> &escolhe)
{
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        escolhe();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // the list moves as if it had the focus; the typing goes on
        db::Dataset *ds = lista->dataset();
        if (!ds || !ds->isActive() || ds->isEmpty())
            return true;
        // Page size is the visible rows minus one, at least 1; a 300 px viewport with 25 px rows
        // gives 12 - 1 = 11. The inner max guards against a zero row height.
        const int pagina = std::max(1, lista->viewport()->height() / std::max(1, lista->verticalHeader()->defaultSectionSize()) - 1);
        const int passo = tecla->key() == Qt::Key_Down ? 1
                          : tecla->key() == Qt::Key_Up ? -1
                          : tecla->key() == Qt::Key_PageDown ? pagina
                                                             : -pagina;
        // Clamped to the first and last row, so Up on the first row or Page Down near the end
        // stays in range; an empty dataset returned above, so recordCount() - 1 is at least 0.
        ds->setRecNo(std::clamp(ds->recNo() + passo, 0, ds->recordCount() - 1));
        return true;
    }
    default:
        return false;
    }
}

DialogoEscolha::DialogoEscolha(db::Dataset *lista, const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                               QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoEscolha"));
    setWindowTitle(titulo);
    resize(640, 440);
    auto *v = new QVBoxLayout(this);
    m_busca = new EditTexto(this);
    m_busca->setObjectName(QStringLiteral("Busca"));
    m_busca->setPlaceholderText(QStringLiteral("Procurar"));
    v->addWidget(m_busca);
    m_grade = new GradeDados(this);
    m_grade->setObjectName(QStringLiteral("Grade"));
    QVector<db::DatasetModel::Column> cols;
    for (const auto &c : colunas)
        cols.append(db::DatasetModel::Column(c.campo, c.titulo));
    // the dialog shows its own columns without disturbing other users of
    // the same dataset's model
    m_grade->setDataset(lista);
    // With no columns given, the model keeps the columns it already has.
    if (!cols.isEmpty())
        lista->model()->setColumns(cols);
    v->addWidget(m_grade, 1);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancela"));
    v->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grade, &GradeDados::duploClique, this, &QDialog::accept);
    // the search goes over the first text column (a code column is skipped)
    QString campoBusca;
    for (const auto &c : colunas) {
        // An inactive dataset has no fields to inspect, so no column is picked here and the
        // fallback below applies.
        if (!lista->isActive() || !lista->hasField(c.campo))
            continue;
        const db::Field::Kind k = lista->field(c.campo).kind;
        if (k == db::Field::Kind::Text || k == db::Field::Kind::Char) {
            campoBusca = c.campo;
            break;
        }
    }
    if (campoBusca.isEmpty())
        campoBusca = colunas.size() > 1 ? colunas[1].campo : (colunas.isEmpty() ? QString() : colunas[0].campo);
    connect(m_busca, &QLineEdit::textChanged, this, [lista, campoBusca](const QString &t) {
        // Empty text does nothing, so clearing the box leaves the list on its current row.
        if (!t.isEmpty() && !campoBusca.isEmpty())
            protege([&] { lista->locate(campoBusca, t, true, true); });
    });
    // the name (the column searched) takes the width the others leave
    m_grade->setColunaElastica(campoBusca);
    m_busca->installEventFilter(this);
    // The grid takes the focus first; the filter acts only on key presses that reach the search
    // box.
    m_grade->setFocus();
}

bool DialogoEscolha::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses on the search box are intercepted; keys teclaDaBusca does not take go on
    // into the box as typing.
    if (objeto == m_busca && evento->type() == QEvent::KeyPress
        && teclaDaBusca(static_cast<QKeyEvent *>(evento), m_grade, [this] { accept(); }))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

std::optional<QVariant> escolheNaLista(db::Dataset *lista, const QString &campoChave, const QVariant &atual,
                                       const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                                       QWidget *pai)
{
    // Opened when closed, so locate and the dialog have rows to work on.
    if (!lista->isActive())
        lista->open();
    // A null or invalid key skips locate, leaving the dataset on the row it was on.
    if (atual.isValid() && !atual.isNull())
        lista->locate(campoChave, atual);
    DialogoEscolha d(lista, titulo, colunas, pai);
    // Cancel or an empty dataset gives nullopt; otherwise the key of the row the grid and the
    // search box left current.
    if (d.exec() != QDialog::Accepted || lista->isEmpty())
        return std::nullopt;
    return lista->value(campoChave);
}

} // namespace app
