// Pending changes written to the database: what the database gives an
// inserted row (a key made by a trigger, defaults) reaches the cached row;
// a master and its details written as one, in order, merged together or
// left pending together.

#include "db/dataset.h"
#include "support/testdb.h"

#include <QtTest>

#include <thread>

using db::Dataset;
using db::Decimal;

class TestWriting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keyGivenOnInsertReachesTheCachedRow();
    void defaultsComeBackWithTheKey();
    void newMasterKeyReachesItsDetails();
    void refusedDetailLeavesNothingStoredAndEverythingPending();
    void conflictRetryTakesTheKeysOfTheAttemptThatCommitted();
    void deletionsRunDetailsFirst();
    void refusalsSayWhatRefused();
    void changedCellsCheckedAgainstTheDatabase();

private:
    // A note and its items (testsupport::createNoteTables).
    void createNotes();
    int count(const QString &sql, const db::Params &params = {});

    std::unique_ptr<db::Connection> c;
    QString path;
};

void TestWriting::init()
{
    path = testsupport::freshDatabasePath(false);
    c = db::Connection::open(path);
}

void TestWriting::cleanup()
{
    c.reset();
}

void TestWriting::createNotes()
{
    testsupport::createNoteTables(*c);
    QCOMPARE(c->execute("select CD_NOTA from NOTA").value("CD_NOTA").toInt(), 1);
}

int TestWriting::count(const QString &sql, const db::Params &params)
{
    return c->execute(sql, params).value("N").toInt();
}

void TestWriting::keyGivenOnInsertReachesTheCachedRow()
{
    // a cash-book entry, and a sale line (the detail of a sale) alone
    c->execute("insert into PEDIDO (CD_PEDIDO, DATA, TIPO) values (10, '2024-03-01', 'DI')");
    const struct
    {
        const char *name;
        QString table, key, older, select;
        QVariantMap values;
        QString field;
    } cases[] = {
        {"cash-book entry", "MOVIMENTO", "CD_MOVIMENTO",
         "insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
         "values (1, 2, '2024-02-01', 'ANTIGA', 7, 'C')",
         "SELECT * FROM MOVIMENTO WHERE DATA = '2024-03-01' ORDER BY CD_MOVIMENTO",
         {{"CD_CONTA", 2}, {"DATA", QDate(2024, 3, 1)}, {"VALOR", 10}, {"DEBITO_CREDITO", "C"}}, "DESCRICAO"},
        {"sale line", "ITENS_PEDIDOS", "CD_ITENS_PEDIDOS",
         "insert into ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE) values (1, 99, 1, 7)",
         "SELECT * FROM ITENS_PEDIDOS WHERE CD_PEDIDO = 10 ORDER BY CD_ITENS_PEDIDOS",
         {{"CD_PEDIDO", 10}, {"CD_PRODUTO", 1}, {"VALOR_UNITARIO", 2}}, "QUANTIDADE"},
    };
    for (const auto &k : cases) {
        const QString caso = QString::fromLatin1(k.name);
        c->execute(k.older);
        const QString olderSql = QStringLiteral("select * from %1 where %2 = 1").arg(k.table, k.key);
        const auto olderRow = c->execute(olderSql).rows();
        QCOMPARE(olderRow.size(), 1);

        Dataset ds(c.get(), k.select);
        ds.open();
        for (int i = 1; i <= 2; ++i) {
            ds.append();
            ds.setValue(k.key, 1); // the placeholder: the database makes the key
            for (auto it = k.values.begin(); it != k.values.end(); ++it)
                ds.setValue(it.key(), it.value());
            ds.setValue(k.field, k.field == "DESCRICAO" ? QVariant(QStringLiteral("NOVA %1").arg(i)) : QVariant(i));
            ds.post();
        }
        ds.applyUpdates();
        const int first = ds.value(0, k.key).toInt();
        const int second = ds.value(1, k.key).toInt();
        QVERIFY2(first != 1 && second != 1 && first != second, qPrintable(caso));
        const QString byKey = QStringLiteral("select %1 as V from %2 where %3 = :K").arg(k.field, k.table, k.key);
        auto stored = [&](int key) { return c->execute(byKey, {{"K", key}}).value("V"); };
        QCOMPARE(ds.value(0, k.field).toString(), stored(first).toString());
        QCOMPARE(ds.value(1, k.field).toString(), stored(second).toString());

        // the edit reaches the second row, the deletion the first
        ds.setRecNo(1);
        ds.edit();
        ds.setValue(k.field, k.field == "DESCRICAO" ? QVariant("ALTERADA") : QVariant(9));
        ds.post();
        ds.applyUpdates();
        QVERIFY2(stored(second).toString().startsWith(k.field == "DESCRICAO" ? "ALTERADA" : "9"), qPrintable(caso));
        ds.first();
        ds.remove();
        ds.applyUpdates();
        QVERIFY2(!stored(first).isValid(), qPrintable(caso));
        QVERIFY(stored(second).isValid());
        // the older row with key 1 is as it was
        QCOMPARE(c->execute(olderSql).rows(), olderRow);
    }
    // the stock moved by the sale lines only: +1 +2, then 2 -> 9, then -1
    QCOMPARE(c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").value<Decimal>(),
             Decimal(-1600, 2));
}

