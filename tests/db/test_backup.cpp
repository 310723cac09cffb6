// Copies of a database and their restore, embedded: through the layer's
// functions and through corvena-db as an office runs it, killed half-way
// too.

#include "access/entrada.h"
#include "app/registrooperacoes.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "suppliers/remessas.h"
#include "support/movimento.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString novoCaminho(const QString &nome)
{
    return testsupport::scratchDir() + u'/' + nome;
}

using testsupport::corvenaDb;
using testsupport::Execucao;

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void restoredDatabaseHoldsEverything();
    void restoreNeverOverwrites_data();
    void restoreNeverOverwrites();
    void failuresLeaveNothingBehind();
    void commandLine();
    void killedRestoreLeavesNoDatabase_data();
    void killedRestoreLeavesNoDatabase();
    void addresses_data();
    void addresses();

private:
    // A database with days of every kind of data.
    QString m_banco;
    // its copy, restored by corvena-db and killed
    QString m_copiaDoComando;
};

void TestBackup::initTestCase()
{
    m_banco = testsupport::freshDatabasePath(true);
    auto c = db::Connection::open(m_banco);
    testsupport::Laticinio l;
    l.produtores = 20;
    l.clientes = 5;
    l.vendasPorDia = 6;
    l.diasEntreFolhas = 8;
    testsupport::cadastraLaticinio(*c, l);
    // nine days: the eighth brings a receipt of notes of a week ago and a
    // payment sheet, the ninth milk that sheet has not seen (its log of
    // changes)
    for (int n = 0; n < 9; ++n)
        testsupport::lancaDia(*c, l, QDate(2026, 3, 2).addDays(n), n);
    // and a wrong password, counted
    accesscontrol::entra(*c, QStringLiteral("BALCAO"), QStringLiteral("9"));
    // and a row of the record of who did what
    c->transaction([](db::Transaction &tx) {
        app::registraOperacao(tx, app::operacao::VendaGravada, QStringLiteral("PEDIDO 1"),
                              {{QStringLiteral("TOTAL"), db::Decimal(690, 2)}});
    });
    // and the sheet of the eighth day paid through the bank: every
    // producer by PIX, from the dairy's account
    c->execute("UPDATE OR INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ, BANCO, AGENCIA, AGENCIA_DV, CONTA, "
               "CONTA_DV, CONVENIO) VALUES (1, 'LATICINIO ZUZORO DA REVUZOVOD', '11222333000181', '001', '1584', '9', "
               "'210169', '6', '123456') MATCHING (CDEMPRESA)");
    c->execute("UPDATE FORNECEDOR SET TIPO_PIX = 'E-MAIL', CHAVE_PIX = 'produtor@fazenda.com.br'");
    const QDate folha(2026, 3, 9);
    const auto remessa = c->transaction([&](db::Transaction &tx) {
        return suppliers::geraRemessa(tx, {folha, suppliers::LadoFolha::Leite, 1, folha.addDays(1),
                                           QDateTime(folha.addDays(1), QTime(9, 0)), 0});
    });
    QVERIFY(remessa.pagamentos > 0);
}

