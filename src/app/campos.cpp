// The fields of the windows: text kept to what the database stores,
// amounts typed with the decimal comma, masked documents. The date field
// is in editdata.cpp.

#include "app/campos.h"

#include "app/limites.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace app {

QString maiusculas(const QString &texto)
{
    return texto.toUpper();
}

// ---------------------------------------------------------------------------

EditTexto::EditTexto(QWidget *pai) : QLineEdit(pai) { AceitaSoTextoDoBanco(this); }

void EditTexto::keyPressEvent(QKeyEvent *evento)
{
    const QString t = evento->text();
    if (m_maiusculas && !t.isEmpty() && t != t.toUpper() && !(evento->modifiers() & Qt::ControlModifier)) {
        QKeyEvent maiuscula(evento->type(), evento->key(), evento->modifiers(), t.toUpper(), evento->isAutoRepeat(),
                            static_cast<ushort>(evento->count()));
        QLineEdit::keyPressEvent(&maiuscula);
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void EditTexto::inputMethodEvent(QInputMethodEvent *evento)
{
    // dead keys and compose sequences arrive here (á, ç, ã ...)
    if (m_maiusculas && !evento->commitString().isEmpty()) {
        QInputMethodEvent e(evento->preeditString(), evento->attributes());
        e.setCommitString(evento->commitString().toUpper(), evento->replacementStart(), evento->replacementLength());
        QLineEdit::inputMethodEvent(&e);
        return;
    }
    QLineEdit::inputMethodEvent(evento);
}

// ---------------------------------------------------------------------------

namespace {

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks and a currency sign a pasted amount may bring along.
QString semMoeda(QString t)
{
    t.remove(QStringLiteral("R$"));
    t.remove(u' ');
    t.remove(QChar(0x00a0));
    return t;
}

} // namespace

// Every change of the text passes here: typed keys have been examined by
// keyPressEvent already; a paste, a drop or an undo is held to the same
// rules (a pasted "R$ 1.234,50" loses its sign and blanks).
class ValidadorDecimal : public QValidator
{
public:
    explicit ValidadorDecimal(EditDecimal *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &texto, int &pos) const override
    {
        const QString limpo = semMoeda(texto);
        switch (m_edit->examina(limpo)) {
        case EditDecimal::Exame::Aceito:
            if (limpo != texto) {
                texto = limpo;
                pos = std::min(pos, static_cast<int>(texto.size()));
            }
            return Acceptable;
        case EditDecimal::Exame::ForaDoLimite:
            // said when the user brings it, not when the box checks what
            // it holds
            if (texto != m_edit->m_textoMostrado)
                m_edit->avisaForaDoLimite();
            return Invalid;
        case EditDecimal::Exame::Recusado:
            break;
        }
        return Invalid;
    }

private:
    EditDecimal *m_edit;
};

EditDecimal::EditDecimal(QWidget *pai, int decimais) : QLineEdit(pai), m_decimais(decimais)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new ValidadorDecimal(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_textoMostrado = t;
        if (!t.contains(u','))
            m_virgulaDoPonto = false;
    });
    connect(this, &QLineEdit::editingFinished, this, &EditDecimal::reescreve);
}

std::optional<EditDecimal::Leitura> EditDecimal::le(const QString &texto)
{
    Leitura r;
    QString s = texto;
    if (s.startsWith(u'-')) {
        r.negativo = true;
        s.remove(0, 1);
    }
    for (const QChar c : s) {
        if (!ehDigito(c) && c != u',' && c != u'.')
            return std::nullopt;
    }
    if (s.count(u',') > 1)
        return std::nullopt;
    const qsizetype virgula = s.indexOf(u',');
    const QString inteiros = virgula < 0 ? s : s.left(virgula);
    r.fracao = virgula < 0 ? QString() : s.mid(virgula + 1);
    if (r.fracao.contains(u'.'))
        return std::nullopt;
    if (!inteiros.contains(u'.')) {
        r.inteiros = inteiros;
        return r;
    }
    const QStringList grupos = inteiros.split(u'.');
    if (virgula < 0 && grupos.size() == 2 && !(grupos[0].size() >= 1 && grupos[0].size() <= 3 && grupos[1].size() == 3)) {
        // a point alone: the decimal point
        r.inteiros = grupos[0];
        r.fracao = grupos[1];
        return r;
    }
    // thousands points: one to three digits, then groups of three
    if (grupos[0].isEmpty() || grupos[0].size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < grupos.size(); ++i) {
        if (grupos[i].size() != 3)
            return std::nullopt;
    }
    r.inteiros = grupos.join(QString());
    return r;
}

