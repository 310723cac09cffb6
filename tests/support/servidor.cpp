/*
 * Drives a test program's private Firebird server through tools/firebird-server.sh, and offers a
 * listening port that never answers. inicia starts the script, takes the port from its output and
 * the SYSDBA from the server folder, and makes that the process's server account; para and retoma
 * stop the server and restart it on the remembered port. Every switch to the administrator puts
 * the previous account back, on exceptions too.
 */
#include "support/servidor.h"

#include "db/database.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

QString scriptServidor()
{
    // Without CORVENA_SOURCE_DIR, the project root is taken as two folders above this source
    // file's compile-time path.
    QString fontes = qEnvironmentVariable("CORVENA_SOURCE_DIR");
    if (fontes.isEmpty())
        fontes = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return QDir(fontes).absoluteFilePath(QStringLiteral("tools/firebird-server.sh"));
}

Execucao script(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{scriptServidor()} + argumentos);
    Execucao e;
    // After two minutes the script is killed and reported as unfinished, with codigo left at -1,
    // as it also is after a crash.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        e.erros = QStringLiteral("tools/firebird-server.sh não terminou");
        return e;
    }
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.saida = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    e.erros = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return e;
}

QString ServidorPrivado::inicia()
{
    if (!m_pasta.isValid())
        return QStringLiteral("pasta temporária indisponível");
    if (!QFileInfo::exists(scriptServidor()))
        return scriptServidor() + QStringLiteral(" não encontrado");
    QElapsedTimer t;
    t.start();
    // --owner passes this process's id so the script can stop the server should the test program
    // die first.
    const Execucao e = script({QStringLiteral("start"), pastaDoServidor(), QStringLiteral("--owner"),
                               QString::number(QCoreApplication::applicationPid())});
    if (e.codigo != 0)
        return e.erros;
    // The port is the last line of standard output and earlier lines are ignored: output
    // "starting\n3051" gives "3051".
    m_porta = e.saida.section(u'\n', -1);
    // A last line that is not a positive number means no port was reported, and the whole output
    // is returned as the error.
    if (m_porta.toInt() <= 0)
        return e.saida;
    // m_rodando is set before the account checks, so para() still stops the server if those checks
    // fail.
    m_rodando = true;
    qInfo("servidor iniciado na porta %s em %lld ms", qPrintable(m_porta), t.elapsed());
    const db::Account adm = administrador();
    if (adm.password.isEmpty())
        return QStringLiteral("o script não gravou a senha do SYSDBA do servidor");
    qputenv("ISC_USER", adm.user.toUtf8());
    qputenv("ISC_PASSWORD", adm.password.toUtf8());
    db::setServerAccount(adm);
    return {};
}

