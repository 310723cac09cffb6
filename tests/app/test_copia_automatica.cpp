// The daily copy of an embedded database: made beside it while the program
// runs, shown in the status bar, logged, rotated to the last 30.

#include "app/copiaautomatica.h"
#include "app/frmprincipal.h"
#include "db/backup.h"
#include "db/database.h"
#include "support/gui.h"
#include "support/movimento.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

namespace {

QStringList linhasDoLog(const QString &banco)
{
    QFile f(app::copias::arquivoDeLog(banco));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void criaArquivo(const QString &caminho, const QByteArray &conteudo = "x")
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(caminho));
    f.write(conteudo);
}

// Copies of `banco` dated a day apart, the newest on the day before `ate`.
QStringList copiasAntigas(const QString &banco, int quantas, const QDateTime &ate)
{
    QStringList nomes;
    for (int i = quantas; i >= 1; --i) {
        const QString n = app::copias::nomeDaCopia(banco, ate.addDays(-i));
        criaArquivo(app::copias::pasta(banco) + u'/' + n);
        nomes << n;
    }
    return nomes;
}

} // namespace

class TestCopiaAutomatica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rotationKeepsTheLastThirty();
    void dailyCopyWhileTheProgramRuns();
    void failedCopyIsShownAndLogged();

private:
    app::CopiaAutomatica *inicia(testsupport::Ambiente &amb, const QDateTime &agora)
    {
        return app::CopiaAutomatica::inicia(amb.principal(), agora);
    }
};

void TestCopiaAutomatica::rotationKeepsTheLastThirty()
{
    const QString banco = testsupport::scratchDir() + QStringLiteral("/rodizio/corvena.fdb");
    const QDateTime hoje(QDate(2026, 6, 1), QTime(8, 15, 2));
    const QStringList nossas = copiasAntigas(banco, 35, hoje);
    // what is not a copy of this database stays: another database's copies,
    // the log, a file of the user's
    const QString pasta = app::copias::pasta(banco);
    const QStringList alheios = {QStringLiteral("corvena-demo-2026-01-01-080000.fbk"), QStringLiteral("corvena-backups.log"),
                                 QStringLiteral("corvena-antes-da-mudanca.fbk"), QStringLiteral("notas.txt")};
    for (const QString &n : alheios)
        criaArquivo(pasta + u'/' + n);

    QCOMPARE(app::copias::existentes(banco), nossas);
    QCOMPARE(app::copias::descartaAntigas(banco), nossas.mid(0, 5));
    QCOMPARE(app::copias::existentes(banco), nossas.mid(5));
    for (const QString &n : alheios)
        QVERIFY2(QFileInfo::exists(pasta + u'/' + n), qPrintable(n));
    QCOMPARE(app::copias::ultima(banco), hoje.addDays(-1));
    QVERIFY(!app::copias::pendente(banco, hoje.date().addDays(-1)));
    QVERIFY(app::copias::pendente(banco, hoje.date()));
    QCOMPARE(app::copias::descartaAntigas(banco), QStringList());
}