EditDecimal::Exame EditDecimal::examina(const QString &texto) const
{
    const std::optional<Leitura> l = le(texto);
    if (!l || l->fracao.size() > m_decimais || (m_decimais == 0 && texto.contains(u',')))
        return Exame::Recusado;
    qsizetype zeros = 0;
    while (zeros < l->inteiros.size() && l->inteiros[zeros] == u'0')
        ++zeros;
    if (l->inteiros.size() - zeros > m_digitos - m_decimais)
        return Exame::ForaDoLimite;
    return Exame::Aceito;
}

QString EditDecimal::nomeDoCampo() const
{
    if (!m_nome.isEmpty())
        return m_nome;
    for (const QLabel *rotulo : window()->findChildren<QLabel *>()) {
        if (rotulo->buddy() != this)
            continue;
        // the caption less its shortcut's mark, a colon or a required mark
        QString nome = rotulo->text().remove(u'&').trimmed();
        while (nome.endsWith(u':') || nome.endsWith(u'*'))
            nome = nome.chopped(1).trimmed();
        return nome;
    }
    return {};
}

QString EditDecimal::textoForaDoLimite() const
{
    const QString nome = nomeDoCampo();
    if (nome.isEmpty())
        return QStringLiteral("Valor acima do limite deste campo.\nO maior valor aceito é %1.")
            .arg(maiorValor(m_digitos, m_decimais));
    return textoAcimaDoLimite(nome, m_digitos, m_decimais);
}

void EditDecimal::avisaForaDoLimite()
{
    // The key or the paste is refused at once; the message waits until the
    // edit has finished handling it (one message for a burst of keys).
    if (m_avisoPendente)
        return;
    m_avisoPendente = true;
    QPointer<EditDecimal> guarda(this);
    const QString texto = textoForaDoLimite();
    QTimer::singleShot(0, qApp, [guarda, texto] {
        if (guarda)
            guarda->m_avisoPendente = false;
        msg::aviso(texto);
    });
}

void EditDecimal::trocaTexto(const QString &texto, int cursor)
{
    selectAll();
    insert(texto);
    setCursorPosition(cursor);
}

