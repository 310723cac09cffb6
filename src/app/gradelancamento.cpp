/*
 * Turns a dataset grid into one where rows are typed in. Declared columns (text, decimal, date or
 * chooser) get their editors, and Enter walks through them. The row is recorded at the end of the
 * row, before a new row, when the cursor or a click leaves it, or when the focus leaves the grid.
 * Recording runs through the window's hooks: linhaEmBranco decides whether a row is blank,
 * recusaLinha and gravaLinha may refuse or store it, and depoisDeGravar hears the result. The
 * dataset's BeforePost and AfterPost are pointed at antesDePostar and depoisDePostar, so a post
 * the dataset makes on its own goes through the same checks; m_gravando keeps the grid's own posts
 * from being checked twice.
 */
#include "app/gradelancamento.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/mensagens.h"
#include "db/dataset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace app {

namespace {

// Field names match regardless of case, so a column declared as "valor" finds a model field
// "VALOR".
bool mesmoCampo(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each typed column gets the editor it declares; a chooser column none.
class DelegadoLancamento : public DelegadoDados
{
public:
    explicit DelegadoLancamento(GradeLancamento *grade) : DelegadoDados(grade), m_grade(grade) {}

    // Only columns declared through setColunas get the editors below; any other column falls back
    // to the data delegate. A chooser column gets no editor (nullptr), so its cell cannot be typed
    // into, and its value comes only from abreEscolha.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        const GradeLancamento::Coluna *c = m_grade->colunaTipada(indice.column());
        if (!c)
            return DelegadoDados::createEditor(pai, opcao, indice);
        switch (c->editor) {
        case GradeLancamento::Coluna::Editor::Texto: {
            auto *e = new EditTexto(pai);
            e->setFrame(false);
            // The text editor takes the column's upper-case setting, and the field's length when
            // the field is Text or Char.
            e->setMaiusculas(c->maiusculas);
            const db::Dataset *ds = m_grade->dataset();
            if (ds && ds->hasField(c->campo)) {
                const db::Field &f = ds->field(c->campo);
                if ((f.kind == db::Field::Kind::Text || f.kind == db::Field::Kind::Char) && f.length > 0)
                    e->setMaxLength(f.length);
            }
            return e;
        }
        case GradeLancamento::Coluna::Editor::Decimal: {
            auto *e = new EditDecimal(pai, c->decimais);
            e->setFrame(false);
            // the column's decimals as declared; its range from the database
            if (const db::Dataset *ds = m_grade->dataset(); ds && ds->hasField(c->campo))
                ajustaAoCampo(e, *ds, c->campo, false);
            return e;
        }
        case GradeLancamento::Coluna::Editor::Data:
            return new EditData(pai);
        case GradeLancamento::Coluna::Editor::Escolha:
            break;
        }
        return nullptr;
    }

private:
    GradeLancamento *m_grade;
};

} // namespace

// ---------------------------------------------------------------------------
// the columns

GradeLancamento::Coluna GradeLancamento::Coluna::texto(const QString &campo, bool maiusculas)
{
    Coluna c;
    c.campo = campo;
    c.maiusculas = maiusculas;
    return c;
}

GradeLancamento::Coluna GradeLancamento::Coluna::decimal(const QString &campo, int decimais)
{
    Coluna c;
    c.campo = campo;
    c.editor = Editor::Decimal;
    c.decimais = decimais;
    return c;
}

GradeLancamento::Coluna GradeLancamento::Coluna::data(const QString &campo)
{
    Coluna c;
    c.campo = campo;
    c.editor = Editor::Data;
    return c;
}

GradeLancamento::Coluna GradeLancamento::Coluna::escolha(const QString &campo, const QString &campoValor,
                                                         Escolhe escolhe)
{
    Coluna c;
    c.campo = campo;
    c.editor = Editor::Escolha;
    c.campoValor = campoValor;
    c.escolhe = std::move(escolhe);
    return c;
}

// Builds the choose function for a column whose value is picked from another dataset. The list is
// held in a QPointer, so a list destroyed before use just makes the chooser report no choice. The
// row's current value of campoValor is passed to escolheNaLista. When a key comes back, the row is
// put into edit, campoValor is set to that key, and true reports the change.
GradeLancamento::Coluna GradeLancamento::Coluna::escolha(const QString &campo, const QString &campoValor,
                                                         db::Dataset *lista, const QString &campoChave,
                                                         const QString &titulo,
                                                         const QVector<CampoEscolha::Coluna> &colunas)
{
    QPointer<db::Dataset> l(lista);
    return escolha(campo, campoValor,
                   [l, campoValor, campoChave, titulo, colunas](db::Dataset &linha, QWidget *pai) {
                       if (!l)
                           return false;
                       const std::optional<QVariant> chave =
                           escolheNaLista(l, campoChave, linha.value(campoValor), titulo, colunas, pai);
                       if (!chave)
                           return false;
                       linha.edit();
                       linha.setValue(campoValor, *chave);
                       return true;
                   });
}

