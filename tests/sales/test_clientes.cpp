// A customer deleted without a window: its special prices go with it, and
// every check is made again on what the database holds at that moment,
// each refusal leaving the customer and its prices as they were.

#include "app/rotinas.h"
#include "db/database.h"
#include "sales/clientes.h"
#include "support/testdb.h"

#include <QtTest>

namespace {

// Counts one customer's rows in the given table. The table name is spliced into the statement,
// while the customer is bound as a parameter.
int contagem(db::Connection &c, const QString &tabela, int cliente)
{
    return c.execute("select count(*) as N from " + tabela + " where CD_CLIENTE = :C", {{"C", cliente}})
        .value("N")
        .toInt();
}

} // namespace

class TestClientes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletionChecksWhatTheDatabaseHolds_data();
    void deletionChecksWhatTheDatabaseHolds();
};

// Each row gives a statement run just before the deletion (empty for none) and the refusal text
// expected (empty when the deletion must go through).
void TestClientes::deletionChecksWhatTheDatabaseHolds_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("nothing: deleted with its prices") << QString() << QString();
    QTest::newRow("a sale") << "insert into PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, TIPO, PAGO) "
                               "values (1, current_date, 1, 10, 'DI', 'S')"
                            << sales::textoClienteComMovimento();
    QTest::newRow("a payment") << "insert into PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, VALORTOTAL, PEDIDO) "
                                  "values (1, current_date, 1, 10, 'N')"
                               << sales::textoClienteComMovimento();
    QTest::newRow("a cheque") << "insert into CHEQUE (CD_CHEQUE, CD_CLIENTE, NUM_CHEQUE, VALOR, DT_RECEBIMENTO) "
                                 "values (1, 1, 123, 50, current_date)"
                              << sales::textoClienteComCheques();
    // Any balance other than zero refuses the deletion, even a credit of one cent in the
    // customer's favour.
    QTest::newRow("overpaid by a cent") << "update CLIENTE set DEBITO = -0.01 where CD_CLIENTE = 1"
                                        << sales::textoClienteComDebito();
    QTest::newRow("owing") << "update CLIENTE set DEBITO = 12.50 where CD_CLIENTE = 1"
                           << sales::textoClienteComDebito();
    // The customer is already gone. The refusal is then the text for a row altered at another
    // workstation, not a successful deletion of nothing.
    QTest::newRow("gone already") << "delete from CLIENTE where CD_CLIENTE = 1" << app::textoAlteradoEmOutraEstacao();
}

void TestClientes::deletionChecksWhatTheDatabaseHolds()
{
    QFETCH(QString, antes);
    QFETCH(QString, recusa);
    auto c = testsupport::freshDatabase(true);
    // Customer 1 gets a second special price next to the one the seeded database holds. That is
    // why two rows are expected whenever a refusal keeps them.
    c->execute("insert into CLIENTE_PRODUTO_DESCONTO (CD_CLIENTE, CD_PRODUTO, PRECO) values (1, 6, 20.5)");
    if (!antes.isEmpty())
        c->execute(antes); // at another workstation, after the window read its list
    // Taken before the deletion, so the last checks can show that exactly one customer goes on
    // success and none on a refusal.
    const int clientes = c->execute("select count(*) as N from CLIENTE").value("N").toInt();
    QString dito;
    // A refusal is caught and its text kept. On success `dito` stays empty, so one comparison
    // covers both outcomes.
    try {
        c->transaction([](db::Transaction &tx) { sales::apagaCliente(tx, 1); });
    } catch (const app::Recusa &r) {
        dito = r.texto();
    }
    QCOMPARE(dito, recusa);
    const bool apagado = recusa.isEmpty();
    // Only the "gone already" row starts with delete. There the customer count is 0 even though
    // the deletion was refused.
    const bool existia = !antes.startsWith("delete");
    QCOMPARE(contagem(*c, "CLIENTE", 1), apagado || !existia ? 0 : 1);
    // The prices go only with a successful deletion. In "gone already" both prices of the vanished
    // customer remain.
    QCOMPARE(contagem(*c, "CLIENTE_PRODUTO_DESCONTO", 1), apagado ? 0 : 2);
    QCOMPARE(c->execute("select count(*) as N from CLIENTE").value("N").toInt(), clientes - (apagado ? 1 : 0));
    // another customer's price stays
    QCOMPARE(contagem(*c, "CLIENTE_PRODUTO_DESCONTO", 2), 1);
}

QTEST_GUILESS_MAIN(TestClientes)
#include "test_clientes.moc"