void EditDecimal::keyPressEvent(QKeyEvent *evento)
{
    const QString t = evento->text();
    const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isReadOnly() || comando) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    const int ini = hasSelectedText() ? selectionStart() : cursorPosition();
    const int fim = hasSelectedText() ? ini + static_cast<int>(selectedText().size()) : ini;
    const QString atual = text();
    auto propoe = [&](const QString &insere) {
        QString s = atual;
        s.replace(ini, fim - ini, insere);
        return s;
    };
    // The comma already in the box, where it stands in a proposal, when it
    // was typed as "." and may be a thousands point after all.
    auto virgulaAntiga = [&](const QString &insere) -> qsizetype {
        const qsizetype k = atual.indexOf(u',');
        if (!m_virgulaDoPonto || k < 0 || (k >= ini && k < fim))
            return -1;
        return k < ini ? k : k - (fim - ini) + insere.size();
    };
    auto comoMilhar = [&](const QString &proposta, const QString &insere) -> std::optional<QString> {
        const qsizetype k = virgulaAntiga(insere);
        if (k < 0)
            return std::nullopt;
        QString s = proposta;
        s[k] = u'.';
        return examina(s) == Exame::Aceito ? std::optional(s) : std::nullopt;
    };

    if (evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Delete) {
        QString s = atual;
        int cursor = ini;
        if (fim > ini)
            s.remove(ini, fim - ini);
        else if (evento->key() == Qt::Key_Backspace && ini > 0)
            s.remove(--cursor, 1);
        else if (evento->key() == Qt::Key_Delete && ini < atual.size())
            s.remove(ini, 1);
        if (examina(s) != Exame::Aceito) {
            // thousands points out of place after a deletion: they go, and
            // come back where they belong when the box is left
            const qsizetype virgula = s.contains(u',') ? s.indexOf(u',') : s.size();
            cursor -= static_cast<int>(s.left(std::min<qsizetype>(cursor, virgula)).count(u'.'));
            s = s.left(virgula).remove(u'.') + s.mid(virgula);
            if (examina(s) == Exame::Aceito) {
                trocaTexto(s, cursor);
                return;
            }
        }
        QLineEdit::keyPressEvent(evento);
        return;
    }
    if (t.size() != 1 || !t[0].isPrint()) {
        QLineEdit::keyPressEvent(evento);
        return;
    }

    const QChar c = t[0];
    if (c == u'.' || c == u',') {
        // the decimal comma, whichever of the two keys
        const QString comVirgula = propoe(QStringLiteral(","));
        if (examina(comVirgula) == Exame::Aceito) {
            insert(QStringLiteral(","));
            m_virgulaDoPonto = c == u'.';
            return;
        }
        // the comma typed before as "." was a thousands point: "1.234,"
        if (const auto s = comoMilhar(comVirgula, QStringLiteral(","))) {
            trocaTexto(*s, ini + 1);
            m_virgulaDoPonto = c == u'.';
            return;
        }
        // a thousands point put in by hand
        if (c == u'.' && examina(propoe(QStringLiteral("."))) == Exame::Aceito)
            insert(QStringLiteral("."));
        return; // a second separator is not taken
    }
    if (!ehDigito(c) && c != u'-')
        return; // letters and blanks have no place in an amount
    const QString proposta = propoe(t);
    switch (examina(proposta)) {
    case Exame::Aceito:
        QLineEdit::keyPressEvent(evento);
        return;
    case Exame::ForaDoLimite:
        avisaForaDoLimite();
        return;
    case Exame::Recusado:
        break;
    }
    // a third decimal after a "." shows it was a thousands point: "1.234"
    if (ehDigito(c)) {
        if (const auto s = comoMilhar(proposta, t)) {
            trocaTexto(*s, ini + 1);
            return;
        }
    }
}

std::optional<db::Decimal> EditDecimal::valor() const
{
    const QString texto = text().trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    if (const std::optional<Leitura> l = le(texto)) {
        if (l->inteiros.isEmpty() && l->fracao.isEmpty())
            return std::nullopt; // only a sign
        const QString numero = (l->negativo ? QStringLiteral("-") : QString())
                               + (l->inteiros.isEmpty() ? QStringLiteral("0") : l->inteiros)
                               + (l->fracao.isEmpty() ? QString() : u'.' + l->fracao);
        if (const auto d = db::Decimal::parse(numero))
            return d->rescaled(m_decimais);
    }
    return DecimalDoTexto(texto, m_decimais);
}

