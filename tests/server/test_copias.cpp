// Copies of a database on a Firebird server: made while another
// workstation keeps writing, restored here and onto the server (also when
// the command or the server dies half-way), and the command an office
// schedules on its server. The test runs a private server
// (tools/firebird-server.sh) of its own.

#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "support/movimento.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/file.h>

namespace {

// The sales the other workstation records: dated apart from everything else.
const QDate kDiaDaOutra(2030, 1, 2);
constexpr int kCliente = 1;
constexpr int kProduto = 4;

db::Decimal valorDaVenda(int i)
{
    return db::Decimal(100 + (i * 37) % 900, 2);
}

// One whole sale: order, line (the stock goes down), customer's debit.
void vende(db::Connection &c, int i)
{
    c.transaction([&](db::Transaction &tx) {
        const int pedido = tx.execute(QStringLiteral("EXECUTE PROCEDURE INCREMENTA_PEDIDO")).value("CODIGO").toInt();
        tx.execute(QStringLiteral("INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, "
                                  "TIPO, PAGO) VALUES (:P, :D, :C, :V, 0, :V, 'NT', 'N')"),
                   {{"P", pedido}, {"D", kDiaDaOutra}, {"C", kCliente}, {"V", valorDaVenda(i).toVariant()}});
        tx.execute(QStringLiteral("INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE, "
                                  "PESO, VALOR_UNITARIO) VALUES (1, :P, :PR, 1, 1, :V)"),
                   {{"P", pedido}, {"PR", kProduto}, {"V", valorDaVenda(i).toVariant()}});
        tx.execute(QStringLiteral("UPDATE CLIENTE SET DEBITO = DEBITO + :V WHERE CD_CLIENTE = :C"),
                   {{"V", valorDaVenda(i).toVariant()}, {"C", kCliente}});
    });
}

db::Decimal decimal(db::Connection &c, const QString &sql)
{
    return db::Decimal::fromVariant(c.execute(sql).row(0).value(0), 2);
}

} // namespace

class TestCopias : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void copyWhileAnotherWorkstationWrites();
    void restoreOntoTheServer();
    void killedRestoreOntoTheServer_data();
    void killedRestoreOntoTheServer();
    void scheduledCommand();

private:
    testsupport::ServidorPrivado m_servidor;
    QString m_copia; // a copy of a month of work, made by the first test
};

