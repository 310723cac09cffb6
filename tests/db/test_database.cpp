// The database layer against a real embedded Firebird database.

#include "db/database.h"
#include "db/schema.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <thread>

using db::Decimal;

// QtTest runs each private slot as a test, in declaration order, and runs decimalParse once per
// row that decimalParse_data adds. Most slots take a fresh database from testsupport, so one
// test's writes never reach another. updateConflictIsRetried and snapshotSeesOneMoment instead
// open two connections on one path, acting as two workstations.
class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decimalArithmetic();
    void decimalParse_data();
    void decimalParse();
    void namedParameters();
    void exactDecimalsRoundTrip();
    void accentedTextRoundTrip();
    void charComesBackPadded();
    void nullsDatesAndBlobs();
    void missingOrUnknownParameterIsAnError();
    void transactionRollsBackOnException();
    void procedureOutputParameters();
    void exceptionTextReachesTheCaller();
    void duplicateKeyIsRecognised();
    void updateConflictIsRetried();
    void snapshotSeesOneMoment();
    void splitScriptHonoursSetTerm();
    void createRefusesExistingFile();
    void createIsFastAndComplete();
    void toolRefusesExistingFile();
};

void TestDatabase::decimalArithmetic()
{
    const Decimal a(123456, 2); // 1234.56
    const Decimal b(5, 1);      // 0.5
    // Sum and difference come back at two places: 1234.56 + 0.5 = 1235.06.
    QCOMPARE((a + b).toString(), QStringLiteral("1235.06"));
    QCOMPARE((a - b).toString(), QStringLiteral("1234.06"));
    // The product is expected at scale 2, so the exact 617.280 shows as 617.28.
    QCOMPARE((a * b).toString(), QStringLiteral("617.28"));
    // Rescaling rounds half away from zero: 1.005 to two places gives 1.01, and -1.005 gives
    // -1.01, not -1.00.
    QCOMPARE(Decimal(1005, 3).rescaled(2).toString(), QStringLiteral("1.01"));
    QCOMPARE(Decimal(-1005, 3).rescaled(2).toString(), QStringLiteral("-1.01"));
    // fromDouble must round the decimal the double was meant to hold. 1.005 is stored as a double
    // slightly below 1.005, yet 1.01 is expected, and 0.1 + 0.2 (0.30000000000000004) gives 0.30.
    QCOMPARE(Decimal::fromDouble(1.005, 2).toString(), QStringLiteral("1.01"));
    QCOMPARE(Decimal::fromDouble(0.1 + 0.2, 2).toString(), QStringLiteral("0.30"));
    // toBrazilian uses a comma as the separator and keeps both the sign and the leading zero.
    QCOMPARE(Decimal(-5, 2).toBrazilian(), QStringLiteral("-0,05"));
    // Comparison is by value across scales: 1.50 equals 1.5, and 1.49 is below it.
    QVERIFY(Decimal(150, 2) == Decimal(15, 1));
    QVERIFY(Decimal(149, 2) < Decimal(15, 1));
    // Litres times price: 1234,56 L x 2,355 R$/L, rounded to cents.
    QCOMPARE(Decimal(123456, 2).multipliedBy(Decimal(2355, 3), 2).toString(), QStringLiteral("2907.39"));
    // toVariant gives a QVariant that still converts to double, so 2.50 reads as 2.5 where a plain
    // number is wanted.
    const QVariant v = Decimal(250, 2).toVariant();
    QCOMPARE(v.toDouble(), 2.5);
}

void TestDatabase::decimalParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // empty = refused
    // A comma or a point is accepted as the separator, and exponent form is accepted too: 1.5e2
    // gives 150 with no fractional digits.
    QTest::newRow("comma") << "1234,56" << "1234.56";
    QTest::newRow("point") << "1234.56" << "1234.56";
    QTest::newRow("negative") << "-0,5" << "-0.5";
    QTest::newRow("integer") << "12" << "12";
    QTest::newRow("exponent") << "1.5e2" << "150";
    // Blank text, trailing letters and a second point are each refused.
    QTest::newRow("blank") << "  " << "";
    QTest::newRow("letters") << "12a" << "";
    QTest::newRow("two points") << "1.2.3" << "";
}

void TestDatabase::decimalParse()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    // The result tests false when the text is refused and is dereferenced otherwise.
    const auto d = Decimal::parse(text);
    if (value.isEmpty())
        QVERIFY(!d);
    else
        QCOMPARE(d->toString(), value);
}

