// The cached dataset: states, pending changes applied in one transaction or
// withdrawn, events, locate, filter, order, lookups, master-detail, model.

#include "db/dataset.h"
#include "support/testdb.h"

#include <QtTest>

using db::Dataset;
using db::Decimal;

// Qt Test fixture: each private slot is a test function, and init and cleanup run around every one
// of them, so each test gets its own connection and datasets local to it.
class TestDataset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithKeyAndTable();
    void insertPostApplyStoresTheRow();
    void cancelledInsertLeavesTheListAsBefore();
    void rowAddedWholeOrNotAtAll();
    void updateWritesOnlyChangedColumns();
    void refusedApplyThrowsAndCancelUpdatesWithdrawsEverything();
    void deleteAndApply();
    void editOnEmptyDatasetInserts();
    void valuesAreConvertedToTheFieldType();
    void eventsRunInOrderAndAbortStops();
    void locatePartialCaseInsensitive();
    void filterTextAndOrder_data();
    void filterTextAndOrder();
    void lookupAndCalculatedFields();
    void lookupIndexFollowsTheRows();
    void sortByLookedUpColumn();
    void detailFollowsMaster();
    void modelFollowsTheRows();
    void writeChangesJoinsAnOuterTransaction();
    void movingPostsFirstThenFindsItsRow();

private:
    // Connection the datasets under test read and write through; it is reset in cleanup, so
    // nothing opened on it outlives a test.
    std::unique_ptr<db::Connection> c;
    // Kept so a test can open a second connection to the same database file, standing for another
    // workstation.
    QString path;
};

void TestDataset::init()
{
    path = testsupport::freshDatabasePath(true);
    // Opened once per test, after the path is chosen, so that rows written by earlier tests do not
    // reach this one.
    c = db::Connection::open(path);
}

void TestDataset::cleanup()
{
    c.reset();
}

void TestDataset::opensWithKeyAndTable()
{
    // The update table and key are expected from the statement alone: CONTA from its FROM clause,
    // CD_CONTA as its key.
    Dataset ds(c.get(), "SELECT * FROM CONTA ORDER BY descricao");
    ds.open();
    QCOMPARE(ds.updateTable(), QStringLiteral("CONTA"));
    QCOMPARE(ds.keyFields(), QStringList({"CD_CONTA"}));
    QCOMPARE(ds.recordCount(), 6);
    QCOMPARE(ds.recNo(), 0);
    QCOMPARE(ds.text("DESCRICAO"), QStringLiteral("COMBUSTIVEL"));
    // On the first row bof is true; after last() eof is true on the final row, with recNo still
    // naming a row.
    QVERIFY(ds.bof());
    ds.last();
    QVERIFY(ds.eof());
    QCOMPARE(ds.text("DESCRICAO"), QStringLiteral("VENDA A VISTA"));
    // A table with a two-column key: both columns are listed, in the order the test expects.
    Dataset pk2(c.get(), "SELECT * FROM CLIENTE_PRODUTO_DESCONTO");
    pk2.open();
    QCOMPARE(pk2.keyFields(), QStringList({"CD_CLIENTE", "CD_PRODUTO"}));
}

void TestDataset::insertPostApplyStoresTheRow()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA");
    ds.open();
    const int before = ds.recordCount();
    ds.append();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    ds.setValue("CD_TIPOSAIDA", 9);
    ds.setValue("NOME", "CAIXA FORTE");
    ds.post();
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.changeCount(), 1);
    // post only records the change in the cache, so the table still has the count taken before
    // append.
    QCOMPARE(c->execute("select count(*) as N from TIPOSAIDA").value("N").toInt(), before); // not yet written
    // Writing empties the change log while the cached row keeps its values and stays in the list.
    ds.applyUpdates();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 9").value("NOME").toString(),
             QStringLiteral("CAIXA FORTE"));
    QCOMPARE(ds.recordCount(), before + 1);
    QCOMPARE(ds.text("NOME"), QStringLiteral("CAIXA FORTE"));
}

