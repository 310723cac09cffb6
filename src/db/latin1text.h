#pragma once

#include <QString>

// Texts as the database keeps them: its character set (ISO8859_1, Latin-1)
// holds the letters of Portuguese and of the other Western languages, but
// not what a word processor or a telephone puts in a pasted text: curly
// quotes, long dashes, the ellipsis, the euro sign, emoji. The client
// library would turn each of those into "?" without a word.

namespace db {

// The text with the typographic forms made plain: curly and angled quotes
// become ' and ", the dashes and the minus sign -, the ellipsis ..., the
// special spaces a blank; the invisible joiners and marks go. Everything
// else is left as it is.
QString plainText(const QString &text);

// The characters of the text (after plainText) that the database cannot
// hold, each once, in the order met; empty when there is none.
QString charactersOutsideLatin1(const QString &text);

// plainText(text); throws Error (isOutOfRange()) naming the field and the
// characters when some cannot be stored.
QString databaseText(const QString &text, const QString &field);

} // namespace db
