/*
 * Ties input widgets to one field of a db::Dataset, and provides the key-picking widgets and
 * selection dialog those ties use. Each liga overload, and ligaImagem, creates a LigacaoCampo
 * owned by the widget. The tie gets a function that shows a field value and, except for the
 * text-label tie, one that reads the widget back. The dataset's signals drive the showing, and its
 * aboutToPost signal drives the writing, with the m_mostrando and m_gravando flags keeping the two
 * directions from feeding each other. CampoEscolha, ComboLookup and DialogoEscolha pick keys from
 * a second dataset, and escolheNaLista runs the dialog and returns the key chosen.
 */
#include "app/camposdb.h"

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
    // The fixed object name is what ligacaoDe looks for among the widget's direct children.
    setObjectName(QStringLiteral("ligacao"));
    // aoAbrir runs before atualiza on every open, so limits taken from the field declaration, such
    // as a maximum length, are in place before the value is shown.
    connect(dataset, &db::Dataset::opened, this, [this] {
        if (aoAbrir)
            aoAbrir();
        atualiza();
    });
    connect(dataset, &db::Dataset::closed, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::scrolled, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::stateChanged, this, &LigacaoCampo::atualiza);
    connect(dataset, &db::Dataset::rowsChanged, this, &LigacaoCampo::atualiza);
    // Only a change to this tie's own field, compared without case, refreshes the widget, and a
    // change made by this tie while writing is skipped, so the widget is not rewritten with its
    // own value.
    connect(dataset, &db::Dataset::valueChanged, this, [this](const QString &f) {
        if (!m_gravando && f.compare(m_campo, Qt::CaseInsensitive) == 0)
            atualiza();
    });
    // The widget's value goes into the record just before the dataset posts, so the record is
    // saved with what is on screen even when no edit signal fired.
    connect(dataset, &db::Dataset::aboutToPost, this, &LigacaoCampo::grava);
    if (dataset->isActive()) {
        // Queued because the liga functions set aoAbrir only after this constructor returns; run
        // at once, an already open dataset would be shown without the field's limits.
        QMetaObject::invokeMethod(this, [this] {
            if (aoAbrir)
                aoAbrir();
            atualiza();
        }, Qt::QueuedConnection);
    }
}

void LigacaoCampo::atualiza()
{
    // While grava is writing, the dataset's signals would call back here and overwrite the widget
    // with the value being taken from it.
    if (!m_dataset || m_gravando)
        return;
    // m_mostrando tells grava that the widget is being filled by code, not by the user, so nothing
    // is written back meanwhile.
    m_mostrando = true;
    // An invalid value reaches m_mostra when the dataset is closed, lacks the field or has no
    // rows, so the widget is cleared instead of keeping the previous record's value.
    QVariant v;
    if (m_dataset->isActive() && m_dataset->hasField(m_campo) && !m_dataset->isEmpty())
        v = m_dataset->value(m_campo);
    m_mostra(v);
    m_mostrando = false;
}