void TestDataset::cancelledInsertLeavesTheListAsBefore()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    ds.open();
    // recNo is zero-based, so this is the second row, code 2.
    ds.setRecNo(1);
    // insert puts a blank row at the cursor: 3 rows become 4 and recNo stays 1; cancel takes it
    // out, code 2 is current again and no change is left pending.
    ds.insert();
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(ds.recNo(), 1);
    ds.setValue("NOME", "X");
    ds.cancel();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(ds.value("CD_TIPOSAIDA").toInt(), 2);
    QCOMPARE(ds.changeCount(), 0);
}

// A row given with all its values is added whole, posted, or not at all: a
// value its column cannot hold leaves the list as it was, with no row
// being inserted to be posted later with the values set before it.
void TestDataset::rowAddedWholeOrNotAtAll()
{
    Dataset ds(c.get(), "SELECT * FROM ITENS_PEDIDOS");
    ds.open();
    // PESO gets a number its column cannot hold, so appendRow throws; the checks after it require
    // Browse state, no row and no change.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.appendRow({{"CD_ITENS_PEDIDOS", 1},
                                                      {"CD_PRODUTO", 4},
                                                      {"QUANTIDADE", Decimal(200, 2).toVariant()},
                                                      {"PESO", "9999999999999999"}}));
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.recordCount(), 0);
    QCOMPARE(ds.changeCount(), 0);
    // Text values are converted by column type, with a comma as the decimal mark: "0,4" becomes
    // 0.40, Decimal(40, 2).
    ds.appendRow({{"CD_ITENS_PEDIDOS", 1}, {"CD_PRODUTO", 4}, {"QUANTIDADE", "2"}, {"PESO", "0,4"}});
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(ds.decimal("PESO"), Decimal(40, 2));
}

void TestDataset::updateWritesOnlyChangedColumns()
{
    Dataset ds(c.get(), "SELECT * FROM CLIENTE ORDER BY CD_CLIENTE");
    ds.open();
    // another workstation raises the debit meanwhile
    auto other = db::Connection::open(path);
    // The other connection alters DEBITO after ds read its rows, so ds holds a stale DEBITO for
    // customer 1.
    other->execute("update CLIENTE set DEBITO = DEBITO + 50 where CD_CLIENTE = 1");
    ds.edit();
    ds.setValue("TELEFONE", "3534000000");
    ds.post();
    // Only TELEFONE may be written; writing the stale DEBITO back would undo the other
    // connection's +50 and fail the check on DEBITO below.
    ds.applyUpdates();
    const auto r = c->execute("select TELEFONE, DEBITO from CLIENTE where CD_CLIENTE = 1");
    QCOMPARE(r.value("TELEFONE").toString(), QStringLiteral("3534000000"));
    QCOMPARE(r.value("DEBITO").value<Decimal>(), Decimal(5000, 2));
    // an alteration that changes nothing writes nothing
    ds.edit();
    // Same value as stored: the post records nothing, so changeCount stays 0.
    ds.setValue("TELEFONE", "3534000000");
    ds.post();
    QCOMPARE(ds.changeCount(), 0);
}

void TestDataset::refusedApplyThrowsAndCancelUpdatesWithdrawsEverything()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    ds.open();
    ds.edit();
    ds.setValue("NOME", "ALTERADO");
    ds.post();
    ds.next();
    // After the edit of row 0 and next(), this removes row 1; the append then makes a third
    // pending change, an insert of key 4.
    ds.remove();
    ds.append();
    ds.setValue("CD_TIPOSAIDA", 4);
    ds.setValue("NOME", "NOVO");
    ds.post();
    // a second workstation records key 4 first
    auto other = db::Connection::open(path);
    // Key 4 now exists in the table, so the pending insert must fail as a duplicate key.
    other->execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (4, 'OUTRO')");
    QCOMPARE(ds.changeCount(), 3);
    try {
        ds.applyUpdates();
        QFAIL("expected a refusal");
    } catch (const db::Error &e) {
        // The error is told apart by isDuplicateKey, not by the exception type alone.
        QVERIFY(e.isDuplicateKey());
    }
    // nothing of the three was written
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 1").value("NOME").toString(),
             QStringLiteral("DEPOSITADO"));
    QCOMPARE(c->execute("select count(*) as N from TIPOSAIDA").value("N").toInt(), 4);
    QCOMPARE(ds.changeCount(), 3); // still pending until withdrawn
    // cancelUpdates restores the cache to what was read: the removed row returns in its place and
    // the edit is gone.
    ds.cancelUpdates();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(ds.recordCount(), 3);
    ds.first();
    QCOMPARE(ds.text("NOME"), QStringLiteral("DEPOSITADO"));
    ds.next();
    QCOMPARE(ds.text("NOME"), QStringLiteral("REPASSADO A FORNECEDOR"));
}

