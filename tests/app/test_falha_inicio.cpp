// When the database of Corvena.INI cannot be opened at start, the user reads
// in Portuguese what went wrong, with the file or the server named and what
// to do; Firebird's own words stay in the details box.

#include "app/falhaabertura.h"
#include "app/frmprincipal.h"
#include "app/startup.h"
#include "db/database.h"
#include "support/gui.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QFile>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::Mensagens;

namespace {

// A local port nobody listens on.
int portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

} // namespace

class TestFalhaInicio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void saidInPortuguese_data();
    void saidInPortuguese();

private:
    testsupport::ServidorPrivado m_servidor;
};

void TestFalhaInicio::initTestCase()
{
    const QString erro = m_servidor.inicia();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestFalhaInicio::cleanupTestCase()
{
    if (m_servidor.rodando())
        QVERIFY(m_servidor.para().isEmpty());
}

void TestFalhaInicio::saidInPortuguese_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("diz");       // what the message says, in order
    QTest::addColumn<QString>("detalhes");      // Firebird's words, kept in the details
    QTest::newRow("file missing") << "falta" << QStringList({"O banco de dados", "não foi encontrado", "SERVIDOR"})
                                  << "I/O error";
    QTest::newRow("not a database") << "lixo" << QStringList({"não é um banco de dados do Corvena"})
                                    << "is not a valid database";
    QTest::newRow("no database named") << "branco"
                                       << QStringList({"não diz qual banco de dados abrir", "Corvena.INI"}) << "";
    QTest::newRow("open in another program")
        << "aberto" << QStringList({"já está aberto por outro programa", "Feche o outro programa", "servidor"})
        << "Database already opened with engine instance, incompatible with current";
    QTest::newRow("server not answering") << "rede" << QStringList({"não respondeu", "ligado e na rede"})
                                          << "Unable to complete network request";
    QTest::newRow("password refused") << "senha" << QStringList({"recusou o usuário e a senha"})
                                      << "Your user name and password are not defined";
    QTest::newRow("no permission") << "permissao" << QStringList({"Sem permissão", "ler e gravar"})
                                   << "no permission for read-write access";
}

void TestFalhaInicio::saidInPortuguese()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, diz);
    QFETCH(QString, detalhes);

    // what Corvena.INI names, and what the message must name
    QString servidor, nomeado;
    std::unique_ptr<db::Connection> outro;
    if (caso == "falta") {
        servidor = nomeado = testsupport::scratchDir() + "/nao-existe/corvena.fdb";
    } else if (caso == "lixo") {
        servidor = nomeado = testsupport::scratchDir() + "/lixo.fdb";
        QFile f(servidor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(32768, 'x'));
    } else if (caso == "branco") {
        servidor = "   ";
        nomeado = "[DADOS]";
    } else if (caso == "aberto") {
        // the server holds the file; the program opens it by itself
        const QString pelaRede = m_servidor.banco("aberto.fdb", false);
        outro = db::Connection::open(pelaRede);
        servidor = nomeado = pelaRede.section(':', 1);
    } else if (caso == "rede") {
        const int porta = portaLivre();
        servidor = QString("localhost/%1:/var/lib/corvena.fdb").arg(porta);
        nomeado = QString("localhost/%1").arg(porta);
    }

    if (caso == "senha" || caso == "permissao") {
        // what cannot be reached through the program's own start (its
        // password is fixed; the tests run as a user who may open any file)
        db::Error erro("");
        if (caso == "senha") {
            db::Connection::Options opcoes;
            opcoes.database = m_servidor.banco("senha.fdb", false);
            opcoes.user = "SYSDBA";
            opcoes.password = "errada";
            try {
                db::Connection::open(opcoes);
                QFAIL("the server took a wrong password");
            } catch (const db::Error &e) {
                erro = e;
            }
            servidor = opcoes.database;
            nomeado = servidor.section(':', 0, 0);
        } else {
            servidor = nomeado = "/var/lib/corvena/corvena.fdb";
            erro = db::Error("no permission for read-write access to database " + servidor, {335544352});
        }
        const app::FalhaAbertura falha = app::explicaFalhaAbertura(erro, servidor);
        for (const QString &d : diz)
            QVERIFY2(falha.texto.contains(d), qPrintable(falha.texto));
        QVERIFY2(falha.texto.contains(nomeado), qPrintable(falha.texto));
        QVERIFY2(falha.detalhes.contains(detalhes), qPrintable(falha.detalhes));
        QCOMPARE(falha.detalhes, erro.message());
        return;
    }

    testsupport::escreveIni(&servidor);
    Mensagens m;
    std::unique_ptr<app::FrmPrincipal> p;
    QCOMPARE(app::inicia(p), 1);
    QVERIFY(!p);
    QCOMPARE(m.quantas(), 1);
    const auto &vista = m.vistas()[0];
    QCOMPARE(vista.icone, QMessageBox::Critical);
    qsizetype desde = 0;
    for (const QString &d : diz) {
        const qsizetype onde = vista.texto.indexOf(d, desde);
        QVERIFY2(onde >= 0, qPrintable(vista.texto));
        desde = onde;
    }
    QVERIFY2(vista.texto.contains(nomeado), qPrintable(vista.texto));
    // no English left in what the user reads; Firebird's words in the details
    for (const char *ingles : {"error", "Unable", "file ", "database "})
        QVERIFY2(!vista.texto.contains(QString::fromLatin1(ingles)), qPrintable(vista.texto));
    QVERIFY2(vista.detalhes.contains(detalhes), qPrintable(vista.detalhes));
}

QTEST_MAIN(TestFalhaInicio)
#include "test_falha_inicio.moc"