void TestDatabase::namedParameters()
{
    QStringList names;
    // Each :NAME marker becomes positional, and its name is reported uppercased in order of
    // appearance, with repeats kept (PA twice). Markers inside a string, a quoted identifier, a
    // line comment or a block comment stay as text, which is why X, Y, C and D are absent from
    // names.
    const QString sql = db::Connection::toPositional(
        "select ':X' as a, \":Y\" from t where a = :PA and b = :pb -- :C\n and c = :PA /* :D */", &names);
    QCOMPARE(names, QStringList({"PA", "PB", "PA"}));
    QVERIFY(sql.contains("':X'"));
    QVERIFY(sql.contains("-- :C"));
    QVERIFY(sql.contains("/* :D */"));
}

void TestDatabase::exactDecimalsRoundTrip()
{
    auto c = testsupport::freshDatabase();
    // The NUMERIC(15,2) and NUMERIC(15,3) columns check that scale survives both ways. C separates
    // the rows bound from Decimals (1) from the converted row (2).
    c->executeImmediate("create table T (A numeric(15,2), B numeric(15,3), C integer, D double precision)");
    // The values include minus and plus one cent, and 99999999999999 cents (999999999999.99),
    // fourteen digits within NUMERIC(15,2).
    const QList<Decimal> values = {Decimal(123456, 2), Decimal(-1, 2), Decimal(99999999999999LL, 2), Decimal(1, 2)};
    for (const Decimal &v : values)
        c->execute("insert into T (A, B, C) values (:A, :B, 1)", {{"A", v.toVariant()}, {"B", v.toVariant()}});
    // a double and a text are converted exactly too
    c->execute("insert into T (A, B, C) values (:A, :B, 2)", {{"A", 0.1 + 0.2}, {"B", QStringLiteral("1,2345")}});
    // Ordering by C, then A, lists the four Decimal rows ascending and the converted row last.
    const auto r = c->execute("select A, B from T order by C, A");
    QCOMPARE(r.rowCount(), 5);
    QCOMPARE(r.fields()[0].kind, db::Field::Kind::Decimal);
    QCOMPARE(r.fields()[0].scale, 2);
    // Each field reports its declared scale, so B reads back with three digits: 1234.560.
    QCOMPARE(r.fields()[1].scale, 3);
    QStringList got;
    for (int i = 0; i < r.rowCount(); ++i)
        got << r.row(i)[0].value<Decimal>().toString() + "/" + r.row(i)[1].value<Decimal>().toString();
    // In the last row the double 0.1 + 0.2 is stored as 0.30, and the text "1,2345", with its
    // comma, becomes 1.235 in the three-place column.
    QCOMPARE(got, QStringList({"-0.01/-0.010", "0.01/0.010", "1234.56/1234.560", "999999999999.99/999999999999.990",
                               "0.30/1.235"}));
    // sums stay exact on the server and in C++
    const auto s = c->execute("select sum(A) as S from T where C = 1");
    // The server's SUM and the C++ addition must both give exactly 1000000001234.55, a
    // fifteen-digit value.
    QCOMPARE(s.value("S").value<Decimal>(), Decimal(123456, 2) + Decimal(-1, 2) + Decimal(99999999999999LL, 2)
                                                + Decimal(1, 2));
}

void TestDatabase::accentedTextRoundTrip()
{
    auto c = testsupport::freshDatabase();
    // Every character here exists in ISO8859_1, the character set createIsFastAndComplete checks.
    // Each must come back unchanged and must also match as a bound parameter.
    const QString name = QStringLiteral("SEBASTIÃO ÇÉÚ ÀÊÕ º ª");
    c->execute("insert into TIPO_PRODUTOS_FABRICADOS (CD_TIPO_FABRICADOS, NOME) values (:C, :N)",
               {{"C", 7}, {"N", name}});
    QCOMPARE(c->execute("select NOME from TIPO_PRODUTOS_FABRICADOS where CD_TIPO_FABRICADOS = 7").value("NOME").toString(),
             name);
    // found again by a parameter holding the same text
    QCOMPARE(c->execute("select count(*) as N from TIPO_PRODUTOS_FABRICADOS where NOME = :N", {{"N", name}})
                 .value("N")
                 .toInt(),
             1);
}

