// Several workstations writing the general cash book at once: the days'
// balances stay exact, writers queue behind each other instead of holding
// days the other waits for, the first days of an empty book see each other,
// and a row held by another workstation is a short wait, then a refusal
// that is not retried. Each workstation is a connection of its own, most of
// them on threads of their own. Where the order of the waits is what is
// tested, they wait for rows longer than the program does, so that a slow
// moment of a busy machine is not taken for a row in use.

#include "app/rotinas.h"
#include "db/database.h"
#include "support/livrocaixa.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using db::Decimal;
using Conexao = std::unique_ptr<db::Connection>;

namespace {

const QString kLanca = QStringLiteral(
    "INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
    "VALUES (1, 1, :D, 'TESTE', :V, :T)");

void lanca(db::Transaction &tx, const QDate &dia, qint64 centavos, const char *natureza = "C")
{
    tx.execute(kLanca, {{"D", dia}, {"V", Decimal(centavos, 2).toVariant()}, {"T", QString::fromLatin1(natureza)}});
}

QDate fev(int dia)
{
    return QDate(2026, 2, dia);
}

Decimal saldo(db::Connection &c, const QDate &dia)
{
    return Decimal::fromVariant(
        c.execute("SELECT SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", dia}}).value("SALDOATUAL"), 2);
}

int attachmentId(db::Connection &c)
{
    return c.execute("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE").value("ID").toInt();
}

// Whether the attachment's statement is waiting: seen running in two looks
// a little apart (it would be done long before otherwise). The monitoring
// tables are read once per transaction: each look is one of its own.
bool waiting(db::Connection &observer, int id)
{
    int seen = 0;
    for (int i = 0; i < 300 && seen < 2; ++i) {
        const int n = observer.transaction([&](db::Transaction &tx) {
            return tx.execute("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :ID AND MON$STATE = 1",
                              {{"ID", id}}).row(0).value(0).toInt();
        });
        seen = n > 0 ? seen + 1 : 0;
        QThread::msleep(10);
    }
    return seen >= 2;
}

} // namespace

class TestCashBookLocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void laterDaysAreLockedInDateOrder();
    void writersQueueInsteadOfDeadlocking();
    void firstDaysOfAnEmptyBookSeeEachOther_data();
    void firstDaysOfAnEmptyBookSeeEachOther();
    void heldRowIsAShortWaitNotRetried();
    void conflictRetriesAreBoundedInTime();

private:
    Conexao abre(int esperaSegundos = 30)
    {
        db::Connection::Options o;
        o.database = m_path;
        o.lockWaitSeconds = esperaSegundos;
        return db::Connection::open(o);
    }
    QString m_path;
};

void TestCashBookLocks::init()
{
    m_path = testsupport::freshDatabasePath();
}

void TestCashBookLocks::laterDaysAreLockedInDateOrder()
{
    // Days 20 and 10 exist, stored in that order. While a back-dated entry
    // (day 5) waits for day 10, which another workstation holds, it holds
    // no later day: a third workstation takes day 20 at once. (Taking the
    // later days as they lie on disk, it held day 20 while it waited for
    // day 10: two writers could each hold a day the other waited for.)
    auto a = abre(), c = abre(), d = abre(), observador = abre();
    a->transaction([](db::Transaction &tx) { lanca(tx, fev(20), 2000); });
    a->transaction([](db::Transaction &tx) { lanca(tx, fev(10), 1000); });

    const int idA = attachmentId(*a);
    db::Transaction segura(*c);
    segura.execute("SELECT DTSALDO FROM SALDOCAIXA WHERE DTSALDO = :D WITH LOCK", {{"D", fev(10)}});
    std::atomic<int> tentativas = 0;
    QString erro;
    std::thread estacaoA([&] {
        try {
            a->transaction([&](db::Transaction &tx) {
                ++tentativas;
                lanca(tx, fev(5), 500);
            });
        } catch (const db::Error &e) {
            erro = e.message();
        }
    });
    const bool esperou = waiting(*observador, idA);
    QString livre;
    try {
        db::Transaction outra(*d);
        outra.execute("SELECT DTSALDO FROM SALDOCAIXA WHERE DTSALDO = :D WITH LOCK", {{"D", fev(20)}});
    } catch (const db::Error &e) {
        livre = e.message();
    }
    segura.rollback();
    estacaoA.join();
    QVERIFY(esperou);
    QVERIFY2(livre.isEmpty(), qPrintable(livre));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // (a rollback of a transaction that changed nothing counts as a commit:
    // the entry may run once more)
    QVERIFY(tentativas.load() <= 2);
    QCOMPARE(saldo(*a, fev(20)), Decimal(3500, 2));
    QCOMPARE(testsupport::errosDoLivroCaixa(*a), QString());
}

