/*
 * Decides which database account the program connects with, and sets up accounts on the server. A
 * process-wide optional server account, guarded by a mutex, is used for server databases, while
 * embedded databases always get the built-in account. Workstation setup reads or creates a file
 * holding one account limited to the door role, creates or updates that user through an
 * administrator connection, checks that it can read EMPRESA, and only then writes a new file. User
 * setup gives every program login a server user, with provisional upper-case passwords for those
 * the server lacks, grants the workstation role, and finally clears the passwords kept in USUARIO.
 */
#include "db/account.h"

#include "db/backup.h"
#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <sodium.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Guards g_server, which setServerAccount, serverAccount and accountFor read or write; empty means
// the built-in account is used.
QMutex g_lock;
std::optional<Account> g_server;

const char *const kDebianSysdbaFile = "/etc/firebird/3.0/SYSDBA.password";

// A value of a shell-style "NAME=value" line, quotes taken off.
QString shellValue(const QString &line)
{
    // With no '=', indexOf gives -1 and the whole line is taken. Quotes come off only when the
    // same kind closes: "abc" gives abc, while "abc' stays as written.
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && (v.startsWith(u'"') || v.startsWith(u'\'')) && v.endsWith(v.front()))
        v = v.mid(1, v.size() - 2);
    return v;
}

Error fileError(const QString &path, const QString &why)
{
    return Error(QStringLiteral("Não foi possível ler a conta do banco de dados em %1: %2")
                     .arg(QDir::toNativeSeparators(path), why));
}

} // namespace

QString workstationRole()
{
    return QStringLiteral("CORVENA_ESTACAO");
}

QString doorRole()
{
    return QStringLiteral("CORVENA_PORTARIA");
}

QString defaultWorkstationUser()
{
    return QStringLiteral("CORVENA");
}

Account builtInAccount()
{
    return {QStringLiteral("SYSDBA"), QStringLiteral("bolvinuqe"), QStringLiteral("RoleName")};
}

void setServerAccount(const std::optional<Account> &account)
{
    QMutexLocker l(&g_lock);
    g_server = account;
}

std::optional<Account> serverAccount()
{
    QMutexLocker l(&g_lock);
    return g_server;
}

Account accountFor(const QString &database)
{
    // The address decides first: an embedded database never uses the server account, even when one
    // is set.
    if (DatabaseAddress::parse(database).embedded())
        return builtInAccount();
    QMutexLocker l(&g_lock);
    return g_server ? *g_server : builtInAccount();
}

QString accountFileName()
{
    return QStringLiteral("CorvenaConta.INI");
}

