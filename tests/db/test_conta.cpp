// Who the program is to the database: the built-in account for a file, an
// office's own account for a server, with only the rights the workstations
// need (the role every step grants), its file never readable by the world;
// the files the program makes are their owner's alone.

#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"
#include "support/testdb.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The fresh database opened as a workstation's account would open it (the
// embedded engine takes the name without a password, and checks its rights
// like a server does), the role granted to it as corvena-db account does.
std::unique_ptr<db::Connection> comoEstacao(const QString &caminho)
{
    db::Connection::open(caminho)->executeImmediate(QStringLiteral("GRANT %1 TO USER CORVENA").arg(db::workstationRole()));
    db::Connection::Options o;
    o.database = caminho;
    o.user = QStringLiteral("CORVENA");
    o.password = QStringLiteral("qualquer");
    o.role = db::workstationRole();
    return db::Connection::open(o);
}

QStringList nomes(db::Connection &c, const QString &sql)
{
    QStringList r;
    const db::Result resultado = c.execute(sql);
    for (const auto &linha : resultado.rows())
        r << linha[0].toString().trimmed();
    return r;
}

// Restores the umask it found.
struct Umask
{
    explicit Umask(mode_t m) : antes(::umask(m)) {}
    ~Umask() { ::umask(antes); }
    mode_t antes;
};

} // namespace

class TestConta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roleHasWhatTheProgramUses();
    void workstationAccountCannotChangeTheSchema();
    void accountForEachDatabase();
    void accountFile();
    void administratorFromTheEnvironment();
    void filesAreTheirOwnersAlone();
};