db::Account ServidorPrivado::administrador() const
{
    db::Account a;
    QFile f(QDir(pastaDoServidor()).filePath(QStringLiteral("sysdba.password")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return a;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        // Lines have the form KEY=value, and 9 and 13 are the lengths of the two prefixes; other
        // lines are ignored, and a repeated key keeps its last value.
        if (linha.startsWith("ISC_USER="))
            a.user = QString::fromUtf8(linha.mid(9));
        else if (linha.startsWith("ISC_PASSWORD="))
            a.password = QString::fromUtf8(linha.mid(13));
    }
    return a;
}

QString ServidorPrivado::arquivoDaConta() const
{
    return QDir(pastaDoServidor()).filePath(db::accountFileName());
}

db::Account ServidorPrivado::contaDasEstacoes() const
{
    const auto conta = db::readAccountFile(arquivoDaConta());
    if (!conta)
        qFatal("o servidor não tem a conta das estações (ServidorPrivado::inicia)");
    return *conta;
}

db::Account ServidorPrivado::contaDoUsuario(const QString &login, const QString &senha)
{
    return {db::serverUserOf(login), senha, db::workstationRole()};
}

void ServidorPrivado::senhaDoUsuario(const QString &banco, const QString &login, const QString &senha) const
{
    const std::optional<db::Account> antes = db::serverAccount();
    // The password change and the clearing of TROCA_SENHA run as the administrator; the previous
    // account comes back on success and on exception.
    db::setServerAccount(administrador());
    try {
        db::saveServerUser(banco, db::serverUserOf(login), senha, std::nullopt);
        // Clearing TROCA_SENHA marks the password as the user's own rather than a provisional one.
        db::Connection::open(banco)->execute(QStringLiteral("UPDATE USUARIO SET TROCA_SENHA = NULL WHERE LOGIN = :L"),
                                             {{QStringLiteral("L"), login}});
    } catch (...) {
        db::setServerAccount(antes);
        throw;
    }
    db::setServerAccount(antes);
}

QString ServidorPrivado::para()
{
    if (!m_rodando)
        return {};
    QElapsedTimer t;
    t.start();
    const Execucao e = script({QStringLiteral("stop"), pastaDoServidor()});
    if (e.codigo != 0)
        return e.erros;
    m_rodando = false;
    qInfo("servidor parado em %lld ms", t.elapsed());
    return {};
}

QString ServidorPrivado::retoma()
{
    // retoma needs a port from an earlier inicia and a stopped server; it passes the same port so
    // addresses already built stay valid.
    if (m_rodando || m_porta.isEmpty())
        return QStringLiteral("o servidor não foi parado");
    const Execucao e = script({QStringLiteral("start"), pastaDoServidor(), m_porta, QStringLiteral("--owner"),
                               QString::number(QCoreApplication::applicationPid())});
    if (e.codigo != 0)
        return e.erros;
    m_rodando = true;
    return {};
}

QString ServidorPrivado::endereco(const QString &caminhoNoServidor) const
{
    return QStringLiteral("localhost/%1:%2").arg(m_porta, caminhoNoServidor);
}

QString ServidorPrivado::banco(const QString &nome, bool demo) const
{
    const QString servidor = endereco(caminho(nome + QStringLiteral(".fdb")));
    QElapsedTimer t;
    t.start();
    // as the administrator, whatever the test program is now
    const std::optional<db::Account> antes = db::serverAccount();
    db::setServerAccount(administrador());
    try {
        auto c = db::schema::createDatabase(servidor, demo, false);
        db::setUpWorkstationAccount(*c, arquivoDaConta());
        db::setUpServerUsers(*c);
        // senhaDoUsuario switches to the administrator itself and then restores the account set
        // here, which is also the administrator.
        senhaDoUsuario(servidor, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
        if (demo)
            senhaDoUsuario(servidor, QStringLiteral("BALCAO"), QStringLiteral("1234"));
    } catch (...) {
        db::setServerAccount(antes);
        throw;
    }
    db::setServerAccount(antes);
    qInfo("banco %s criado pelo servidor em %lld ms", qPrintable(nome), t.elapsed());
    return servidor;
}

PortaMuda::PortaMuda()
{
    // Port 0 in the address lets bind choose a free port, which getsockname reads back; if any
    // call fails, porta() stays 0.
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&a), n) == 0 && ::listen(m_socket, 8) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        m_porta = ntohs(a.sin_port);
}

PortaMuda::~PortaMuda()
{
    if (m_conexao >= 0)
        ::close(m_conexao);
    ::close(m_socket);
}

bool PortaMuda::chegouEFoiEmbora(int ms)
{
    QElapsedTimer t;
    t.start();
    // One deadline covers both waits: the time left for reading is ms minus what the wait for the
    // connection already used.
    pollfd p{m_socket, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1)
        return false;
    m_conexao = ::accept(m_socket, nullptr, nullptr);
    char lixo[512];
    for (;;) {
        pollfd q{m_conexao, POLLIN, 0};
        const int resta = ms - static_cast<int>(t.elapsed());
        if (resta <= 0 || ::poll(&q, 1, resta) != 1)
            return false;
        // A read that returns 0 (the client closed) or an error counts as the departure; any data
        // read is discarded.
        if (::read(m_conexao, lixo, sizeof lixo) <= 0)
            return true;
    }
}

} // namespace testsupport
