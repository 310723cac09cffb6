#pragma once

#include <memory>

namespace db {
class Connection;
}

// The version of the database at start-up. A database this program knows
// is opened; an older one opened embedded is upgraded after a question (a
// copy is made beside it first); an older one on a server is left to its
// administrator (corvena-db upgrade); a newer one, or one made before
// release 1.0.0, is never opened.

namespace app {

// True when the program may go on with the database (upgraded if it had
// to be); false when it must end, having told the user why. No
// transaction is open while it asks or tells. The connection is opened
// again when the upgrade made the database's file anew.
bool preparaVersaoDoBanco(std::unique_ptr<db::Connection> &conexao);

} // namespace app