void TestConta::roleHasWhatTheProgramUses()
{
    auto c = testsupport::freshDatabase();
    const QString role = db::workstationRole();
    // what the role holds, per object: "TABLE:CLIENTE" -> "DISU"
    QMap<QString, QString> tem;
    const db::Result r = c->execute("SELECT RDB$RELATION_NAME AS NOME, RDB$PRIVILEGE AS P, RDB$OBJECT_TYPE AS T "
                                    "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :R AND RDB$USER_TYPE = 13",
                                    {{"R", role}});
    for (int i = 0; i < r.rowCount(); ++i) {
        const int tipo = r.value(i, "T").toInt();
        const QString tipoNome = tipo == 0 ? "TABLE" : tipo == 5 ? "PROCEDURE" : tipo == 14 ? "SEQUENCE"
                                                                 : tipo == 7 ? "EXCEPTION" : QString::number(tipo);
        tem[tipoNome + ':' + r.value(i, "NOME").toString().trimmed()] += r.value(i, "P").toString().trimmed();
    }
    QMap<QString, QString> falta;
    auto espera = [&](const QString &objeto, const QString &direitos) {
        for (QChar d : direitos) {
            if (!tem.value(objeto).contains(d))
                falta[objeto] += d;
        }
    };
    for (const QString &t : nomes(*c, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                      "AND RDB$VIEW_BLR IS NULL"))
        espera("TABLE:" + t, t == "VERSAO_BANCO"        ? "S"
                             : t == "REGISTRO_OPERACAO" ? "SI"
                             : t == "TENTATIVA_SENHA"   ? ""
                                                        : "SIUD");
    for (const QString &p : nomes(*c, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0"))
        espera("PROCEDURE:" + p, "X");
    for (const QString &g : nomes(*c, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0"))
        espera("SEQUENCE:" + g, "G");
    for (const QString &e : nomes(*c, "SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS WHERE RDB$SYSTEM_FLAG = 0"))
        espera("EXCEPTION:" + e, "G");
    QStringList texto;
    for (auto it = falta.cbegin(); it != falta.cend(); ++it)
        texto << it.key() + " lacks " + it.value();
    // a step that makes an object grants the role its rights on it
    QVERIFY2(falta.isEmpty(), qPrintable(texto.join(", ")));
    // and the version is only read
    QCOMPARE(tem.value("TABLE:VERSAO_BANCO"), QString("S"));
    // and the record of operations only read and appended to
    QCOMPARE(tem.value("TABLE:REGISTRO_OPERACAO"), QString("SI"));
    // and the count of tries to log in is the login's procedures' alone
    QCOMPARE(tem.value("TABLE:TENTATIVA_SENHA"), QString());
}

void TestConta::workstationAccountCannotChangeTheSchema()
{
    const QString caminho = testsupport::freshDatabasePath(true);
    auto c = comoEstacao(caminho);
    // the program's work: read, write, procedures, keys
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM USUARIO").value("N").toInt(), 2);
    c->transaction([](db::Transaction &tx) {
        const int pedido = tx.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDO").value("CODIGO").toInt();
        QVERIFY(pedido > 0);
        tx.execute("UPDATE CLIENTE SET DEBITO = DEBITO + 1 WHERE CD_CLIENTE = 1");
        tx.execute("INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                   "VALUES (1, 1, 'TESTE', 1, CURRENT_DATE, 'D')");
    });
    QVERIFY(c->execute("SELECT MAX(VERSAO) AS V FROM VERSAO_BANCO").value("V").toInt() > 1);
    // not the schema, not the record of versions
    for (const char *sql : {"CREATE TABLE INTRUSO (A INTEGER)", "DROP TABLE CHEQUE",
                            "ALTER TABLE USUARIO ADD INTRUSO INTEGER", "DELETE FROM VERSAO_BANCO",
                            "GRANT SELECT ON USUARIO TO PUBLIC", "ALTER SEQUENCE GEN_PEDIDO RESTART WITH 0",
                            "DELETE FROM TENTATIVA_SENHA", "UPDATE USUARIO SET MASTER = 'S'"}) {
        bool recusado = false;
        try {
            c->executeImmediate(sql);
        } catch (const db::Error &) {
            recusado = true;
        }
        QVERIFY2(recusado, sql);
    }
    // without the role, nothing at all
    db::Connection::Options semPapel;
    semPapel.database = caminho;
    semPapel.user = QStringLiteral("CORVENA");
    semPapel.password = QStringLiteral("x");
    QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open(semPapel)->execute("SELECT COUNT(*) FROM USUARIO"));
}

void TestConta::accountForEachDatabase()
{
    const db::Account embutida = db::builtInAccount();
    QCOMPARE(db::accountFor("/tmp/corvena.fdb").user, embutida.user);
    QCOMPARE(db::accountFor("servidor:/dados/corvena.fdb").user, embutida.user); // none set: as before
    db::setServerAccount(db::Account{"CORVENA", "SenhaDoEscritorio1", db::workstationRole()});
    QCOMPARE(db::accountFor("servidor/3051:/dados/corvena.fdb").password, QString("SenhaDoEscritorio1"));
    QCOMPARE(db::accountFor("servidor:/dados/corvena.fdb").role, db::workstationRole());
    // a file opened by the program itself keeps the built-in account
    QCOMPARE(db::accountFor("/tmp/corvena.fdb").password, embutida.password);
    QCOMPARE(db::accountFor("corvena.fdb").password, embutida.password);
    db::setServerAccount(std::nullopt);
    QCOMPARE(db::accountFor("servidor:/dados/corvena.fdb").password, embutida.password);
}

void TestConta::accountFile()
{
    const QString arquivo = testsupport::scratchDir() + "/CorvenaConta.INI";
    QVERIFY(!db::readAccountFile(arquivo));
    {
        const Umask nenhuma(0); // whatever the umask, never the world's
        db::writeAccountFile(arquivo, db::Account{"CORVENA", "Abc123def456", QString()});
    }
    QCOMPARE(testsupport::modo(arquivo), 0640);
    const auto lida = db::readAccountFile(arquivo);
    QVERIFY(lida);
    QCOMPARE(lida->user, QString("CORVENA"));
    QCOMPARE(lida->password, QString("Abc123def456"));
    QCOMPARE(lida->role, db::doorRole()); // the door, not the users' rights
    // written again whole, still not the world's
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    db::writeAccountFile(arquivo, db::Account{"OUTRO", "Xyz987654321", QString()});
    QCOMPARE(testsupport::modo(arquivo), 0640);
    QCOMPARE(db::readAccountFile(arquivo)->user, QString("OUTRO"));

    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[CONTA]\nUSUARIO=CORVENA\n");
    f.close();
    QVERIFY_THROWS_EXCEPTION(db::Error, db::readAccountFile(arquivo));

    const QString a = db::randomPassword(), b = db::randomPassword();
    QCOMPARE(a.size(), 24);
    QVERIFY(a != b);
    QVERIFY(QRegularExpression("^[A-Za-z0-9]+$").match(a).hasMatch());

    // an embedded database has no account of its own
    auto c = testsupport::freshDatabase();
    QVERIFY_THROWS_EXCEPTION(db::Error, db::setUpWorkstationAccount(*c, testsupport::scratchDir() + "/nada.INI"));
    QVERIFY(!QFile::exists(testsupport::scratchDir() + "/nada.INI"));
}

void TestConta::administratorFromTheEnvironment()
{
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", "daquele-servidor");
    const auto a = db::administratorAccount();
    QVERIFY(a);
    QCOMPARE(a->user, QString("SYSDBA"));
    QCOMPARE(a->password, QString("daquele-servidor"));
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
}

void TestConta::filesAreTheirOwnersAlone()
{
    const Umask permissiva(0); // what a careless umask would leave open
    const QString pasta = testsupport::scratchDir() + "/privada/copias";
    QVERIFY(db::makePrivateFolder(pasta));
    QCOMPARE(testsupport::modo(pasta), 0700);

    // a new database file
    const QString banco = testsupport::scratchDir() + "/privado.fdb";
    db::schema::createDatabase(banco);
    QCOMPARE(testsupport::modo(banco), 0600);

    // a copy, new or replacing one that others could read
    const QString copia = pasta + "/copia.fbk";
    db::backupDatabase(banco, copia);
    QCOMPARE(testsupport::modo(copia), 0600);
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    db::backupDatabase(banco, copia);
    QCOMPARE(testsupport::modo(copia), 0600);

    // a database restored here
    const QString restaurado = testsupport::scratchDir() + "/restaurado-privado.fdb";
    db::restoreDatabase(copia, restaurado);
    QCOMPARE(testsupport::modo(restaurado), 0600);
}

QTEST_GUILESS_MAIN(TestConta)
#include "test_conta.moc"
