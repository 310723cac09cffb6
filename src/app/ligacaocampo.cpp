/*
 * Ties input widgets to one field of a dataset in both directions. Each liga function builds a
 * LigacaoCampo owned by the widget, with a show function (value to widget) and a read function
 * (widget to value). It also connects the widget's own edit signal to editado, so typed changes
 * reach the row at once, while aboutToPost writes the widget once more before posting. The
 * dataset's open, close, scroll, state, row and value signals refresh the widget through atualiza,
 * and the flags m_mostrando and m_gravando keep the two directions from feeding each other. The
 * decimal helpers size an EditDecimal from the declaration of its field or column.
 */
#include "app/ligacaocampo.h"

#include "app/campoescolha.h"
#include "app/combolookup.h"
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

LigacaoCampo::LigacaoCampo(QWidget *widget, db::Dataset *dataset, const QString &campo,
                           std::function<void(const QVariant &)> mostra, std::function<QVariant()> le)
    : QObject(widget), m_dataset(dataset), m_campo(campo), m_mostra(std::move(mostra)), m_le(std::move(le))
{
    // The fixed object name is how ligacaoDe finds the tie among the widget's direct children.
    setObjectName(QStringLiteral("ligacao"));
    // aoAbrir runs before atualiza so that limits such as a maximum length are in place before the
    // value is shown.
    connect(dataset, &db::Dataset::opened, this, [this] {
        if (aoAbrir)
            aoAbrir();
        atualiza();
    });
    connect(dataset, &db::Dataset::closed, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::scrolled, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::stateChanged, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::rowsChanged, this, &LigacaoCampo::atualiza);
    // Only a change to this tie's own field, compared ignoring case, refreshes the widget, and not
    // while grava is writing it.
    connect(dataset, &db::Dataset::valueChanged, this, [this](const QString &f) {
        if (!m_gravando && f.compare(m_campo, Qt::CaseInsensitive) == 0)
            atualiza();
    });
    // The widget's value reaches the row just before posting even when its edit signal never
    // fired, for example a value set in code.
    connect(dataset, &db::Dataset::aboutToPost, this, &LigacaoCampo::grava);
    // A dataset that is already open emits no opened signal; the queued call runs the same setup
    // after the constructor returns, by which time liga has assigned aoAbrir.
    if (dataset->isActive()) {
        QMetaObject::invokeMethod(this, [this] {
            if (aoAbrir)
                aoAbrir();
            atualiza();
        }, Qt::QueuedConnection);
    }
}

void LigacaoCampo::atualiza()
{
    // Skipped while grava writes, so the echo of setValue does not overwrite the widget with the
    // value it just supplied.
    if (!m_dataset || m_gravando)
        return;
    m_mostrando = true;
    QVariant v;
    // An inactive dataset, an unknown field or an empty set gives an invalid QVariant, which each
    // show function turns into an empty widget.
    if (m_dataset->isActive() && m_dataset->hasField(m_campo) && !m_dataset->isEmpty())
        v = m_dataset->value(m_campo);
    // Setting a widget may emit the signal that calls editado; m_mostrando makes grava return
    // early, so showing a value never writes it back.
    m_mostra(v);
    m_mostrando = false;
}

void LigacaoCampo::grava()
{
    // Label ties have no read function and never write; the others write only while the dataset is
    // inserting or altering a row.
    if (!m_le || !m_dataset || m_mostrando || !m_dataset->isEditing() || !m_dataset->hasField(m_campo))
        return;
    m_gravando = true;
    // The flag is cleared on both paths so that a throwing setValue does not leave the tie
    // ignoring later refreshes.
    try {
        m_dataset->setValue(m_campo, m_le());
    } catch (...) {
        m_gravando = false;
        throw;
    }
    m_gravando = false;
}

