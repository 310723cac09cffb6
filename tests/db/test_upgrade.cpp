// Versions of the schema: a new database is the newest version, recorded;
// a database of release 1.0.0 is known by its shape and taken to the
// newest by the upgrade steps, giving what a new database has; a step that
// fails leaves the database whole at the version before it, and the next
// run goes on from there; newer databases and older shapes are refused.

#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "db/schema.h"
#include "db/upgrade.h"
#include "sales/caixavendas.h"
#include "sales/recebimentos.h"
#include "sales/vendas.h"
#include "suppliers/folhapagamento.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using db::schema::DatabaseVersion;
using db::schema::VersionError;

namespace {

// Rows and the sum of every NUMERIC column, table by table.
QMap<QString, QString> countsAndTotals(db::Connection &c)
{
    QMap<QString, QString> out;
    const db::Result cols = c.execute(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_SCALE "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_SOURCE IS NULL "
        "AND R.RDB$RELATION_NAME <> 'VERSAO_BANCO' ORDER BY 1, RF.RDB$FIELD_POSITION");
    QMap<QString, QStringList> numeric;
    for (const auto &row : cols.rows()) {
        numeric[row[0].toString()];
        if (row[2].toInt() == 1 || row[2].toInt() == 2)
            numeric[row[0].toString()] << row[1].toString();
    }
    for (auto it = numeric.cbegin(); it != numeric.cend(); ++it) {
        QStringList parts{c.execute(QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())).row(0)[0].toString()};
        for (const QString &col : it.value())
            parts << col + '=' + c.execute(QStringLiteral("SELECT SUM(%1) FROM %2").arg(col, it.key())).row(0)[0].toString();
        out[it.key()] = parts.join(u' ');
    }
    return out;
}

db::schema::Step step(int version, const QString &name, const QString &script,
                      std::function<void(db::Transaction &)> function = {})
{
    return {version, name, script, std::move(function)};
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsGoOneByOne();
    void versionOneKnownByItsShape();
    void newDatabaseIsTheNewestRecorded();
    void upgradedIsWhatANewDatabaseIs();
    void officeDataKeptThroughTheUpgrade();
    void failedStepLeavesThePreviousVersion_data();
    void failedStepLeavesThePreviousVersion();
    void newerOrOlderShapesRefused();
    void upgradeRefusedWhileOthersUseIt();
    void upgradeCommand();
    void copyOnAFullDisk();
    void leftoverOfAMendIsNoPartOfTheSchema();
};

void TestUpgrade::stepsGoOneByOne()
{
    const auto &all = db::schema::steps();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QCOMPARE(all[i].version, i + 2);
        QVERIFY2(!db::schema::splitScript(all[i].script).isEmpty() || all[i].function,
                 qPrintable(all[i].name + " does nothing"));
    }
    QCOMPARE(db::schema::newestVersion(), all.size() + 1);
    QVERIFY(!db::schema::programVersion().isEmpty());
}

void TestUpgrade::versionOneKnownByItsShape()
{
    for (const auto &path : {&testsupport::emptyVersionOneDatabasePath, &testsupport::versionOneDatabasePath}) {
        auto c = db::Connection::open(path());
        QVERIFY2(db::schema::hasVersionOneShape(*c), db::schema::shapeOf(*c).constData());
        const DatabaseVersion v = db::schema::databaseVersion(*c);
        QCOMPARE(v.state, DatabaseVersion::State::Known);
        QCOMPARE(v.version, 1);
        QVERIFY(!v.recorded);
        QVERIFY(v.history.isEmpty());
    }
}

void TestUpgrade::newDatabaseIsTheNewestRecorded()
{
    auto c = testsupport::freshDatabase();
    const DatabaseVersion v = db::schema::databaseVersion(*c);
    QCOMPARE(v.state, DatabaseVersion::State::Known);
    QCOMPARE(v.version, db::schema::newestVersion());
    QVERIFY(v.recorded);
    QCOMPARE(v.history.size(), db::schema::newestVersion());
    for (int i = 0; i < v.history.size(); ++i) {
        QCOMPARE(v.history[i].version, i + 1);
        QCOMPARE(v.history[i].program, db::schema::programVersion());
        QVERIFY(v.history[i].appliedAt.isValid());
    }
    QCOMPARE(db::schema::applySteps(*c), 0); // nothing left to do
}