void TestDataset::deleteAndApply()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    ds.open();
    ds.last();
    // Removing the last of three rows leaves 2 and moves the cursor to the new last row, recNo 1.
    ds.remove();
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.recNo(), 1);
    ds.applyUpdates();
    QCOMPARE(c->execute("select count(*) as N from TIPOSAIDA").value("N").toInt(), 2);
    // a row deleted meanwhile by someone else cannot be deleted again
    Dataset again(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    again.open();
    c->execute("delete from TIPOSAIDA where CD_TIPOSAIDA = 1");
    // remove() acts on the first row, code 1, which the other statement has already deleted;
    // applying must throw rather than count a delete that touched no row.
    again.remove();
    QVERIFY_THROWS_EXCEPTION(db::Error, again.applyUpdates());
}

void TestDataset::editOnEmptyDatasetInserts()
{
    c->execute("delete from CONFIGURACAO");
    Dataset ds(c.get(), "select * from configuracao");
    ds.open();
    QVERIFY(ds.isEmpty());
    // With no row to alter, edit() starts an insert instead.
    ds.edit();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    ds.setValue("CD_CONFIGURACAO", 1);
    // "1,25" is read with a comma decimal mark and stored as 1.25.
    ds.setValue("PRECO_LEITE", "1,25");
    ds.post();
    ds.applyUpdates();
    QCOMPARE(c->execute("select PRECO_LEITE from CONFIGURACAO where CD_CONFIGURACAO = 1").value("PRECO_LEITE").value<Decimal>(),
             Decimal(125, 2));
}

void TestDataset::valuesAreConvertedToTheFieldType()
{
    Dataset ds(c.get(), "SELECT * FROM PEDIDO");
    ds.open();
    ds.append();
    ds.setValue("CD_PEDIDO", "12");
    ds.setValue("TIPO", "D");                  // CHAR(2): padded like the database gives it
    // The double nearest 10.005 lies a little below it, yet 10.01 is expected, so the conversion
    // to cents cannot simply truncate that binary value.
    ds.setValue("VALOR_TOTAL", 10.005);        // double: rounded to cents
    QCOMPARE(ds.text("TIPO"), QStringLiteral("D "));
    QCOMPARE(ds.value("CD_PEDIDO").toInt(), 12);
    QCOMPARE(ds.decimal("VALOR_TOTAL"), Decimal(1001, 2));
    // A field name the statement does not have throws db::Error.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.setValue("FALTA", "abc"));
    // Dotted thousands in text are refused by setValue.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.setValue("DESCONTO", "1.234,5")); // edits turn that into 1234.5
    Dataset cli(c.get(), "SELECT * FROM CLIENTE");
    cli.open();
    cli.edit();
    // UF holds two characters, so "MINAS" keeps only "MI".
    cli.setValue("UF", "MINAS"); // cut to the column's width
    QCOMPARE(cli.text("UF"), QStringLiteral("MI"));
}