// ---------------------------------------------------------------------------

GradeLancamento::GradeLancamento(QWidget *pai) : GradeDados(pai)
{
    // setItemDelegate does not delete the delegate it replaces, so the one GradeDados installed is
    // deleted here instead of living on as a child until the grid goes.
    QAbstractItemDelegate *antigo = itemDelegate();
    setItemDelegate(new DelegadoLancamento(this));
    delete antigo;
    // leaving the grid while a row is being typed asks what to do with it
    // (not when a dialog or a message takes the focus for a while)
    m_foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *de, QWidget *para) {
        QWidget *dona = janelaDona();
        // Only focus moves within the grid's own window count; a move from nowhere, to nowhere or
        // into another window is ignored.
        if (!de || !para || !dona || !dona->isAncestorOf(para))
            return;
        const bool estava = de == this || isAncestorOf(de);
        const bool esta = para == this || isAncestorOf(para);
        // The grid is being left when the old focus was the grid or one of its cell editors and
        // the new focus is neither.
        if (estava && !esta) {
            // Deferred to the next turn of the event loop, so the check sees where the focus
            // finally rests after the click or key that moved it.
            QTimer::singleShot(0, this, [this] {
                // a message up meanwhile (the row's own refusal, as the
                // click that left the grid moved another list) has said
                // what there was to say
                if (!temFoco() && !QApplication::activeModalWidget())
                    protege([this] { perguntaSalvar(); });
            });
        }
    });
}

GradeLancamento::~GradeLancamento()
{
    // the children go before the QObject part: no focus news while they do
    disconnect(m_foco);
    // The dataset's hooks point into this grid; clearing them stops a later post from calling into
    // a destroyed grid.
    if (db::Dataset *ds = dataset()) {
        ds->BeforePost = nullptr;
        ds->AfterPost = nullptr;
    }
}

// GradeDados::setDataset dereferences ds, so ds must not be null. Any BeforePost and AfterPost the
// dataset already had are replaced.
void GradeLancamento::setDataset(db::Dataset *ds)
{
    GradeDados::setDataset(ds);
    ds->BeforePost = [this] { antesDePostar(); };
    ds->AfterPost = [this] { depoisDePostar(); };
    // aplicaColunas needs both the model and the declared columns. It runs here and in setColunas,
    // and whichever call comes last is the one that takes effect.
    aplicaColunas();
}

void GradeLancamento::setColunas(const QVector<Coluna> &colunas)
{
    m_colunas = colunas;
    aplicaColunas();
}

// Does nothing while the model has no columns or no columns are declared. Otherwise every column
// becomes read-only except the declared text, decimal and date ones. For model columns CODIGO,
// PRODUTO and QTD, with QTD declared as decimal and PRODUTO as a chooser, only QTD stays editable.
void GradeLancamento::aplicaColunas()
{
    db::DatasetModel *m = modelo();
    if (!m || m->columns().isEmpty() || m_colunas.isEmpty())
        return;
    // typed columns are edited in their cells, a chooser's only through its
    // dialog, every other column is shown
    QVector<db::DatasetModel::Column> colunas = m->columns();
    for (int i = 0; i < colunas.size(); ++i) {
        const Coluna *c = colunaTipada(i);
        colunas[i].readOnly = !c || c->editor == Coluna::Editor::Escolha;
    }
    m->setColumns(colunas);
}