// A database of release 1.0.0 taken through every step has what a new
// database has: the same schema from the system tables and the same rows.
void TestUpgrade::upgradedIsWhatANewDatabaseIs()
{
    auto upgraded = db::Connection::open(testsupport::emptyVersionOneDatabasePath());
    QStringList told;
    const int applied = db::schema::applySteps(*upgraded, [&](const db::schema::Step &s, int n, int total) {
        told << QStringLiteral("%1/%2 %3").arg(n).arg(total).arg(s.version);
    });
    QCOMPARE(applied, db::schema::newestVersion() - 1);
    QCOMPARE(told.size(), applied);

    auto fresh = testsupport::freshDatabase();
    // with no step yet, nothing records the version of the old database
    const bool record = applied > 0;
    const QStringList a = db::schema::describe(*upgraded, record), b = db::schema::describe(*fresh, record);
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        QCOMPARE(a[i], b[i]);
    QCOMPARE(a.size(), b.size());
    QVERIFY(a.filter(QRegularExpression("^(procedure|trigger|index|constraint|generator|exception) ")).size() > 50);

    QStringList ra = killed::content(*upgraded), rb = killed::content(*fresh);
    if (!record)
        rb = rb.filter(QRegularExpression("^(?!VERSAO_BANCO:)"));
    // version 1 came to be differently: recognised, or made new
    ra.replaceInStrings(QRegularExpression("^(VERSAO_BANCO: 1\\|[^|]*\\|).*$"), "\\1");
    rb.replaceInStrings(QRegularExpression("^(VERSAO_BANCO: 1\\|[^|]*\\|).*$"), "\\1");
    // a password's hash has a salt of its own each time it is made (that
    // each still admits its password is tested in access/test_senhas)
    const QRegularExpression hash("\\$argon2id\\$v=19\\$m=65536,t=2,p=1\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}");
    ra.replaceInStrings(hash, "<hash>");
    rb.replaceInStrings(hash, "<hash>");
    QCOMPARE(ra, rb);
}

// The copy of an office's database made by release 1.0.0: upgraded, it has
// the schema of a new database and keeps every row; the program then works
// on it.
void TestUpgrade::officeDataKeptThroughTheUpgrade()
{
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    const QMap<QString, QString> before = countsAndTotals(*c);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(!it.value().startsWith("0"), qPrintable(it.key() + " has no rows in the copy"));
    // begun from the demo of that release, its prices are its own: what a
    // demo made today shows besides (prices per kilo) never touches them
    const auto precos = [&] {
        return c->execute("SELECT LIST(CD_PRODUTO || ':' || PRECO_VENDA, ' ') AS P FROM "
                          "(SELECT CD_PRODUTO, PRECO_VENDA FROM PRODUTO ORDER BY CD_PRODUTO)")
                   .value("P")
                   .toString()
               + " / "
               + c->execute("SELECT LIST(CD_CLIENTE || '-' || CD_PRODUTO || ':' || PRECO, ' ') AS P FROM "
                            "(SELECT * FROM CLIENTE_PRODUTO_DESCONTO ORDER BY CD_CLIENTE, CD_PRODUTO)")
                     .value("P")
                     .toString();
    };
    const QString precosAntes = precos();
    QVERIFY2(precosAntes.contains("4:6.900"), qPrintable(precosAntes));

    const bool record = db::schema::applySteps(*c) > 0; // nothing recorded with no step yet
    QCOMPARE(db::schema::databaseVersion(*c).version, db::schema::newestVersion());
    QCOMPARE(precos(), precosAntes);
    auto fresh = testsupport::freshDatabase();
    QCOMPARE(db::schema::describe(*c, record), db::schema::describe(*fresh, record));
    const QMap<QString, QString> after = countsAndTotals(*c);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == "CONFIGACESSO") // the two configured groups get a row for each new menu item
            QCOMPARE(after.value(it.key()), QString::number(it.value().toInt() + 2 * 2));
        else
            QCOMPARE(after.value(it.key()), it.value());
    }

    // the office goes on: on the open day 18/03 a sale on MERCEARIA's note,
    // a receipt from her in cash, the day closed; the sheet of 22/03 (milk
    // delivered since it was built) built again and posted
    const QDate dia(2026, 3, 18), folha(2026, 3, 22);
    const auto debito = [&] {
        return c->execute("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1").value("DEBITO").toString();
    };
    QCOMPARE(debito(), "22.80");
    sales::Venda v;
    const sales::ChavesVenda chaves = c->transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    v.pedido = chaves.pedido;
    v.pagamento = chaves.pagamento;
    v.dia = dia;
    v.cliente = 1;
    v.formaPagamento = 3; // NOTA
    v.metodo = "NT";
    sales::ItemVenda item;
    item.produto = 4;
    item.quantidade = db::Decimal(200, 2);
    item.peso = db::Decimal(40, 2);
    item.preco = c->transaction([](db::Transaction &tx) {
        return sales::precoProposto(tx, 1, 4, db::Decimal(6900, 3));
    });
    v.itens << item;
    v.vencimento = dia.addDays(30);
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    sales::Recebimento r;
    r.modo = sales::Recebimento::Modo::Todas;
    r.cliente = 1;
    r.formaPagamento = 1; // DINHEIRO
    r.pago = db::Decimal(1330, 2);
    r.dia = dia;
    c->transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
    QCOMPARE(debito(), (db::Decimal(2280, 2) + sales::totalDosProdutos(v) - r.pago).toString());
    c->transaction([&](db::Transaction &tx) { sales::encerraCaixa(tx, dia); });
    QCOMPARE(c->execute("SELECT LANCADO FROM CAIXA WHERE DATA = :D", {{"D", dia}}).value("LANCADO").toString(), "S");

    c->transaction([&](db::Transaction &tx) { suppliers::montaFolha(tx, folha, true); });
    c->transaction([&](db::Transaction &tx) { suppliers::lancaLeite(tx, folha, folha.addDays(1)); });
    QCOMPARE(c->execute("SELECT FOLHALANCADA FROM FOLHAPGTO WHERE DATA = :D", {{"D", folha}})
                 .value("FOLHALANCADA")
                 .toString(),
             "S");
    QCOMPARE(c->execute("SELECT COUNT(*) FROM ENTRADA_PRODUTO WHERE CD_PRODUTO = 1 AND PAGO = 'N' "
                        "AND DTENTRADA <= :D",
                        {{"D", folha}})
                 .row(0)[0]
                 .toInt(),
             0);
}

