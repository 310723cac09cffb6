// The database's version at start-up: an older database opened embedded is
// upgraded after a question (a copy beside it first), or left untouched on
// "Não"; a step that fails says what to do, and the next start goes on from
// there; an older one on a server is left to its administrator; a newer one
// and one made before release 1.0.0 are never opened.

#include "access/frm_login.h"
#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/startup.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "support/gui.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QtTest>

using testsupport::Mensagens;

namespace {

int versao(const QString &banco)
{
    return db::schema::databaseVersion(*db::Connection::open(banco)).version;
}

QStringList copiasAoLado(const QString &banco)
{
    return QDir(QFileInfo(banco).absolutePath())
        .entryList({QFileInfo(banco).completeBaseName() + "-versao*.fbk"}, QDir::Files);
}

// Starts the program on `banco`, which it must refuse with one error
// message and end; gives the message.
QString recusado(QString banco)
{
    testsupport::escreveIni(&banco);
    Mensagens m;
    std::unique_ptr<app::FrmPrincipal> p;
    const int r = app::inicia(p);
    if (r != 1 || p || m.quantas() != 1 || m.vistas()[0].icone != QMessageBox::Critical)
        return QStringLiteral("not refused: %1 %2 boxes %3").arg(r).arg(m.quantas()).arg(m.textos().join(" / "));
    return m.ultimo();
}

} // namespace

class TestVersaoBanco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void olderEmbeddedUpgradedAfterTheQuestion();
    void olderEmbeddedLeftAloneOnNao();
    void failedStepSaysWhatToDo();
    void olderOnAServerLeftToTheAdministrator();
    void newerOrUnknownNeverOpened_data();
    void newerOrUnknownNeverOpened();

private:
    testsupport::ServidorPrivado m_servidor;
};

void TestVersaoBanco::initTestCase()
{
    if (db::schema::newestVersion() == 1)
        return;
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestVersaoBanco::cleanupTestCase()
{
    if (m_servidor.rodando())
        QVERIFY(m_servidor.para().isEmpty());
}

void TestVersaoBanco::olderEmbeddedUpgradedAfterTheQuestion()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    QString banco = testsupport::versionOneDatabasePath();
    testsupport::escreveIni(&banco);
    Mensagens m;
    m.responde({QMessageBox::Yes, QMessageBox::Ok});
    bool viuAndamento = false, loginAberto = false;
    testsupport::quandoAbrir<accesscontrol::Frm_Login>([&](accesscontrol::Frm_Login *login) {
        loginAberto = true;
        testsupport::digita(login->E_Usuario, "admin");
        testsupport::digita(login->E_Senha, "admin");
        login->Image3Click();
    });
    QTimer espia;
    QObject::connect(&espia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            viuAndamento |= w->objectName() == "AtualizacaoDoBanco" && w->isVisible();
    });
    espia.start(5);
    std::unique_ptr<app::FrmPrincipal> p;
    QCOMPARE(app::inicia(p), 0); // upgraded, and the office's master user gets in
    QVERIFY(loginAberto);
    QVERIFY(p);
    QCOMPARE(m.quantas(), 2);
    QVERIFY2(m.vistas()[0].texto.contains("é da versão 1;"), qPrintable(m.vistas()[0].texto));
    QVERIFY2(m.vistas()[0].texto.contains("cópia de segurança"), qPrintable(m.vistas()[0].texto));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    QVERIFY2(m.vistas()[1].texto.contains(QStringLiteral("atualizado da versão 1 para a %1")
                                              .arg(db::schema::newestVersion())),
             qPrintable(m.vistas()[1].texto));
    QVERIFY(viuAndamento);
    p.reset();
    QCOMPARE(versao(banco), db::schema::newestVersion());
    const QStringList copias = copiasAoLado(banco);
    QCOMPARE(copias.size(), 1);
    QVERIFY2(m.vistas()[1].texto.contains(copias[0]), qPrintable(m.vistas()[1].texto));
}

void TestVersaoBanco::olderEmbeddedLeftAloneOnNao()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    QString banco = testsupport::versionOneDatabasePath();
    const QStringList antes = db::schema::describe(*db::Connection::open(banco));
    testsupport::escreveIni(&banco);
    Mensagens m;
    m.respondeComEnter(); // a stray Enter answers No
    std::unique_ptr<app::FrmPrincipal> p;
    QCOMPARE(app::inicia(p), 1);
    QVERIFY(!p);
    QCOMPARE(m.quantas(), 1);
    // nothing made in it, not even the record of versions; no copy
    QCOMPARE(db::schema::describe(*db::Connection::open(banco)), antes);
    QVERIFY(!db::schema::databaseVersion(*db::Connection::open(banco)).recorded);
    QVERIFY(copiasAoLado(banco).isEmpty());
}