void TestWriting::defaultsComeBackWithTheKey()
{
    createNotes();
    Dataset notas(c.get(), "SELECT * FROM NOTA ORDER BY CD_NOTA");
    notas.open();
    notas.append();
    notas.setValue("CD_NOTA", 1);
    notas.setValue("DESCRICAO", "NOVA");
    notas.post();
    QVERIFY(notas.isNull("SITUACAO"));
    notas.applyUpdates();
    QCOMPARE(notas.text("SITUACAO"), QStringLiteral("A"));
    QCOMPARE(notas.value("CD_NOTA").toInt(), 2);
    QCOMPARE(notas.changeCount(), 0);
}

void TestWriting::newMasterKeyReachesItsDetails()
{
    createNotes();
    Dataset notas(c.get(), "SELECT * FROM NOTA ORDER BY CD_NOTA");
    Dataset itens(c.get(), "SELECT * FROM ITEM_NOTA WHERE CD_NOTA = :CD_NOTA ORDER BY CD_ITEM");
    itens.setMaster(&notas, {{"CD_NOTA", "CD_NOTA"}}); // the parameter names the link field
    notas.open();
    notas.append();
    notas.setValue("CD_NOTA", 1);
    notas.setValue("DESCRICAO", "VENDA");
    notas.post();
    itens.close();
    itens.setParam("CD_NOTA", 1);
    itens.open();
    itens.first();
    itens.remove(); // the older note loses its item in the same action
    for (int q : {2, 3}) {
        itens.append();
        itens.setValue("CD_ITEM", 1);
        itens.setValue("CD_NOTA", 1); // as typed: still the placeholder
        itens.setValue("QUANT", q);
        itens.post();
    }
    db::applyUpdates({&notas, &itens});

    const int nota = notas.value("CD_NOTA").toInt();
    QCOMPARE(nota, 2);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA where CD_NOTA = 2"), 2);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA where CD_NOTA = 1"), 0);
    QCOMPARE(itens.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(itens.value(row, "CD_NOTA").toInt(), nota);
        QVERIFY(itens.value(row, "CD_ITEM").toInt() > 1);
    }
    QCOMPARE(itens.param("CD_NOTA").toInt(), nota); // reopened, it reads the same rows
    QCOMPARE(notas.changeCount() + itens.changeCount(), 0);
    // a later alteration reaches the item that was inserted
    itens.last();
    const int item = itens.value("CD_ITEM").toInt();
    itens.edit();
    itens.setValue("QUANT", 4);
    itens.post();
    itens.applyUpdates();
    QCOMPARE(c->execute("select QUANT from ITEM_NOTA where CD_ITEM = :I", {{"I", item}}).value("QUANT").value<Decimal>(),
             Decimal(400, 2));
    itens.refresh();
    QCOMPARE(itens.recordCount(), 2);
}

void TestWriting::refusedDetailLeavesNothingStoredAndEverythingPending()
{
    createNotes();
    testsupport::NoteEntry entry(c.get());
    Dataset &notas = entry.notas;
    Dataset &itens = entry.itens;
    entry.type({2, 0}, "RECUSADA"); // the second quantity is refused
    QVERIFY_THROWS_EXCEPTION(db::Error, db::applyUpdates({&notas, &itens}));
    QCOMPARE(count("select count(*) as N from NOTA"), 1);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA"), 1);
    // still pending as typed, nothing of the rolled-back write kept
    QCOMPARE(notas.changeCount(), 1);
    QCOMPARE(itens.changeCount(), 2);
    QCOMPARE(notas.value("CD_NOTA").toInt(), 1);
    QVERIFY(itens.isNull("CD_NOTA"));
    QCOMPARE(notas.text("SITUACAO"), QString());

    // corrected, the same action goes through
    itens.edit();
    itens.setValue("QUANT", 6);
    itens.post();
    db::applyUpdates({&notas, &itens});
    const int nota = notas.value("CD_NOTA").toInt();
    QVERIFY(nota > 1);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA where CD_NOTA = :N", {{"N", nota}}), 2);
    QCOMPARE(itens.value(0, "CD_NOTA").toInt(), nota);
    QCOMPARE(itens.value(1, "CD_NOTA").toInt(), nota);
}