void TestDataset::eventsRunInOrderAndAbortStops()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    QStringList log;
    ds.AfterOpen = [&] { log << "AfterOpen"; };
    ds.BeforeInsert = [&] { log << "BeforeInsert"; };
    // OnNewRecord runs with the new row current, so values it sets are defaults for that row.
    ds.OnNewRecord = [&] { log << "OnNewRecord"; ds.setValue("NOME", "PADRAO"); };
    ds.AfterInsert = [&] { log << "AfterInsert"; };
    ds.BeforeScroll = [&] { log << "BeforeScroll"; };
    ds.AfterScroll = [&] { log << "AfterScroll"; };
    ds.BeforePost = [&] {
        log << "BeforePost";
        // Throwing db::Abort from BeforePost stops the post: the exception reaches the caller, the
        // row stays in Insert and AfterPost does not run.
        if (ds.isNull("CD_TIPOSAIDA"))
            throw db::Abort();
    };
    ds.AfterPost = [&] { log << "AfterPost"; };
    ds.open();
    ds.append();
    QCOMPARE(ds.text("NOME"), QStringLiteral("PADRAO"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, ds.post());
    QCOMPARE(ds.state(), Dataset::State::Insert); // still inserting
    ds.setValue("CD_TIPOSAIDA", 8);
    ds.post();
    // append fires BeforeInsert, then the scroll pair around OnNewRecord and AfterInsert; the
    // aborted post logs only BeforePost, the second both post events; open itself logs only
    // AfterOpen.
    QCOMPARE(log, QStringList({"AfterOpen", "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                               "AfterScroll", "BeforePost", "BeforePost", "AfterPost"}));
    log.clear();
    ds.first();
    // Moving from the appended, now posted, row fires just the scroll pair.
    QCOMPARE(log, QStringList({"BeforeScroll", "AfterScroll"}));
}

void TestDataset::locatePartialCaseInsensitive()
{
    Dataset ds(c.get(), "SELECT * FROM FORNECEDOR ORDER BY NOME");
    ds.open();
    ds.last();
    // The cursor starts on the last row, yet a row earlier in the list is found. The third
    // argument makes case not matter (see the check below), the fourth allows a prefix match.
    QVERIFY(ds.locate("NOME", "maria", true, true));
    QCOMPARE(ds.value("CD_FORNECEDOR").toInt(), 2);
    // A failed locate leaves the cursor where it was.
    QVERIFY(!ds.locate("NOME", "ZZZ", true, true));
    QCOMPARE(ds.value("CD_FORNECEDOR").toInt(), 2); // unchanged
    QVERIFY(!ds.locate("NOME", "maria", false, true)); // case matters without the option
    // The two-argument form compares whole values.
    QVERIFY(ds.locate("CD_FORNECEDOR", 3));
    QCOMPARE(ds.text("NOME"), QStringLiteral("SEBASTIÃO RIBEIRO"));
}

void TestDataset::filterTextAndOrder_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("codes");
    // Expected codes ascend because the test orders by CD_PRODUTO, replacing the statement's ORDER
    // BY NOME; "none" expects an empty list and a count of 0.
    QTest::newRow("not equal") << "cd_produto <> 3 and cd_produto <> 2 and cd_produto < 6" << QList<int>{1, 4, 5};
    QTest::newRow("or and parentheses") << "(CD_PRODUTO = 7) or (CATEGORIA = 'S')" << QList<int>{7, 8, 9};
    QTest::newRow("not") << "not (cd_produto >= 3)" << QList<int>{1, 2};
    QTest::newRow("none") << "CD_PRODUTO = 99" << QList<int>{};
}

void TestDataset::filterTextAndOrder()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, codes);
    Dataset ds(c.get(), "SELECT * FROM PRODUTO ORDER BY NOME");
    ds.open();
    ds.setIndexFieldNames({"CD_PRODUTO"});
    ds.setFilterText(filter);
    ds.setFiltered(true);
    QList<int> got;
    // recordCount here counts only rows the filter lets through.
    for (int i = 0; i < ds.recordCount(); ++i)
        got << ds.value(i, "CD_PRODUTO").toInt();
    QCOMPARE(got, codes);
    ds.setFiltered(false);
    // Turning the filter off brings back all 10 products.
    QCOMPARE(ds.recordCount(), 10);
}

