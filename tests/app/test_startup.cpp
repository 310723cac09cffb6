// The real program when it cannot start: a server that never answers is
// given up within seconds, and while the start-up error waits in its
// dialog, the end of the session (SIGTERM, SIGINT) still ends the program
// in order. The Firebird client takes those signals for itself when it
// first attaches, and once ignored them there.

#include "support/programa.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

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
    const QString pasta = testsupport::scratchDir() + QStringLiteral("/inicio-%1").arg(sinal);
    testsupport::PortaMuda mudo;
    QVERIFY(mudo.porta() > 0);
    const QString banco = servidorMudo ? QStringLiteral("localhost/%1:/dados/corvena.fdb").arg(mudo.porta())
                                       : pasta + "/nao-existe/corvena.fdb";
    QProcess p;
    const QString erro = testsupport::iniciaPrograma(p, pasta, banco);
    if (erro == QLatin1String(testsupport::kProgramaAusente))
        QSKIP(testsupport::kProgramaAusente);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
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
