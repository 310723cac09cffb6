// The date field (EditData): typed as dd/mm/yyyy, checked on leaving, a
// calendar at hand.

#include "app/campos.h"
#include "app/mensagens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace app {

EditData::EditData(QWidget *pai) : QWidget(pai)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_editor->setMaxLength(10);
    m_botao = new QToolButton(this);
    m_botao->setText(QStringLiteral("..."));
    m_botao->setFocusPolicy(Qt::NoFocus);
    l->addWidget(m_editor, 1);
    l->addWidget(m_botao);
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::StrongFocus);
    m_editor->installEventFilter(this);
    connect(m_botao, &QToolButton::clicked, this, &EditData::abreCalendario);
    connect(m_editor, &QLineEdit::textEdited, this, &EditData::dataAlterada);
    connect(m_editor, &QLineEdit::editingFinished, this, [this] {
        // a complete date is shown in full once typed
        const QDate d = interpreta(m_editor->text());
        if (d.isValid())
            m_editor->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        Q_EMIT editingFinished();
    });
}

QDate EditData::interpreta(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    int d = 0, m = 0, a = 0;
    static const QRegularExpression comBarras(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression soDigitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch r = comBarras.match(t);
    if (!r.hasMatch())
        r = soDigitos.match(t);
    if (!r.hasMatch())
        return {};
    d = r.captured(1).toInt();
    m = r.captured(2).toInt();
    a = r.captured(3).toInt();
    if (r.captured(3).size() == 2)
        a += a < 50 ? 2000 : 1900;
    if (a < 1900 || a > 2100)
        return {};
    return QDate(a, m, d);
}

QString EditData::textoDataInvalida(const QString &texto)
{
    return QStringLiteral("'%1' não é uma data válida.").arg(texto.trimmed());
}

bool EditData::confere()
{
    if (vazia() || data().isValid())
        return true;
    msg::aviso(textoDataInvalida(texto()));
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    return false;
}

bool EditData::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_editor && !m_editor->isReadOnly()) {
        if (evento->type() == QEvent::FocusIn)
            selecionaAoEntrar(static_cast<QFocusEvent *>(evento)->reason());
        else if (evento->type() == QEvent::KeyPress)
            digitaSobre(static_cast<QKeyEvent *>(evento));
    }
    if (objeto == m_editor && evento->type() == QEvent::FocusOut && !m_editor->isReadOnly()) {
        // a message or a list over the window is no leaving; the check waits
        // until the focus has settled where the user sent it
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !vazia() && !data().isValid()) {
            QPointer<EditData> guarda(this);
            QTimer::singleShot(0, this, [guarda] {
                if (guarda && guarda->isVisible() && !guarda->m_editor->hasFocus()
                    && !QApplication::activeModalWidget())
                    guarda->confere();
            });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void EditData::selecionaAoEntrar(Qt::FocusReason motivo)
{
    // Whichever way the cursor comes in, the date is selected and the next
    // key types a new one; not when the box only gets back the focus it had
    // (a message or a list closed over the window)
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return;
    if (motivo != Qt::MouseFocusReason) {
        m_editor->selectAll();
        return;
    }
    // a click places the cursor after the box took the focus: selected once
    // the click is over
    QPointer<QLineEdit> editor(m_editor);
    QTimer::singleShot(0, m_editor, [editor] {
        if (editor && editor->hasFocus())
            editor->selectAll();
    });
}

void EditData::digitaSobre(const QKeyEvent *tecla)
{
    // A full box takes no more characters: what is typed goes over the
    // date instead, a new date after its end, over the digit at the cursor
    // inside it (past a bar).
    const QString t = tecla->text();
    if (t.size() != 1 || !t[0].isPrint() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        || m_editor->hasSelectedText() || m_editor->text().size() < m_editor->maxLength())
        return;
    const QString atual = m_editor->text();
    int onde = m_editor->cursorPosition();
    if (onde >= atual.size()) {
        m_editor->selectAll();
        return;
    }
    if (atual[onde] == u'/' && t[0] != u'/')
        ++onde;
    if (onde < atual.size())
        m_editor->setSelection(onde, 1);
}

QDate EditData::data() const
{
    return interpreta(m_editor->text());
}

void EditData::setData(const QDate &d)
{
    m_editor->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString EditData::texto() const
{
    return m_editor->text();
}

void EditData::setTexto(const QString &t)
{
    m_editor->setText(t);
}

void EditData::setReadOnly(bool ro)
{
    m_editor->setReadOnly(ro);
    m_botao->setEnabled(!ro);
}

void EditData::abreCalendario()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *cal = new QCalendarWidget(menu);
    cal->setSelectedDate(data().isValid() ? data() : QDate::currentDate());
    auto *acao = new QWidgetAction(menu);
    acao->setDefaultWidget(cal);
    menu->addAction(acao);
    connect(cal, &QCalendarWidget::activated, menu, [this, menu](const QDate &d) {
        setData(d);
        Q_EMIT dataAlterada();
        Q_EMIT editingFinished();
        menu->close();
    });
    connect(cal, &QCalendarWidget::clicked, menu, [this, menu](const QDate &d) {
        setData(d);
        Q_EMIT dataAlterada();
        Q_EMIT editingFinished();
        menu->close();
    });
    menu->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace app
