// The Debian package itself, made by cpack into a folder of the test: what
// it holds, that Debian's checker (lintian) finds no error and no warning
// in it, that its manual pages render and are found by man (the tool's
// naming every command its usage names), that its changelog's newest
// release is the package's, and that its programs are stripped, with their
// debugging symbols in the -dbgsym package beside it.

#include "packaging/pacote.h"
#include "support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

struct Saida
{
    int codigo = -1;
    QString saida;
    QString erros;
};

Saida roda(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente = {})
{
    QProcess p;
    if (!ambiente.isEmpty())
        p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForFinished(280000))
        return {-1, {}, QStringLiteral("%1 não terminou").arg(programa)};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The build ids of an ELF file (readelf -n), empty when it has none.
QString buildId(const QString &arquivo)
{
    static const QRegularExpression id(QStringLiteral("Build ID: ([0-9a-f]+)"));
    return id.match(roda(QStringLiteral("readelf"), {QStringLiteral("-n"), arquivo}).saida).captured(1);
}

// The names of an ELF file's sections.
QStringList secoes(const QString &arquivo)
{
    QStringList nomes;
    static const QRegularExpression secao(QStringLiteral("^\\s*\\[\\s*\\d+\\]\\s+(\\S+)"),
                                          QRegularExpression::MultilineOption);
    auto it = secao.globalMatch(roda(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), arquivo}).saida);
    while (it.hasNext())
        nomes << it.next().captured(1);
    return nomes;
}

} // namespace

class TestPacote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void whatItHolds();
    void noMaintainerScripts();
    void programsFindTheirLibraryByTheirRunPath();
    void lintianFindsNoErrorNorWarning();
    void manualPagesRenderAndAreFound();
    void changelogsNewestReleaseIsThePackages();
    void copyrightNamesWhatTheLibraryCarries();
    void strippedWithTheirSymbolsApart();

private:
    QString m_deb, m_dbgsym, m_raiz, m_raizDbg;
    QString m_biblioteca; // the program's own, in a private folder of the machine's architecture
};

void TestPacote::initTestCase()
{
    const QString bin = qEnvironmentVariable("CORVENA_BIN_DIR");
    if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/CPackConfig.cmake")).exists())
        QSKIP("o programa não foi compilado (CORVENA_BIN_DIR)");
    const QString pasta = testsupport::scratchDir() + QStringLiteral("/pacote");
    // compressed by gzip rather than xz: the same files, in a fraction of the time
    const Saida cpack = roda(QStringLiteral("cpack"),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                              bin + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-D"),
                              QStringLiteral("CPACK_DEBIAN_COMPRESSION_TYPE=gzip"), QStringLiteral("-B"), pasta});
    QVERIFY2(cpack.codigo == 0, qPrintable(cpack.saida + cpack.erros));
    const QStringList debs = QDir(pasta).entryList({QStringLiteral("corvena_*.deb")});
    const QStringList dbgsyms = QDir(pasta).entryList({QStringLiteral("corvena-dbgsym_*.deb")});
    QCOMPARE(debs.size(), 1);
    QCOMPARE(dbgsyms.size(), 1);
    m_deb = pasta + u'/' + debs[0];
    m_dbgsym = pasta + u'/' + dbgsyms[0];
    m_biblioteca = testsupport::bibliotecaInstalada();
    m_raiz = testsupport::scratchDir() + QStringLiteral("/raiz");
    m_raizDbg = testsupport::scratchDir() + QStringLiteral("/raiz-dbgsym");
    for (const auto &[pacote, raiz] : {std::pair{m_deb, m_raiz}, std::pair{m_dbgsym, m_raizDbg}}) {
        const Saida x = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), pacote, raiz});
        QVERIFY2(x.codigo == 0, qPrintable(x.erros));
    }
}