void TestBackup::restoredDatabaseHoldsEverything()
{
    QMap<QString, int> linhas;
    QMap<QString, QString> totais;
    {
        auto c = db::Connection::open(m_banco);
        linhas = testsupport::contaLinhas(*c);
        totais = testsupport::totaisCorrentes(*c);
    }
    // every table has rows: the copy is tried on every kind of data; but
    // the request to rebuild the file, which only an upgrade from release
    // 1.0.0 leaves, and only until it is done
    QCOMPARE(linhas.size(), 39); // the record of versions and of operations, and the bank's, among them
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        QVERIFY2(it.value() > 0 || it.key() == QStringLiteral("ARQUIVO_A_REFAZER"), qPrintable(it.key()));
    QVERIFY(totais.size() > 20);

    const QString copia = novoCaminho(QStringLiteral("tudo.fbk"));
    QList<qint64> andamento;
    const qint64 tamanho = db::backupDatabase(m_banco, copia, [&](qint64 feito, qint64 total) {
        andamento << feito;
        return total == 0; // the size of a copy is not known while it is made
    });
    QCOMPARE(QFileInfo(copia).size(), tamanho);
    QVERIFY(!andamento.isEmpty());
    QCOMPARE(andamento.last(), tamanho);
    QVERIFY(std::is_sorted(andamento.begin(), andamento.end()));

    const QString restaurado = novoCaminho(QStringLiteral("restaurado.fdb"));
    qint64 lido = 0, doArquivo = 0;
    db::restoreDatabase(copia, restaurado, [&](qint64 feito, qint64 total) {
        lido = feito;
        doArquivo = total;
        return true;
    });
    QCOMPARE(lido, tamanho);
    QCOMPARE(doArquivo, tamanho);

    auto r = db::Connection::open(restaurado);
    QCOMPARE(testsupport::contaLinhas(*r), linhas);
    QCOMPARE(testsupport::totaisCorrentes(*r), totais);
    // new keys follow the old ones and the rules still run: a sale takes
    // its quantity out of the stock
    const int pedido = r->execute(QStringLiteral("EXECUTE PROCEDURE INCREMENTA_PEDIDO")).value("CODIGO").toInt();
    QCOMPARE(pedido, totais.value(QStringLiteral("GEN_PEDIDO")).toInt() + 1);
    const auto estoque = [&] {
        return db::Decimal::fromVariant(
            r->execute(QStringLiteral("SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 4")).value("ESTOQUE_ATUAL"));
    };
    const db::Decimal antes = estoque();
    r->transaction([&](db::Transaction &tx) {
        tx.execute(QStringLiteral("INSERT INTO PEDIDO (CD_PEDIDO, DATA, PAGO) VALUES (:P, '2026-03-10', 'S')"),
                   {{"P", pedido}});
        tx.execute(QStringLiteral("INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE) "
                                  "VALUES (1, :P, 4, 3)"),
                   {{"P", pedido}});
    });
    QCOMPARE(estoque(), antes - db::Decimal(300, 2));
}

void TestBackup::restoreNeverOverwrites_data()
{
    QTest::addColumn<QString>("existente");
    QTest::newRow("a database") << QStringLiteral("banco");
    QTest::newRow("another file") << QStringLiteral("texto");
}

void TestBackup::restoreNeverOverwrites()
{
    QFETCH(QString, existente);
    const QString copia = novoCaminho(QStringLiteral("para-sobrescrever.fbk"));
    if (!QFileInfo::exists(copia))
        db::backupDatabase(m_banco, copia);
    QString alvo;
    if (existente == QStringLiteral("banco")) {
        alvo = testsupport::freshDatabasePath();
        db::Connection::open(alvo)->execute(QStringLiteral("UPDATE EMPRESA SET FONE = '3534000000'"));
    } else {
        alvo = novoCaminho(QStringLiteral("anotacoes.txt"));
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("anotações do escritório\n");
    }
    const QByteArray antes = resumo(alvo);
    try {
        db::restoreDatabase(copia, alvo);
        QFAIL("the restore went over an existing file");
    } catch (const db::Error &e) {
        QCOMPARE(e.message(), QStringLiteral("O banco de dados %1 já existe; nada foi alterado.").arg(alvo));
    }
    QCOMPARE(resumo(alvo), antes);
}

