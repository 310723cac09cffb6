#pragma once

#include <QString>

// The users' passwords are kept as salted slow hashes, never as text: what
// USUARIO.SENHA_HASH holds is libsodium's Argon2id string (its own salt and
// costs inside it) at the library's INTERACTIVE limits, about 64 MB and a
// few tens of milliseconds a hash.

namespace accesscontrol {

// The hash of a password as typed (its UTF-8 bytes).
QString hashSenha(const QString &senha);

// Whether the password typed is the one the hash was made from. A hash that
// is empty or not one of ours matches nothing.
bool confereSenha(const QString &hash, const QString &senha);

} // namespace accesscontrol
