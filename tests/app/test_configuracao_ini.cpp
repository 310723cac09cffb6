// Where Corvena.INI and CorvenaConta.INI are read from: each is looked for
// in the user's configuration folder, then the machine's (/etc/corvena),
// then the executable's, and the first that holds it gives it. The three
// folders are this test's own: XDG_CONFIG_HOME, CORVENA_SYSCONFDIR and the
// executable's folder set aside for the test.

#include "app/configuracao_ini.h"
#include "db/account.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Usuario, Maquina and Programa stand for the three searched folders, in search order. Nenhuma
// marks "no file found" in the data rows.
enum Pasta { Usuario, Maquina, Programa, Nenhuma };

using Pastas = QList<Pasta>;

// What the file of each folder names, so that a value read tells where from.
QString nome(Pasta p)
{
    // The array is indexed by the enum value, so its order must follow the enum's. The last, empty
    // entry makes nome(Nenhuma) compare equal to an empty server or an empty account user.
    static const char *const nomes[] = {"USUARIO", "MAQUINA", "PROGRAMA", ""};
    return QString::fromLatin1(nomes[p]);
}

} // namespace

// Registering both types lets addColumn and QFETCH carry single folders and lists of folders as
// data columns.
Q_DECLARE_METATYPE(Pastas)
Q_DECLARE_METATYPE(Pasta)

class TestConfiguracaoIni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void theFoldersInTheirOrder();
    void eachFileFromTheFirstFolderHoldingIt_data();
    void eachFileFromTheFirstFolderHoldingIt();
    void aTestsOwnIniKeepsItsAccountBesideIt();
    void theMachinesFolderIsEtcCorvena();

private:
    // Each folder is a fixed subfolder of the scratch root, and anything other than Usuario or
    // Maquina falls to /bin. The user's folder is config/Corvena because init() points
    // XDG_CONFIG_HOME at m_raiz/config, and the search is expected to add Corvena below it.
    QString pasta(Pasta p) const
    {
        return m_raiz + (p == Usuario ? QStringLiteral("/config/Corvena") : p == Maquina ? QStringLiteral("/etc")
                                                                                         : QStringLiteral("/bin"));
    }
    // SERVIDOR is set to the folder's own name, so the value lerServidor() returns tells which
    // folder's INI was read.
    void gravaIni(Pasta p, const QString &servidor) const
    {
        QVERIFY(app::gravaArquivoIni(pasta(p) + QStringLiteral("/Corvena.INI"),
                                     QStringLiteral("[DADOS]\nSERVIDOR=%1\n").arg(servidor)));
    }
    // mkpath comes first so the account file has a folder to go into. The user written is the
    // folder's name, which readAccountFile gives back to show which account file was read.
    void gravaConta(Pasta p) const
    {
        QDir().mkpath(pasta(p));
        db::writeAccountFile(pasta(p) + QStringLiteral("/CorvenaConta.INI"),
                             {nome(p), QStringLiteral("senha123"), QString()});
    }
    // Scratch root under which all three folders live. It is set again by init() for every test
    // function and data row.
    QString m_raiz;
};

void TestConfiguracaoIni::init()
{
    m_raiz = testsupport::scratchDir() + QStringLiteral("/pastas");
    // Each data row writes into the same three folders, so files left by the previous row are
    // removed before the next one starts.
    QDir(m_raiz).removeRecursively();
    // Points the user's folder into the scratch tree, so no real home configuration is consulted.
    qputenv("XDG_CONFIG_HOME", (m_raiz + QStringLiteral("/config")).toLocal8Bit());
    qputenv("CORVENA_SYSCONFDIR", pasta(Maquina).toLocal8Bit());
    // An empty path drops any explicit INI set earlier, such as the one
    // aTestsOwnIniKeepsItsAccountBesideIt installs, so the search by folders applies again.
    app::defineCaminhoIni(QString());
    app::definePastaDoPrograma(pasta(Programa));
}

// Puts the program's paths back to their defaults. The environment variables are left as they are,
// and init() sets them again.
void TestConfiguracaoIni::cleanup()
{
    app::defineCaminhoIni(QString());
    app::definePastaDoPrograma(QString());
}

void TestConfiguracaoIni::theFoldersInTheirOrder()
{
    // Pins the search order: user first, then machine, then executable.
    QCOMPARE(app::pastasDeConfiguracao(), (QStringList{pasta(Usuario), pasta(Maquina), pasta(Programa)}));
    QCOMPARE(app::caminhoIniDoUsuario(), pasta(Usuario) + QStringLiteral("/Corvena.INI"));
    QCOMPARE(app::caminhoIniDoPrograma(), pasta(Programa) + QStringLiteral("/Corvena.INI"));
}