// PEDIDO.TIPO is read back as "D " with its padding, so trailing spaces are not trimmed on the way
// out. DEBITO_CREDITO is expected as "D".
void TestDatabase::charComesBackPadded()
{
    auto c = testsupport::freshDatabase();
    c->execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, DESCRICAO, VALOR, DEBITO_CREDITO) "
               "values (10, 1, current_date, 'X', 1, 'D')");
    c->execute("insert into PEDIDO (CD_PEDIDO, TIPO) values (5, :T)", {{"T", "D"}});
    QCOMPARE(c->execute("select TIPO from PEDIDO").value("TIPO").toString(), QStringLiteral("D "));
    QCOMPARE(c->execute("select DEBITO_CREDITO from MOVIMENTO").value("DEBITO_CREDITO").toString(), QStringLiteral("D"));
    const auto r = c->execute("select TIPO from PEDIDO");
    QCOMPARE(r.fields()[0].kind, db::Field::Kind::Char);
    // The field reports CHAR as its kind and its declared length of 2.
    QCOMPARE(r.fields()[0].length, 2);
}

void TestDatabase::nullsDatesAndBlobs()
{
    auto c = testsupport::freshDatabase();
    QByteArray picture;
    // 100000 patterned bytes check that a large blob is written and read back byte for byte.
    for (int i = 0; i < 100000; ++i)
        picture.append(static_cast<char>(i * 7));
    // A default-constructed QVariant binds SQL NULL.
    c->execute("insert into EMPRESA (CDEMPRESA, RAZAOSOCIAL, FOTO) values (1, :R, :F)",
               {{"R", QVariant()}, {"F", picture}});
    auto r = c->execute("select RAZAOSOCIAL, FOTO, CNPJ from EMPRESA");
    QVERIFY(r.value("RAZAOSOCIAL").isNull());
    // CNPJ was never given a value, and it is expected back as an invalid QVariant.
    QVERIFY(!r.value("CNPJ").isValid());
    QCOMPARE(r.value("FOTO").toByteArray(), picture);

    // A date far from today must convert both ways and match as a WHERE parameter.
    const QDate d(2049, 12, 31);
    c->execute("insert into CAIXA (DATA, LANCADO) values (:D, 'N')", {{"D", d}});
    r = c->execute("select DATA, VENDAAVISTA from CAIXA where DATA = :D", {{"D", d}});
    QCOMPARE(r.value("DATA").toDate(), d);
    // VENDAAVISTA was not inserted, so the column default comes back as a Decimal at scale 2.
    QCOMPARE(r.value("VENDAAVISTA").value<Decimal>(), Decimal(0, 2)); // the column's default
}

void TestDatabase::missingOrUnknownParameterIsAnError()
{
    auto c = testsupport::freshDatabase();
    // A marker with no value and a value with no marker both throw, so a misspelt name fails.
    QVERIFY_THROWS_EXCEPTION(db::Error, c->execute("select * from PRODUTO where CD_PRODUTO = :P"));
    QVERIFY_THROWS_EXCEPTION(db::Error, c->execute("select * from PRODUTO where CD_PRODUTO = :P", {{"P", 1}, {"Q", 2}}));
    // Names match without regard to case, and a leading colon on the key is accepted: ":P" binds
    // :p. Product 1 is LEITE in the seeded data.
    QCOMPARE(c->execute("select NOME from PRODUTO where CD_PRODUTO = :p", {{":P", 1}}).value("NOME").toString(),
             QStringLiteral("LEITE"));
}

void TestDatabase::transactionRollsBackOnException()
{
    auto c = testsupport::freshDatabase();
    try {
        // transaction runs the lambda in one transaction, rolls it back when the lambda throws,
        // and the db::Error reaches the catch below.
        c->transaction([](db::Transaction &tx) {
            tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 10 where CD_PRODUTO = 1");
            // Product 1 already exists, so this throws after the update has run. The stock must
            // still read 0.00 afterwards.
            tx.execute("insert into PRODUTO (CD_PRODUTO) values (1)"); // duplicate key
        });
        QFAIL("expected an error");
    } catch (const db::Error &e) {
        QVERIFY(e.isDuplicateKey());
    }
    QCOMPARE(c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").value<Decimal>(),
             Decimal(0, 2));
    // A lambda that returns normally commits, so the next statement reads 10.
    c->transaction([](db::Transaction &tx) {
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 10 where CD_PRODUTO = 1");
    });
    QCOMPARE(c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").toDouble(), 10.0);
}

void TestDatabase::procedureOutputParameters()
{
    auto c = testsupport::freshDatabase();
    // The procedure's outputs come back as one row whose columns are named R and T.
    c->executeImmediate("create procedure DOBRA (V numeric(15,2)) returns (R numeric(15,2), T varchar(10)) as "
                        "begin R = V * 2; T = 'OK'; end");
    // 1.25 doubled gives 2.50 at the output's declared scale.
    const auto r = c->execute("execute procedure DOBRA :V", {{"V", Decimal(125, 2).toVariant()}});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.value("R").value<Decimal>().toString(), QStringLiteral("2.50"));
    QCOMPARE(r.value("T").toString(), QStringLiteral("OK"));
}