void TestUpgrade::failedStepLeavesThePreviousVersion_data()
{
    QTest::addColumn<bool>("fromVersionOne"); // the first step ever, or one after the program's
    QTest::addColumn<bool>("inTheFunction");  // the step's function fails, or its script
    QTest::newRow("script, after the program's steps") << false << false;
    QTest::newRow("function, after the program's steps") << false << true;
    QTest::newRow("script, on a database of 1.0.0") << true << false;
}

void TestUpgrade::failedStepLeavesThePreviousVersion()
{
    QFETCH(bool, fromVersionOne);
    QFETCH(bool, inTheFunction);
    auto c = db::Connection::open(fromVersionOne ? testsupport::emptyVersionOneDatabasePath()
                                                 : testsupport::freshDatabasePath());
    const int before = db::schema::databaseVersion(*c).version;
    const QStringList schemaBefore = db::schema::describe(*c, false);
    const QStringList rowsBefore = killed::content(*c);

    // a step that changes the schema and rows, and then fails
    const int next = db::schema::newestVersion() + 1;
    const QString script = "CREATE TABLE MEIO_CAMINHO (X INTEGER);\n"
                           "ALTER TABLE CLIENTE ADD MEIO_CAMINHO INTEGER;\n"
                           "UPDATE CONFIGURACAO SET PRECO_LEITE = 9.99;\n"
                           + QString(inTheFunction ? "" : "INSERT INTO NAO_EXISTE VALUES (1);\n");
    const auto function = [&](db::Transaction &tx) {
        tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = 12345");
        if (inTheFunction)
            throw db::Error("falhou no meio");
    };
    QList<db::schema::Step> program = fromVersionOne ? QList<db::schema::Step>{} : db::schema::steps();
    program << step(fromVersionOne ? 2 : next, "falha", script, function);
    try {
        db::schema::applySteps(*c, {}, &program);
        QFAIL("the failing step was recorded");
    } catch (const VersionError &e) {
        QCOMPARE(e.kind(), VersionError::Kind::StepFailed);
        QCOMPARE(e.databaseVersion(), before);
        QVERIFY2(e.message().contains(QStringLiteral("continua na versão %1").arg(before)), qPrintable(e.message()));
        QVERIFY2(e.message().contains("falha"), qPrintable(e.message()));
        // what to do: again once the cause is gone, and not again and again
        QVERIFY2(e.message().contains("atualize de novo: a atualização recomeça deste passo"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("Se falhar de novo do mesmo modo, não adianta repetir: restaure a cópia"),
                 qPrintable(e.message()));
    }
    QCOMPARE(db::schema::databaseVersion(*c).version, before);
    QCOMPARE(db::schema::describe(*c, false), schemaBefore);
    QStringList rowsAfter = killed::content(*c);
    if (fromVersionOne)
        QVERIFY(db::schema::hasVersionOneShape(*c)); // the record made, nothing in it
    QCOMPARE(rowsAfter, rowsBefore);

    // mended, the next run goes on from there
    program.last().script = "CREATE TABLE MEIO_CAMINHO (X INTEGER);";
    program.last().function = {};
    QCOMPARE(db::schema::applySteps(*c, {}, &program), 1);
    const DatabaseVersion v = db::schema::databaseVersion(*c);
    QCOMPARE(v.version, program.last().version);
    QVERIFY(v.recorded);
    QCOMPARE(v.history.first().version, 1);
    QCOMPARE(v.history.size(), program.last().version);
    QVERIFY(!c->execute("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MEIO_CAMINHO'").isEmpty());
}

void TestUpgrade::newerOrOlderShapesRefused()
{
    // newer than the program
    {
        auto c = testsupport::freshDatabase();
        const int newer = db::schema::newestVersion() + 1;
        c->execute("INSERT INTO VERSAO_BANCO (VERSAO, APLICADA_EM, PROGRAMA) VALUES (:V, CURRENT_TIMESTAMP, '9.0.0')",
                   {{"V", newer}});
        QCOMPARE(db::schema::databaseVersion(*c).version, newer);
        try {
            db::schema::applySteps(*c);
            QFAIL("a newer database was taken");
        } catch (const VersionError &e) {
            QCOMPARE(e.kind(), VersionError::Kind::TooNew);
            QCOMPARE(e.message(), QStringLiteral("Este banco de dados é da versão %1, mais nova que esta versão do "
                                                 "Corvena (%2). Instale a versão mais nova do programa.")
                                      .arg(newer)
                                      .arg(db::schema::newestVersion()));
        }
    }
    // made before 1.0.0: a procedure of that release missing, a column
    // missing (what the older databases lacked)
    for (const char *older : {"DROP PROCEDURE BAIXA_NOTAS", "ALTER TABLE CAIXA DROP MOV_VENDAAVISTA"}) {
        auto c = db::Connection::open(testsupport::emptyVersionOneDatabasePath());
        c->executeImmediate(older);
        const QStringList schema = db::schema::describe(*c);
        QCOMPARE(db::schema::databaseVersion(*c).state, DatabaseVersion::State::UnknownShape);
        try {
            db::schema::applySteps(*c);
            QFAIL("an older shape was upgraded");
        } catch (const VersionError &e) {
            QCOMPARE(e.kind(), VersionError::Kind::UnknownShape);
            QVERIFY2(e.message().contains("anterior à 1.0.0"), qPrintable(e.message()));
        }
        QCOMPARE(db::schema::describe(*c), schema); // not even the record made
    }
}

void TestUpgrade::upgradeRefusedWhileOthersUseIt()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    const QString path = testsupport::versionOneDatabasePath();
    auto mine = db::Connection::open(path);
    auto other = db::Connection::open(path);
    other->execute("SELECT COUNT(*) FROM CLIENTE");
    const QString folder = testsupport::scratchDir() + "/copias-recusadas";
    try {
        db::schema::upgradeDatabase(*mine, folder);
        QFAIL("upgraded under another connection");
    } catch (const VersionError &e) {
        QCOMPARE(e.kind(), VersionError::Kind::InUse);
        QVERIFY2(e.message().contains("1 conexão"), qPrintable(e.message()));
    }
    QCOMPARE(db::schema::databaseVersion(*mine).version, 1);
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    other.reset();

    QString copied;
    db::schema::UpgradeCallbacks told;
    told.copied = [&](const QString &c) { copied = c; };
    const auto report = db::schema::upgradeDatabase(*mine, folder, told);
    QCOMPARE(report.fromVersion, 1);
    QCOMPARE(report.toVersion, db::schema::newestVersion());
    QCOMPARE(report.copy, copied);
    QVERIFY2(QFileInfo(copied).fileName().contains("-versao1-"), qPrintable(copied));
    // the copy and the folder made for it are their owner's alone
    QCOMPARE(testsupport::modo(copied), 0600);
    QCOMPARE(testsupport::modo(folder), 0700);
    // the copy is the database as it was: it restores as version 1
    const QString restored = testsupport::scratchDir() + "/restaurado-v1.fdb";
    db::restoreDatabase(copied, restored);
    auto back = db::Connection::open(restored);
    QCOMPARE(db::schema::databaseVersion(*back).version, 1);
    QVERIFY(!db::schema::databaseVersion(*back).recorded);
}

