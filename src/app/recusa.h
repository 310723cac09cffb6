#pragma once

#include <QString>

#include <stdexcept>

namespace db {
class Error;
} // namespace db

namespace app {

// A user action refused, by one of the dairy's rules or by the database.
// Thrown inside the action's transaction it rolls the transaction back, so
// nothing of the action is stored. It carries what the window needs, as
// data: the text the user reads, the field it is about (a window or grid
// puts the focus there), how grave it is (the message's icon) and what
// kind of refusal it is. Windows never tell refusals apart by their texts;
// app::executaAcao (src/app/acao.h) shows them.
class Recusa : public std::runtime_error
{
public:
    enum class Tipo {
        Regra,       // one of the dairy's rules
        Vazio,       // a value the action needs was not given
        Encerrado,   // the record is settled (posted, paid) and changes no more
        Duplicado,   // the same record is there already
        EmUso,       // other records use the record (or it names one that is not there)
        ConexaoCaiu, // the connection to the database fell
        Conflito,    // another workstation changed or deleted the row since it was read, or holds it now
        NaoCabe,     // a value its field cannot hold
    };
    enum class Gravidade { Informacao, Aviso, Erro };

    explicit Recusa(const QString &texto, const QString &campo = {}, Gravidade gravidade = Gravidade::Aviso,
                    Tipo tipo = Tipo::Regra)
        : std::runtime_error(texto.toLocal8Bit().toStdString()), m_texto(texto), m_campo(campo),
          m_gravidade(gravidade), m_tipo(tipo)
    {
    }
    // A rule's refusal shown as an error (a red cross rather than a warning).
    static Recusa erro(const QString &texto, const QString &campo = {})
    {
        return Recusa(texto, campo, Gravidade::Erro);
    }
    // A rule's refusal shown as a piece of information.
    static Recusa informacao(const QString &texto, const QString &campo = {})
    {
        return Recusa(texto, campo, Gravidade::Informacao);
    }
    // What the database refused, with its kind, in the user's words
    // (textoDaRecusa) unless the window has its own text; shown as a
    // warning.
    static Recusa doBanco(const db::Error &erro, const QString &texto = {});

    const QString &texto() const { return m_texto; }
    const QString &campo() const { return m_campo; }
    Gravidade gravidade() const { return m_gravidade; }
    Tipo tipo() const { return m_tipo; }
    // Made of a refusal of the database (doBanco) rather than thrown by
    // one of the program's checks.
    bool doBanco() const { return m_doBanco; }

private:
    QString m_texto;
    QString m_campo;
    Gravidade m_gravidade;
    Tipo m_tipo;
    bool m_doBanco = false;
};

} // namespace app