void TestWriting::conflictRetryTakesTheKeysOfTheAttemptThatCommitted()
{
    createNotes();
    testsupport::NoteEntry entry(c.get());
    Dataset &notas = entry.notas;
    Dataset &itens = entry.itens;
    entry.type({2});

    // another workstation holds the stock row the action also moves, and
    // commits while the action waits: the first attempt ends in a conflict
    auto other = db::Connection::open(path);
    db::Transaction held(*other);
    held.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 where CD_PRODUTO = 1");
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.commit();
    });
    QList<int> keys;
    c->transaction([&](db::Transaction &tx) {
        db::writeChanges(tx, {&notas, &itens});
        keys << tx.execute("select GEN_ID(GEN_NOTA, 0) as K from RDB$DATABASE").value("K").toInt();
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 2 where CD_PRODUTO = 1");
    });
    releaser.join();
    db::mergeChangeLogs({&notas, &itens});

    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0] != keys[1]);
    QCOMPARE(notas.value("CD_NOTA").toInt(), keys[1]);
    QCOMPARE(itens.value("CD_NOTA").toInt(), keys[1]);
    QCOMPARE(count("select count(*) as N from NOTA"), 2);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA where CD_NOTA = :N", {{"N", keys[1]}}), 1);
    QCOMPARE(c->execute("select CD_ITEM from ITEM_NOTA where CD_NOTA = :N", {{"N", keys[1]}}).value("CD_ITEM"),
             itens.value("CD_ITEM"));
}

void TestWriting::deletionsRunDetailsFirst()
{
    createNotes();
    Dataset notas(c.get(), "SELECT * FROM NOTA ORDER BY CD_NOTA");
    Dataset itens(c.get(), "SELECT * FROM ITEM_NOTA WHERE CD_NOTA = :CD_NOTA");
    itens.setLinkFields(&notas, {{"CD_NOTA", "CD_NOTA"}});
    itens.setParam("CD_NOTA", 1);
    notas.open();
    itens.open();
    QCOMPARE(itens.recordCount(), 1);
    // the note alone: its item refuses
    notas.remove();
    try {
        db::applyUpdates({&notas, &itens});
        QFAIL("expected the foreign key to refuse");
    } catch (const db::Error &e) {
        QVERIFY(e.isForeignKey());
        QVERIFY(!e.isRowGone());
    }
    notas.cancelUpdates();
    QCOMPARE(itens.recordCount(), 1);
    // with its item, listed after it, in one action
    itens.remove();
    notas.remove();
    db::applyUpdates({&notas, &itens});
    QCOMPARE(count("select count(*) as N from NOTA"), 0);
    QCOMPARE(count("select count(*) as N from ITEM_NOTA"), 0);
}

void TestWriting::refusalsSayWhatRefused()
{
    // a row deleted by another workstation since it was read
    Dataset ds(c.get(), "SELECT * FROM CONTA ORDER BY CD_CONTA");
    ds.open();
    db::Connection::open(path)->execute("delete from CONTA where CD_CONTA = 1");
    ds.edit();
    ds.setValue("DESCRICAO", "X");
    ds.post();
    try {
        ds.applyUpdates();
        QFAIL("expected a refusal");
    } catch (const db::Error &e) {
        QVERIFY(e.isRowGone());
        QVERIFY(!e.isForeignKey() && !e.isDuplicateKey() && !e.isUpdateConflict());
        QVERIFY(e.exceptionText().isEmpty());
    }
    // a refusal raised by the database's own rules brings its text
    c->execute("insert into PEDIDO (CD_PEDIDO, TIPO, CD_PAGAMENTO) values (5, 'NT', 1)");
    c->execute("insert into ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) values (1, 2, 5, 10)");
    Dataset vendas(c.get(), "SELECT * FROM PEDIDO");
    vendas.open();
    vendas.remove();
    try {
        vendas.applyUpdates();
        QFAIL("expected a refusal");
    } catch (const db::Error &e) {
        QVERIFY(e.exceptionText().startsWith("Esta venda já tem recebimento lançado"));
        QVERIFY(!e.isRowGone() && !e.isForeignKey());
    }
}