void TestPacote::whatItHolds()
{
    const Saida c = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QCOMPARE(c.codigo, 0);
    QStringList arquivos;
    for (const QString &linha : c.saida.split(u'\n', Qt::SkipEmptyParts)) {
        const QString caminho = linha.section(u' ', -1);
        if (!caminho.endsWith(u'/'))
            arquivos << caminho.mid(1); // ./usr/bin/corvena
    }
    arquivos.sort();
    QCOMPARE(arquivos, testsupport::arquivosInstalados());
    // the machine's folder of the configuration, empty: nothing of it is
    // the package's to replace or remove
    QVERIFY(c.saida.contains(QStringLiteral(" ./etc/corvena/\n")));
    QVERIFY(QDir(m_raiz + QStringLiteral("/etc/corvena")).isEmpty());
    const Saida conffiles = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Conffiles")});
    QCOMPARE(conffiles.saida.trimmed(), QString());
}

void TestPacote::noMaintainerScripts()
{
    // the library is found through the programs' run path: nothing to run
    // at installation or removal, no ldconfig
    const QString controle = testsupport::scratchDir() + QStringLiteral("/controle");
    QCOMPARE(roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, controle}).codigo, 0);
    QStringList arquivos = QDir(controle).entryList(QDir::Files);
    arquivos.sort();
    QCOMPARE(arquivos, (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));
}

void TestPacote::programsFindTheirLibraryByTheirRunPath()
{
    // from where the program is, then where the package puts the library:
    // a system without /proc (a chroot) cannot tell where the program is
    static const QRegularExpression runpath(QStringLiteral("Library runpath: \\[([^\\]]*)\\]"));
    const QString pasta = QFileInfo(m_biblioteca).path(); // /usr/lib/x86_64-linux-gnu/corvena
    const QString esperado = QStringLiteral("$ORIGIN/..") + pasta.mid(QStringLiteral("/usr").size()) + u':' + pasta;
    for (const QString &programa : {QStringLiteral("/usr/bin/corvena"), QStringLiteral("/usr/bin/corvena-db")}) {
        const Saida d = roda(QStringLiteral("readelf"), {QStringLiteral("-d"), m_raiz + programa});
        QCOMPARE(runpath.match(d.saida).captured(1), esperado);
    }
}

void TestPacote::lintianFindsNoErrorNorWarning()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian não está instalado");
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), testsupport::scratchDir()); // no user's lintian profile
    const Saida l = roda(QStringLiteral("lintian"),
                         {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb, m_dbgsym}, ambiente);
    QVERIFY2(l.codigo == 0, qPrintable(l.saida + l.erros));
    static const QRegularExpression marca(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
    QVERIFY2(!l.saida.contains(marca), qPrintable(l.saida));
}

void TestPacote::manualPagesRenderAndAreFound()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MANPATH"), m_raiz + QStringLiteral("/usr/share/man"));
    ambiente.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    ambiente.insert(QStringLiteral("HOME"), testsupport::scratchDir());
    struct Pagina
    {
        QString nome;
        QStringList diz; // what the page must say, among the rest
    };
    // every command of corvena-db as its own usage gives it: a command or
    // an option added to the tool and not to its page fails here
    const Saida uso = roda(qEnvironmentVariable("CORVENA_BIN_DIR") + QStringLiteral("/corvena-db"), {});
    QCOMPARE(uso.codigo, 2);
    QStringList comandos;
    static const QRegularExpression comando(QStringLiteral("^(?:uso:)?\\s*corvena-db (.+)$"),
                                            QRegularExpression::MultilineOption);
    auto it = comando.globalMatch(uso.erros);
    while (it.hasNext())
        comandos << it.next().captured(1).trimmed();
    QVERIFY2(comandos.contains(QStringLiteral("create [--demo] BANCO")), qPrintable(uso.erros));
    const QList<Pagina> paginas{
        {QStringLiteral("corvena"),
         {QStringLiteral("~/.config/Corvena/"), QStringLiteral("/etc/corvena/"), QStringLiteral("CorvenaConta.INI"),
          QStringLiteral("STATUS DE SAÍDA")}},
        {QStringLiteral("corvena-db"), comandos + QStringList{QStringLiteral("STATUS DE SAÍDA"), QStringLiteral("EXEMPLOS")}},
    };
    for (const Pagina &p : paginas) {
        const QString arquivo = m_raiz + QStringLiteral("/usr/share/man/man1/") + p.nome + QStringLiteral(".1.gz");
        // man -w finds it where it is installed
        const Saida onde = roda(QStringLiteral("man"), {QStringLiteral("-w"), p.nome}, ambiente);
        QCOMPARE(onde.saida.trimmed(), arquivo);
        // and renders it without a warning
        const Saida pagina = roda(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), arquivo}, ambiente);
        QCOMPARE(pagina.codigo, 0);
        QVERIFY2(pagina.erros.isEmpty(), qPrintable(pagina.erros));
        for (const QString &texto : p.diz)
            QVERIFY2(pagina.saida.contains(texto), qPrintable(p.nome + QStringLiteral(": ") + texto));
    }
}