std::optional<Account> readAccountFile(const QString &path)
{
    // A missing file is no error: nothing is returned, so the caller can create an account; an
    // unreadable or incomplete file throws.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw fileError(path, f.errorString());
    Account a;
    bool naSecao = false;
    // Only keys inside a [CONTA] section count, its name matched case-insensitively; any later
    // section header stops the reading, a repeated key keeps its last value, and lines with no '='
    // or starting with '=' are skipped.
    for (const QByteArray &bruta : f.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.startsWith(u'[')) {
            naSecao = linha.compare(QStringLiteral("[CONTA]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (!naSecao || igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toUpper();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (chave == QStringLiteral("USUARIO"))
            a.user = valor;
        else if (chave == QStringLiteral("SENHA"))
            a.password = valor;
    }
    if (a.user.isEmpty() || a.password.isEmpty())
        throw fileError(path, QStringLiteral("faltam USUARIO e SENHA na seção [CONTA]"));
    // The role is never read from the file; every account read here gets the door role.
    a.role = doorRole();
    return a;
}

void writeAccountFile(const QString &path, const Account &account)
{
    // The content goes to a sibling ".novo" file that is then renamed over the target, so the
    // target is either replaced whole or left as it was.
    const QString novo = path + QStringLiteral(".novo");
    const QByteArray nomeNovo = QFile::encodeName(novo);
    ::unlink(nomeNovo.constData());
    // made 0600 and only then opened to the group: never readable by others
    const int fd = ::open(nomeNovo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(novo, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray texto = QStringLiteral("; A conta com que o Corvena entra no servidor de banco de dados.\n"
                                            "; Copie este arquivo para o lado do Corvena.INI de cada estação.\n"
                                            "[CONTA]\nUSUARIO=%1\nSENHA=%2\n")
                                 .arg(account.user, account.password)
                                 .toUtf8();
    // Every step runs even when an earlier one failed. errno is saved after fsync, so a failed
    // write, chmod, sync or close reports that saved error, while a failed rename reports its own.
    bool ok = ::write(fd, texto.constData(), static_cast<size_t>(texto.size())) == texto.size();
    ok = ::fchmod(fd, 0640) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    const int erro = errno;
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed and the target is left untouched.
    if (!ok || ::rename(nomeNovo.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = ok ? errno : erro;
        ::unlink(nomeNovo.constData());
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e))));
    }
}

QString randomPassword()
{
    static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Sem fonte de números aleatórios neste computador."));
    QString senha;
    for (int i = 0; i < 24; ++i)
        senha += QLatin1Char(kLetras[randombytes_uniform(sizeof(kLetras) - 1)]);
    return senha;
}

std::optional<Account> administratorAccount()
{
    const QString user = qEnvironmentVariable("ISC_USER");
    const QString password = qEnvironmentVariable("ISC_PASSWORD");
    // Both environment variables must be set to take precedence over the password file.
    if (!user.isEmpty() && !password.isEmpty())
        return Account{user, password, QString()};
    QFile f(QString::fromLatin1(kDebianSysdbaFile));
    // If the file cannot be opened, no administrator account is known, and nothing is returned for
    // the caller to handle.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    Account a;
    for (const QByteArray &bruta : f.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.startsWith(QStringLiteral("ISC_USER=")))
            a.user = shellValue(linha);
        else if (linha.startsWith(QStringLiteral("ISC_PASSWORD=")))
            a.password = shellValue(linha);
    }
    if (a.user.isEmpty() || a.password.isEmpty())
        return std::nullopt;
    return a;
}

