// What the Debian package installs, laid out by `cmake --install` under a
// folder of the test (DESTDIR, as the package is staged): the programs,
// their private library found from where they are installed, the manual
// pages, the changelog and the copyright, the desktop entry under "Office"
// with the icon, and the machine's empty configuration folder.

#include "packaging/pacote.h"
#include "support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TestInstalacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void files();
    void desktopEntry();
    void programsRunFromWhereTheyAreInstalled();

private:
    QString m_raiz, m_usr;
    QString m_biblioteca;
};

void TestInstalacao::initTestCase()
{
    const QString bin = qEnvironmentVariable("CORVENA_BIN_DIR");
    if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/corvena")).isExecutable())
        QSKIP("o programa não foi compilado (CORVENA_BIN_DIR)");
    m_raiz = testsupport::scratchDir() + QStringLiteral("/raiz");
    m_usr = m_raiz + QStringLiteral("/usr");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_raiz);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("cmake"), {QStringLiteral("--install"), bin, QStringLiteral("--prefix"), QStringLiteral("/usr")});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    m_biblioteca = testsupport::bibliotecaInstalada();
}

void TestInstalacao::files()
{
    QStringList arquivos;
    QDirIterator it(m_raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next().mid(m_raiz.size());
    arquivos.sort();
    QCOMPARE(arquivos, testsupport::arquivosInstalados());
    QVERIFY(QFileInfo(m_usr + QStringLiteral("/bin/corvena")).isExecutable());
    // the folder of an administrator's Corvena.INI and CorvenaConta.INI
    QVERIFY(QFileInfo(m_raiz + QStringLiteral("/etc/corvena")).isDir());
}

void TestInstalacao::desktopEntry()
{
    QFile f(m_usr + QStringLiteral("/share/applications/corvena.desktop"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QMap<QString, QString> chaves;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.value(0), QStringLiteral("[Desktop Entry]"));
    for (const QString &l : linhas.mid(1))
        chaves.insert(l.section(u'=', 0, 0), l.section(u'=', 1));
    QCOMPARE(chaves.value("Type"), QStringLiteral("Application"));
    QCOMPARE(chaves.value("Name"), QStringLiteral("Corvena"));
    QCOMPARE(chaves.value("Exec"), QStringLiteral("corvena"));
    QCOMPARE(chaves.value("Icon"), QStringLiteral("corvena"));
    QCOMPARE(chaves.value("Terminal"), QStringLiteral("false"));
    QVERIFY(chaves.value("Categories").split(u';').contains(QStringLiteral("Office")));
    QVERIFY(chaves.value("Categories").endsWith(u';'));
}

void TestInstalacao::programsRunFromWhereTheyAreInstalled()
{
    // the installed corvena-db, with no trace of the build folder in its
    // library path, makes and copies a database
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    p.setProcessEnvironment(env);
    const QString banco = testsupport::scratchDir() + QStringLiteral("/instalado.fdb");
    p.start(m_usr + QStringLiteral("/bin/corvena-db"), {QStringLiteral("create"), QStringLiteral("--demo"), banco});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    p.start(m_usr + QStringLiteral("/bin/corvena-db"),
            {QStringLiteral("backup"), banco, testsupport::scratchDir() + QStringLiteral("/instalado.fbk")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    // and it is its installed library that it loads
    p.start(QStringLiteral("ldd"), {m_usr + QStringLiteral("/bin/corvena")});
    QVERIFY(p.waitForFinished(60000));
    const QString ldd = QString::fromLocal8Bit(p.readAllStandardOutput());
    // (through the run path, $ORIGIN/../lib/...)
    const QString carregada = m_usr + QStringLiteral("/bin/..") + m_biblioteca.mid(QStringLiteral("/usr").size());
    QVERIFY2(ldd.contains(QStringLiteral("libcorvena.so => ") + carregada), qPrintable(ldd));
}

QTEST_GUILESS_MAIN(TestInstalacao)
#include "test_instalacao.moc"