void TestBackup::failuresLeaveNothingBehind()
{
    const QString copia = novoCaminho(QStringLiteral("inteira.fbk"));
    db::backupDatabase(m_banco, copia);
    const QByteArray inteira = resumo(copia);

    // a copy cut short (a disk that filled up, a copy taken away half-way)
    QFile f(copia);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString cortada = novoCaminho(QStringLiteral("cortada.fbk"));
    QFile c(cortada);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write(f.read(f.size() / 2));
    c.close();
    const QString alvo = novoCaminho(QStringLiteral("da-cortada.fdb"));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::restoreDatabase(cortada, alvo));
    QVERIFY(!QFileInfo::exists(alvo));

    // a restore stopped half-way
    QVERIFY_THROWS_EXCEPTION(db::Error, db::restoreDatabase(copia, alvo, [](qint64 feito, qint64) {
        return feito < 100000;
    }));
    QVERIFY(!QFileInfo::exists(alvo));

    // a copy of a database that is not there keeps the previous copy
    QVERIFY_THROWS_EXCEPTION(db::Error, db::backupDatabase(novoCaminho(QStringLiteral("nao-existe.fdb")), copia));
    QCOMPARE(resumo(copia), inteira);
    // and so does a copy stopped half-way
    QVERIFY_THROWS_EXCEPTION(db::Error, db::backupDatabase(m_banco, copia, [](qint64 feito, qint64) {
        return feito < 100000;
    }));
    QCOMPARE(resumo(copia), inteira);
    const QStringList sobras = QDir(testsupport::scratchDir()).entryList({QStringLiteral("inteira.fbk*")});
    QCOMPARE(sobras, QStringList{QStringLiteral("inteira.fbk")});
    // nor does a restore that failed leave its work beside the name
    QVERIFY(QDir(testsupport::scratchDir()).entryList({QStringLiteral("da-cortada.fdb*")}).isEmpty());
}

void TestBackup::commandLine()
{
    const QString bin = qEnvironmentVariable("CORVENA_BIN_DIR");
    if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/corvena-db")).isExecutable())
        QSKIP("corvena-db não foi compilado (CORVENA_BIN_DIR)");
    const QString copia = novoCaminho(QStringLiteral("pelo comando.fbk"));
    const QString restaurado = novoCaminho(QStringLiteral("pelo comando.fdb"));

    Execucao e = corvenaDb({QStringLiteral("backup"), m_banco, copia});
    QVERIFY2(e.codigo == 0, qPrintable(e.erros));
    QVERIFY2(e.saida.contains(QStringLiteral("Cópia de segurança concluída: ") + copia), qPrintable(e.saida));
    QVERIFY(QFileInfo(copia).size() > 0);

    e = corvenaDb({QStringLiteral("restore"), copia, restaurado});
    QVERIFY2(e.codigo == 0, qPrintable(e.erros));
    QVERIFY2(e.saida.contains(QStringLiteral("Banco de dados restaurado: ") + restaurado), qPrintable(e.saida));
    {
        auto c = db::Connection::open(restaurado);
        auto o = db::Connection::open(m_banco);
        QCOMPARE(testsupport::contaLinhas(*c), testsupport::contaLinhas(*o));
    }

    // failures: a message on the error output and a non-zero exit code
    const QByteArray antes = resumo(restaurado);
    struct Caso
    {
        QStringList argumentos;
        int codigo;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {{QStringLiteral("restore"), copia, restaurado}, 1, QStringLiteral("já existe; nada foi alterado")},
        {{QStringLiteral("restore"), novoCaminho(QStringLiteral("sem-copia.fbk")), novoCaminho(QStringLiteral("x.fdb"))},
         1, QStringLiteral("Não foi possível ler")},
        {{QStringLiteral("backup"), novoCaminho(QStringLiteral("sem-banco.fdb")), novoCaminho(QStringLiteral("y.fbk"))},
         1, QStringLiteral("não existe")},
        {{QStringLiteral("backup"), m_banco, novoCaminho(QStringLiteral("pasta/que/falta/z.fbk"))}, 1,
         QStringLiteral("Não foi possível criar")},
        {{QStringLiteral("backup"), m_banco}, 2, QStringLiteral("uso: corvena-db")},
        {{QStringLiteral("restore"), QStringLiteral("--demo"), copia, restaurado}, 2, QStringLiteral("uso: corvena-db")},
    };
    for (const Caso &caso : casos) {
        e = corvenaDb(caso.argumentos);
        QVERIFY2(e.codigo == caso.codigo, qPrintable(caso.argumentos.join(u' ') + QStringLiteral(": ") + e.erros));
        QVERIFY2(e.erros.contains(caso.mensagem), qPrintable(e.erros));
    }
    QCOMPARE(resumo(restaurado), antes);
    QVERIFY(!QFileInfo::exists(novoCaminho(QStringLiteral("x.fdb"))));
    QVERIFY(!QFileInfo::exists(novoCaminho(QStringLiteral("y.fbk"))));

    // an embedded database open in another program (here, this one)
    auto aberto = db::Connection::open(m_banco);
    e = corvenaDb({QStringLiteral("backup"), m_banco, novoCaminho(QStringLiteral("w.fbk"))});
    QCOMPARE(e.codigo, 1);
    QVERIFY2(e.erros.contains(QStringLiteral("O banco está aberto por outro programa neste computador")), qPrintable(e.erros));
}