void TestDatabase::exceptionTextReachesTheCaller()
{
    auto c = testsupport::freshDatabase();
    // The default text differs from the text given when the exception is raised, so the test shows
    // that the raised text wins in both exceptionText and userText.
    c->executeImmediate("create exception E_TESTE 'padrão'");
    c->executeImmediate("create procedure FALHA as begin exception E_TESTE 'Venda já recebida'; end");
    try {
        c->execute("execute procedure FALHA");
        QFAIL("expected an error");
    } catch (const db::Error &e) {
        QCOMPARE(e.exceptionText(), QStringLiteral("Venda já recebida"));
        QCOMPARE(e.userText(), QStringLiteral("Venda já recebida"));
    }
}

void TestDatabase::duplicateKeyIsRecognised()
{
    auto c = testsupport::freshDatabase();
    // Account 1 exists in a fresh database, so the insert breaks PK_CONTA. isDuplicateKey and
    // isUpdateConflict must tell the two failures apart.
    try {
        c->execute("insert into CONTA (CD_CONTA) values (1)");
        QFAIL("expected an error");
    } catch (const db::Error &e) {
        QVERIFY(e.isDuplicateKey());
        QVERIFY(!e.isUpdateConflict());
        QVERIFY(e.message().contains("PK_CONTA"));
    }
}

void TestDatabase::updateConflictIsRetried()
{
    const QString path = testsupport::freshDatabasePath();
    auto a = db::Connection::open(path);
    auto b = db::Connection::open(path);
    // b holds the row in an open transaction while a tries to change it;
    // b commits, a gets an update conflict and runs its action again.
    db::Transaction held(*b);
    // This uncommitted +1 holds product 1's row until held commits.
    held.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 where CD_PRODUTO = 1");
    // The other thread commits after 200 ms, while a is working on the same row.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.commit();
    });
    int runs = 0;
    // The first run meets b's uncommitted change and gets a conflict. transaction counts one retry
    // and runs the lambda again; it now sees b's +1 and adds 2, giving 3, with runs at 2.
    a->transaction([&](db::Transaction &tx) {
        ++runs;
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 2 where CD_PRODUTO = 1");
    });
    // Joining before the checks ensures the commit has finished and the thread no longer uses
    // held.
    releaser.join();
    QCOMPARE(runs, 2);
    QCOMPARE(a->conflictRetries(), 1);
    QCOMPARE(a->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").toDouble(), 3.0);
}

void TestDatabase::snapshotSeesOneMoment()
{
    const QString path = testsupport::freshDatabasePath();
    auto report = db::Connection::open(path);
    auto other = db::Connection::open(path);
    const QString lines = "select count(*) as N from MOVIMENTO";
    const QString total = "select sum(VALOR) as T from MOVIMENTO";
    auto lanca = [&] {
        other->execute("insert into MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DATA, VALOR, DEBITO_CREDITO) "
                       "values (1, 2, '2024-03-01', 10, 'C')");
    };
    lanca();
    // snapshot runs the lambda in one transaction that sees the database as it was when it began,
    // and returns the lambda's tuple.
    const auto [before, after, totalAfter] = report->snapshot([&](db::Transaction &tx) {
        const int n = tx.execute(lines).value("N").toInt();
        // This insert commits through the other connection, and the snapshot must not see it.
        lanca(); // another workstation commits between two statements
        return std::tuple(n, tx.execute(lines).value("N").toInt(), tx.execute(total).value("T").value<Decimal>());
    });
    // Both counts are 1 and the sum is 10.00, so only the first insert is seen.
    QCOMPARE(before, 1);
    QCOMPARE(after, 1);
    QCOMPARE(totalAfter, Decimal(1000, 2));
    // the next read sees it
    QCOMPARE(report->execute(lines).value("N").toInt(), 2);
    // a snapshot only reads
    QVERIFY_THROWS_EXCEPTION(db::Error, report->snapshot([](db::Transaction &tx) {
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = 1 where CD_PRODUTO = 1");
    }));
}

