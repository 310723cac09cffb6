/*
 * Implements a key field made of a line edit, a list button and a name label. Each edit looks the
 * typed code up in the dataset and sets m_valor. On editingFinished, codigoConfirmado either
 * refuses a code the list lacks or emits escolhido when m_valor differs from m_anunciado. escolhe
 * sets the key from the dialog and emits on every choice. An event filter on the editor handles F2
 * and space, clearing, opening on entry and the reason focus left. liga binds the field's key to a
 * dataset column.
 */
#include "app/campoescolha.h"

#include "app/dialogoescolha.h"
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

CampoEscolha::CampoEscolha(QWidget *pai) : QWidget(pai)
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setPlaceholderText(QStringLiteral("F2: lista"));
    m_editor->setToolTip(QStringLiteral("Digite o código ou tecle F2 para escolher na lista"));
    m_editor->installEventFilter(this);
    m_botao = new QToolButton(this);
    m_botao->setObjectName(QStringLiteral("botao"));
    m_botao->setText(QStringLiteral("..."));
    m_botao->setToolTip(QStringLiteral("Escolher na lista (F2)"));
    // With NoFocus on the button, a click on it leaves the focus, and so editingFinished, with the
    // editor.
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("nome"));
    m_nome->setVisible(false);
    m_nome->setContentsMargins(6, 0, 0, 0);
    h->addWidget(m_editor, 1);
    h->addWidget(m_botao);
    h->addWidget(m_nome, 3);
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_botao, &QToolButton::clicked, this, [this] { protege([this] { escolhe(); }); });
    connect(m_editor, &QLineEdit::textEdited, this, [this] { protege([this] { codigoDigitado(); }); });
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { protege([this] { codigoConfirmado(); }); });
}

void CampoEscolha::setLista(db::Dataset *lista, const QString &campoChave, const QString &titulo,
                            const QVector<Coluna> &colunas)
{
    // Only the old list's connections to this field are dropped, so a former list's opened signal
    // no longer refreshes the name.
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
    m_nome->setVisible(!campo.isEmpty());
    mostraNome();
}

void CampoEscolha::setChave(const QVariant &chave)
{
    // Both values take the key, so a key set from outside is not announced again when the field is
    // left.
    m_valor = chave;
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
    // The name stays blank unless the list is open and the key is a valid, non-null value.
    if (m_lista && m_lista->isActive() && m_valor.isValid() && !m_valor.isNull())
        nome = m_lista->lookup(m_campoChave, m_valor, m_campoNome).toString().trimmed();
    m_nome->setText(nome);
}

void CampoEscolha::codigoDigitado()
{
    // the key follows the text as it is typed; the window hears of it when
    // the field is left
    const QString codigo = m_editor->text().trimmed();
    // The key is cleared first, so empty text leaves no key. Otherwise the key column is read back
    // from the matching row rather than taken from the text.
    m_valor = QVariant();
    if (!codigo.isEmpty() && m_lista) {
        if (!m_lista->isActive())
            m_lista->open();
        m_valor = m_lista->lookup(m_campoChave, codigo, m_campoChave);
    }
    mostraNome();
}

void CampoEscolha::codigoConfirmado()
{
    // Compares validity and text form, so an int 7 and the string "7" count as equal. It is
    // computed before the refusal below can return.
    const bool igual = m_valor.isValid() == m_anunciado.isValid() && m_valor.toString() == m_anunciado.toString();
    const QString codigo = m_editor->text().trimmed();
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
    if (igual)
        return;
    m_anunciado = m_valor;
    Q_EMIT escolhido();
}

bool CampoEscolha::escolhe()
{
    if (!m_lista || !isEnabled())
        return false;
    // While the dialog is open, the editingFinished it causes does not report the code as unknown.
    // The scope guard resets the flag on every exit, exceptions included.
    m_escolhendo = true;
    const auto fim = qScopeGuard([this] { m_escolhendo = false; });
    const std::optional<QVariant> chave = escolheNaLista(m_lista, m_campoChave, m_valor, m_titulo, m_colunas, this);
    if (!chave)
        return false;
    // setChave also sets m_anunciado, so the next editingFinished finds igual true and does not
    // emit a second time.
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
            // The key becomes invalid, and the keypress is consumed so the text box does not also
            // delete a character.
            setChave(QVariant());
            Q_EMIT escolhido();
            return true;
        }
    }
    if (m_abreAoEntrar && alvo == m_editor && evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Focus that returns through window activation, a popup or the menu bar is skipped, so a
        // closing dialog does not reopen itself.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && motivo != Qt::MenuBarFocusReason) {
            // once the action that moved the focus here has ended
            QTimer::singleShot(0, this, [this] {
                // The check runs again because the focus may have moved on before the timer fired.
                if (m_editor->hasFocus())
                    protege([this] { escolhe(); });
            });
        }
    }
    if (alvo == m_editor && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Recorded on every focus loss and read by codigoConfirmado, so leaving for another window
        // or a popup suppresses the unknown-code message.
        m_saidaParaOutraJanela = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
    }
    if (alvo == m_editor && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Both keys open the dialog and are consumed, so a space is never typed into the code.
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
    // The binding receives a setter and a getter over the field's key.
    auto *l = new LigacaoCampo(
        escolha, ds, campo, [escolha](const QVariant &v) { escolha->setChave(v); },
        [escolha]() -> QVariant { return escolha->chave(); });
    // Each escolhido, whether from the dialog, a confirmed code or a clear, is passed to the
    // binding as an edit.
    QObject::connect(escolha, &CampoEscolha::escolhido, l, [l] { protege([l] { l->editado(); }); });
    return l;
}

} // namespace app