// corvena-db upgrade and version, as an administrator runs them.
void TestUpgrade::upgradeCommand()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    const QString path = testsupport::versionOneDatabasePath();
    const auto run = [](const QStringList &args, QString *out) {
        QProcess p;
        p.start(killed::corvenaDb(), args);
        p.waitForFinished(120000);
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    QCOMPARE(run({"version", path}, &out), 0);
    QVERIFY2(out.contains("Versão do banco de dados: 1 (1.0.0, sem registro)"), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("conhece: %1").arg(db::schema::newestVersion())), qPrintable(out));

    QCOMPARE(run({"upgrade", path}, &out), 0);
    QVERIFY2(out.contains("Cópia de segurança feita antes da atualização: " + QFileInfo(path).absolutePath()),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Passo 1 de %1: versão 2").arg(db::schema::newestVersion() - 1)),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("atualizado da versão 1 para a %1").arg(db::schema::newestVersion())),
             qPrintable(out));
    QCOMPARE(run({"upgrade", path}, &out), 0);
    QVERIFY2(out.contains("já está na versão"), qPrintable(out));
    QCOMPARE(run({"version", path}, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("versão %1: ").arg(db::schema::newestVersion())), qPrintable(out));

    // a failure: an older shape, a non-zero exit and the reason
    const QString older = testsupport::emptyVersionOneDatabasePath();
    db::Connection::open(older)->executeImmediate("DROP PROCEDURE BAIXA_NOTAS");
    QCOMPARE(run({"upgrade", older}, &out), 1);
    QVERIFY2(out.contains("anterior à 1.0.0"), qPrintable(out));
}