void TestDatabase::splitScriptHonoursSetTerm()
{
    // Semicolons sit inside a block comment, a line comment, strings (one with a doubled quote)
    // and a procedure body. SET TERM switches the terminator to ^ and back.
    const QString script = "/* header; with semicolon */\n"
                           "CREATE TABLE A (X INTEGER);\n"
                           "INSERT INTO A VALUES (1); -- trailing; comment\n"
                           "SET TERM ^ ;\n"
                           "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END^\n"
                           "SET TERM ; ^\n"
                           "COMMIT;\n"
                           "INSERT INTO A VALUES ('it''s; fine');\n";
    const QStringList s = db::schema::splitScript(script);
    // Comments, the SET TERM lines and COMMIT yield no statements. Each statement comes back
    // without its terminator or the space around it.
    QCOMPARE(s.size(), 4);
    QCOMPARE(s[0], QStringLiteral("CREATE TABLE A (X INTEGER)"));
    QCOMPARE(s[1], QStringLiteral("INSERT INTO A VALUES (1)"));
    // Between the SET TERM lines only ^ ends a statement, so the body's semicolons are kept.
    QCOMPARE(s[2], QStringLiteral("CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END"));
    QCOMPARE(s[3], QStringLiteral("INSERT INTO A VALUES ('it''s; fine')"));
}

void TestDatabase::createRefusesExistingFile()
{
    // A file that is not a database occupies the path. createDatabase must throw and leave its
    // bytes untouched.
    const QString path = testsupport::scratchDir() + "/existing.fdb";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    QVERIFY_THROWS_EXCEPTION(db::Error, db::schema::createDatabase(path));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("not a database"));
}

void TestDatabase::createIsFastAndComplete()
{
    const QString path = testsupport::scratchDir() + "/new.fdb";
    QElapsedTimer t;
    t.start();
    auto c = db::schema::createDatabase(path);
    // The time taken is only logged, never asserted.
    qInfo() << "database created in" << t.elapsed() << "ms";
    QCOMPARE(c->execute("select NOME, UNIDADE, CATEGORIA from PRODUTO where CD_PRODUTO = 1").value("UNIDADE").toString(),
             QStringLiteral("LT"));
    // The seeded data is checked as a fresh database would hold it: product 1 in LT, accounts 1, 2
    // and 4, nine distinct LANCAMENTO values, configuration 1, and ADMIN as master.
    QCOMPARE(c->execute("select count(*) as N from CONTA where CD_CONTA in (1, 2, 4)").value("N").toInt(), 3);
    QCOMPARE(c->execute("select count(distinct LANCAMENTO) as N from FORMA_PAGAMENTO").value("N").toInt(), 9);
    QCOMPARE(c->execute("select CD_CONFIGURACAO from CONFIGURACAO").value("CD_CONFIGURACAO").toInt(), 1);
    QCOMPARE(c->execute("select MASTER from USUARIO where LOGIN = 'ADMIN'").value("MASTER").toString(), QStringLiteral("S"));
    // The monitoring table gives dialect and page size. The character set name is trimmed because
    // the column is padded.
    const auto info = c->execute("select MON$SQL_DIALECT as D, MON$PAGE_SIZE as P from MON$DATABASE");
    QCOMPARE(info.value("D").toInt(), 3);
    QCOMPARE(info.value("P").toInt(), 8192);
    QCOMPARE(c->execute("select trim(RDB$CHARACTER_SET_NAME) as C from RDB$DATABASE").value("C").toString(),
             QStringLiteral("ISO8859_1"));
}

void TestDatabase::toolRefusesExistingFile()
{
    // The tool is looked for in the folder named by CORVENA_BIN_DIR, and the test is skipped when
    // it is absent.
    const QString tool = qEnvironmentVariable("CORVENA_BIN_DIR") + "/corvena-db";
    if (!QFile::exists(tool))
        QSKIP("corvena-db not built");
    const QString path = testsupport::scratchDir() + "/tool.fdb";
    QProcess p;
    p.start(tool, {"create", "--demo", path});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The demo file's bytes are kept so the refused second create can be shown to change nothing.
    const QByteArray antes = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    p.start(tool, {"create", path});
    QVERIFY(p.waitForFinished(30000));
    // The refusal exits with 1 and says "já existe" on standard error.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("já existe"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == antes);
    f.close();
    auto c = db::Connection::open(path);
    // The file still opens with its four demo suppliers.
    QCOMPARE(c->execute("select count(*) as N from FORNECEDOR").value("N").toInt(), 4);
    p.start(tool, {"apaga", path});
    QVERIFY(p.waitForFinished(30000));
    // An unknown command exits with 2, separate from the 1 of a refused create.
    QCOMPARE(p.exitCode(), 2); // usage
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
