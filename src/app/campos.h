#pragma once

#include "db/decimal.h"
#include "db/documentformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include <optional>

class QToolButton;

// The input widgets of every window: letters in upper case while typing,
// the decimal comma, dates that may stay empty, masks that store digits.
// Each can be tied to a field of a cached dataset (see camposdb.h).

namespace app {

// Text; letters (accented ones too) become upper case as they are typed.
class EditTexto : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditTexto(QWidget *pai = nullptr);
    void setMaiusculas(bool on) { m_maiusculas = on; }
    bool maiusculas() const { return m_maiusculas; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;

private:
    bool m_maiusculas = true;
};

// A decimal amount with the Brazilian comma. The box never holds a text
// that is no number of its column: a typed "." is the decimal comma (the
// numeric keypad's key), and becomes a thousands point when what follows
// shows it was one ("1.234,5"); a second separator, a decimal beyond the
// column's, a letter or a minus sign past the start are refused. A typed
// or pasted value beyond the column's range is refused with a message. What
// the box shows always reads as the value it stores (on leaving it, a lone
// sign goes and a decimal point left as "." becomes the comma).
class EditDecimal : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditDecimal(QWidget *pai = nullptr, int decimais = 2);
    int decimais() const { return m_decimais; }
    void setDecimais(int d) { m_decimais = d; }
    // Digits the column holds in all, decimals included (18 by default: a
    // 64-bit column); the integer part takes the rest.
    int digitos() const { return m_digitos; }
    void setDigitos(int n) { m_digitos = n; }
    // Empty when the box is blank (or holds only a sign); the number
    // otherwise (what cannot be read is 0, as ValorDoTexto reads it).
    std::optional<db::Decimal> valor() const;
    db::Decimal valorOuZero() const;
    // The number typed, read strictly: empty when the box is blank; a text
    // that holds no number is an error ("'1,2-3' não é um valor numérico
    // válido").
    std::optional<db::Decimal> valorConferido() const;
    void setValor(const std::optional<db::Decimal> &v);
    // Shows thousands points and fixed decimals when not editing.
    void setFormatoExibicao(const QString &formato) { m_formato = formato; }

    // How a text in the box reads: the number's digits, or nothing when the
    // text is no number written the Brazilian way (a second separator,
    // misplaced thousands points, a letter). A point alone is the decimal
    // point unless one to three digits come before it and exactly three
    // after it ("1.234" is a thousand and more, "1.23" a little more than
    // one).
    struct Leitura
    {
        bool negativo = false;
        QString inteiros; // without thousands points
        QString fracao;
    };
    static std::optional<Leitura> le(const QString &texto);
    // The message that refuses a value beyond the range.
    QString textoForaDoLimite() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    enum class Exame { Aceito, Recusado, ForaDoLimite };
    Exame examina(const QString &texto) const;
    // Replaces the whole text as an edit of the user (undo, textEdited).
    void trocaTexto(const QString &texto, int cursor);
    void avisaForaDoLimite();
    void reescreve();

    friend class ValidadorDecimal;
    int m_decimais;
    int m_digitos = 18;
    QString m_formato;
    // the comma in the box was typed as "."; it may yet turn out to be a
    // thousands point
    bool m_virgulaDoPonto = false;
    bool m_avisoPendente = false;
    QString m_textoMostrado; // the last text the box took
};

// A date that may be empty; two-digit years are read as 1950–2049, four
// digits from 1900 to 2100. Accepts "dd/mm/aa", "dd/mm/aaaa", "ddmmaa" and
// "ddmmaaaa". A text that is no such date (31/02/2026, 00/00/0000, a word)
// is refused with a message when the box is left, and the focus stays in
// it: it is never taken for an empty date.
class EditData : public QWidget
{
    Q_OBJECT

public:
    explicit EditData(QWidget *pai = nullptr);
    QDate data() const;
    void setData(const QDate &d);
    QString texto() const;
    void setTexto(const QString &t);
    bool vazia() const { return texto().trimmed().isEmpty(); }
    QLineEdit *editor() const { return m_editor; }
    void setReadOnly(bool ro);

    // The reading of a typed date, for every window.
    static QDate interpreta(const QString &texto);
    // Empty or a date: true. Otherwise the message is shown, the focus put
    // back in the box, and false (for an action about to read the date).
    bool confere();
    // "'31/02/2026' não é uma data válida."
    static QString textoDataInvalida(const QString &texto);

Q_SIGNALS:
    void dataAlterada();
    void editingFinished();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abreCalendario();
    void selecionaAoEntrar(Qt::FocusReason motivo);
    void digitaSobre(const QKeyEvent *tecla);

    QLineEdit *m_editor;
    QToolButton *m_botao;
};

// A tax number, postal code or telephone: digits typed or pasted, with or
// without their punctuation, shown punctuated as they are typed; its value
// is only its digits, as they are stored. A telephone takes 10 or 11 digits
// ("(35)3421-1000", "(35)99123-4567").
class EditMascara : public QLineEdit
{
    Q_OBJECT

public:
    // An edit mask as the registries give it ("999.999.999-99;0;_",
    // "(99)9999-9999;0;_", "99999-999;0;_"); a telephone mask takes mobile
    // numbers too.
    EditMascara(const QString &mascara, QWidget *pai = nullptr);
    EditMascara(db::Document tipo, QWidget *pai = nullptr);
    QString digitos() const;
    void setDigitos(const QString &digitos);
    // The most digits it takes.
    int maximoDigitos() const { return m_maximo; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void usaPadroes(const QStringList &padroes);
    void reformata();

    QStringList m_padroes;
    int m_maximo = 0;
    bool m_formatando = false;
};

// "S" when ticked, "N" otherwise.
class CaixaSN : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;
    QString valorSN() const { return isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }
    void setValorSN(const QString &v) { setChecked(v.trimmed() == QStringLiteral("S")); }
};

// Upper case of a text as the edits make it.
QString maiusculas(const QString &texto);

} // namespace app