void TestDataset::lookupAndCalculatedFields()
{
    Dataset grupos(c.get(), "SELECT * FROM GRUPO");
    grupos.open();
    Dataset usuarios(c.get(), "SELECT * FROM USUARIO ORDER BY CDUSUARIO");
    // Arguments: the new field's name, the key field here, the dataset looked in, its key field
    // and the field returned; the name is used as given, in small letters.
    usuarios.addLookupField("nomegrupo", "CDGRUPO", &grupos, "CDGRUPO", "DESCRICAO");
    // A calculated field is built from the row and may read lookup fields such as nomegrupo.
    usuarios.addCalculatedField("ROTULO", [](const db::RowView &r) {
        return r.value("LOGIN").toString() + "/" + r.value("nomegrupo").toString();
    });
    usuarios.open();
    QCOMPARE(usuarios.text("nomegrupo"), QStringLiteral("ADMINISTRADORES"));
    QCOMPARE(usuarios.text("ROTULO"), QStringLiteral("ADMIN/ADMINISTRADORES"));
    usuarios.edit();
    // Changing the key refreshes the looked-up name at once, before post.
    usuarios.setValue("CDGRUPO", 2);
    QCOMPARE(usuarios.text("nomegrupo"), QStringLiteral("BALCAO"));
    usuarios.post();
    // USUARIO gets only CDGRUPO; nomegrupo and ROTULO are not written to the table.
    usuarios.applyUpdates(); // the looked-up column is not written
    QCOMPARE(c->execute("select CDGRUPO from USUARIO where CDUSUARIO = 1").value("CDGRUPO").toInt(), 2);
}

void TestDataset::lookupIndexFollowsTheRows()
{
    Dataset contas(c.get(), "SELECT * FROM CONTA ORDER BY CD_CONTA");
    contas.open();
    auto nome = [&](const QVariant &key) { return contas.lookup("CD_CONTA", key, "DESCRICAO").toString(); };
    // a key compares by value, whatever its type
    for (const QVariant &key : {QVariant(2), QVariant(qlonglong(2)), Decimal(200, 2).toVariant(), QVariant(2.0),
                                QVariant(QStringLiteral("2"))})
        QCOMPARE(nome(key), QStringLiteral("VENDA A VISTA"));
    // A null key, or text that is no number, finds nothing and gives an invalid QVariant.
    QVERIFY(!contas.lookup("CD_CONTA", QVariant(), "DESCRICAO").isValid());
    QVERIFY(!contas.lookup("CD_CONTA", "X", "DESCRICAO").isValid());
    // the first row with the key
    QCOMPARE(contas.lookup("SAIREL", "S", "CD_CONTA").toInt(), 1);

    // rows inserted, altered, cancelled and deleted in the cache
    contas.append();
    contas.setValue("CD_CONTA", 50);
    contas.setValue("DESCRICAO", "NOVA");
    // The index already holds a row still being inserted.
    QCOMPARE(nome(50), QStringLiteral("NOVA")); // still being inserted
    contas.post();
    contas.edit();
    contas.setValue("CD_CONTA", 51);
    contas.post();
    // After the key changes from 50 to 51, the old key finds nothing.
    QCOMPARE(nome(50), QString());
    QCOMPARE(nome(51), QStringLiteral("NOVA"));
    contas.edit();
    contas.setValue("CD_CONTA", 52);
    // A cancelled edit keeps the posted key 51 and never indexes 52.
    contas.cancel();
    QCOMPARE(nome(51), QStringLiteral("NOVA"));
    QCOMPARE(nome(52), QString());
    contas.remove();
    QCOMPARE(nome(51), QString());
    // cancelUpdates withdraws the insert and key change as well, and code 2 is found again.
    contas.cancelUpdates();
    QCOMPARE(nome(2), QStringLiteral("VENDA A VISTA"));
    // what another workstation wrote, once reopened
    db::Connection::open(path)->execute("insert into CONTA (CD_CONTA, DESCRICAO) values (60, 'DA OUTRA')");
    // The cache does not see another connection's row until refresh re-reads the rows.
    QCOMPARE(nome(60), QString());
    contas.refresh();
    QCOMPARE(nome(60), QStringLiteral("DA OUTRA"));

    // a CHAR column's padding does not count
    Dataset formas(c.get(), "SELECT * FROM FORMA_PAGAMENTO");
    formas.open();
    formas.append();
    formas.setValue("CD_FORMAPAGAMENTO", 90);
    formas.setValue("LANCAMENTO", "X"); // CHAR(2): "X "
    formas.post();
    // Trailing spaces are ignored on both sides: the stored "X " matches "X" and "X   ".
    QCOMPARE(formas.lookup("LANCAMENTO", "X", "CD_FORMAPAGAMENTO").toInt(), 90);
    QCOMPARE(formas.lookup("LANCAMENTO", "X   ", "CD_FORMAPAGAMENTO").toInt(), 90);
}

