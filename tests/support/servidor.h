#pragma once

#include "db/account.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// What a run of tools/firebird-server.sh gave back.
struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// The project's tools/firebird-server.sh.
QString scriptServidor();
// Runs it with the given arguments.
Execucao script(const QStringList &argumentos);

// A private Firebird server for one test program: started by
// tools/firebird-server.sh in a folder of its own on a free port, stopped
// by parar() (and by the script itself should the program die first).
// Like an office's server, its SYSDBA has a password of its own and the
// workstations an account of their own (CorvenaConta.INI).
class ServidorPrivado
{
public:
    // Starts the server; empty when it started, the script's errors
    // otherwise. From then on the test program works on the server as its
    // administrator (db::setServerAccount), and so does every corvena-db it
    // runs (ISC_USER and ISC_PASSWORD); usaContaDasEstacoes() makes it a
    // workstation.
    QString inicia();
    // The server's SYSDBA, and the workstations' account (the door to the
    // login, with only its rights).
    db::Account administrador() const;
    db::Account contaDasEstacoes() const;
    // The file of the workstations' account, to lie beside a Corvena.INI.
    QString arquivoDaConta() const;
    // A user of the program as the server knows him (his server user, his
    // password, the users' role).
    static db::Account contaDoUsuario(const QString &login, const QString &senha);
    // The test program enters the server as a workstation where ADMIN (a
    // master user) logged in.
    void usaContaDasEstacoes() const { db::setServerAccount(contaDoUsuario(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"))); }
    // Gives a user of the program of a database on this server the password
    // given, as one of his own (not provisional); as the administrator.
    void senhaDoUsuario(const QString &banco, const QString &login, const QString &senha) const;
    // Stops it; empty when it stopped, the script's errors otherwise.
    QString para();
    // Starts it again on the same port after para() (the server that went
    // away and came back); empty when it started.
    QString retoma();
    bool rodando() const { return m_rodando; }
    QString porta() const { return m_porta; }
    QString pastaDoServidor() const { return m_pasta.filePath(QStringLiteral("servidor")); }
    // A path in the program's folder, which the server reads and writes.
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }
    // A path as the program names it through the server
    // ("localhost/PORT:/path").
    QString endereco(const QString &caminhoNoServidor) const;
    // A new database made through the server from the project's scripts
    // (as its administrator), with the workstations' account set up on it
    // and its users made users of the server (ADMIN with the password ADMIN,
    // the demo's BALCAO with 1234), as the program names it.
    QString banco(const QString &nome, bool demo = true) const;

private:
    QTemporaryDir m_pasta;
    QString m_porta;
    bool m_rodando = false;
};

// A port on this machine that takes connections and never says a word (a
// server that does not answer): the system completes them, nobody speaks.
// Closed with the object.
class PortaMuda
{
public:
    PortaMuda();
    ~PortaMuda();
    PortaMuda(const PortaMuda &) = delete;
    PortaMuda &operator=(const PortaMuda &) = delete;
    int porta() const { return m_porta; }
    // Waits for a connection, then for its end (what arrives is read and
    // dropped); false when either does not come within the time.
    bool chegouEFoiEmbora(int ms);

private:
    int m_socket = -1;
    int m_conexao = -1;
    int m_porta = 0;
};

} // namespace testsupport