void TestCopiaAutomatica::dailyCopyWhileTheProgramRuns()
{
    testsupport::Ambiente amb;
    const QString banco = amb.caminho();
    QDir(app::copias::pasta(banco)).removeRecursively(); // another test's database lies in the same folder
    const QDateTime primeiroDia(QDate(2026, 6, 1), QTime(7, 58, 31));
    // a month of copies already there
    const QStringList antigas = copiasAntigas(banco, 30, primeiroDia);

    app::CopiaAutomatica *copia = inicia(amb, primeiroDia);
    QVERIFY(copia);
    QLabel *rotulo = amb.principal().statusBar()->findChild<QLabel *>(QStringLiteral("lb_CopiaSeguranca"));
    QCOMPARE(rotulo, copia->rotulo());
    // the window learns the outcome through its event loop: nothing is
    // known yet, and the user goes on working meanwhile
    QCOMPARE(rotulo->text(), QStringLiteral("Fazendo a cópia de segurança..."));
    QVERIFY(copia->emAndamento());
    QSignalSpy terminada(copia, &app::CopiaAutomatica::terminada);
    const int produtos = amb.conexao().execute(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUTO")).value("N").toInt();
    QVERIFY(produtos > 1);
    QVERIFY(terminada.wait(30000));
    QCOMPARE(terminada.at(0).at(0).toBool(), true);
    QVERIFY(!copia->emAndamento());
    QCOMPARE(rotulo->text(), QStringLiteral("Última cópia de segurança: 01/06/2026 07:58"));

    // the copy beside the database, by date and time; the oldest one gone
    const QString nome = QFileInfo(banco).completeBaseName() + QStringLiteral("-2026-06-01-075831.fbk");
    QCOMPARE(app::copias::existentes(banco), antigas.mid(1) << nome);
    const QStringList log = linhasDoLog(banco);
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].startsWith(QStringLiteral("2026-06-01 07:58:31 OK ") + nome), qPrintable(log[0]));
    // the folder, the copy and the log are the user's alone
    const QString pasta = app::copias::pasta(banco);
    QCOMPARE(testsupport::modo(pasta), 0700);
    QCOMPARE(testsupport::modo(pasta + u'/' + nome), 0600);
    QCOMPARE(testsupport::modo(pasta + QStringLiteral("/corvena-backups.log")), 0600);

    // made while the program's own connection was open, it restores whole
    const QString restaurado = testsupport::scratchDir() + QStringLiteral("/da-copia-automatica.fdb");
    db::restoreDatabase(app::copias::pasta(banco) + u'/' + nome, restaurado);
    QCOMPARE(testsupport::contaLinhas(*db::Connection::open(restaurado)), testsupport::contaLinhas(amb.conexao()));

    // a later start of the same day makes none and says when the last was made
    delete copia;
    copia = inicia(amb, primeiroDia.addSecs(3 * 3600));
    QVERIFY(!copia->emAndamento());
    QCOMPARE(copia->rotulo()->text(), QStringLiteral("Última cópia de segurança: 01/06/2026 07:58"));
    QCOMPARE(app::copias::existentes(banco).size(), 30);

    // the next day's first start makes the next one
    delete copia;
    copia = inicia(amb, primeiroDia.addDays(1).addSecs(600));
    QSignalSpy outra(copia, &app::CopiaAutomatica::terminada);
    QVERIFY(outra.wait(30000));
    QCOMPARE(copia->rotulo()->text(), QStringLiteral("Última cópia de segurança: 02/06/2026 08:08"));
    QCOMPARE(app::copias::existentes(banco).size(), 30);
    QCOMPARE(app::copias::existentes(banco).last(), QFileInfo(banco).completeBaseName() + QStringLiteral("-2026-06-02-080831.fbk"));
    QCOMPARE(linhasDoLog(banco).size(), 2);
}

void TestCopiaAutomatica::failedCopyIsShownAndLogged()
{
    testsupport::Ambiente amb;
    const QString banco = amb.caminho();
    QDir(app::copias::pasta(banco)).removeRecursively(); // another test's database lies in the same folder
    const QDateTime ontem(QDate(2026, 6, 9), QTime(8, 0, 0));
    const QDateTime agora(QDate(2026, 6, 10), QTime(8, 1, 2));
    {
        // yesterday's copy
        auto *c = inicia(amb, ontem);
        QSignalSpy feita(c, &app::CopiaAutomatica::terminada);
        QVERIFY(feita.wait(30000));
        delete c;
    }
    const QMap<QString, int> linhas = testsupport::contaLinhas(amb.conexao());
    // where today's copy goes there is a folder the copy cannot replace
    const QString alvo = app::copias::pasta(banco) + u'/' + app::copias::nomeDaCopia(banco, agora);
    QVERIFY(QDir().mkpath(alvo + QStringLiteral("/ocupado")));

    auto *copia = inicia(amb, agora);
    QSignalSpy terminada(copia, &app::CopiaAutomatica::terminada);
    QVERIFY(terminada.wait(30000));
    QCOMPARE(terminada.at(0).at(0).toBool(), false);
    QCOMPARE(copia->rotulo()->text(),
             QStringLiteral("Falha na cópia de segurança de 10/06/2026 08:01; última cópia: 09/06/2026 08:00"));
    QVERIFY2(copia->rotulo()->toolTip().contains(app::copias::arquivoDeLog(banco)), qPrintable(copia->rotulo()->toolTip()));
    const QStringList log = linhasDoLog(banco);
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[1].startsWith(QStringLiteral("2026-06-10 08:01:02 FALHA Não foi possível criar ") + alvo), qPrintable(log[1]));
    QVERIFY(!log[1].contains(u'\n'));

    // the database is untouched and the program goes on
    QCOMPARE(testsupport::contaLinhas(amb.conexao()), linhas);
    amb.conexao().execute(QStringLiteral("UPDATE EMPRESA SET FONE = '3534000000'"));
    // nothing half-made stays beside the copies
    QCOMPARE(QDir(app::copias::pasta(banco)).entryList(QDir::Files).size(), 2);
    QVERIFY(app::copias::pendente(banco, agora.date()));
}

QTEST_MAIN(TestCopiaAutomatica)
#include "test_copia_automatica.moc"