std::optional<db::Decimal> EditDecimal::valorConferido() const
{
    const QString texto = text().trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    if (le(texto))
        return valor();
    const std::optional<db::Decimal> v = LeDecimal(texto, m_decimais);
    if (!v)
        throw db::Error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

db::Decimal EditDecimal::valorOuZero() const
{
    return valor().value_or(db::Decimal(0, m_decimais));
}

void EditDecimal::setValor(const std::optional<db::Decimal> &v)
{
    m_virgulaDoPonto = false;
    if (!v) {
        setText(QString());
        return;
    }
    setText(db::formatNumber(*v, m_formato.isEmpty() ? db::decimalsMask(m_decimais) : m_formato));
}

void EditDecimal::reescreve()
{
    // What the box shows once left reads as what it stores: a lone sign or
    // comma goes, a point that is the decimal point becomes the comma
    // ("1.23" is "1,23"). A number typed the Brazilian way stays as typed.
    const QString texto = text().trimmed();
    const std::optional<Leitura> l = le(texto);
    if (isReadOnly() || !l)
        return;
    QString novo = texto;
    if (l->inteiros.isEmpty() && l->fracao.isEmpty())
        novo.clear();
    else if (!texto.contains(u',') && !l->fracao.isEmpty())
        novo.replace(u'.', u',');
    if (novo != text())
        setText(novo);
}

// ---------------------------------------------------------------------------

EditMascara::EditMascara(const QString &mascara, QWidget *pai) : QLineEdit(pai), m_tipo(db::documentOfMask(mascara))
{
    if (m_tipo != db::Document::None) {
        usaPadroes(db::documentPatterns(m_tipo));
    } else {
        QString p = mascara.section(u';', 0, 0);
        p.replace(u'0', u'9');
        usaPadroes({p});
    }
}

EditMascara::EditMascara(db::Document tipo, QWidget *pai) : QLineEdit(pai), m_tipo(tipo)
{
    usaPadroes(db::documentPatterns(tipo));
}

void EditMascara::usaPadroes(const QStringList &padroes)
{
    m_padroes = padroes;
    for (const QString &p : padroes)
        m_maximo = std::max(m_maximo, static_cast<int>(p.count(u'9')));
    connect(this, &QLineEdit::textEdited, this, &EditMascara::reformata);
}

QString EditMascara::digitos() const
{
    return db::digitsOf(text());
}

void EditMascara::setDigitos(const QString &digitos)
{
    m_formatando = true;
    setText(db::formatPartialDocument(db::digitsOf(digitos).left(m_maximo), m_padroes));
    m_formatando = false;
}

void EditMascara::reformata()
{
    // whatever was typed or pasted, punctuation included: its digits, laid
    // into the pattern, the cursor after the same digits as before
    if (m_formatando)
        return;
    const QString atual = text();
    const int digitosAntes = static_cast<int>(db::digitsOf(atual.left(cursorPosition())).size());
    const QString novo = db::formatPartialDocument(db::digitsOf(atual).left(m_maximo), m_padroes);
    if (novo == atual)
        return;
    m_formatando = true;
    setText(novo);
    m_formatando = false;
    int pos = 0;
    for (int vistos = 0; pos < novo.size() && vistos < digitosAntes; ++pos) {
        if (ehDigito(novo[pos]))
            ++vistos;
    }
    setCursorPosition(pos);
}

void EditMascara::keyPressEvent(QKeyEvent *evento)
{
    const QString t = evento->text();
    const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isReadOnly() || comando) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    if (!hasSelectedText()) {
        // erasing goes past the punctuation to the digit beside it
        const QString atual = text();
        int pos = cursorPosition();
        if (evento->key() == Qt::Key_Backspace) {
            while (pos > 0 && !ehDigito(atual[pos - 1]))
                --pos;
            setCursorPosition(pos);
        } else if (evento->key() == Qt::Key_Delete) {
            while (pos < atual.size() && !ehDigito(atual[pos]))
                ++pos;
            setCursorPosition(pos);
        }
    }
    if (t.size() == 1 && t[0].isPrint()) {
        // punctuation typed is the pattern's own; a digit past the last is
        // not taken
        if (!ehDigito(t[0]))
            return;
        if (!hasSelectedText() && digitos().size() >= m_maximo)
            return;
    }
    QLineEdit::keyPressEvent(evento);
}

} // namespace app
