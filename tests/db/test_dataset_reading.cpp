// A dataset of many rows reads a screen of them as it opens and the rest
// while the program waits: the rest come as they were when it opened,
// whatever is committed meanwhile; whatever needs every row reads them
// first (the count, the last row, editing, a filter or an order made
// here; an order set before it opens is the database's); totals
// asked as it opens agree with its rows; a search
// stops at the first row that matches; a name looked up among rows not yet
// read is asked of the database, a few at a time.

#include "db/dataset.h"
#include "db/dataset_p.h"
#include "support/testdb.h"

#include <QSignalSpy>
#include <QtTest>

using db::Dataset;

namespace {

constexpr int kClientes = 1000;

// The customers "CLIENTE 0001" to "CLIENTE 1000", each with code n.
void fill(db::Connection &c)
{
    c.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                      "DELETE FROM CLIENTE_PRODUTO_DESCONTO; DELETE FROM CLIENTE; "
                                      "WHILE (I <= %1) DO BEGIN "
                                      "  INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) "
                                      "  VALUES (:I, 'CLIENTE ' || LPAD(:I, 4, '0'), :I); "
                                      "  I = I + 1; END END")
                           .arg(kClientes));
}

const QString kPorNome = QStringLiteral("SELECT CD_CLIENTE, NOME, DEBITO FROM CLIENTE ORDER BY NOME");

} // namespace

class TestDatasetReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnAScreenOfRowsAndReadsTheRestWhileWaiting();
    void whatNeedsEveryRowReadsThemFirst_data();
    void whatNeedsEveryRowReadsThemFirst();
    void anOrderSetBeforeOpeningIsAskedOfTheDatabase_data();
    void anOrderSetBeforeOpeningIsAskedOfTheDatabase();
    void theRowsAreThoseOfTheMomentItOpened();
    void searchStopsAtTheFirstMatch();
    void namesOfRowsNotYetReadAreAsked();
    void editingTakesEveryRow();
    void rowsStoredSinceAreAddedAtTheEnd();
    void totalsAskedAgreeWithTheRows_data();
    void totalsAskedAgreeWithTheRows();

private:
    std::unique_ptr<db::Connection> c;
};

void TestDatasetReading::init()
{
    c = testsupport::freshDatabase(false);
    fill(*c);
}

void TestDatasetReading::cleanup()
{
    c.reset();
}

void TestDatasetReading::opensOnAScreenOfRowsAndReadsTheRestWhileWaiting()
{
    Dataset ds(c.get(), kPorNome);
    db::DatasetModel *model = ds.model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    ds.open();
    QVERIFY(!ds.isComplete());
    QCOMPARE(model->rowCount(), Dataset::kFirstRows);
    QCOMPARE(ds.recNo(), 0);
    QCOMPARE(ds.text("NOME"), QStringLiteral("CLIENTE 0001"));
    QVERIFY(!ds.isEmpty() && !ds.onLastRow());
    QVERIFY(model->canFetchMore({}));

    // the rest come while the program waits, at the end of the list
    QTRY_VERIFY(ds.isComplete());
    QCOMPARE(model->rowCount(), kClientes);
    QVERIFY(!inserted.isEmpty());
    QCOMPARE(inserted.first().at(1).toInt(), Dataset::kFirstRows);
    QCOMPARE(model->index(kClientes - 1, 1).data().toString(), QStringLiteral("CLIENTE 1000"));
    QCOMPARE(ds.recNo(), 0); // the current row stays
    QVERIFY(!model->canFetchMore({}));

    // a grid scrolled to the last row read asks for more
    ds.close();
    ds.open();
    model->fetchMore({});
    QVERIFY(model->rowCount() > Dataset::kFirstRows);
}

void TestDatasetReading::whatNeedsEveryRowReadsThemFirst_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("the count") << 0;
    QTest::newRow("the last row") << 1;
    QTest::newRow("a row further on") << 2;
    QTest::newRow("moving past the rows read") << 3;
    QTest::newRow("a filter") << 4;
    QTest::newRow("an order") << 5;
    QTest::newRow("a value of a row further on") << 6;
}