// What restores killed half-way leave: never a database under the name
// given (a half-made one there was refused by the next restore as existing,
// and opened as a database made before 1.0.0), nothing others can read,
// and nothing that stops the next restore to the same name, which removes
// it.
void TestBackup::killedRestoreLeavesNoDatabase_data()
{
    QTest::addColumn<int>("escritas"); // the program's, after it began
    QTest::newRow("at once") << 1;
    QTest::newRow("20 writes in") << 20;
    QTest::newRow("100 writes in") << 100;
    QTest::newRow("300 writes in") << 300;
}

void TestBackup::killedRestoreLeavesNoDatabase()
{
    QFETCH(int, escritas);
    if (m_copiaDoComando.isEmpty()) {
        m_copiaDoComando = novoCaminho(QStringLiteral("para-matar.fbk"));
        db::backupDatabase(m_banco, m_copiaDoComando);
    }
    static int vez = 0;
    const QString pasta = novoCaminho(QStringLiteral("morta%1").arg(++vez));
    QVERIFY(QDir().mkpath(pasta));
    const QString alvo = pasta + QStringLiteral("/corvena.fdb");
    const killed::Run morta = killed::run({QStringLiteral("restore"), m_copiaDoComando, alvo},
                                          {QStringLiteral("Restaurando"), escritas});
    QVERIFY2(morta.killed, qPrintable(morta.output));
    QVERIFY(!QFileInfo::exists(alvo));
    // the database half made is in a folder of its own beside the name,
    // its owner's alone
    for (const QFileInfo &sobra : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QVERIFY2(sobra.fileName().startsWith(QStringLiteral("corvena.fdb.restaurando-")), qPrintable(sobra.fileName()));
        QVERIFY(sobra.isDir());
        QCOMPARE(testsupport::modo(sobra.absoluteFilePath()), 0700);
    }

    const killed::Run outra = killed::run({QStringLiteral("restore"), m_copiaDoComando, alvo});
    QVERIFY2(outra.exitCode == 0, qPrintable(outra.output));
    QCOMPARE(testsupport::modo(alvo), 0600);
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"corvena.fdb"});
    auto c = db::Connection::open(alvo);
    auto o = db::Connection::open(m_banco);
    QCOMPARE(testsupport::contaLinhas(*c), testsupport::contaLinhas(*o));
}

void TestBackup::addresses_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("servico");
    QTest::newRow("file") << "/dados/corvena.fdb" << "" << "/dados/corvena.fdb" << "service_mgr";
    QTest::newRow("server") << "servidor:/var/lib/firebird/3.0/data/corvena.fdb" << "servidor"
                            << "/var/lib/firebird/3.0/data/corvena.fdb" << "servidor:service_mgr";
    QTest::newRow("server and port") << "servidor/3051:/dados/corvena.fdb" << "servidor/3051" << "/dados/corvena.fdb"
                                     << "servidor/3051:service_mgr";
}

void TestBackup::addresses()
{
    QFETCH(QString, banco);
    QFETCH(QString, servidor);
    QFETCH(QString, caminho);
    QFETCH(QString, servico);
    const db::DatabaseAddress a = db::DatabaseAddress::parse(banco);
    QCOMPARE(a.server, servidor);
    QCOMPARE(a.path, caminho);
    QCOMPARE(a.serviceManager(), servico);
    QCOMPARE(a.name(), banco);
    // a relative file is taken from the folder the program runs in
    QCOMPARE(db::DatabaseAddress::parse(QStringLiteral("corvena.fdb")).name(), QDir::current().filePath("corvena.fdb"));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