void TestDataset::sortByLookedUpColumn()
{
    Dataset tipos(c.get(), "SELECT * FROM TIPO_PRODUTOS_FABRICADOS");
    tipos.open();
    Dataset produtos(c.get(), "SELECT * FROM PRODUTO ORDER BY NOME");
    produtos.addLookupField("TIPO", "CD_TIPO_FABRICADOS", &tipos, "CD_TIPO_FABRICADOS", "NOME");
    produtos.open();
    QList<QPair<QString, QString>> before;
    for (int i = 0; i < produtos.recordCount(); ++i)
        before << qMakePair(produtos.value(i, "TIPO").toString(), produtos.value(i, "NOME").toString());
    // Sorting by a lookup field; the expected list uses a stable sort on the type text, so rows of
    // one type keep the statement's name order.
    produtos.setIndexFieldNames({"TIPO"});
    QList<QPair<QString, QString>> after;
    for (int i = 0; i < produtos.recordCount(); ++i)
        after << qMakePair(produtos.value(i, "TIPO").toString(), produtos.value(i, "NOME").toString());
    // by type, and by name within a type as the rows were read
    std::stable_sort(before.begin(), before.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QCOMPARE(after, before);
    // At least two types must appear, or the sort would prove nothing.
    QVERIFY(after.first().first != after.last().first);
}

void TestDataset::detailFollowsMaster()
{
    Dataset grupos(c.get(), "SELECT * FROM GRUPO ORDER BY CDGRUPO");
    Dataset usuarios(c.get(), "SELECT * FROM USUARIO WHERE CDGRUPO = :CDGRUPO");
    // The detail's :CDGRUPO parameter is filled from the master's CDGRUPO; it is set before either
    // opens.
    usuarios.setMaster(&grupos, {{"CDGRUPO", "CDGRUPO"}});
    grupos.open();
    // Opening the master opened the detail too.
    QVERIFY(usuarios.isActive());
    QCOMPARE(usuarios.text("LOGIN"), QStringLiteral("ADMIN"));
    // Moving the master re-runs the detail for the new group.
    grupos.next();
    QCOMPARE(usuarios.recordCount(), 1);
    QCOMPARE(usuarios.text("LOGIN"), QStringLiteral("BALCAO"));
    grupos.close();
    // Closing the master closes the detail.
    QVERIFY(!usuarios.isActive());
}

void TestDataset::modelFollowsTheRows()
{
    Dataset ds(c.get(), "SELECT * FROM CONTA ORDER BY CD_CONTA");
    auto *m = ds.model();
    // Plain pairs give field and header; the check column shows SAIREL as a box, the formatted one
    // shows SALDO with a number pattern.
    m->setColumns({{"NUM_CONTA", "NUM CONTA"}, {"DESCRICAO", "NOME DA CONTA"},
                   db::DatasetModel::Column::check("SAIREL", "SAI NO RELATORIO", true),
                   db::DatasetModel::Column::formatted("SALDO", "SALDO", "#,##0.00")});
    ds.open();
    QCOMPARE(m->rowCount(), 6);
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("NOME DA CONTA"));
    QCOMPARE(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // ticking the check box alters the row
    QVERIFY(m->setData(m->index(1, 2), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(ds.text("SAIREL"), QStringLiteral("N"));
    ds.setValue("SALDO", Decimal(123456789, 2).toVariant());
    // The pattern gives dot thousands and comma decimals: 1234567.89 shows as "1.234.567,89".
    QCOMPARE(m->data(m->index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("1.234.567,89"));
    ds.post();
    ds.append();
    // An appended row shows in the model at once, and cancel takes it out.
    QCOMPARE(m->rowCount(), 7);
    ds.cancel();
    QCOMPARE(m->rowCount(), 6);
    // ",0.###" groups thousands and shows up to three decimals without trailing zeros: 12.345
    // gives "12,345" and 1234.500 gives "1.234,5"; negatives keep the sign, and a double is
    // formatted the same way.
    QCOMPARE(db::formatNumber(Decimal(12345, 3), ",0.###"), QStringLiteral("12,345"));
    QCOMPARE(db::formatNumber(Decimal(1234500, 3), ",0.###"), QStringLiteral("1.234,5"));
    QCOMPARE(db::formatNumber(Decimal(-5, 2), "#,##0.00"), QStringLiteral("-0,05"));
    QCOMPARE(db::formatNumber(2.5, "#,##0.00"), QStringLiteral("2,50"));
}

void TestDataset::writeChangesJoinsAnOuterTransaction()
{
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA");
    ds.open();
    ds.append();
    ds.setValue("CD_TIPOSAIDA", 20);
    ds.setValue("NOME", "X");
    ds.post();
    try {
        c->transaction([&](db::Transaction &tx) {
            // writeChanges writes in the caller's transaction and leaves the change log alone.
            ds.writeChanges(tx);
            tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 where CD_PRODUTO = 1");
            // Throwing from the callback rolls back both the insert and the stock update; the
            // error then reaches the catch below.
            throw db::Error("falhou depois");
        });
    } catch (const db::Error &) {
    }
    QCOMPARE(c->execute("select count(*) as N from TIPOSAIDA where CD_TIPOSAIDA = 20").value("N").toInt(), 0);
    // The change is still pending after the rollback, so it can be written again.
    QCOMPARE(ds.changeCount(), 1);
    c->transaction([&](db::Transaction &tx) { ds.writeChanges(tx); });
    // Once the transaction has committed, mergeChangeLog empties the log.
    ds.mergeChangeLog();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(c->execute("select count(*) as N from TIPOSAIDA where CD_TIPOSAIDA = 20").value("N").toInt(), 1);
}

void TestDataset::movingPostsFirstThenFindsItsRow()
{
    // a window that writes and re-reads its list after every post
    Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    // Every post writes and re-reads, so the rows can change in the middle of a move.
    ds.AfterPost = [&] {
        ds.applyUpdates();
        ds.refresh();
    };
    ds.open();
    ds.last();
    ds.edit();
    ds.setValue("NOME", "ULTIMO");
    // Moving posts the edit first; the re-read gives 3 rows, so 5 lands on the last one, recNo 2,
    // which is the edited row.
    ds.setRecNo(5); // beyond the rows: the last one, after the post re-read them
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.recNo(), 2);
    QCOMPARE(ds.text("NOME"), QStringLiteral("ULTIMO"));
    // Deleted behind the dataset, so the next re-read brings a single row.
    c->execute("delete from TIPOSAIDA where CD_TIPOSAIDA > 1");
    ds.first();
    ds.edit();
    ds.setValue("NOME", "SO ESTE");
    // next() posts first; with only one row after the re-read there is nowhere to go, and recNo
    // stays 0.
    ds.next(); // the post re-reads a single row: no move past it
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.recNo(), 0);
    QCOMPARE(ds.text("NOME"), QStringLiteral("SO ESTE"));
}

// Runs the tests without a GUI application; the .moc include supplies the Q_OBJECT code for a
// class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDataset)
#include "test_dataset.moc"
