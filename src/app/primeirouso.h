#pragma once

#include <QString>

// The first start on a machine where no Corvena.INI exists yet (a program
// just installed): the program offers to create a database in the user's
// data folder, the demo or an empty one, and writes the user's Corvena.INI
// naming it.

namespace app {

// ~/.local/share/Corvena: where a first start puts the database.
QString pastaDeDadosDoUsuario();

// The database a first start makes: corvena-demo.fdb or corvena.fdb in the
// user's data folder, created unless it already exists (then it is used as
// it is), and the INI written. Throws db::Error.
QString criaBancoDoUsuario(bool demo);

enum class PrimeiroUso { Criado, Recusado, Falhou };

// Asks (demo, empty or leave) and creates; a failure is shown.
PrimeiroUso ofereceBancoNovo();

} // namespace app