// Returns the first declared column whose field matches the model column's field, ignoring case.
// The pointer points into m_colunas and is valid only until setColunas replaces the list.
const GradeLancamento::Coluna *GradeLancamento::colunaTipada(int colunaDoModelo) const
{
    db::DatasetModel *m = modelo();
    if (!m || colunaDoModelo < 0 || colunaDoModelo >= m->columns().size())
        return nullptr;
    const QString &campo = m->columns()[colunaDoModelo].field;
    for (const Coluna &c : m_colunas) {
        if (mesmoCampo(c.campo, campo))
            return &c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// recording rows

bool GradeLancamento::emBranco() const
{
    const db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || ds->state() != db::Dataset::State::Insert)
        return false;
    if (linhaEmBranco)
        return linhaEmBranco(*ds);
    for (const Coluna &c : m_colunas) {
        const QString campo = c.campoDoValor();
        if (ds->hasField(campo) && !ds->isNull(campo) && !ds->value(campo).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

// The window's avisoRecusa, when set, replaces the standard message. A refusal that names a field
// also puts the cursor on that column in the current row.
void GradeLancamento::mostraRecusa(const Recusa &recusa)
{
    if (avisoRecusa)
        avisoRecusa(recusa);
    else
        msg::informacao(recusa.texto());
    if (!recusa.campo().isEmpty())
        vaiParaColuna(recusa.campo());
    // the row is mended where it is: the cursor comes back to it
    setFocus(Qt::OtherFocusReason);
}

// Returns false after showing a refusal, either from recusaLinha before storing or from
// confereRegras around the gravaLinha call. gravada starts true, so with no gravaLinha the row
// counts as stored and the caller posts it. A gravaLinha that returns false makes the caller
// cancel the row.
bool GradeLancamento::confereEGrava(bool &gravada)
{
    db::Dataset &ds = *dataset();
    if (recusaLinha) {
        if (const std::optional<Recusa> r = recusaLinha(ds)) {
            mostraRecusa(*r);
            return false;
        }
    }
    gravada = true;
    if (gravaLinha) {
        if (const std::optional<Recusa> r = confereRegras([&] { gravada = gravaLinha(ds); })) {
            mostraRecusa(*r);
            return false;
        }
    }
    return true;
}

// Commits the open cell, then settles the row being edited. There is nothing to do when the
// dataset is not editing; a blank row is cancelled, and a refused row stays for mending and
// returns false. Otherwise the row is cancelled if it was not stored, or posted if it was. Returns
// true once the dataset has left editing.
bool GradeLancamento::registraLinha()
{
    confirmaEdicao();
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || !ds->isEditing())
        return true;
    if (emBranco()) {
        ds->cancel();
        return true;
    }
    bool gravada = false;
    if (!confereEGrava(gravada))
        return false;
    {
        // m_gravando is raised around the post so antesDePostar lets it through instead of
        // checking the row a second time; the scope guard clears it even if post throws.
        m_gravando = true;
        auto fim = qScopeGuard([this] { m_gravando = false; });
        // isEditing is tested again because the row may have left editing while gravaLinha ran.
        if (ds->isEditing() && !gravada) {
            ds->cancel();
        } else if (ds->isEditing()) {
            ds->post();
            if (gravaLinha)
                ds->mergeChangeLog(); // the list holds what was stored
        }
    }
    // depoisDeGravar is told whether the row was stored, and is called even when the row was
    // cancelled.
    if (depoisDeGravar)
        depoisDeGravar(gravada);
    return !ds->isEditing();
}

// Letting this return lets the dataset's post go on; throwing db::Abort stops it. A blank row is
// cancelled and the post aborted. A refused row aborts and stays in editing. A row gravaLinha did
// not store is cancelled, the window is told later, and the post is aborted.
void GradeLancamento::antesDePostar()
{
    if (m_gravando)
        return;
    // The dataset posts the row by itself (it was moved): the row is
    // recorded here as the grid records it, or the move stops.
    db::Dataset *ds = dataset();
    confirmaEdicao();
    if (emBranco()) {
        ds->cancel();
        throw db::Abort();
    }
    bool gravada = false;
    if (!confereEGrava(gravada))
        throw db::Abort();
    if (!gravada) {
        ds->cancel();
        avisaDepois(false);
        throw db::Abort();
    }
    // Marks the coming AfterPost as belonging to a post this grid checked, for depoisDePostar.
    m_gravadaFora = true;
}

void GradeLancamento::depoisDePostar()
{
    // Acts only after a post that antesDePostar let through. Posts made by registraLinha leave
    // m_gravadaFora false and are finished there.
    if (!m_gravadaFora)
        return;
    m_gravadaFora = false;
    if (gravaLinha)
        dataset()->mergeChangeLog();
    avisaDepois(true);
}

void GradeLancamento::avisaDepois(bool gravada)
{
    // the dataset is still on its way somewhere: the window reads back later
    if (depoisDeGravar)
        QMetaObject::invokeMethod(
            this, [this, gravada] { protege([&] { depoisDeGravar(gravada); }); }, Qt::QueuedConnection);
}

// The current row is recorded first, and a refusal means no new row is made. The new row goes
// above the first one when opcoes.novaNoTopo is set, otherwise at the end, and the cursor moves to
// the first declared column.
void GradeLancamento::novaLinha()
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || !registraLinha())
        return; // the row being typed stays
    if (opcoes.novaNoTopo) {
        ds->first();
        ds->insert();
    } else {
        ds->append();
    }
    setFocus();
    vaiParaPrimeira();
}

// Runs after the focus has left the grid. A blank row is dropped silently. With no question in
// opcoes.perguntaAoSair the row is recorded without asking; otherwise yes records it, and no
// cancels it and brings the focus back. A refusal during recording leaves the row being edited.
void GradeLancamento::perguntaSalvar()
{
    confirmaEdicao();
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || !ds->isEditing())
        return;
    if (emBranco()) {
        ds->cancel();
        return;
    }
    if (opcoes.perguntaAoSair.isEmpty() || msg::pergunta(opcoes.perguntaAoSair, QMessageBox::Information)) {
        registraLinha();
        return;
    }
    ds->cancel();
    setFocus();
}

