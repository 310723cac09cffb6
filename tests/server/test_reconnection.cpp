// The server goes away under an open program and comes back: the next
// action attaches again by itself. A read is simply made again; an action
// cut before its commit runs once more (nothing of it was stored); an
// action whose commit was cut is never run again, and the user is told it
// may have been recorded. Connecting to a server that never answers gives
// up instead of holding the program.

#include "app/configuracao_ini.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/rotinas.h"
#include "db/database.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/servidor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

using db::Decimal;

namespace {

const QString kDebito = QStringLiteral("UPDATE CLIENTE SET DEBITO = DEBITO + :V WHERE CD_CLIENTE = 1");

Decimal debito(db::Connection &c)
{
    return Decimal::fromVariant(c.execute("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1").value("DEBITO"), 2);
}

} // namespace

class TestReconnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void programWorksOnAfterARestart();
    void actionCutBeforeItsCommitRunsOnceMore();
    void listBeingReadIsReadAgainWhole_data();
    void listBeingReadIsReadAgainWhole();
    void actionWhoseCommitWasCutIsNotRepeated();
    void connectingToASilentServerGivesUp();

private:
    // The server goes away and comes back on the same port.
    void reinicia()
    {
        QString erro = m_servidor.para();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        erro = m_servidor.retoma();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    testsupport::ServidorPrivado m_servidor;
};

void TestReconnection::initTestCase()
{
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    m_servidor.usaContaDasEstacoes();
}

void TestReconnection::cleanupTestCase()
{
    const QString erro = m_servidor.para();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestReconnection::programWorksOnAfterARestart()
{
    const QString servidor = m_servidor.banco(QStringLiteral("reinicio"));
    app::zeraGlobais();
    testsupport::escreveIni(&servidor);
    app::FrmPrincipal principal;
    db::Connection &c = *principal.DB_Corvena;
    db::Dataset clientes(&c, QStringLiteral("SELECT * FROM CLIENTE ORDER BY CD_CLIENTE"));
    clientes.open();
    const int linhas = clientes.recordCount();
    const Decimal antes = debito(c);

    reinicia();
    // the main window's reads, a list reopened, an action: all on a new
    // attachment, made once
    QVERIFY(!principal.leCaixaAberto());
    principal.tb_empresa->refresh();
    QCOMPARE(principal.razaoSocial(), QStringLiteral("LATICINIOS ZUZORO DA REVUZOVOD LTDA"));
    clientes.close();
    clientes.open();
    QCOMPARE(clientes.recordCount(), linhas);
    c.transaction([](db::Transaction &tx) { tx.execute(kDebito, {{"V", Decimal(1250, 2).toVariant()}}); });
    QCOMPARE(debito(c), antes + Decimal(1250, 2));
    QCOMPARE(c.reconnections(), 1);

    // and again
    reinicia();
    QCOMPARE(debito(c), antes + Decimal(1250, 2));
    QCOMPARE(c.reconnections(), 2);
    app::zeraGlobais();
}

void TestReconnection::actionCutBeforeItsCommitRunsOnceMore()
{
    auto c = db::Connection::open(m_servidor.banco(QStringLiteral("antes-do-commit")));
    const Decimal antes = debito(*c);
    int vezes = 0;
    c->transaction([&](db::Transaction &tx) {
        ++vezes;
        tx.execute(kDebito, {{"V", Decimal(100, 2).toVariant()}});
        if (vezes == 1)
            reinicia(); // between two statements of the action
        tx.execute(kDebito, {{"V", Decimal(200, 2).toVariant()}});
    });
    QCOMPARE(vezes, 2);
    QCOMPARE(c->reconnections(), 1);
    QCOMPARE(debito(*c), antes + Decimal(300, 2)); // once, not twice
}

void TestReconnection::listBeingReadIsReadAgainWhole_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::newRow("in its statement's order") << QString();
    QTest::newRow("ordered by the database as it opened") << QStringLiteral("NOME");
}