LigacaoCampo *ligacaoDe(QWidget *widget)
{
    return widget ? widget->findChild<LigacaoCampo *>(QStringLiteral("ligacao"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

namespace {

int larguraDoCampo(db::Dataset *ds, const QString &campo)
{
    if (!ds->isActive() || !ds->hasField(campo))
        return 0;
    const db::Field &f = ds->field(campo);
    // Only text and char columns give a length; 0 means no limit, and the text edit then keeps its
    // own maximum length.
    return (f.kind == db::Field::Kind::Text || f.kind == db::Field::Kind::Char) ? f.length : 0;
}

} // namespace

LigacaoCampo *liga(EditTexto *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo,
        [edit](const QVariant &v) {
            QString t = v.toString();
            if (t != edit->text())
                edit->setText(t);
        },
        [edit]() -> QVariant { return edit->text(); });
    l->aoAbrir = [edit, ds, campo] {
        if (const int n = larguraDoCampo(ds, campo))
            edit->setMaxLength(n);
    };
    QObject::connect(edit, &QLineEdit::textEdited, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(EditDecimal *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo,
        [edit](const QVariant &v) {
            // A null or missing value shows as an empty edit, not as zero.
            if (!v.isValid() || v.isNull())
                edit->setValor(std::nullopt);
            else
                edit->setValor(db::Decimal::fromVariant(v, edit->decimais()));
        },
        [edit]() -> QVariant {
            // An empty edit goes back to the row as a null value.
            const auto v = edit->valor();
            return v ? v->toVariant() : QVariant();
        });
    l->aoAbrir = [edit, ds, campo] {
        if (ds->hasField(campo))
            ajustaAoCampo(edit, *ds, campo);
    };
    QObject::connect(edit, &QLineEdit::textEdited, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

namespace {

// The decimals and the range of a decimal edit from the declaration of the
// field its value goes into.
void ajustaAoTipo(EditDecimal *edit, const db::Field &f, db::Connection *conexao, bool decimaisDoCampo)
{
    if (f.kind == db::Field::Kind::Decimal) {
        if (decimaisDoCampo)
            edit->setDecimais(f.scale);
        // a NUMERIC is kept in a 16-, 32- or 64-bit integer; the database
        // refuses what is beyond its declared precision
        int digitos = f.length <= 2 ? 4 : f.length <= 4 ? 9 : 18;
        // The database's own precision can only narrow the storage's count: a length of 4 gives 9
        // digits, and a precision of 5 reported by the connection lowers it to 5.
        if (conexao) {
            try {
                digitos = std::min(digitos, conexao->numericPrecision(f));
            } catch (const db::Error &) {
                // not known now: the storage's range, the database refuses the rest
            }
        }
        edit->setDigitos(digitos);
    } else if (f.kind == db::Field::Kind::Double) {
        // The decimals are left as the edit has them; only the digit count follows the type.
        edit->setDigitos(15);
    }
}

} // namespace

void ajustaAoCampo(EditDecimal *edit, const db::Dataset &ds, const QString &campo, bool decimaisDoCampo)
{
    ajustaAoTipo(edit, ds.field(campo), ds.connection(), decimaisDoCampo);
}

void ajustaAColuna(EditDecimal *edit, db::Connection *conexao, const QString &tabela, const QString &coluna,
                   bool decimaisDaColuna)
{
    // Without a connection nothing is asked and the edit keeps its present range.
    if (!conexao)
        return;
    try {
        ajustaAoTipo(edit, conexao->column(tabela, coluna), conexao, decimaisDaColuna);
    } catch (const db::Error &) {
        // the database out of reach: the edit keeps its range, and the
        // database refuses what its column cannot hold
    }
}

LigacaoCampo *liga(EditData *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo, [edit](const QVariant &v) { edit->setData(v.toDate()); },
        [edit]() -> QVariant {
            const QDate d = edit->data();
            // A date left blank or invalid is stored as null.
            return d.isValid() ? QVariant(d) : QVariant();
        });
    QObject::connect(edit, &EditData::dataAlterada, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(EditMascara *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo, [edit](const QVariant &v) { edit->setDigitos(v.toString().trimmed()); },
        [edit]() -> QVariant {
            const QString d = edit->digitos();
            // An edit with no digits typed stores null rather than an empty string.
            return d.isEmpty() ? QVariant() : QVariant(d);
        });
    QObject::connect(edit, &QLineEdit::textEdited, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(CaixaSN *caixa, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        caixa, ds, campo, [caixa](const QVariant &v) { caixa->setValorSN(v.toString()); },
        [caixa]() -> QVariant { return caixa->valorSN(); });
    QObject::connect(caixa, &QCheckBox::clicked, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(QComboBox *lista, db::Dataset *ds, const QString &campo, int prefixo)
{
    auto *l = new LigacaoCampo(
        lista, ds, campo,
        [lista, prefixo](const QVariant &v) {
            const QString valor = v.toString().trimmed();
            int achado = -1;
            // An empty stored value matches no item; with prefixo 2, the item "SP - Sul" has the
            // key "SP" and is chosen for a stored "SP".
            for (int i = 0; i < lista->count() && !valor.isEmpty(); ++i) {
                const QString item = lista->itemText(i);
                const QString chave = prefixo > 0 ? item.left(prefixo).trimmed() : item;
                if (chave == valor) {
                    achado = i;
                    break;
                }
            }
            // An editable list with no matching item shows the stored value as its text; a fixed
            // one shows no item chosen.
            if (achado < 0 && lista->isEditable())
                lista->setEditText(valor);
            lista->setCurrentIndex(achado);
        },
        [lista, prefixo]() -> QVariant {
            // A fixed list with nothing chosen stores null; an editable one stores whatever text
            // is typed.
            if (lista->currentIndex() < 0 && !lista->isEditable())
                return {};
            const QString t = lista->currentText();
            if (t.isEmpty())
                return {};
            // The stored prefix is not trimmed, while the show function compares trimmed prefixes.
            return prefixo > 0 ? t.left(prefixo) : t;
        });
    QObject::connect(lista, &QComboBox::activated, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(QLabel *rotulo, db::Dataset *ds, const QString &campo, const QString &formato)
{
    return new LigacaoCampo(
        rotulo, ds, campo,
        [rotulo, formato](const QVariant &v) {
            // Decimals always go through formatNumber, even with an empty format; doubles only
            // when a format is given; dates as day, month and year.
            if (v.metaType() == QMetaType::fromType<db::Decimal>())
                rotulo->setText(db::formatNumber(v.value<db::Decimal>(), formato));
            else if (v.metaType().id() == QMetaType::Double && !formato.isEmpty())
                rotulo->setText(db::formatNumber(v.toDouble(), formato));
            else if (v.metaType().id() == QMetaType::QDate)
                rotulo->setText(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            else
                rotulo->setText(v.toString());
        },
        nullptr); // shows the value, never writes it
}

LigacaoCampo *ligaImagem(QLabel *imagem, db::Dataset *ds, const QString &campo)
{
    imagem->setScaledContents(true);
    return new LigacaoCampo(
        imagem, ds, campo,
        [imagem](const QVariant &v) {
            QPixmap p;
            if (v.isValid() && !v.isNull())
                p.loadFromData(v.toByteArray());
            imagem->setPixmap(p);
            // The raw bytes are kept on the label so that the read function returns exactly what
            // was loaded, not the pixmap encoded again.
            imagem->setProperty("bytes", v.toByteArray());
        },
        [imagem]() -> QVariant {
            const QByteArray b = imagem->property("bytes").toByteArray();
            return b.isEmpty() ? QVariant() : QVariant(b);
        });
}

QString textoDoCampo(const QWidget *campo)
{
    if (auto *e = qobject_cast<const QLineEdit *>(campo))
        return e->text();
    if (auto *d = qobject_cast<const EditData *>(campo))
        return d->texto();
    if (auto *c = qobject_cast<const QComboBox *>(campo))
        return c->currentText();
    if (auto *k = qobject_cast<const CampoEscolha *>(campo))
        return k->texto();
    if (auto *l = qobject_cast<const QLabel *>(campo))
        return l->text();
    return {};
}

void ligaBusca(QLineEdit *busca, db::Dataset *ds, const QString &campo)
{
    // An empty text never moves the row; a failure of locate goes through protege instead of
    // escaping the signal handler.
    QObject::connect(busca, &QLineEdit::textChanged, ds, [ds, campo](const QString &t) {
        if (!t.isEmpty() && ds->isActive())
            protege([&] { ds->locate(campo, t, true, true); });
    });
}

} // namespace app