void TestCashBookLocks::writersQueueInsteadOfDeadlocking()
{
    // Three workstations type entries spread over 30 days, credits and
    // debits, back-dated and new days mixed: every action is stored, none
    // is refused, and every day adds up.
    constexpr int kEstacoes = 3, kAcoes = 60;
    std::vector<Conexao> estacoes;
    for (int e = 0; e < kEstacoes; ++e)
        estacoes.push_back(abre());
    std::atomic<int> recusadas = 0;
    QStringList erros;
    std::mutex guarda;
    std::vector<std::thread> threads;
    for (int e = 0; e < kEstacoes; ++e) {
        threads.emplace_back([&, e] {
            std::mt19937 sorte(1234 + e);
            for (int i = 0; i < kAcoes; ++i) {
                const QDate dia = QDate(2026, 3, 1).addDays(static_cast<int>(sorte() % 30));
                const qint64 valor = 100 + static_cast<qint64>(sorte() % 10000);
                const char *natureza = sorte() % 3 ? "C" : "D";
                try {
                    estacoes[static_cast<size_t>(e)]->transaction(
                        [&](db::Transaction &tx) { lanca(tx, dia, valor, natureza); });
                } catch (const db::Error &x) {
                    ++recusadas;
                    std::lock_guard<std::mutex> l(guarda);
                    erros << x.message();
                }
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    int conflitos = 0;
    for (const Conexao &c : estacoes)
        conflitos += c->conflictRetries();
    qInfo("%d x %d lançamentos em 30 dias; conflitos repetidos: %d", kEstacoes, kAcoes, conflitos);
    QVERIFY2(recusadas == 0, qPrintable(erros.join(u'\n')));
    auto c = abre();
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM MOVIMENTO").value("N").toInt(), kEstacoes * kAcoes);
    QCOMPARE(testsupport::errosDoLivroCaixa(*c), QString());
}

void TestCashBookLocks::firstDaysOfAnEmptyBookSeeEachOther_data()
{
    QTest::addColumn<int>("diaA");
    QTest::addColumn<int>("diaB");
    QTest::newRow("the later day while the earlier one is open") << 1 << 5;
    QTest::newRow("the earlier day while the later one is open") << 5 << 1;
}

void TestCashBookLocks::firstDaysOfAnEmptyBookSeeEachOther()
{
    // The book has no day yet. Workstation A stores 10,00 on one day and
    // has not committed; B stores 1,00 on another. Once both are done each
    // day's balance counts what came before it: 11,00 on the later day.
    QFETCH(int, diaA);
    QFETCH(int, diaB);
    auto a = abre(), b = abre(), observador = abre();
    QCOMPARE(a->execute("SELECT COUNT(*) AS N FROM SALDOCAIXA").value("N").toInt(), 0);

    const int idB = attachmentId(*b);
    db::Transaction acaoA(*a);
    lanca(acaoA, fev(diaA), 1000);
    std::atomic<bool> terminou = false;
    QString erro;
    std::thread estacaoB([&] {
        try {
            b->transaction([&](db::Transaction &tx) { lanca(tx, fev(diaB), 100); });
        } catch (const db::Error &e) {
            erro = e.message();
        }
        terminou = true;
    });
    // B waits for A (or, without the control of the first days, is done)
    for (int i = 0; i < 300 && !terminou; ++i) {
        if (waiting(*observador, idB))
            break;
    }
    acaoA.commit();
    estacaoB.join();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(saldo(*a, fev(1)), Decimal(diaA == 1 ? 1000 : 100, 2));
    QCOMPARE(saldo(*a, fev(5)), Decimal(1100, 2));
    QCOMPARE(testsupport::errosDoLivroCaixa(*a), QString());
}

void TestCashBookLocks::heldRowIsAShortWaitNotRetried()
{
    // Another workstation's open action holds the product's row. An action
    // on it waits a few seconds, then is refused (the row is in use), runs
    // once, and stores nothing. (It used to wait 30 s, then run again, up to
    // 30 times.) The other workstation lets go after 20 s at the latest.
    auto a = db::Connection::open(m_path), outra = abre();
    const QString estoque = "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 1";
    const QVariant antes = a->execute(estoque).value("ESTOQUE_ATUAL");
    db::Transaction segura(*outra);
    segura.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 WHERE CD_PRODUTO = 1");
    std::atomic<bool> soltar = false;
    std::thread solta([&] {
        for (int i = 0; i < 200 && !soltar; ++i)
            QThread::msleep(100);
        segura.rollback();
    });

    int vezes = 0;
    QElapsedTimer t;
    t.start();
    std::optional<db::Error> recusa;
    try {
        a->transaction([&](db::Transaction &tx) {
            ++vezes;
            tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + 5 WHERE CD_PRODUTO = 1");
        });
    } catch (const db::Error &e) {
        recusa = e;
    }
    qInfo("recusada em %lld ms", t.elapsed());
    soltar = true;
    solta.join();
    QVERIFY(recusa);
    QVERIFY(recusa->isRowInUse());
    QVERIFY(!recusa->isUpdateConflict());
    QCOMPARE(app::textoDaRecusa(*recusa), recusa->message());
    QVERIFY2(recusa->message().contains(QStringLiteral("em uso em outra estação")), qPrintable(recusa->message()));
    QCOMPARE(vezes, 1);
    QCOMPARE(a->conflictRetries(), 0);
    QCOMPARE(a->execute(estoque).value("ESTOQUE_ATUAL"), antes);
    // once free, the same action goes through
    a->transaction([&](db::Transaction &tx) {
        tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + 5 WHERE CD_PRODUTO = 1");
    });
    QCOMPARE(Decimal::fromVariant(a->execute(estoque).value("ESTOQUE_ATUAL")),
             Decimal::fromVariant(antes) + Decimal(500, 2));
}

void TestCashBookLocks::conflictRetriesAreBoundedInTime()
{
    // An action that meets a conflict every time, each attempt taking a
    // second: it gives up once the time for retries is spent, long before
    // its 30 attempts.
    auto a = abre();
    int vezes = 0;
    try {
        a->transaction([&](db::Transaction &) {
            ++vezes;
            QThread::msleep(1000);
            throw db::Error("update conflicts with concurrent update", {335544451}); // isc_update_conflict
        });
        QFAIL("no error");
    } catch (const db::Error &e) {
        QVERIFY(e.isUpdateConflict());
        QCOMPARE(app::textoDaRecusa(e), app::textoAlteradoEmOutraEstacao());
    }
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(db::Connection::maxRetryTime).count();
    QVERIFY2(vezes >= segundos && vezes <= segundos + 1, qPrintable(QString::number(vezes)));
    QVERIFY(vezes < db::Connection::maxAttempts);
}

QTEST_GUILESS_MAIN(TestCashBookLocks)
#include "test_cash_book_locks.moc"
