#include "db/latin1text.h"

#include "db/database.h"

namespace db {

namespace {

// The plain form of a character, or nothing when it has none of its own.
// An empty text drops the character.
const char *plainForm(char32_t c)
{
    switch (c) {
    case U'\u2018': // ‘ ’ ‚ ‛ ′ ‹ ›
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
    case U'\u2039':
    case U'\u203A':
        return "'";
    case U'\u201C': // “ ” „ ‟ ″
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
        return "\"";
    case U'\u2010': // hyphens, dashes, minus
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
        return "-";
    case U'\u2026':
        return "...";
    case U'\u2022': // bullet
        return "-";
    case U'\u2002': // en, em, thin, figure and narrow spaces
    case U'\u2003':
    case U'\u2007':
    case U'\u2009':
    case U'\u200A':
    case U'\u202F':
        return " ";
    case U'\u200B': // zero-width space and joiners, the byte-order mark
    case U'\u200C':
    case U'\u200D':
    case U'\u2060':
    case U'\uFEFF':
        return "";
    default:
        return nullptr;
    }
}

// Calls fn with each character of the text, whole (a pair of surrogates as
// one).
template <class Fn>
void forEachCharacter(const QString &text, Fn fn)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(c, text[i + 1]), QStringView(text).mid(i, 2));
            ++i;
        } else {
            fn(static_cast<char32_t>(c.unicode()), QStringView(text).mid(i, 1));
        }
    }
}

} // namespace

QString plainText(const QString &text)
{
    // the usual case, all Latin-1, costs one look at each character
    bool plain = true;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    forEachCharacter(text, [&](char32_t c, QStringView written) {
        if (const char *form = plainForm(c))
            out += QLatin1String(form);
        else
            out += written;
    });
    return out;
}

QString charactersOutsideLatin1(const QString &text)
{
    QString found;
    forEachCharacter(text, [&](char32_t c, QStringView written) {
        if (c > 0xFF && !plainForm(c) && !found.contains(written))
            found += written;
    });
    return found;
}

QString databaseText(const QString &text, const QString &field)
{
    const QString plain = plainText(text);
    const QString outside = charactersOutsideLatin1(plain);
    if (!outside.isEmpty())
        throw Error::outOfRange(QStringLiteral("O texto de %1 tem caracteres que o banco de dados não guarda: %2\n"
                                               "Tire-os ou troque-os por letras comuns e tente novamente.")
                                    .arg(field, outside));
    return plain;
}

} // namespace db
