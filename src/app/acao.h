#pragma once

#include <QMessageBox>

#include <functional>

namespace db {
class Connection;
class Transaction;
} // namespace db

namespace app {

// Runs a user action (the writes of an action function) in one transaction
// of the connection, retried on conflicts like every action. When one of
// the dairy's rules (app::Recusa) or the database refuses it, nothing of
// it is stored, the refusal is shown once the transaction has ended (the
// rule's own text with the given icon; the database's through
// textoDaRecusa, as a warning) and the result is false.
bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                 QMessageBox::Icon iconeRecusa = QMessageBox::Warning);

} // namespace app