// A step that fails at start-up: the message says the database stays whole
// at the version before it, how to upgrade again and what to do should it
// fail the same way, and names the copy; once the cause is gone, the next
// start goes on from there.
void TestVersaoBanco::failedStepSaysWhatToDo()
{
    if (db::schema::newestVersion() < 6)
        QSKIP("no step 006");
    QString banco = testsupport::versionOneDatabasePath();
    {
        auto c = db::Connection::open(banco);
        const QList<db::schema::Step> ateCinco = db::schema::steps().mid(0, 4);
        db::schema::applySteps(*c, {}, &ateCinco);
        // what stops step 006: a table of the name it makes, there already
        c->executeImmediate("CREATE TABLE TENTATIVA_SENHA (X INTEGER)");
    }
    testsupport::escreveIni(&banco);
    {
        Mensagens m;
        m.responde({QMessageBox::Yes, QMessageBox::Ok});
        std::unique_ptr<app::FrmPrincipal> p;
        QCOMPARE(app::inicia(p), 1);
        QVERIFY(!p);
        QCOMPARE(m.quantas(), 2);
        const QString texto = m.vistas()[1].texto;
        QCOMPARE(m.vistas()[1].icone, QMessageBox::Critical);
        for (const QString &dito : {QStringLiteral("A atualização para a versão 6 (006_password_hashes) falhou; o banco "
                                                   "de dados continua na versão 5, inteiro"),
                                    QStringLiteral("não adianta repetir: restaure a cópia"),
                                    QStringLiteral("abra o Corvena outra vez e responda \"Sim\""),
                                    QStringLiteral("O programa vai terminar.")})
            QVERIFY2(texto.contains(dito), qPrintable(texto));
        const QStringList copias = copiasAoLado(banco);
        QCOMPARE(copias.size(), 1);
        QVERIFY2(texto.contains(copias[0]), qPrintable(texto));
    }
    QCOMPARE(versao(banco), 5);

    db::Connection::open(banco)->executeImmediate("DROP TABLE TENTATIVA_SENHA");
    Mensagens m;
    m.responde({QMessageBox::Yes, QMessageBox::Ok});
    testsupport::quandoAbrir<accesscontrol::Frm_Login>([&](accesscontrol::Frm_Login *login) {
        testsupport::digita(login->E_Usuario, "admin");
        testsupport::digita(login->E_Senha, "admin");
        login->Image3Click();
    });
    std::unique_ptr<app::FrmPrincipal> p;
    QCOMPARE(app::inicia(p), 0);
    QVERIFY2(m.vistas().value(1).texto.contains(QStringLiteral("atualizado da versão 5 para a %1")
                                                    .arg(db::schema::newestVersion())),
             qPrintable(m.textos().join(" / ")));
    p.reset();
    QCOMPARE(versao(banco), db::schema::newestVersion());
}

void TestVersaoBanco::olderOnAServerLeftToTheAdministrator()
{
    if (db::schema::newestVersion() == 1)
        QSKIP("no upgrade step yet");
    QString banco = m_servidor.endereco(m_servidor.caminho("v1.fdb"));
    db::restoreDatabase(testsupport::versionOneFixture(), banco);
    const QString texto = recusado(banco);
    QVERIFY2(texto.contains("corvena-db upgrade " + banco), qPrintable(texto));
    QVERIFY2(texto.contains("administrador"), qPrintable(texto));
    QCOMPARE(versao(banco), 1);
}

void TestVersaoBanco::newerOrUnknownNeverOpened_data()
{
    QTest::addColumn<bool>("nova");
    QTest::newRow("newer") << true;
    QTest::newRow("before 1.0.0") << false;
}

void TestVersaoBanco::newerOrUnknownNeverOpened()
{
    QFETCH(bool, nova);
    QString banco;
    QString esperado;
    if (nova) {
        banco = testsupport::freshDatabasePath();
        const int mais = db::schema::newestVersion() + 1;
        db::Connection::open(banco)->execute(
            "INSERT INTO VERSAO_BANCO (VERSAO, APLICADA_EM, PROGRAMA) VALUES (:V, CURRENT_TIMESTAMP, '9.0.0')",
            {{"V", mais}});
        esperado = QStringLiteral("Este banco de dados é da versão %1, mais nova que esta versão do Corvena (%2). "
                                  "Instale a versão mais nova do programa.")
                       .arg(mais)
                       .arg(db::schema::newestVersion());
    } else {
        banco = testsupport::emptyVersionOneDatabasePath();
        db::Connection::open(banco)->executeImmediate("ALTER TABLE CAIXA DROP MOV_VENDAAVISTA");
        esperado = db::schema::unknownShapeMessage();
    }
    const QString texto = recusado(banco);
    QVERIFY2(texto.startsWith(esperado), qPrintable(texto));
}

QTEST_MAIN(TestVersaoBanco)
#include "test_versao_banco.moc"