void LigacaoCampo::grava()
{
    // Nothing is written for a tie without a reader, while the widget is being filled, outside
    // insert or edit, or when the dataset has no such field.
    if (!m_le || !m_dataset || m_mostrando || !m_dataset->isEditing() || !m_dataset->hasField(m_campo))
        return;
    // m_gravando is cleared on both paths, and an exception from the reader or from setValue still
    // propagates.
    m_gravando = true;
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
    // Returns null for a null widget or one without a tie; only direct children are searched, so a
    // tie on a child widget is not found from its parent.
    return widget ? widget->findChild<LigacaoCampo *>(QStringLiteral("ligacao"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

namespace {

// Gives the declared length of text and char fields, and 0 for any other kind or when the dataset
// is closed or lacks the field; callers treat 0 as no limit.
int larguraDoCampo(db::Dataset *ds, const QString &campo)
{
    if (!ds->isActive() || !ds->hasField(campo))
        return 0;
    const db::Field &f = ds->field(campo);
    return (f.kind == db::Field::Kind::Text || f.kind == db::Field::Kind::Char) ? f.length : 0;
}

} // namespace

LigacaoCampo *liga(EditTexto *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo,
        [edit](const QVariant &v) {
            // Comparing first keeps the edit's cursor and selection when a refresh brings back the
            // text it already has, since setText moves the cursor to the end.
            QString t = v.toString();
            if (t != edit->text())
                edit->setText(t);
        },
        [edit]() -> QVariant { return edit->text(); });
    l->aoAbrir = [edit, ds, campo] {
        // Only a positive length is applied, so a non-text field leaves the edit's own maximum
        // alone.
        if (const int n = larguraDoCampo(ds, campo))
            edit->setMaxLength(n);
    };
    // textEdited fires on user typing and not on setText, so showing a value does not count as an
    // edit.
    QObject::connect(edit, &QLineEdit::textEdited, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(EditDecimal *edit, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        edit, ds, campo,
        [edit](const QVariant &v) {
            // A null or missing value empties the edit; any other value is converted at the edit's
            // current number of decimals.
            if (!v.isValid() || v.isNull())
                edit->setValor(std::nullopt);
            else
                edit->setValor(db::Decimal::fromVariant(v, edit->decimais()));
        },
        [edit]() -> QVariant {
            const auto v = edit->valor();
            // An empty edit goes back as null, not as zero.
            return v ? v->toVariant() : QVariant();
        });
    l->aoAbrir = [edit, ds, campo] {
        // The check keeps ajustaAoCampo from asking for a field the dataset does not have.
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
        if (conexao) {
            try {
                // std::min lets the connection narrow the count but never raise it above what the
                // storage holds.
                digitos = std::min(digitos, conexao->numericPrecision(f));
            } catch (const db::Error &) {
                // not known now: the storage's range, the database refuses the rest
            }
        }
        edit->setDigitos(digitos);
    } else if (f.kind == db::Field::Kind::Double) {
        // A double gets 15 digits and keeps its decimals; any other kind leaves the edit
        // untouched.
        edit->setDigitos(15);
    }
}

} // namespace

void ajustaAoCampo(EditDecimal *edit, const db::Dataset &ds, const QString &campo, bool decimaisDoCampo)
{
    // The declaration comes from the dataset's own field list; the connection only refines the
    // precision.
    ajustaAoTipo(edit, ds.field(campo), ds.connection(), decimaisDoCampo);
}

void ajustaAColuna(EditDecimal *edit, db::Connection *conexao, const QString &tabela, const QString &coluna,
                   bool decimaisDaColuna)
{
    // Without a connection nothing is looked up, and the edit keeps its current decimals and
    // digits.
    if (!conexao)
        return;
    try {
        // The declaration here comes from the database, so a failed column lookup is caught here,
        // while a failed precision lookup is caught inside ajustaAoTipo.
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
            // An invalid date, as from an empty edit, is stored as null.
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
            // An edit with no digits writes null rather than an empty string.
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
    // clicked is not emitted by programmatic changes, so showing a value does not count as an
    // edit.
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
            // An empty value skips the loop and leaves no current item. With prefixo 2 the item
            // "SP - Sao Paulo" has the key "SP" and matches a stored "SP"; with prefixo 0 the
            // whole item text must match.
            for (int i = 0; i < lista->count() && !valor.isEmpty(); ++i) {
                const QString item = lista->itemText(i);
                const QString chave = prefixo > 0 ? item.left(prefixo).trimmed() : item;
                if (chave == valor) {
                    achado = i;
                    break;
                }
            }
            if (achado < 0 && lista->isEditable())
                lista->setEditText(valor);
            lista->setCurrentIndex(achado);
        },
        [lista, prefixo]() -> QVariant {
            // A non-editable list with nothing selected writes null, while an editable one writes
            // what was typed.
            if (lista->currentIndex() < 0 && !lista->isEditable())
                return {};
            const QString t = lista->currentText();
            if (t.isEmpty())
                return {};
            // With a prefix only the first prefixo characters are written; the rest of the item
            // text is not stored.
            return prefixo > 0 ? t.left(prefixo) : t;
        });
    // activated fires only on a user choice, so refreshing from the dataset does not count as an
    // edit.
    QObject::connect(lista, &QComboBox::activated, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

LigacaoCampo *liga(QLabel *rotulo, db::Dataset *ds, const QString &campo, const QString &formato)
{
    return new LigacaoCampo(
        rotulo, ds, campo,
        [rotulo, formato](const QVariant &v) {
            // Decimals are formatted even with an empty format, doubles only when a format is
            // given, dates as day/month/year, and everything else as plain text.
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
    // Scaled contents stretch the picture to the label's size.
    imagem->setScaledContents(true);
    return new LigacaoCampo(
        imagem, ds, campo,
        [imagem](const QVariant &v) {
            QPixmap p;
            // Bytes that are not a readable image leave an empty pixmap, yet the bytes are still
            // kept below.
            if (v.isValid() && !v.isNull())
                p.loadFromData(v.toByteArray());
            imagem->setPixmap(p);
            // The raw bytes are kept so the reader returns exactly what was loaded instead of
            // re-encoding the pixmap; no edit signal is wired here, so a post writes whatever this
            // property holds then.
            imagem->setProperty("bytes", v.toByteArray());
        },
        [imagem]() -> QVariant {
            const QByteArray b = imagem->property("bytes").toByteArray();
            return b.isEmpty() ? QVariant() : QVariant(b);
        });
}

QString textoDoCampo(const QWidget *campo)
{
    // QLineEdit comes first and covers EditTexto, EditDecimal and EditMascara, which the liga
    // overloads connect to QLineEdit signals; a widget of none of these types gives an empty
    // string.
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
    // Clearing the box leaves the record where it is, and a closed dataset is not searched; ds is
    // the connection's context, so the connection ends when the dataset is destroyed.
    QObject::connect(busca, &QLineEdit::textChanged, ds, [ds, campo](const QString &t) {
        if (!t.isEmpty() && ds->isActive())
            protege([&] { ds->locate(campo, t, true, true); });
    });
}

// ---------------------------------------------------------------------------

ComboLookup::ComboLookup(QWidget *pai) : QComboBox(pai)
{
    connect(this, &QComboBox::activated, this, [this] {
        // Choices are ignored while the list is being refilled, so a reload never announces one.
        if (!m_carregando)
            Q_EMIT escolhido();
    });
}

void ComboLookup::setLista(db::Dataset *lista, const QString &campoChave, const QString &campoExibido)
{
    // Every connection from the previous list to this combo is dropped, so a replaced list no
    // longer reloads it.
    if (m_lista)
        disconnect(m_lista, nullptr, this, nullptr);
    m_lista = lista;
    m_chave = campoChave;
    m_exibido = campoExibido;
    connect(lista, &db::Dataset::opened, this, &ComboLookup::recarrega);
    connect(lista, &db::Dataset::closed, this, &ComboLookup::recarrega);
    recarrega();
}

void ComboLookup::recarrega()
{
    // The key is saved before clear() and restored afterwards, so a reload keeps the selection
    // while the key is still among the rows; otherwise nothing ends up selected.
    const QVariant atual = chave();
    m_carregando = true;
    clear();
    if (m_lista && m_lista->isActive()) {
        for (int i = 0; i < m_lista->recordCount(); ++i)
            addItem(m_lista->value(i, m_exibido).toString().trimmed(), m_lista->value(i, m_chave));
    }
    setChave(atual);
    m_carregando = false;
}

QVariant ComboLookup::chave() const
{
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void ComboLookup::setChave(const QVariant &chave)
{
    int achado = -1;
    if (chave.isValid() && !chave.isNull()) {
        for (int i = 0; i < count(); ++i) {
            // Keys are compared as strings, so an integer 5 matches the text "5"; a null or
            // invalid key selects nothing.
            if (itemData(i).toString() == chave.toString()) {
                achado = i;
                break;
            }
        }
    }
    setCurrentIndex(achado);
}

LigacaoCampo *liga(ComboLookup *lookup, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        lookup, ds, campo, [lookup](const QVariant &v) { lookup->setChave(v); },
        [lookup]() -> QVariant { return lookup->chave(); });
    QObject::connect(lookup, &ComboLookup::escolhido, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

// ---------------------------------------------------------------------------

CampoEscolha::CampoEscolha(QWidget *pai) : QWidget(pai)
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setPlaceholderText(QStringLiteral("F2: lista"));
    m_editor->setToolTip(QStringLiteral("Digite o código ou tecle F2 para escolher na lista"));
    // The filter lets this widget see the editor's key and focus events before the editor handles
    // them.
    m_editor->installEventFilter(this);
    m_botao = new QToolButton(this);
    m_botao->setObjectName(QStringLiteral("botao"));
    m_botao->setText(QStringLiteral("..."));
    m_botao->setToolTip(QStringLiteral("Escolher na lista (F2)"));
    // The button takes no focus, so clicking it does not pull focus off the editor and fire
    // editingFinished before the list opens.
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("nome"));
    // The name stays hidden until setCampoNome gives a field to show.
    m_nome->setVisible(false);
    m_nome->setContentsMargins(6, 0, 0, 0);
    h->addWidget(m_editor, 1);
    h->addWidget(m_botao);
    // The name gets three times the editor's stretch.
    h->addWidget(m_nome, 3);
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_botao, &QToolButton::clicked, this, [this] { protege([this] { escolhe(); }); });
    // Typing updates the key at once, while editingFinished, on Return or loss of focus, decides
    // whether to announce it.
    connect(m_editor, &QLineEdit::textEdited, this, [this] { protege([this] { codigoDigitado(); }); });
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { protege([this] { codigoConfirmado(); }); });
}

void CampoEscolha::setLista(db::Dataset *lista, const QString &campoChave, const QString &titulo,
                            const QVector<Coluna> &colunas)
{
    if (m_lista)
        disconnect(m_lista, nullptr, this, nullptr);
    m_lista = lista;
    m_campoChave = campoChave;
    m_titulo = titulo;
    m_colunas = colunas;
    // the name follows the list when it is read (again)
    connect(lista, &db::Dataset::opened, this, &CampoEscolha::mostraNome);
    mostraNome();
}

void CampoEscolha::setCampoNome(const QString &campo)
{
    m_campoNome = campo;
    // An empty field name hides the label, and mostraNome then does nothing.
    m_nome->setVisible(!campo.isEmpty());
    mostraNome();
}

void CampoEscolha::setChave(const QVariant &chave)
{
    m_valor = chave;
    // Setting the announced key too makes a later codigoConfirmado see no change, so a key put
    // here by code is not announced a second time.
    m_anunciado = chave;
    m_editor->setText(chave.isValid() && !chave.isNull() ? chave.toString() : QString());
    mostraNome();
}

QString CampoEscolha::texto() const
{
    return m_editor->text();
}

void CampoEscolha::mostraNome()
{
    if (m_campoNome.isEmpty())
        return;
    QString nome;
    // With the list closed or no key, the label is emptied.
    if (m_lista && m_lista->isActive() && m_valor.isValid() && !m_valor.isNull())
        nome = m_lista->lookup(m_campoChave, m_valor, m_campoNome).toString().trimmed();
    m_nome->setText(nome);
}

void CampoEscolha::codigoDigitado()
{
    // the key follows the text as it is typed; the window hears of it when
    // the field is left
    const QString codigo = m_editor->text().trimmed();
    // Starts with no key, so empty text or a missing list leaves the field without one.
    m_valor = QVariant();
    if (!codigo.isEmpty() && m_lista) {
        // A closed list is opened on the first typed character so the code can be checked while it
        // is typed.
        if (!m_lista->isActive())
            m_lista->open();
        // An invalid or null result is what codigoConfirmado treats as an unknown code.
        m_valor = m_lista->lookup(m_campoChave, codigo, m_campoChave);
    }
    mostraNome();
}

void CampoEscolha::codigoConfirmado()
{
    // Validity and string form are compared, so a key of 12 and "12" count as the same
    // announcement.
    const bool igual = m_valor.isValid() == m_anunciado.isValid() && m_valor.toString() == m_anunciado.toString();
    const QString codigo = m_editor->text().trimmed();
    // Example: the user types "99", which no row has; m_valor holds no key, so on leaving the
    // field the message is shown and focus returns with the text selected.
    if (!codigo.isEmpty() && (!m_valor.isValid() || m_valor.isNull())) {
        // not while the list is open, nor when another window took the focus
        if (!m_lista || !isEnabled() || m_escolhendo || m_saidaParaOutraJanela)
            return;
        // the field keeps the code so that it can be mended
        msg::informacao(QStringLiteral("Código não cadastrado: %1\nTecle F2 para escolher na lista.").arg(codigo));
        m_editor->setFocus();
        m_editor->selectAll();
        return;
    }
    // Example: with "12" announced, erasing the text clears m_valor, the check above is skipped
    // for an empty code, and igual is false, so escolhido announces the cleared key.
    if (igual)
        return;
    // Recording the key before the signal stops a repeated editingFinished from announcing the
    // same key twice.
    m_anunciado = m_valor;
    Q_EMIT escolhido();
}

bool CampoEscolha::escolhe()
{
    if (!m_lista || !isEnabled())
        return false;
    // While the dialog is open the editor's loss of focus does not raise the unknown-code message;
    // the guard clears the flag even when the dialog throws.
    m_escolhendo = true;
    const auto fim = qScopeGuard([this] { m_escolhendo = false; });
    const std::optional<QVariant> chave = escolheNaLista(m_lista, m_campoChave, m_valor, m_titulo, m_colunas, this);
    // Cancel leaves the key and text as they were.
    if (!chave)
        return false;
    // setChave comes first so listeners read the new key, and it also records the key as
    // announced, so leaving the field later repeats nothing.
    setChave(*chave);
    Q_EMIT escolhido();
    return true;
}

bool CampoEscolha::eventFilter(QObject *alvo, QEvent *evento)
{
    // Delete and Backspace take a choice back, before the text box takes them
    if (alvo == m_editor && m_limpavel && evento->type() == QEvent::KeyPress && isEnabled()) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
            setChave(QVariant());
            Q_EMIT escolhido();
            // Consumed, so the editor does not also delete a character after the choice is
            // cleared.
            return true;
        }
    }
    if (m_abreAoEntrar && alvo == m_editor && evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Focus that returns because a window, popup or menu closed does not reopen the list, so
        // closing the selection dialog does not open it again at once.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && motivo != Qt::MenuBarFocusReason) {
            // once the action that moved the focus here has ended
            QTimer::singleShot(0, this, [this] {
                // The recheck skips the opening when the focus moved on before the timer ran.
                if (m_editor->hasFocus())
                    protege([this] { escolhe(); });
            });
        }
    }
    if (alvo == m_editor && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Recorded before the editor handles the focus-out and emits editingFinished, so
        // codigoConfirmado can tell a move to another window or popup from one within the form.
        m_saidaParaOutraJanela = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
    }
    if (alvo == m_editor && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Space is taken too, so it opens the list and is never typed into the code; escolhe
        // itself refuses when the widget is disabled.
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_Space) {
            protege([this] { escolhe(); });
            return true;
        }
    }
    return QWidget::eventFilter(alvo, evento);
}