void TestWriting::changedCellsCheckedAgainstTheDatabase()
{
    // products 2, 3 and 4; another workstation changes 2's stock, 3's price
    // and 4's stock while this one changes 2's and 3's prices and 4's stock
    c->execute("insert into PRODUTO (CD_PRODUTO, NOME, PRECO_VENDA, ESTOQUE_ATUAL) values (2, 'QUEIJO', 10, 5)");
    c->execute("insert into PRODUTO (CD_PRODUTO, NOME, PRECO_VENDA, ESTOQUE_ATUAL) values (3, 'IOGURTE', 20, 5)");
    c->execute("insert into PRODUTO (CD_PRODUTO, NOME, PRECO_VENDA, ESTOQUE_ATUAL) values (4, 'NATA', 30, 5)");
    Dataset ds(c.get(), "SELECT CD_PRODUTO, NOME, PRECO_VENDA, ESTOQUE_ATUAL FROM PRODUTO ORDER BY CD_PRODUTO");
    ds.setCheckChangedCells(true);
    ds.open();
    auto alter = [&](int product, const char *field, const char *value) {
        QVERIFY(ds.locate("CD_PRODUTO", product));
        ds.edit();
        ds.setValue(field, QString(value));
        ds.post();
    };
    alter(2, "PRECO_VENDA", "11");
    alter(3, "PRECO_VENDA", "21");
    alter(4, "ESTOQUE_ATUAL", "6");
    {
        auto other = db::Connection::open(path);
        other->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL - 1 where CD_PRODUTO = 2");
        other->execute("update PRODUTO set PRECO_VENDA = 25 where CD_PRODUTO = 3");
        other->execute("update PRODUTO set ESTOQUE_ATUAL = 9 where CD_PRODUTO = 4");
    }
    QList<int> refused;
    try {
        c->transaction([&](db::Transaction &tx) { ds.writeChanges(tx); });
        QFAIL("expected a refusal");
    } catch (const db::ChangedElsewhere &e) {
        QCOMPARE(e.dataset(), &ds);
        refused = e.records();
    }
    // both refused rows are named, and nothing of the action was stored
    QStringList names;
    for (const int r : refused)
        names << db::RowView(ds, r).value("NOME").toString();
    QCOMPARE(names, QStringList({"IOGURTE", "NATA"}));
    QCOMPARE(count("select PRECO_VENDA as N from PRODUTO where CD_PRODUTO = 2"), 10);
    ds.forgetWrite();
    // the refused rows show what is stored; 2's price stays pending and is
    // written over the other workstation's change of its stock
    ds.reloadRows(refused);
    QCOMPARE(ds.changeCount(), 1);
    QVERIFY(ds.locate("CD_PRODUTO", 3));
    QCOMPARE(ds.decimal("PRECO_VENDA").toDouble(), 25.0);
    QVERIFY(ds.locate("CD_PRODUTO", 4));
    QCOMPARE(ds.decimal("ESTOQUE_ATUAL").toDouble(), 9.0);
    ds.applyUpdates();
    QCOMPARE(count("select PRECO_VENDA as N from PRODUTO where CD_PRODUTO = 2"), 11);
    QCOMPARE(count("select ESTOQUE_ATUAL as N from PRODUTO where CD_PRODUTO = 2"), 4);
    QCOMPARE(count("select PRECO_VENDA as N from PRODUTO where CD_PRODUTO = 3"), 25);
    // a row deleted elsewhere leaves the cache when read again
    alter(3, "PRECO_VENDA", "26");
    db::Connection::open(path)->execute("delete from PRODUTO where CD_PRODUTO = 3");
    try {
        ds.applyUpdates();
        QFAIL("expected a refusal");
    } catch (const db::ChangedElsewhere &e) {
        ds.reloadRows(e.records());
    }
    QVERIFY(!ds.locate("CD_PRODUTO", 3));
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.changeCount(), 0);
}

QTEST_GUILESS_MAIN(TestWriting)
#include "test_writing.moc"