void TestPacote::changelogsNewestReleaseIsThePackages()
{
    const QString versao =
        roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Version")}).saida.trimmed();
    QVERIFY(!versao.isEmpty());
    const Saida changelog = roda(QStringLiteral("zcat"), {m_raiz + QStringLiteral("/usr/share/doc/corvena/changelog.gz")});
    QCOMPARE(changelog.saida.section(u'\n', 0, 0), QStringLiteral("corvena (%1) bookworm; urgency=medium").arg(versao));
}

void TestPacote::copyrightNamesWhatTheLibraryCarries()
{
    // the faces of the slips, copied into the library's resources when it is
    // built (fontes.qrc), each under its own licence
    QFile copyright(m_raiz + QStringLiteral("/usr/share/doc/corvena/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(copyright.readAll());
    QVERIFY(texto.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    QFile recursos(qEnvironmentVariable("CORVENA_BIN_DIR") + QStringLiteral("/fontes.qrc"));
    QVERIFY(recursos.open(QIODevice::ReadOnly));
    static const QRegularExpression apelido(QStringLiteral("alias=\"([^\"]+)\""));
    auto it = apelido.globalMatch(QString::fromUtf8(recursos.readAll()));
    int faces = 0;
    while (it.hasNext()) {
        const QString face = it.next().captured(1);
        QVERIFY2(texto.contains(face), qPrintable(face));
        ++faces;
    }
    QVERIFY(faces > 0);
    QVERIFY(texto.contains(QStringLiteral("\nLicense: bitstream-vera\n Permission is hereby granted")));
}

void TestPacote::strippedWithTheirSymbolsApart()
{
    for (const QString &elf : {QStringLiteral("/usr/bin/corvena"), QStringLiteral("/usr/bin/corvena-db"), m_biblioteca}) {
        const QString arquivo = m_raiz + elf;
        const QStringList s = secoes(arquivo);
        QVERIFY2(!s.isEmpty(), qPrintable(elf));
        QVERIFY2(!s.contains(QStringLiteral(".symtab")), qPrintable(elf));
        QVERIFY2(!s.contains(QStringLiteral(".debug_info")), qPrintable(elf));
        // the symbols of this very file, by its build id
        const QString id = buildId(arquivo);
        QVERIFY2(!id.isEmpty(), qPrintable(elf));
        const QString simbolos = m_raizDbg + QStringLiteral("/usr/lib/debug/.build-id/%1/%2.debug").arg(id.left(2), id.mid(2));
        QVERIFY2(QFileInfo::exists(simbolos), qPrintable(simbolos));
        QVERIFY2(secoes(simbolos).contains(QStringLiteral(".debug_info")), qPrintable(simbolos));
        QCOMPARE(buildId(simbolos), id);
    }
}

QTEST_GUILESS_MAIN(TestPacote)
#include "test_pacote.moc"