void TestCopias::initTestCase()
{
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestCopias::cleanupTestCase()
{
    const QString erro = m_servidor.para();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestCopias::copyWhileAnotherWorkstationWrites()
{
    const QString servidor = m_servidor.banco(QStringLiteral("escrito"));
    {
        // a month of a small dairy, so that the copy takes a while
        auto c = db::Connection::open(servidor);
        testsupport::Laticinio l;
        l.produtores = 60;
        l.clientes = 10;
        testsupport::cadastraLaticinio(*c, l);
        for (int n = 0; n < 30; ++n)
            testsupport::lancaDia(*c, l, QDate(2026, 4, 1).addDays(n), n);
    }
    auto leitura = db::Connection::open(servidor);
    const db::Decimal debitoAntes = decimal(*leitura, QStringLiteral("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1"));
    const db::Decimal estoqueAntes = decimal(*leitura, QStringLiteral("SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 4"));

    // the other workstation sells without a pause until the copy is done
    std::atomic<int> vendidas = 0;
    std::atomic<bool> parar = false;
    QString erroDaOutra;
    auto outra = db::Connection::open(servidor);
    std::thread estacao([&] {
        try {
            while (!parar)
                vende(*outra, vendidas++);
        } catch (const db::Error &e) {
            erroDaOutra = e.message();
        }
    });
    QTRY_VERIFY(vendidas > 5);

    m_copia = m_servidor.caminho(QStringLiteral("escrito.fbk"));
    int vendidasNoInicio = -1, vendidasDurante = 0;
    QString erro;
    try {
        db::backupDatabase(servidor, m_copia, [&](qint64, qint64) {
            // while the copy is being made, the other keeps committing
            if (vendidasNoInicio < 0) {
                vendidasNoInicio = vendidas;
                for (int i = 0; i < 500 && vendidas < vendidasNoInicio + 5; ++i)
                    QThread::msleep(10);
                vendidasDurante = vendidas - vendidasNoInicio;
            }
            return true;
        });
    } catch (const db::Error &e) {
        erro = e.message();
    }
    parar = true;
    estacao.join();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QVERIFY2(erroDaOutra.isEmpty(), qPrintable(erroDaOutra));
    QVERIFY2(vendidasDurante >= 5, qPrintable(QString::number(vendidasDurante)));
    qInfo("vendas da outra estação: %d antes da cópia, %d durante, %d ao todo", vendidasNoInicio, vendidasDurante,
          vendidas.load());

    // restored here, the copy is the database at one moment: every sale
    // whole (its line, its stock and its debit), none half-way
    const QString aqui = testsupport::scratchDir() + QStringLiteral("/escrito-restaurado.fdb");
    db::restoreDatabase(m_copia, aqui);
    auto r = db::Connection::open(aqui);
    const db::Params dia = {{"D", kDiaDaOutra}};
    const int pedidos = r->execute(QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDO WHERE DATA = :D"), dia).value("N").toInt();
    const int linhas = r->execute(QStringLiteral("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS I JOIN PEDIDO P "
                                                 "ON P.CD_PEDIDO = I.CD_PEDIDO WHERE P.DATA = :D"),
                                  dia)
                           .value("N")
                           .toInt();
    // (the sales committed before the copy began are in it, those begun
    // after its first piece came are not)
    QVERIFY2(pedidos > 5 && pedidos <= vendidasNoInicio, qPrintable(QString::number(pedidos)));
    QCOMPARE(linhas, pedidos);
    const db::Decimal vendido = decimal(*r, QStringLiteral("SELECT COALESCE(SUM(FALTA), 0) FROM PEDIDO WHERE DATA = '2030-01-02'"));
    db::Decimal esperado(0, 2);
    for (int i = 0; i < pedidos; ++i)
        esperado += valorDaVenda(i);
    QCOMPARE(vendido.toString(), esperado.toString());
    QCOMPARE(decimal(*r, QStringLiteral("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1")).toString(),
             (debitoAntes + vendido).toString());
    QCOMPARE(decimal(*r, QStringLiteral("SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 4")).toString(),
             (estoqueAntes - db::Decimal(100 * pedidos, 2)).toString());
    // and everything else is there: the month's rows as the server has them
    // now, but for the other workstation's sales
    QMap<QString, int> noServidor = testsupport::contaLinhas(*leitura);
    noServidor[QStringLiteral("PEDIDO")] -= vendidas - pedidos;
    noServidor[QStringLiteral("ITENS_PEDIDOS")] -= vendidas - pedidos;
    QCOMPARE(testsupport::contaLinhas(*r), noServidor);
}

void TestCopias::restoreOntoTheServer()
{
    if (m_copia.isEmpty())
        QSKIP("sem cópia");
    const QString arquivo = m_servidor.caminho(QStringLiteral("restaurado-no-servidor.fdb"));
    const QString servidor = m_servidor.endereco(arquivo);
    db::restoreDatabase(m_copia, servidor);
    {
        auto c = db::Connection::open(servidor);
        QCOMPARE(c->execute(QStringLiteral("SELECT COUNT(*) AS N FROM FORNECEDOR")).value("N").toInt(), 64);
        c->execute(QStringLiteral("UPDATE EMPRESA SET FONE = '3534000000'"));
    }

    // never over an existing database (the server looks into it to see it
    // is one, which moves its attachment counter, and leaves its data)
    const QMap<QString, int> antes = testsupport::contaLinhas(*db::Connection::open(servidor));
    try {
        db::restoreDatabase(m_copia, servidor);
        QFAIL("restored over an existing database");
    } catch (const db::Error &e) {
        QCOMPARE(e.message(), QStringLiteral("O banco de dados %1 já existe; nada foi alterado.").arg(servidor));
    }
    QCOMPARE(testsupport::contaLinhas(*db::Connection::open(servidor)), antes);
    QCOMPARE(db::Connection::open(servidor)->execute(QStringLiteral("SELECT FONE FROM EMPRESA")).value("FONE").toString(),
             QStringLiteral("3534000000"));

    // a copy cut short leaves nothing on the server
    const QString cortada = m_servidor.caminho(QStringLiteral("cortada.fbk"));
    {
        QFile de(m_copia), para(cortada);
        QVERIFY(de.open(QIODevice::ReadOnly) && para.open(QIODevice::WriteOnly));
        para.write(de.read(de.size() / 3));
    }
    const QString outro = m_servidor.caminho(QStringLiteral("da-cortada.fdb"));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::restoreDatabase(cortada, m_servidor.endereco(outro)));
    QVERIFY(!QFileInfo::exists(outro));
}

// A restore onto the server cut short by a kill of the command, or of the
// server itself, never leaves a half-made database under the name given:
// the server makes it under a name of its own beside that one, in the
// same folder, and the command gives it the name once it is whole (the
// folder is this machine's, as when corvena-db runs on the server). The
// next restore to that name works, and removes what the dead one left.
void TestCopias::killedRestoreOntoTheServer_data()
{
    QTest::addColumn<bool>("servidorMorre"); // or the command
    QTest::addColumn<int>("escritas");       // of the server, after the restore began
    QTest::newRow("command, 30 writes in") << false << 30;
    QTest::newRow("command, 200 writes in") << false << 200;
    QTest::newRow("server, 100 writes in") << true << 100;
}

void TestCopias::killedRestoreOntoTheServer()
{
    QFETCH(bool, servidorMorre);
    QFETCH(int, escritas);
    if (m_copia.isEmpty())
        QSKIP("sem cópia");
    static int vez = 0;
    const QString pasta = m_servidor.caminho(QStringLiteral("morta%1").arg(++vez));
    QVERIFY(QDir().mkpath(pasta));
    const QString arquivo = pasta + QStringLiteral("/corvena.fdb");
    const QString banco = m_servidor.endereco(arquivo);
    QFile pid(m_servidor.pastaDoServidor() + QStringLiteral("/pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const qint64 servidor = pid.readAll().trimmed().toLongLong();
    const killed::Run morta = killed::run({QStringLiteral("restore"), m_copia, banco},
                                          {QStringLiteral("Restaurando"), escritas}, servidorMorre ? servidor : 0,
                                          servidor);
    QVERIFY2(morta.killed, qPrintable(morta.output));
    if (servidorMorre) {
        QCOMPARE(m_servidor.para(), QString());
        QCOMPARE(m_servidor.retoma(), QString());
    }
    QVERIFY(!QFileInfo::exists(arquivo));
    const QStringList sobras = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &sobra : sobras)
        QVERIFY2(sobra.startsWith(QStringLiteral("corvena.fdb.restaurando-")), qPrintable(sobra));
    // the server gives up the restore of a command that died once its
    // input stops coming: it holds the file (flock) until then
    const auto presa = [&] {
        for (const QString &sobra : sobras) {
            QFile f(pasta + u'/' + sobra);
            if (f.open(QIODevice::ReadOnly) && ::flock(f.handle(), LOCK_EX | LOCK_NB) != 0)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!presa(), 30000);

    const killed::Run outra = killed::run({QStringLiteral("restore"), m_copia, banco});
    QVERIFY2(outra.exitCode == 0, qPrintable(outra.output));
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"corvena.fdb"});
    QCOMPARE(db::Connection::open(banco)->execute(QStringLiteral("SELECT COUNT(*) AS N FROM FORNECEDOR")).value("N").toInt(),
             64);
}

void TestCopias::scheduledCommand()
{
    // the line the README gives for the server's cron
    const QString bin = qEnvironmentVariable("CORVENA_BIN_DIR");
    if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/corvena-db")).isExecutable())
        QSKIP("corvena-db não foi compilado (CORVENA_BIN_DIR)");
    const QString servidor = m_servidor.banco(QStringLiteral("agendado"));
    const QString copia = m_servidor.caminho(QStringLiteral("agendado-2026-05-04.fbk"));
    QProcess p;
    p.start(bin + QStringLiteral("/corvena-db"), {QStringLiteral("backup"), servidor, copia});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Cópia de segurança concluída")));
    QCOMPARE(testsupport::modo(copia), 0600); // root's alone, whatever cron's umask
    const QString restaurado = testsupport::scratchDir() + QStringLiteral("/agendado.fdb");
    db::restoreDatabase(copia, restaurado);
    QCOMPARE(db::Connection::open(restaurado)->execute(QStringLiteral("SELECT RAZAOSOCIAL FROM EMPRESA")).value("RAZAOSOCIAL").toString(),
             QStringLiteral("LATICINIOS ZUZORO DA REVUZOVOD LTDA"));

    // the server down: a message and a non-zero exit code, for cron's mail
    p.start(bin + QStringLiteral("/corvena-db"),
            {QStringLiteral("backup"), QStringLiteral("localhost/1:/nada/corvena.fdb"), copia});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("A cópia de segurança de")));
    QVERIFY(QFileInfo(copia).size() > 0); // the earlier copy stays
}

QTEST_GUILESS_MAIN(TestCopias)
#include "test_copias.moc"
