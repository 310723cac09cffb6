// No dialog waits for the user while a transaction is open: message boxes
// and modal windows shown inside one are reported as faults of the
// program; outside, nothing is said.

#include "app/guardadialogo.h"
#include "app/janela.h"
#include "app/mensagens.h"
#include "db/database.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace {

// A modal window of the program's own kind, closed as soon as it shows.
class DialogoDeTeste : public app::Dialogo
{
public:
    DialogoDeTeste()
    {
        setObjectName(QStringLiteral("DialogoDeTeste"));
        setWindowTitle(QStringLiteral("Escolha"));
    }

protected:
    void showEvent(QShowEvent *evento) override
    {
        app::Dialogo::showEvent(evento);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

} // namespace

class TestDialogos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void transactionsAreCounted();
    void dialogsInsideATransactionAreFaults();
    void theProgramToldOnceTheTransactionEnded();

private:
    std::unique_ptr<db::Connection> c;
    QStringList faltas;
    app::ReacaoDialogoEmTransacao anterior;
};

void TestDialogos::init()
{
    c = testsupport::freshDatabase();
    faltas.clear();
    anterior = app::defineReacaoDialogoEmTransacao([this](const QString &falta) { faltas << falta; });
    app::instalaGuardaDeDialogos();
}

void TestDialogos::cleanup()
{
    app::defineReacaoDialogoEmTransacao(anterior);
    c.reset();
}

void TestDialogos::transactionsAreCounted()
{
    QCOMPARE(db::openTransactions(), 0);
    c->execute("select * from CONTA"); // the shared read transaction is not one of them
    QCOMPARE(db::openTransactions(), 0);
    {
        db::Transaction a(*c);
        db::Transaction b(*c, db::Transaction::Kind::Snapshot);
        QCOMPARE(db::openTransactions(), 2);
        a.commit();
        QCOMPARE(db::openTransactions(), 1);
    }
    QCOMPARE(db::openTransactions(), 0);
    QVERIFY_THROWS_EXCEPTION(db::Error, c->transaction([&](db::Transaction &tx) {
        QCOMPARE(db::openTransactions(), 1);
        tx.execute("insert into CONTA (CD_CONTA) values (1)");
    }));
    QCOMPARE(db::openTransactions(), 0);
    c->snapshot([](db::Transaction &) { QCOMPARE(db::openTransactions(), 1); });
    QCOMPARE(db::openTransactions(), 0);
}

void TestDialogos::dialogsInsideATransactionAreFaults()
{
    const struct
    {
        const char *nome;
        std::function<void()> mostra;
        QString aparece; // in the report
    } casos[] = {
        {"message box", [] { app::msg::aviso(QStringLiteral("Gravado!")); }, QStringLiteral("Mensagem")},
        {"program's dialog", [] { DialogoDeTeste().exec(); }, QStringLiteral("DialogoDeTeste \"Escolha\"")},
        {"plain dialog",
         [] {
             QDialog d;
             QTimer::singleShot(0, &d, &QDialog::reject);
             d.exec();
         },
         QStringLiteral("QDialog")},
    };
    for (const auto &caso : casos) {
        testsupport::Mensagens m;
        // outside a transaction: nothing to say
        caso.mostra();
        QVERIFY2(faltas.isEmpty(), caso.nome);
        c->transaction([&](db::Transaction &tx) {
            tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 where CD_PRODUTO = 1");
            caso.mostra();
        });
        QCOMPARE(faltas.size(), 1);
        QVERIFY2(faltas[0].contains(caso.aparece), qPrintable(faltas[0]));
        faltas.clear();
        // a report's snapshot is a transaction too
        c->snapshot([&](db::Transaction &) { caso.mostra(); });
        QCOMPARE(faltas.size(), 1);
        faltas.clear();
    }
}

void TestDialogos::theProgramToldOnceTheTransactionEnded()
{
    app::defineReacaoDialogoEmTransacao(app::relataDialogoEmTransacao);
    testsupport::Mensagens m;
    int vistasDentro = -1;
    c->transaction([&](db::Transaction &) {
        app::msg::informacao(QStringLiteral("Venda gravada"));
        // the fault waits: no second box while the transaction is open
        QTest::qWait(300);
        vistasDentro = m.quantas();
    });
    QCOMPARE(vistasDentro, 1);
    QTRY_COMPARE(m.quantas(), 2);
    QCOMPARE(m.vistas()[1].icone, QMessageBox::Critical);
    QVERIFY(m.vistas()[1].texto.startsWith("Falha do programa: diálogo aberto com 1 transação"));
    QVERIFY(m.vistas()[1].texto.contains("Suporte técnico"));
}

QTEST_MAIN(TestDialogos)
#include "test_dialogos.moc"
