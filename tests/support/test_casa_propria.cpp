// Every test program runs in a home of its own (support/casa/casapropria.cpp):
// the places where the program keeps its user's files are the test's, and
// a program that still writes under the real home fails its run, naming
// what it wrote.

#include "app/configuracao_ini.h"
#include "reports/folders.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Run as a child: writes the file named (under the pretend real home) and
// ends well; the check at the end is what fails it.
constexpr const char *kEscreve = "CORVENA_TESTE_ESCREVE";

QString homeDoUsuario()
{
    const passwd *pw = ::getpwuid(::getuid());
    return QDir(QString::fromLocal8Bit(pw->pw_dir)).canonicalPath();
}

bool dentro(const QString &caminho, const QString &pasta)
{
    const QString absoluto = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    return absoluto == pasta || absoluto.startsWith(pasta + u'/');
}

void escreve(const QString &caminho, const QByteArray &conteudo = "x")
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(conteudo);
}

} // namespace

class TestCasaPropria : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theUsersPlacesAreTheTests();
    void writingUnderTheRealHomeFailsTheRun_data();
    void writingUnderTheRealHomeFailsTheRun();
};

void TestCasaPropria::theUsersPlacesAreTheTests()
{
    const QString real = homeDoUsuario();
    const QString propria = QDir(QDir::homePath()).canonicalPath();
    QVERIFY2(propria != real, qPrintable(propria));
    const QStringList lugares{
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        app::caminhoIniDoUsuario(),
        app::caminhoAoLadoDoIni(QStringLiteral("ImpressoraFichas.INI")),
        reports::folderStorePath(),
    };
    for (const QString &lugar : lugares) {
        QVERIFY2(!dentro(lugar, real), qPrintable(lugar));
        QVERIFY2(dentro(QDir::cleanPath(lugar), QDir::cleanPath(QDir::homePath())), qPrintable(lugar));
    }
}

void TestCasaPropria::writingUnderTheRealHomeFailsTheRun_data()
{
    QTest::addColumn<QString>("escrito"); // under the pretend real home; empty: nothing
    QTest::addColumn<bool>("falha");
    QTest::newRow("nothing written") << QString() << false;
    QTest::newRow("the folder a save dialog proposes") << QStringLiteral(".config/Corvena/pastas.ini") << true;
    QTest::newRow("a database made at a first start") << QStringLiteral(".local/share/Corvena/corvena.fdb") << true;
    QTest::newRow("a document changed") << QStringLiteral("Documents/antigo.pdf") << true;
    QTest::newRow("a new file at the home's top") << QStringLiteral("relatorio.pdf") << true;
}

void TestCasaPropria::writingUnderTheRealHomeFailsTheRun()
{
    QFETCH(QString, escrito);
    QFETCH(bool, falha);
    // a pretend real home with a document already there
    const QString real = testsupport::scratchDir() + QStringLiteral("/casa-real-") + QTest::currentDataTag();
    QDir(real).removeRecursively();
    escreve(real + QStringLiteral("/Documents/antigo.pdf"), "%PDF antigo");
    escreve(real + QStringLiteral("/.config/Corvena/Corvena.INI"), "[DADOS]\n");

    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVENA_TESTE_CASA_REAL"), real);
    env.insert(QString::fromLatin1(kEscreve), escrito.isEmpty() ? QString() : real + u'/' + escrito);
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath());
    QVERIFY(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAllStandardError());
    QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
    QCOMPARE(filho.exitCode() != 0, falha);
    if (falha)
        QVERIFY2(saida.contains(real + u'/' + escrito), qPrintable(saida));
}

int main(int argc, char **argv)
{
    if (const QByteArray alvo = qgetenv(kEscreve); qEnvironmentVariableIsSet(kEscreve)) {
        if (!alvo.isEmpty())
            escreve(QString::fromLocal8Bit(alvo));
        return 0;
    }
    QApplication app(argc, argv);
    TestCasaPropria t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_casa_propria.moc"