// A blank new row is cancelled first, so it does not count as pending.
bool GradeLancamento::linhaPendente()
{
    confirmaEdicao();
    db::Dataset *ds = dataset();
    if (emBranco())
        ds->cancel();
    return ds && ds->isActive() && ds->isEditing();
}

// linhaPendente is the left operand of ||, so it runs on every grid even after one is found
// pending, and blank rows are dropped in all of them. If any row is pending, the user is asked
// once: yes cancels the edits in every grid, and no returns false and leaves them.
bool GradeLancamento::abandona(std::initializer_list<GradeLancamento *> grades)
{
    bool pendente = false;
    for (GradeLancamento *g : grades)
        pendente = g->linhaPendente() || pendente;
    if (!pendente)
        return true;
    if (!FormCadastro::confirmaCancelamento())
        return false;
    for (GradeLancamento *g : grades) {
        if (db::Dataset *ds = g->dataset(); ds && ds->isActive())
            ds->cancel();
    }
    return true;
}

// ---------------------------------------------------------------------------
// moving along a row

int GradeLancamento::proximaTipada() const
{
    const QString campo = campoAtual();
    for (int i = 0; i < m_colunas.size(); ++i) {
        if (mesmoCampo(m_colunas[i].campo, campo))
            return i + 1 < m_colunas.size() ? i + 1 : -1;
    }
    // a column not typed: the first typed one to its right
    db::DatasetModel *m = modelo();
    const int atual = currentIndex().column();
    int melhor = -1, posicao = 0;
    for (int i = 0; i < m_colunas.size(); ++i) {
        const int p = m ? m->columnOf(m_colunas[i].campo) : -1;
        if (p > atual && (melhor < 0 || p < posicao)) {
            melhor = i;
            posicao = p;
        }
    }
    return melhor;
}

void GradeLancamento::vaiParaPrimeira()
{
    if (!m_colunas.isEmpty())
        vaiParaColuna(m_colunas.first().campo);
}

// Reached by Enter past the last declared column. An empty dataset, or a row that linhaCompleta
// rejects, sends the cursor back to the first column without recording. A grid that takes new rows
// records the row and opens the next one. Otherwise the row is recorded and the cursor moves to
// the next record, staying put on the last one.
void GradeLancamento::fimDaLinha()
{
    confirmaEdicao();
    db::Dataset *ds = dataset();
    if (ds->isEmpty() || (linhaCompleta && !linhaCompleta(*ds))) {
        vaiParaPrimeira();
        return;
    }
    if (opcoes.acrescenta) {
        novaLinha();
        return;
    }
    if (!registraLinha())
        return;
    if (ds->recNo() + 1 < ds->recordCount())
        ds->next();
    vaiParaPrimeira();
}

// On an empty dataset, a grid that takes new rows first makes a row to choose into; if the dataset
// is still empty afterwards, nothing opens.
void GradeLancamento::abreEscolha(const Coluna &coluna)
{
    db::Dataset *ds = dataset();
    if (ds->isEmpty()) {
        if (!opcoes.acrescenta)
            return;
        novaLinha();
        if (ds->isEmpty())
            return;
    }
    if (coluna.escolhe)
        coluna.escolhe(*ds, this);
    // back to the grid (the window may not be active again yet)
    window()->activateWindow();
    setFocus();
}

// ---------------------------------------------------------------------------
// keys and clicks