void TestDatasetReading::whatNeedsEveryRowReadsThemFirst()
{
    QFETCH(int, what);
    Dataset ds(c.get(), kPorNome);
    ds.open();
    QVERIFY(!ds.isComplete());
    switch (what) {
    case 0: QCOMPARE(ds.recordCount(), kClientes); break;
    case 1:
        ds.last();
        QCOMPARE(ds.text("NOME"), QStringLiteral("CLIENTE 1000"));
        QVERIFY(ds.onLastRow());
        break;
    case 2:
        ds.setRecNo(700);
        QCOMPARE(ds.value("CD_CLIENTE").toInt(), 701);
        break;
    case 3:
        ds.setRecNo(Dataset::kFirstRows - 1);
        ds.next();
        QVERIFY(!ds.eof());
        QCOMPARE(ds.value("CD_CLIENTE").toInt(), Dataset::kFirstRows + 1);
        break;
    case 4:
        ds.setFilterText("CD_CLIENTE > 990");
        ds.setFiltered(true);
        QCOMPARE(ds.model()->rowCount(), 10);
        break;
    case 5:
        ds.setIndexFieldNames({"DEBITO"});
        QCOMPARE(ds.model()->rowCount(), kClientes);
        break;
    case 6: QCOMPARE(ds.value(999, "NOME").toString(), QStringLiteral("CLIENTE 1000")); break;
    }
    if (what != 2 && what != 3 && what != 6)
        QVERIFY(ds.isComplete());
    QVERIFY(ds.model()->rowCount() <= kClientes);

    // filtered as it opens: every row read at once (ordered as it opens:
    // see anOrderSetBeforeOpeningIsAskedOfTheDatabase)
    Dataset filtered(c.get(), kPorNome);
    filtered.setFilterText("CD_CLIENTE > 990");
    filtered.setFiltered(true);
    filtered.open();
    QVERIFY(filtered.isComplete());
    QCOMPARE(filtered.model()->rowCount(), 10);
}

void TestDatasetReading::anOrderSetBeforeOpeningIsAskedOfTheDatabase_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("ordem");
    QTest::addColumn<QString>("nomes"); // the list names are looked up in
    QTest::addColumn<bool>("pelaBase");
    const QString codigos = QStringLiteral("SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY CD_CLIENTE");
    const QString todos = QStringLiteral("SELECT CD_CLIENTE, NOME FROM CLIENTE WHERE CD_CLIENTE <> 1000");
    QTest::newRow("a column, named in small letters") << kPorNome << QStringList{"debito"} << todos << true;
    QTest::newRow("a looked-up name") << codigos << QStringList{"NOME_LISTA"} << todos << true;
    QTest::newRow("a column, then a looked-up name") << codigos << QStringList{"DEBITO", "NOME_LISTA"} << todos << true;
    QTest::newRow("names of a list with parameters")
        << codigos << QStringList{"NOME_LISTA"}
        << QStringLiteral("SELECT CD_CLIENTE, NOME FROM CLIENTE WHERE CD_CLIENTE > :MINIMO") << false;
    QTest::newRow("a calculated field") << codigos << QStringList{"DOBRO"} << todos << false;
    QTest::newRow("a statement the database does not order that way")
        << QStringLiteral("SELECT CD_CLIENTE, DEBITO, DEBITO FROM CLIENTE") << QStringList{"NOME_LISTA"} << todos
        << false;
}