void TestReconnection::listBeingReadIsReadAgainWhole()
{
    QFETCH(QString, ordem);
    const QString banco = ordem.isEmpty() ? QStringLiteral("lista-lida") : QStringLiteral("lista-ordenada");
    auto c = db::Connection::open(m_servidor.banco(banco));
    c->executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 30000) DO BEGIN "
                                       "INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (:I, 'LISTA ' || :I, 0); "
                                       "I = I + 1; END END"));
    const int linhas = c->execute("SELECT COUNT(*) AS N FROM CLIENTE").value("N").toInt();
    db::Dataset clientes(c.get(), QStringLiteral("SELECT * FROM CLIENTE ORDER BY CD_CLIENTE"));
    if (!ordem.isEmpty())
        clientes.setIndexFieldNames({ordem});
    clientes.open();
    QVERIFY(!clientes.isComplete());
    // the rest of the rows, once the server is back: on a new attachment,
    // all of them, in the list's order, the current row where it was
    clientes.setRecNo(5);
    reinicia();
    QCOMPARE(clientes.recordCount(), linhas);
    QVERIFY(clientes.isComplete());
    QCOMPARE(clientes.recNo(), 5);
    if (ordem.isEmpty()) {
        QCOMPARE(clientes.value(linhas - 1, "NOME").toString(), QStringLiteral("LISTA 29999"));
    } else {
        for (int i = 1; i < linhas; ++i)
            QVERIFY2(clientes.value(i - 1, "NOME").toString() <= clientes.value(i, "NOME").toString(),
                     qPrintable(QString::number(i)));
    }
    QCOMPARE(c->reconnections(), 1);
}

void TestReconnection::actionWhoseCommitWasCutIsNotRepeated()
{
    const QString servidor = m_servidor.banco(QStringLiteral("no-commit"));
    auto c = db::Connection::open(servidor);
    const Decimal antes = debito(*c);
    int vezes = 0;
    std::optional<db::Error> erro;
    try {
        c->transaction([&](db::Transaction &tx) {
            ++vezes;
            tx.execute(kDebito, {{"V", Decimal(500, 2).toVariant()}});
            // the server goes away as the commit is on its way
            QString e = m_servidor.para();
            QVERIFY2(e.isEmpty(), qPrintable(e));
        });
    } catch (const db::Error &e) {
        erro = e;
    }
    QVERIFY(erro);
    QCOMPARE(vezes, 1);
    QVERIFY(erro->isCommitUncertain());
    QVERIFY(erro->isConnectionLost());
    QCOMPARE(app::textoDaRecusa(*erro), erro->message());
    QVERIFY2(erro->message().contains(QStringLiteral("pode ter sido gravada")), qPrintable(erro->message()));

    // While the server is away an action says so and stores nothing; once
    // it is back the next one attaches again.
    try {
        c->transaction([&](db::Transaction &tx) { tx.execute(kDebito, {{"V", Decimal(1, 2).toVariant()}}); });
        QFAIL("an action went through with the server away");
    } catch (const db::Error &e) {
        QVERIFY(e.isConnectionLost());
        QVERIFY(!e.isCommitUncertain());
        QCOMPARE(app::textoDaRecusa(e), e.message());
        QVERIFY2(e.message().contains(QStringLiteral("não foi gravada")), qPrintable(e.message()));
    }
    const QString e = m_servidor.retoma();
    QVERIFY2(e.isEmpty(), qPrintable(e));
    // (here the commit never reached the server: nothing was stored)
    QCOMPARE(debito(*c), antes);
    QCOMPARE(c->reconnections(), 1);
}

void TestReconnection::connectingToASilentServerGivesUp()
{
    // A listener that takes the connection and never answers: connecting
    // gives up after the connection's time limit, not the client's own
    // three minutes.
    testsupport::PortaMuda mudo;
    QVERIFY(mudo.porta() > 0);
    QElapsedTimer t;
    t.start();
    QVERIFY_THROWS_EXCEPTION(db::Error,
                             db::Connection::open(QStringLiteral("localhost/%1:/corvena.fdb").arg(mudo.porta())));
    qInfo("desistiu em %lld ms", t.elapsed());
    QVERIFY(t.elapsed() < 60000);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestReconnection teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "test_reconnection.moc"