bool GradeLancamento::teclaNaGrade(QKeyEvent *evento)
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive())
        return false;
    const int tecla = evento->key();
    const bool vazia = ds->isEmpty();
    const Coluna *atual = colunaTipada(currentIndex().column());
    const bool escolha = atual && atual->editor == Coluna::Editor::Escolha;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter on an empty grid starts the first row when rows may be added, and is consumed
        // either way.
        if (vazia) {
            if (opcoes.acrescenta)
                novaLinha();
            return true;
        }
        const int proxima = proximaTipada();
        if (proxima < 0) {
            fimDaLinha();
            return true;
        }
        confirmaEdicao();
        vaiParaColuna(m_colunas[proxima].campo);
        return true;
    }
    case Qt::Key_F4:
        // F4 inserts, as the status bar says, in a grid that takes new rows;
        // otherwise (and with Ctrl, which closes the window) it is the window's
        if (!opcoes.acrescenta || evento->modifiers() != Qt::NoModifier)
            return false;
        novaLinha();
        return true;
    // Insert is always consumed, even in a grid that takes no new rows.
    case Qt::Key_Insert:
        if (opcoes.acrescenta)
            novaLinha();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // With no row being edited and no cell open, arrow and page keys are not handled here.
        if (!ds->isEditing() && !indexWidget(currentIndex()))
            return false;
        // the row being typed is recorded before the cursor leaves it; the
        // key then goes to the grid itself (the cell it was meant for is gone)
        if (registraLinha()) {
            // Reached only when the row was recorded; a refusal swallows the key, so the cursor
            // stays on the row to be mended.
            QKeyEvent copia(evento->type(), tecla, evento->modifiers(), evento->text());
            QApplication::sendEvent(this, &copia);
        }
        return true;
    case Qt::Key_F2:
        if (!escolha)
            return false;
        abreEscolha(*atual);
        return true;
    default:
        break;
    }
    const QString texto = evento->text();
    // Only printable text goes further; keys with no text or with control characters are left
    // unhandled.
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // A printable key on an empty grid first makes a row. If the cursor then lands on a typed
    // column, returning false lets the same key open that cell with its character.
    if (vazia) {
        if (!opcoes.acrescenta)
            return true;
        novaLinha();
        atual = colunaTipada(currentIndex().column());
        if (!atual || atual->editor != Coluna::Editor::Escolha)
            return false; // the cell of the new row opens with the key
    } else if (!escolha) {
        return false;
    }
    // a chooser's value is chosen, not typed: a blank opens the dialog
    if (tecla == Qt::Key_Space)
        abreEscolha(*atual);
    // Any other printable key on a chooser column is consumed without effect.
    return true;
}

// A disabled grid handles no keys itself. A key the grid does not use goes to the owning window's
// FormKeyDown when that window is a PreviaTeclas, and is otherwise reported as not handled.
bool GradeLancamento::FormKeyDown(QKeyEvent *evento)
{
    if (isEnabled() && teclaNaGrade(evento))
        return true;
    // the window's keys (F-keys, Enter outside the rows) stay the window's
    PreviaTeclas *janela = previaDaJanela();
    return janela && janela->FormKeyDown(evento);
}

// Decides whether a click may go on. It may when it misses the rows, hits the dataset's current
// row, or nothing is being edited. A click on another row first records the row being typed, and a
// refusal swallows the click so the cursor stays on that row.
bool GradeLancamento::saiDaLinhaPara(const QPoint &ponto)
{
    db::Dataset *ds = dataset();
    const QModelIndex onde = indexAt(ponto);
    if (!ds || !ds->isActive() || !onde.isValid() || onde.row() == ds->recNo()
        || (!ds->isEditing() && !indexWidget(currentIndex())))
        return true;
    bool saiu = false;
    protege([&] { saiu = registraLinha(); });
    return saiu;
}

void GradeLancamento::mousePressEvent(QMouseEvent *evento)
{
    if (saiDaLinhaPara(evento->position().toPoint()))
        GradeDados::mousePressEvent(evento);
}

void GradeLancamento::mouseDoubleClickEvent(QMouseEvent *evento)
{
    if (saiDaLinhaPara(evento->position().toPoint()))
        GradeDados::mouseDoubleClickEvent(evento);
}

// Null when the owning widget is a plain top-level window rather than a PreviaTeclas.
PreviaTeclas *GradeLancamento::previaDaJanela() const
{
    return dynamic_cast<PreviaTeclas *>(janelaDona());
}

// Walks up the parents and stops at the first PreviaTeclas or top-level window, so a PreviaTeclas
// nested inside a window counts as the owner. Returns null when no parent qualifies.
QWidget *GradeLancamento::janelaDona() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (dynamic_cast<PreviaTeclas *>(w) || w->isWindow())
            return w;
    }
    return nullptr;
}

} // namespace app
