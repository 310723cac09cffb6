#pragma once

#include <QString>

#include <optional>

// Who the program is to the database.
//
// A database file opened embedded is reached with the program's built-in
// account: the embedded engine checks no password, and what protects the
// file is its permissions (only its owner reads it). A database on a server
// is reached with an account of that office's own, which `corvena-db
// account` sets up with a random password and writes into a file of its own
// (CorvenaConta.INI) that each workstation's administrator copies beside
// Corvena.INI. That account has only the rights the program needs, through
// the role kWorkstationRole that the database grants (on every table,
// procedure, sequence and exception the program uses); creating,
// upgrading, copying and restoring a database on a server is done with the
// server's administrator account instead (corvena-db).

namespace db {

class Connection;

struct Account
{
    QString user;
    QString password;
    QString role;
};

// The role that holds the rights the workstations need on a database.
QString workstationRole();
// The user name corvena-db gives the workstations' account when none is named.
QString defaultWorkstationUser();

// The program's built-in account (embedded databases, and a server that was
// set up before offices had accounts of their own).
Account builtInAccount();

// The account this process uses for databases on a server: the office's in
// the program, the administrator's in corvena-db. None set: the built-in.
void setServerAccount(const std::optional<Account> &account);
std::optional<Account> serverAccount();
// The account for a database as the program names it: the built-in one for
// a file, the server account for host[/port]:path.
Account accountFor(const QString &database);

// The name of the office's account file, kept beside Corvena.INI.
QString accountFileName();

// The account in an account file ([CONTA] USUARIO=, SENHA=); none when the
// file does not exist. A file that cannot be read, or lacks either value,
// throws Error saying so.
std::optional<Account> readAccountFile(const QString &path);
// Writes the account file whole (replacing any), readable by its owner and
// group only (0640), never by the world at any moment.
void writeAccountFile(const QString &path, const Account &account);

// A new password: 24 letters and digits drawn from the system's randomness.
QString randomPassword();

// The server administrator's account for corvena-db: ISC_USER and
// ISC_PASSWORD from the environment when set, else Debian's
// /etc/firebird/3.0/SYSDBA.password when this user can read it; none
// otherwise.
std::optional<Account> administratorAccount();

// Sets up the workstations' account for a database on a server, through
// the server administrator's connection to it: takes the account `file`
// holds when it exists (one account for every database of the server),
// else makes one (`user`, a random password) and writes `file`; then makes
// the user on the server or sets its password again, grants it the
// workstations' role in this database, and opens the database with it once.
// Refused (Error) for a database file opened embedded, and for a database
// older than the role.
Account setUpWorkstationAccount(Connection &admin, const QString &file, const QString &user = defaultWorkstationUser());

} // namespace db