void TestDatasetReading::anOrderSetBeforeOpeningIsAskedOfTheDatabase()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, ordem);
    QFETCH(QString, nomes);
    QFETCH(bool, pelaBase);
    // names in another order than the codes, balances with ties, and a
    // code without a name in the list
    c->execute("UPDATE CLIENTE SET NOME = 'CLIENTE ' || LPAD(MOD(CD_CLIENTE * 7, 1000), 4, '0'), "
               "DEBITO = MOD(CD_CLIENTE, 10)");
    Dataset lista(c.get(), nomes);
    if (nomes.contains(u':'))
        lista.setParam("MINIMO", 1);
    lista.open();
    Dataset ds(c.get(), sql);
    ds.addLookupField("NOME_LISTA", "CD_CLIENTE", &lista, "CD_CLIENTE", "NOME");
    ds.addCalculatedField("DOBRO", [](const db::RowView &r) { return r.value("CD_CLIENTE").toInt() * 2; });
    ds.setIndexFieldNames(ordem);
    ds.open();
    QCOMPARE(ds.isComplete(), !pelaBase);
    QCOMPARE(ds.model()->rowCount(), pelaBase ? Dataset::kFirstRows : kClientes);
    const auto chave = [&](int row) {
        QVariantList k;
        for (const QString &f : ordem)
            k << ds.value(row, f);
        return k;
    };
    const auto codigos = [&] {
        QList<int> r;
        for (int row = 0; row < ds.recordCount(); ++row)
            r << ds.value(row, "CD_CLIENTE").toInt();
        return r;
    };
    const auto emOrdem = [&] {
        for (int row = 1; row < ds.recordCount(); ++row) {
            const QVariantList a = chave(row - 1), b = chave(row);
            for (int i = 0; i < a.size(); ++i) {
                const int cmp = db::compareVariants(a[i], b[i]);
                if (cmp > 0)
                    return false;
                if (cmp < 0)
                    break;
            }
        }
        return true;
    };
    // the first screen begins with the first of them all (no name first)
    if (ordem.contains("NOME_LISTA"))
        QVERIFY(ds.value(0, "NOME_LISTA").isNull());
    // the rest come in the order, as it would be made here, ties kept in
    // the order they came
    QTRY_VERIFY(ds.isComplete());
    QCOMPARE(ds.recordCount(), kClientes);
    QVERIFY(emOrdem());
    const QList<int> lidos = codigos();
    ds.setIndexFieldNames(ordem);
    QCOMPARE(codigos(), lidos);

    // a row altered while the rest are still coming: every row, ordered here
    ds.close();
    ds.open();
    ds.edit();
    QVERIFY(ds.isComplete());
    ds.setValue("CD_CLIENTE", 5000);
    ds.setValue("DEBITO", 99);
    ds.post();
    QCOMPARE(ds.recordCount(), kClientes);
    QVERIFY(codigos().contains(5000));
    QVERIFY(emOrdem());
}

void TestDatasetReading::theRowsAreThoseOfTheMomentItOpened()
{
    Dataset ds(c.get(), kPorNome);
    ds.open();
    QVERIFY(!ds.isComplete());
    // committed after the opening, by another workstation and by this one:
    // a new row, a row deleted, a name changed, all among the rows not read
    auto other = db::Connection::open(c->databaseName());
    other->transaction([](db::Transaction &tx) {
        tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (5000, 'CLIENTE 0500A', 0)");
        tx.execute("DELETE FROM CLIENTE WHERE CD_CLIENTE = 600");
    });
    c->transaction([](db::Transaction &tx) { tx.execute("UPDATE CLIENTE SET NOME = 'CLIENTE 0001Z' WHERE CD_CLIENTE = 700"); });
    QCOMPARE(ds.recordCount(), kClientes);
    QVERIFY(ds.locate("CD_CLIENTE", 600));
    QCOMPARE(ds.text("NOME"), QStringLiteral("CLIENTE 0600"));
    QVERIFY(!ds.locate("CD_CLIENTE", 5000));
    QVERIFY(ds.locate("CD_CLIENTE", 700));
    QCOMPARE(ds.text("NOME"), QStringLiteral("CLIENTE 0700"));
    // opened again, the dataset shows them
    ds.close();
    ds.open();
    QCOMPARE(ds.recordCount(), kClientes);
    QVERIFY(ds.locate("CD_CLIENTE", 5000) && !ds.locate("CD_CLIENTE", 600));
    QCOMPARE(ds.value(1, "NOME").toString(), QStringLiteral("CLIENTE 0001Z"));
}