Account setUpWorkstationAccount(Connection &admin, const QString &file, const QString &user)
{
    const DatabaseAddress address = DatabaseAddress::parse(admin.databaseName());
    if (address.embedded())
        throw Error(QStringLiteral("%1 é um arquivo aberto por este computador, que não pede senha: a conta das "
                                   "estações é para um banco de dados num servidor (servidor:/caminho).")
                        .arg(address.path));
    // The door role must already exist in the database; without it, setup stops before any user is
    // touched.
    if (admin.execute(QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = :R"), {{QStringLiteral("R"), doorRole()}})
            .isEmpty())
        throw Error(QStringLiteral("O banco de dados %1 ainda não tem os direitos das estações: atualize-o antes "
                                   "(corvena-db upgrade).")
                        .arg(address.name()));
    std::optional<Account> account = readAccountFile(file);
    const bool nova = !account;
    // A new account gets the user name upper-cased and a 24-character password of letters and
    // digits.
    if (nova)
        account = Account{user.toUpper(), randomPassword(), doorRole()};
    // both go into statements as text: only plain names and passwords
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    static const QRegularExpression senha(QStringLiteral("^[A-Za-z0-9]{8,64}$"));
    // An existing file whose values fail these patterns stops setup before anything changes on the
    // server.
    if (!nome.match(account->user).hasMatch())
        throw Error(QStringLiteral("Nome de usuário inválido para a conta das estações: %1 (letras, dígitos e _, "
                                   "começando por uma letra).")
                        .arg(account->user));
    if (!senha.match(account->password).hasMatch())
        throw Error(QStringLiteral("A senha em %1 não é uma que o corvena-db faria (8 a 64 letras e dígitos).").arg(file));
    // CREATE OR ALTER sets the user's password to the file's, so running again with the same file
    // keeps the account working.
    admin.executeImmediate(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(account->user, account->password));
    // the door, and nothing else: an account set up by an older program
    // held the users' role
    if (!admin.execute(QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = :R "
                                      "AND RDB$USER = :U AND RDB$PRIVILEGE = 'M'"),
                       {{QStringLiteral("R"), workstationRole()}, {QStringLiteral("U"), account->user}})
             .isEmpty())
        admin.executeImmediate(QStringLiteral("REVOKE %1 FROM USER %2").arg(workstationRole(), account->user));
    admin.executeImmediate(QStringLiteral("GRANT %1 TO USER %2").arg(doorRole(), account->user));
    // the account opens the database, with the role
    Connection::Options o;
    o.database = address.name();
    o.user = account->user;
    o.password = account->password;
    o.role = doorRole();
    // A connection as the account, with the door role, must read EMPRESA before a new file is
    // written; if it fails, the exception propagates and no file is written.
    Connection::open(o)->execute(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
    // An existing file is never rewritten; it is only checked and used.
    if (nova)
        writeAccountFile(file, *account);
    return *account;
}

void grantProgramUser(Connection &connection, const QString &name, bool master)
{
    // a master gives the role to the users he makes
    connection.executeImmediate(QStringLiteral("GRANT %1 TO USER %2%3")
                                    .arg(workstationRole(), name,
                                         master ? QStringLiteral(" WITH ADMIN OPTION") : QString()));
    saveServerUser(connection.databaseName(), name, std::nullopt, master);
}

QList<ProvisionalPassword> setUpServerUsers(Connection &admin)
{
    // Embedded databases have no server users: nothing changes and the list is empty.
    if (DatabaseAddress::parse(admin.databaseName()).embedded())
        return {};
    QSet<QString> noServidor;
    // Names are trimmed so they compare equal to the ones serverUserOf gives; the set avoids a
    // query per user.
    const Result doServidor = admin.execute(QStringLiteral("SELECT TRIM(SEC$USER_NAME) FROM SEC$USERS"));
    for (const auto &linha : doServidor.rows())
        noServidor.insert(linha[0].toString());
    QList<ProvisionalPassword> provisorias;
    QSet<QString> feitas;
    // Ordered by code, so when two logins map to the same server user, the lower code wins.
    const Result usuarios = admin.execute(QStringLiteral("SELECT CDUSUARIO, LOGIN, MASTER, CONTA FROM USUARIO "
                                                         "WHERE LOGIN IS NOT NULL AND LOGIN <> '' ORDER BY CDUSUARIO"));
    for (const auto &linha : usuarios.rows()) {
        const QString login = linha[1].toString();
        const QString conta = serverUserOf(login);
        // a login two users share is the first one's
        if (feitas.contains(conta))
            continue;
        feitas.insert(conta);
        const bool master = linha[2].toString() == QStringLiteral("S");
        // one the server has already (another database of the same server)
        // keeps his password
        if (noServidor.contains(conta)) {
            // A user the server already has keeps his password; only CONTA is brought in line when
            // it differs.
            if (linha[3].toString() != conta)
                admin.execute(QStringLiteral("UPDATE USUARIO SET CONTA = :C WHERE CDUSUARIO = :U"),
                              {{QStringLiteral("C"), conta}, {QStringLiteral("U"), linha[0]}});
        } else {
            // letters and digits as the login's box takes them: upper case
            const QString senha = randomPassword().toUpper().left(8);
            saveServerUser(admin.databaseName(), conta, senha, master);
            // In one transaction, the server name is first taken from any other row holding it,
            // then given to this user with a password change required, so only his row carries it.
            admin.transaction([&](Transaction &tx) {
                tx.execute(QStringLiteral("UPDATE USUARIO SET CONTA = NULL WHERE CONTA = :C AND CDUSUARIO <> :U"),
                           {{QStringLiteral("C"), conta}, {QStringLiteral("U"), linha[0]}});
                tx.execute(QStringLiteral("UPDATE USUARIO SET CONTA = :C, TROCA_SENHA = 'S' WHERE CDUSUARIO = :U"),
                           {{QStringLiteral("C"), conta}, {QStringLiteral("U"), linha[0]}});
            });
            // The list pairs the program login, not the server name, with the provisional
            // password.
            provisorias.append({login, senha});
        }
        grantProgramUser(admin, conta, master);
    }
    // the server keeps the passwords: none is left in the database
    admin.execute(QStringLiteral("UPDATE USUARIO SET SENHA = NULL, SENHA_HASH = NULL "
                                 "WHERE SENHA IS NOT NULL OR SENHA_HASH IS NOT NULL"));
    return provisorias;
}

} // namespace db
