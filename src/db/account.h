#pragma once

#include <QList>
#include <QString>

#include <optional>

// Who the program is to the database.
//
// A database file opened embedded is reached with the program's built-in
// account: the embedded engine checks no password, and what protects the
// file is its permissions (only its owner reads it). On a server, every user
// of the program is a user of the server (serverUserOf his login), with
// the role kWorkstationRole that holds the rights the program needs (on
// every table, procedure, sequence and exception it uses), and the
// workstation enters as the person who logged in (see access/sessao.h).
// Before the login it enters with the door's account, which `corvena-db
// account` sets up with a random password and writes into a file of its own
// (CorvenaConta.INI) that each workstation's administrator copies beside
// Corvena.INI: its role (doorRole) runs the login's count of tries and
// reads what the program shows before the login, nothing else. Creating,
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

// The role that holds the rights the program's users need on a database.
QString workstationRole();
// The role of the workstations' account of CorvenaConta.INI: the door.
QString doorRole();
// The server user of a user of the program, by his login: CV_ and the
// login when it is letters, digits and _ (starting with a letter), else
// CVX_ and the login's bytes in hexadecimal.
QString serverUserOf(const QString &login);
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

// The account in an account file (with the door's role) ([CONTA] USUARIO=, SENHA=); none when the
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
// the user on the server or sets its password again, grants it the door's
// role in this database (and no other), and opens the database with it
// once. Refused (Error) for a database file opened embedded, and for a
// database older than the door.
Account setUpWorkstationAccount(Connection &admin, const QString &file, const QString &user = defaultWorkstationUser());

// Users of the server, through its services manager, by the account this
// process uses for that server (an administrator of the server's users:
// corvena-db, or a master user). A user is made when missing (which needs
// its password) or changed: its password when given, and whether it
// administers the server's users.
void saveServerUser(const QString &database, const QString &name, const std::optional<QString> &password,
                    std::optional<bool> administrator);
// Removes the user from the server (one already gone is no error).
void dropServerUser(const QString &database, const QString &name);

// A user of the program who got a provisional password.
struct ProvisionalPassword
{
    QString login;
    QString password;
};

// Every user of the program a user of the server, through the server
// administrator's connection: a user the server does not know yet gets a
// provisional password, to be changed at his first login (one it knows,
// from another database of the same server, keeps his); the users' rights are granted (a
// master's: with the administration of the server's users), and no
// password nor hash is left in USUARIO. Returns the provisional passwords,
// for the administrator to hand over.
QList<ProvisionalPassword> setUpServerUsers(Connection &admin);

// Grants a user of the program his rights on the database and on the
// server (a master: the administration of the server's users, and the
// role to give), through `connection` (an administrator's or a master's).
void grantProgramUser(Connection &connection, const QString &name, bool master);

} // namespace db
