#pragma once

#include <QString>

#include <stdexcept>

namespace app {

// A user action refused by one of the dairy's rules. Thrown inside the
// action's transaction it rolls the transaction back, so nothing of the
// action is stored; the text is what the user is told. The field, when
// given, is the one the refusal is about (a grid puts the cursor there).
class Recusa : public std::runtime_error
{
public:
    explicit Recusa(const QString &texto, const QString &campo = {})
        : std::runtime_error(texto.toLocal8Bit().toStdString()), m_texto(texto), m_campo(campo)
    {
    }
    const QString &texto() const { return m_texto; }
    const QString &campo() const { return m_campo; }

private:
    QString m_texto;
    QString m_campo;
};

} // namespace app