void CampoEscolha::setLimpavel(bool on)
{
    m_limpavel = on;
}

LigacaoCampo *liga(CampoEscolha *escolha, db::Dataset *ds, const QString &campo)
{
    auto *l = new LigacaoCampo(
        escolha, ds, campo, [escolha](const QVariant &v) { escolha->setChave(v); },
        [escolha]() -> QVariant { return escolha->chave(); });
    QObject::connect(escolha, &CampoEscolha::escolhido, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

// ---------------------------------------------------------------------------

bool teclaDaBusca(const QKeyEvent *tecla, GradeDados *lista, const std::function<void()> &escolhe)
{
    // True means the caller should consume the key; the rest reach the search box as typing.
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
        // The moving keys are still consumed when there is nothing to move through.
        if (!ds || !ds->isActive() || ds->isEmpty())
            return true;
        // The page is the number of visible rows less one, at least 1: a 300-pixel viewport with
        // 25-pixel rows gives 12 - 1 = 11.
        const int pagina = std::max(1, lista->viewport()->height() / std::max(1, lista->verticalHeader()->defaultSectionSize()) - 1);
        const int passo = tecla->key() == Qt::Key_Down ? 1
                          : tecla->key() == Qt::Key_Up ? -1
                          : tecla->key() == Qt::Key_PageDown ? pagina
                                                             : -pagina;
        // Clamped to the first and last row: from row 5, PageUp with a page of 11 gives -6 and
        // lands on row 0.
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
    // With no columns given, the model's columns are left as they are.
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
        // Kinds are known only for an open list; for a closed one every column is skipped here.
        if (!lista->isActive() || !lista->hasField(c.campo))
            continue;
        const db::Field::Kind k = lista->field(c.campo).kind;
        if (k == db::Field::Kind::Text || k == db::Field::Kind::Char) {
            campoBusca = c.campo;
            break;
        }
    }
    // Example: columns codigo (integer) and nome (text) pick nome; with nothing found, the second
    // column is used, the first when it is the only one, and none when there are no columns.
    if (campoBusca.isEmpty())
        campoBusca = colunas.size() > 1 ? colunas[1].campo : (colunas.isEmpty() ? QString() : colunas[0].campo);
    connect(m_busca, &QLineEdit::textChanged, this, [lista, campoBusca](const QString &t) {
        // An empty text or no search column leaves the current row where it is.
        if (!t.isEmpty() && !campoBusca.isEmpty())
            protege([&] { lista->locate(campoBusca, t, true, true); });
    });
    // the name (the column searched) takes the width the others leave
    m_grade->setColunaElastica(campoBusca);
    // Keys typed in the search box go through teclaDaBusca first, so arrows move the grid and
    // Return accepts.
    m_busca->installEventFilter(this);
    m_grade->setFocus();
}

bool DialogoEscolha::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses in the search box are handled; Return there accepts with the grid's current
    // row.
    if (objeto == m_busca && evento->type() == QEvent::KeyPress
        && teclaDaBusca(static_cast<QKeyEvent *>(evento), m_grade, [this] { accept(); }))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

std::optional<QVariant> escolheNaLista(db::Dataset *lista, const QString &campoChave, const QVariant &atual,
                                       const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                                       QWidget *pai)
{
    if (!lista->isActive())
        lista->open();
    if (atual.isValid() && !atual.isNull())
        lista->locate(campoChave, atual);
    DialogoEscolha d(lista, titulo, colunas, pai);
    // Cancel, or an empty list, gives no value, which callers take as no choice.
    if (d.exec() != QDialog::Accepted || lista->isEmpty())
        return std::nullopt;
    // The key is read from the row the grid or the search left current when the dialog was
    // accepted.
    return lista->value(campoChave);
}

} // namespace app
