// `corvena-db import KIND FILE DATABASE [--check]` as an administrator runs
// it: the report of every refused row, --check storing nothing, the exit
// code telling a script whether everything was accepted.

#include "db/database.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using testsupport::Execucao;

// Prepends the "import" command to the arguments and runs corvena-db, returning its exit code
// (codigo), standard output (saida) and standard error (erros) for the checks below.
Execucao importa(const QStringList &argumentos)
{
    return testsupport::corvenaDb(QStringList{u"import"_s} + argumentos);
}

QString arquivo(const QString &nome, const QByteArray &conteudo)
{
    return testsupport::scratchFile(nome, conteudo);
}

// Only clients with CD_CLIENTE above 3 are listed, in code order, so the rows the import adds show
// up (EMPORIO comes back as client 4). Names are trimmed before comparison.
QStringList clientes(const QString &banco)
{
    const auto c = db::Connection::open(banco);
    QStringList nomes;
    const db::Result r = c->execute(u"SELECT NOME FROM CLIENTE WHERE CD_CLIENTE > 3 ORDER BY CD_CLIENTE"_s);
    for (const auto &row : r.rows())
        nomes << row[0].toString().trimmed();
    return nomes;
}

} // namespace

class TestLinhaDeComando : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkedThenStored();
};

void TestLinhaDeComando::checkedThenStored()
{
    const QString banco = testsupport::freshDatabasePath(true);
    const QString ruim = arquivo(u"ruim.csv"_s, "Nome;CPF/CNPJ;Cidade\nEMPORIO;11.222.333/0001-81;LAVRAS\n"
                                                "BAR DO ZE;111.222.333-44;LAVRAS\n"_ba);
    const QString bom = arquivo(u"bom.csv"_s, "Nome;CPF/CNPJ;Cidade\nEMPORIO;11.222.333/0001-81;LAVRAS\n"
                                               "BAR DO ZE;111.444.777-35;LAVRAS\n"_ba);

    // a refused row: its line, the file's column, the field and why
    Execucao e = importa({u"clientes"_s, ruim, banco, u"--check"_s});
    // A single refused row makes the exit code 1, even under --check.
    QCOMPARE(e.codigo, 1);
    QVERIFY2(e.saida.contains(u"Linha 3, coluna CPF/CNPJ (CPF/CGC): O CPF/CGC 111.222.333-44 não é válido: confira os "
                              "números digitados.\n"_s),
             qPrintable(e.saida));
    QVERIFY(e.saida.contains(u"1 linha aceita, 1 recusada.\nNada foi importado.\n"_s));
    // Without --check, one refused row keeps the accepted row out too: nothing is stored.
    e = importa({u"clientes"_s, ruim, banco});
    QCOMPARE(e.codigo, 1);
    QCOMPARE(clientes(banco), QStringList());

    // --check reports and stores nothing
    e = importa({u"clientes"_s, bom, banco, u"--check"_s});
    QCOMPARE(e.codigo, 0);
    // The report says which column of the file fed each of the program's fields.
    QVERIFY2(e.saida.contains(u"CPF/CGC <- coluna \"CPF/CNPJ\"\n"_s), qPrintable(e.saida));
    QVERIFY(e.saida.contains(u"2 linhas aceitas, 0 recusadas.\nSó conferido (--check): nada foi gravado.\n"_s));
    QCOMPARE(clientes(banco), QStringList());

    e = importa({u"clientes"_s, bom, banco});
    QCOMPARE(e.codigo, 0);
    QVERIFY2(e.saida.endsWith(u"2 clientes importados.\n"_s), qPrintable(e.saida + e.erros));
    QCOMPARE(clientes(banco), (QStringList{u"EMPORIO"_s, u"BAR DO ZE"_s}));
    {
        const auto c = db::Connection::open(banco);
        // The stored import is recorded in REGISTRO_OPERACAO under the login CORVENA-DB.
        QCOMPARE(c->execute(u"SELECT LOGIN FROM REGISTRO_OPERACAO WHERE ACAO = 'PLANILHA IMPORTADA'"_s)
                     .value(u"LOGIN"_s)
                     .toString(),
                 u"CORVENA-DB"_s);
    }
    // the same rows again are there already
    e = importa({u"clientes"_s, bom, banco});
    // Rows whose CPF/CGC is already stored are refused, naming the client that holds it.
    QCOMPARE(e.codigo, 1);
    QVERIFY(e.saida.contains(u"Já cadastrado: cliente 4 (EMPORIO) tem este CPF/CGC."_s));

    // a kind it does not know, a file it cannot read
    e = importa({u"coisas"_s, bom, banco});
    // An unknown kind is a usage error, exit code 2, and the error output lists the kinds
    // accepted.
    QCOMPARE(e.codigo, 2);
    QVERIFY(e.erros.contains(u"fornecedores|clientes|produtos|vales|notas"_s));
    e = importa({u"clientes"_s, bom + u".nada"_s, banco});
    // A file that cannot be opened exits with 1, not the usage code 2.
    QCOMPARE(e.codigo, 1);
    QVERIFY(e.erros.contains(u"Não foi possível abrir o arquivo"_s));
    // None of the failed runs changed the clients already stored.
    QCOMPARE(clientes(banco), (QStringList{u"EMPORIO"_s, u"BAR DO ZE"_s}));
}

QTEST_GUILESS_MAIN(TestLinhaDeComando)
#include "test_linha_de_comando.moc"