void TestConfiguracaoIni::eachFileFromTheFirstFolderHoldingIt_data()
{
    QTest::addColumn<Pastas>("inis");   // the folders holding a Corvena.INI
    QTest::addColumn<Pastas>("contas"); // the folders holding a CorvenaConta.INI
    QTest::addColumn<Pasta>("ini");     // the Corvena.INI read
    QTest::addColumn<Pasta>("conta");   // the CorvenaConta.INI read
    QTest::addColumn<Pasta>("arquivo"); // where arquivoDaConta() points: the one read, else beside the INI

    // With no file anywhere, the INI path still falls back to the executable's folder, and the
    // account path falls back to beside it.
    QTest::newRow("nothing anywhere") << Pastas{} << Pastas{} << Nenhuma << Nenhuma << Programa;
    QTest::newRow("the executable's alone, as before")
        << Pastas{Programa} << Pastas{Programa} << Programa << Programa << Programa;
    QTest::newRow("the machine's alone") << Pastas{Maquina} << Pastas{Maquina} << Maquina << Maquina << Maquina;
    QTest::newRow("the machine's before the executable's")
        << Pastas{Maquina, Programa} << Pastas{Maquina, Programa} << Maquina << Maquina << Maquina;
    QTest::newRow("the user's before both")
        << Pastas{Usuario, Maquina, Programa} << Pastas{Usuario, Maquina, Programa} << Usuario << Usuario << Usuario;
    // Each file is searched for on its own. The user's INI wins, while the account, absent from
    // the user's folder, comes from the executable's.
    QTest::newRow("the user's INI, the executable's account")
        << Pastas{Usuario, Programa} << Pastas{Programa} << Usuario << Programa << Programa;
    QTest::newRow("the user's INI, the machine's account")
        << Pastas{Usuario} << Pastas{Maquina, Programa} << Usuario << Maquina << Maquina;
    QTest::newRow("the machine's INI, the user's account")
        << Pastas{Maquina} << Pastas{Usuario, Maquina} << Maquina << Usuario << Usuario;
    // With no account file in any folder, arquivoDaConta points beside the INI actually chosen,
    // here the machine's rather than the executable's.
    QTest::newRow("no account: beside the machine's INI")
        << Pastas{Maquina, Programa} << Pastas{} << Maquina << Nenhuma << Maquina;
    QTest::newRow("no account: beside the user's INI") << Pastas{Usuario} << Pastas{} << Usuario << Nenhuma << Usuario;
}

void TestConfiguracaoIni::eachFileFromTheFirstFolderHoldingIt()
{
    QFETCH(Pastas, inis);
    QFETCH(Pastas, contas);
    QFETCH(Pasta, ini);
    QFETCH(Pasta, conta);
    QFETCH(Pasta, arquivo);
    for (Pasta p : inis)
        gravaIni(p, nome(p));
    for (Pasta p : contas)
        gravaConta(p);

    QCOMPARE(app::iniEncontrado(), ini != Nenhuma);
    // When nothing is found, the expected path is the executable's.
    QCOMPARE(app::caminhoIni(), pasta(ini == Nenhuma ? Programa : ini) + QStringLiteral("/Corvena.INI"));
    QCOMPARE(app::lerServidor(), nome(ini));
    QCOMPARE(app::arquivoDaConta(), pasta(arquivo) + QStringLiteral("/CorvenaConta.INI"));
    const std::optional<db::Account> lida = db::readAccountFile(app::arquivoDaConta());
    // An account file that cannot be read yields an empty user, which matches nome(Nenhuma) in the
    // rows without an account.
    QCOMPARE(lida ? lida->user : QString(), nome(conta));
}

void TestConfiguracaoIni::aTestsOwnIniKeepsItsAccountBesideIt()
{
    // All three folders hold both files, so any fall back to the search would show up as USUARIO
    // instead of TESTE.
    for (Pasta p : {Usuario, Maquina, Programa}) {
        gravaIni(p, nome(p));
        gravaConta(p);
    }
    const QString propria = m_raiz + QStringLiteral("/teste/Corvena.INI");
    QVERIFY(app::gravaArquivoIni(propria, QStringLiteral("[DADOS]\nSERVIDOR=TESTE\n")));
    app::defineCaminhoIni(propria);
    QCOMPARE(app::caminhoIni(), propria);
    QCOMPARE(app::lerServidor(), QStringLiteral("TESTE"));
    // An explicit INI takes its account from beside it, even though no CorvenaConta.INI was
    // written there and each searched folder holds one.
    QCOMPARE(app::arquivoDaConta(), m_raiz + QStringLiteral("/teste/CorvenaConta.INI"));
}

void TestConfiguracaoIni::theMachinesFolderIsEtcCorvena()
{
    qunsetenv("CORVENA_SYSCONFDIR"); // init() sets it again for the next
    // Without the override, the machine's folder is the fixed system path, and it keeps second
    // place in the search order.
    QCOMPARE(app::pastaDaMaquina(), QStringLiteral("/etc/corvena"));
    QCOMPARE(app::pastasDeConfiguracao().value(1), QStringLiteral("/etc/corvena"));
}

QTEST_GUILESS_MAIN(TestConfiguracaoIni)
#include "test_configuracao_ini.moc"