void TestDatasetReading::searchStopsAtTheFirstMatch()
{
    Dataset ds(c.get(), kPorNome);
    ds.open();
    // among the rows read
    QVERIFY(ds.locate("NOME", "cliente 005", true, true));
    QCOMPARE(ds.value("CD_CLIENTE").toInt(), 50);
    QVERIFY(!ds.isComplete());
    // further on: read up to it, the first of its kind
    QVERIFY(ds.locate("NOME", "CLIENTE 08", false, true));
    QCOMPARE(ds.value("CD_CLIENTE").toInt(), 800);
    QVERIFY(!ds.isComplete());
    // nowhere: every row read
    QVERIFY(!ds.locate("NOME", "FORNECEDOR", true, true));
    QVERIFY(ds.isComplete());
    QCOMPARE(ds.value("CD_CLIENTE").toInt(), 800);
}

void TestDatasetReading::namesOfRowsNotYetReadAreAsked()
{
    Dataset nomes(c.get(), kPorNome);
    nomes.open();
    QVERIFY(!nomes.isComplete());
    // a few names, asked one by one: the list is not read for them
    QCOMPARE(nomes.lookup("CD_CLIENTE", 900, "NOME").toString(), QStringLiteral("CLIENTE 0900"));
    QCOMPARE(nomes.lookup("CD_CLIENTE", QStringLiteral("901"), "NOME").toString(), QStringLiteral("CLIENTE 0901"));
    QVERIFY(db::Decimal::fromVariant(nomes.lookup("CD_CLIENTE", 3, "DEBITO")) == db::Decimal(300, 2));
    QVERIFY(!nomes.lookup("CD_CLIENTE", 99999, "NOME").isValid());
    QVERIFY(!nomes.lookup("CD_CLIENTE", QVariant(), "NOME").isValid());
    QVERIFY(!nomes.isComplete());
    // as they were when the list opened
    c->transaction([](db::Transaction &tx) { tx.execute("UPDATE CLIENTE SET NOME = 'OUTRO' WHERE CD_CLIENTE = 950"); });
    QCOMPARE(nomes.lookup("CD_CLIENTE", 950, "NOME").toString(), QStringLiteral("CLIENTE 0950"));
    // many names: the list is read instead
    for (int i = 1; i <= 100; ++i)
        QCOMPARE(nomes.lookup("CD_CLIENTE", 800 + i, "NOME").toString(), QStringLiteral("CLIENTE %1").arg(800 + i, 4, 10, QChar(u'0')));
    QVERIFY(nomes.isComplete());

    // a statement that cannot be asked by key: the list is read
    Dataset pares(c.get(), "SELECT CD_CLIENTE, NOME, UPPER(NOME) FROM CLIENTE ORDER BY NOME");
    pares.open();
    QVERIFY(!pares.isComplete());
    QCOMPARE(pares.lookup("CD_CLIENTE", 777, "NOME").toString(), QStringLiteral("CLIENTE 0777"));
    QVERIFY(pares.isComplete());
}

void TestDatasetReading::editingTakesEveryRow()
{
    Dataset ds(c.get(), kPorNome);
    ds.open();
    ds.append();
    QVERIFY(ds.isComplete());
    QCOMPARE(ds.recNo(), kClientes); // at the end of every row
    ds.setValue("CD_CLIENTE", 2000);
    ds.setValue("NOME", "ZZ NOVO");
    ds.post();
    ds.applyUpdates();
    QCOMPARE(ds.recordCount(), kClientes + 1);

    ds.close();
    ds.open();
    QVERIFY(!ds.isComplete());
    ds.setRecNo(1);
    ds.edit();
    QVERIFY(ds.isComplete());
    ds.setValue("DEBITO", 77);
    ds.post();
    ds.applyUpdates();
    QCOMPARE(c->execute("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 2").value("DEBITO").toInt(), 77);
}

