// The real program when it cannot start: a server that never answers is
// given up within seconds, and while the start-up error waits in its
// dialog, the end of the session (SIGTERM, SIGINT) still ends the program
// in order. The Firebird client takes those signals for itself when it
// first attaches, and once ignored them there.

#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port on this machine that takes connections and never says a word.
class PortaMuda
{
public:
    PortaMuda()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&a), n) == 0 && ::listen(m_socket, 8) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            m_porta = ntohs(a.sin_port);
    }
    ~PortaMuda()
    {
        if (m_conexao >= 0)
            ::close(m_conexao);
        ::close(m_socket);
    }
    int porta() const { return m_porta; }

    // Waits for a connection, then for its end (what arrives is read and
    // dropped); false when either does not come within the time.
    bool chegouEFoiEmbora(int ms)
    {
        QElapsedTimer t;
        t.start();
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
            if (::read(m_conexao, lixo, sizeof lixo) <= 0)
                return true;
        }
    }

private:
    int m_socket = -1;
    int m_conexao = -1;
    int m_porta = 0;
};

bool carregou(qint64 pid, const QString &biblioteca)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(biblioteca.toLatin1());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsOnSignalAtTheStartupError_data();
    void endsOnSignalAtTheStartupError();
};

void TestStartup::endsOnSignalAtTheStartupError_data()
{
    QTest::addColumn<bool>("servidorMudo");
    QTest::addColumn<int>("sinal");
    QTest::newRow("a server that never answers, SIGTERM") << true << int(SIGTERM);
    QTest::newRow("no database file, SIGINT") << false << int(SIGINT);
}

void TestStartup::endsOnSignalAtTheStartupError()
{
    QFETCH(bool, servidorMudo);
    QFETCH(int, sinal);
    const QString original = qEnvironmentVariable("CORVENA_BIN_DIR") + "/corvena";
    if (!QFile::exists(original))
        QSKIP("corvena not built");
    const QString pasta = testsupport::scratchDir() + QStringLiteral("/inicio-%1").arg(sinal);
    QDir().mkpath(pasta);
    QFile::remove(pasta + "/corvena");
    QVERIFY(QFile::copy(original, pasta + "/corvena"));
    QFile::setPermissions(pasta + "/corvena", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PortaMuda mudo;
    QVERIFY(mudo.porta() > 0);
    const QString banco = servidorMudo ? QStringLiteral("localhost/%1:/dados/corvena.fdb").arg(mudo.porta())
                                       : pasta + "/nao-existe/corvena.fdb";
    QFile ini(pasta + "/Corvena.INI");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(("[DADOS]\nSERVIDOR=" + banco + "\n").toUtf8());
    ini.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", testsupport::scratchDir() + "/sem-config");
    p.setProcessEnvironment(env);
    p.start(pasta + "/corvena");
    QVERIFY(p.waitForStarted());
    if (servidorMudo) {
        // it connects, waits for an answer that never comes, gives up (the
        // client's own limit would be three minutes)
        QVERIFY(mudo.chegouEFoiEmbora(60000));
    } else {
        // it has tried to open the file once the engine is loaded
        QTRY_VERIFY_WITH_TIMEOUT(carregou(p.processId(), QStringLiteral("libEngine12")), 20000);
    }
    QTest::qWait(500); // the error dialog is up
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(p.processId()), sinal);
    const bool terminou = p.waitForFinished(15000);
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(terminou, "the signal was ignored at the start-up error");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