// The copy made before an upgrade on a disk with no room left for it: the
// command says the disk is full and that nothing was changed (not "Unknown
// error"), and the database stays as it was. The disk is a small file
// system (tmpfs) of the command's own, mounted in a private namespace: the
// machine's mounts stay as they are.
void TestUpgrade::copyOnAFullDisk()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    const QString path = testsupport::versionOneDatabasePath();
    const QString folder = testsupport::scratchDir() + "/disco-cheio";
    QVERIFY(QDir().mkpath(folder));
    const QStringList schema = db::schema::describe(*db::Connection::open(path));
    struct Caso
    {
        QStringList command;
        QString said;
    };
    const QList<Caso> casos = {
        {{"upgrade", path, folder}, "nada foi alterado no banco de dados"},
        {{"backup", path, folder + "/copia.fbk"}, "nada foi gravado em " + folder + "/copia.fbk"},
    };
    for (const Caso &caso : casos) {
        QStringList args{"--mount"};
        if (::geteuid() != 0)
            args << "--user" << "--map-root-user";
        args << "sh" << "-c" << "mount -t tmpfs -o size=64k corvena-teste \"$1\" && echo montado && shift && exec \"$@\""
             << "sh" << folder << killed::corvenaDb() << caso.command;
        QProcess p;
        p.start("unshare", args);
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (!out.contains("montado"))
            QSKIP(qPrintable("no file system of the test's own can be mounted here: " + out));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("O disco de %1 está cheio (livres: ").arg(folder)), qPrintable(out));
        QVERIFY2(out.contains(caso.said), qPrintable(out));
        QVERIFY2(!out.contains("Unknown error"), qPrintable(out));
    }
    auto c = db::Connection::open(path);
    QCOMPARE(db::schema::databaseVersion(*c).version, 1);
    QVERIFY(!db::schema::databaseVersion(*c).recorded);
    QCOMPARE(db::schema::describe(*c), schema);
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

// The table a mend of an interrupted upgrade makes and drops, left there by
// a kill between the two: a database of release 1.0.0 is still known by
// its shape (else the program would refuse it as older than 1.0.0), and the
// next upgrade removes the table and ends with what a new database has.
void TestUpgrade::leftoverOfAMendIsNoPartOfTheSchema()
{
    auto c = db::Connection::open(testsupport::emptyVersionOneDatabasePath());
    c->executeImmediate("CREATE TABLE " + db::schema::kRecoveryTable + " (X INTEGER)");
    QVERIFY(db::schema::hasVersionOneShape(*c));
    QCOMPARE(db::schema::databaseVersion(*c).version, 1);
    QCOMPARE(db::schema::applySteps(*c), db::schema::newestVersion() - 1);
    QVERIFY(c->execute("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N", {{"N", db::schema::kRecoveryTable}})
                .isEmpty());
    QCOMPARE(db::schema::describe(*c), db::schema::describe(*testsupport::freshDatabase()));
    QCOMPARE(db::schema::mendInterruptedUpgrade(*c), 0);
}

QTEST_MAIN(TestUpgrade)
#include "test_upgrade.moc"