void TestDatasetReading::rowsStoredSinceAreAddedAtTheEnd()
{
    const QString porCodigo = QStringLiteral("SELECT CD_CLIENTE, NOME, DEBITO FROM CLIENTE WHERE DEBITO >= :MINIMO "
                                             "ORDER BY CD_CLIENTE");
    Dataset ds(c.get(), porCodigo);
    ds.setParam("MINIMO", 10);
    ds.open();
    ds.setRecNo(20);
    QSignalSpy inserted(ds.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(ds.model(), &QAbstractItemModel::modelReset);
    // stored by this workstation and another; one outside the list
    auto other = db::Connection::open(c->databaseName());
    other->transaction([](db::Transaction &tx) {
        tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (1002, 'OUTRA ESTACAO', 50)");
        tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (1003, 'FORA DA LISTA', 1)");
    });
    c->transaction([](db::Transaction &tx) {
        tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (1001, 'ESTA ESTACAO', 50)");
    });
    QVERIFY(ds.readNewer("CD_CLIENTE"));
    const int antes = kClientes - 9;
    QCOMPARE(ds.recordCount(), antes + 2);
    QCOMPARE(ds.value(antes, "NOME").toString(), QStringLiteral("ESTA ESTACAO"));
    QCOMPARE(ds.value(antes + 1, "NOME").toString(), QStringLiteral("OUTRA ESTACAO"));
    QCOMPARE(ds.recNo(), 20); // where the user was
    QCOMPARE(ds.model()->rowCount(), antes + 2);
    QVERIFY(!inserted.isEmpty() && reset.isEmpty());
    QVERIFY(ds.readNewer("CD_CLIENTE")); // nothing new: nothing added
    QCOMPARE(ds.recordCount(), antes + 2);

    // not only new rows: a row gone, or one stored under a lower key
    // meanwhile: not added to, to be read again
    const QStringList mudancas = {QStringLiteral("DELETE FROM CLIENTE WHERE CD_CLIENTE = 500"),
                                  QStringLiteral("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (5, 'X', 90)")};
    int chave = 2000;
    for (const QString &mudanca : mudancas) {
        if (mudanca.startsWith("INSERT"))
            c->execute("DELETE FROM CLIENTE WHERE CD_CLIENTE = 5");
        ds.close();
        ds.open();
        const int linhas = ds.recordCount();
        other->transaction([&](db::Transaction &tx) {
            tx.execute(mudanca);
            tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (:C, 'N', 50)", {{"C", ++chave}});
        });
        QVERIFY2(!ds.readNewer("CD_CLIENTE"), qPrintable(mudanca));
        QCOMPARE(ds.recordCount(), linhas);
    }
    // a list ordered otherwise is read again
    ds.setIndexFieldNames({"NOME"});
    QVERIFY(!ds.readNewer("CD_CLIENTE"));
}

void TestDatasetReading::totalsAskedAgreeWithTheRows_data()
{
    QTest::addColumn<QString>("onde");
    QTest::addColumn<int>("linhas");
    QTest::newRow("many, read as wanted") << QString() << kClientes;
    QTest::newRow("one screen, read at once") << QStringLiteral("WHERE CD_CLIENTE <= 10 ") << 10;
}

void TestDatasetReading::totalsAskedAgreeWithTheRows()
{
    QFETCH(QString, onde);
    QFETCH(int, linhas);
    Dataset ds(c.get(), QStringLiteral("SELECT CD_CLIENTE, NOME, DEBITO FROM CLIENTE ") + onde + QStringLiteral("ORDER BY NOME"));
    const db::Result total =
        ds.openAsking(QStringLiteral("SELECT SUM(DEBITO) AS T, COUNT(*) AS N FROM CLIENTE ") + onde);
    QCOMPARE(ds.isComplete(), linhas <= Dataset::kFirstRows);
    // another workstation changes the rows before the rest are read: the
    // total is still that of the rows listed
    auto other = db::Connection::open(c->databaseName());
    other->transaction([](db::Transaction &tx) {
        tx.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (5000, 'CLIENTE 0005A', 7)");
        tx.execute("UPDATE CLIENTE SET DEBITO = DEBITO + 100 WHERE CD_CLIENTE IN (3, 900)");
    });
    QCOMPARE(total.value("N").toInt(), linhas);
    QCOMPARE(ds.recordCount(), linhas);
    db::Decimal soma(0, 2);
    for (int i = 0; i < ds.recordCount(); ++i)
        soma += db::Decimal::fromVariant(ds.value(i, "DEBITO"));
    QCOMPARE(db::Decimal::fromVariant(total.value("T")), soma);
    QCOMPARE(soma, db::Decimal(static_cast<qint64>(linhas) * (linhas + 1) / 2 * 100, 2));
}

QTEST_MAIN(TestDatasetReading)
#include "test_dataset_reading.moc"
