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

#include <functional>
#include <memory>
#include <optional>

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

// What a case sets up: the database Corvena.INI names, what the message
// must name, and, where the program's own start cannot reach the failure
// (its password is fixed; the tests run as a user who may open any file),
// the error to explain instead. `outro` holds what must stay open.
struct Preparo
{
    QString servidor;
    QString nomeado;
    std::optional<db::Error> erro;
    std::shared_ptr<db::Connection> outro;
};
using Prepara = std::function<Preparo(testsupport::ServidorPrivado &)>;

Preparo arquivoQueFalta(testsupport::ServidorPrivado &)
{
    const QString arquivo = testsupport::scratchDir() + "/nao-existe/corvena.fdb";
    return {arquivo, arquivo, {}, {}};
}

Preparo arquivoQueNaoEBanco(testsupport::ServidorPrivado &)
{
    const QString arquivo = testsupport::scratchDir() + "/lixo.fdb";
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(32768, 'x'));
    return {arquivo, arquivo, {}, {}};
}

Preparo nenhumBanco(testsupport::ServidorPrivado &)
{
    return {"   ", "[DADOS]", {}, {}};
}

// the server holds the file; the program opens it by itself
Preparo abertoPeloServidor(testsupport::ServidorPrivado &servidor)
{
    const QString pelaRede = servidor.banco("aberto.fdb", false);
    std::shared_ptr<db::Connection> outro = db::Connection::open(pelaRede);
    return {pelaRede.section(':', 1), pelaRede.section(':', 1), {}, outro};
}

Preparo servidorQueNaoResponde(testsupport::ServidorPrivado &)
{
    const int porta = portaLivre();
    return {QString("localhost/%1:/var/lib/corvena.fdb").arg(porta), QString("localhost/%1").arg(porta), {}, {}};
}

Preparo senhaRecusada(testsupport::ServidorPrivado &servidor)
{
    db::Connection::Options opcoes;
    opcoes.database = servidor.banco("senha.fdb", false);
    opcoes.user = "SYSDBA";
    opcoes.password = "errada";
    Preparo p{opcoes.database, opcoes.database.section(':', 0, 0), {}, {}};
    try {
        db::Connection::open(opcoes);
        p.erro = db::Error("the server took a wrong password"); // nothing the message may say
    } catch (const db::Error &e) {
        p.erro = e;
    }
    return p;
}

Preparo semPermissao(testsupport::ServidorPrivado &)
{
    const QString arquivo = "/var/lib/corvena/corvena.fdb";
    return {arquivo, arquivo, db::Error("no permission for read-write access to database " + arquivo, {335544352}),
            {}};
}

} // namespace

Q_DECLARE_METATYPE(Prepara)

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
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QStringList>("diz");       // what the message says, in order
    QTest::addColumn<QString>("detalhes");      // Firebird's words, kept in the details
    QTest::newRow("file missing") << Prepara(arquivoQueFalta)
                                  << QStringList({"O banco de dados", "não foi encontrado", "SERVIDOR"}) << "I/O error";
    QTest::newRow("not a database") << Prepara(arquivoQueNaoEBanco)
                                    << QStringList({"não é um banco de dados do Corvena"}) << "is not a valid database";
    QTest::newRow("no database named") << Prepara(nenhumBanco)
                                       << QStringList({"não diz qual banco de dados abrir", "Corvena.INI"}) << "";
    QTest::newRow("open in another program")
        << Prepara(abertoPeloServidor)
        << QStringList({"já está aberto por outro programa", "Feche o outro programa", "servidor"})
        << "Database already opened with engine instance, incompatible with current";
    QTest::newRow("server not answering") << Prepara(servidorQueNaoResponde)
                                          << QStringList({"não respondeu", "ligado e na rede"})
                                          << "Unable to complete network request";
    QTest::newRow("password refused") << Prepara(senhaRecusada) << QStringList({"recusou o usuário e a senha"})
                                      << "Your user name and password are not defined";
    QTest::newRow("no permission") << Prepara(semPermissao) << QStringList({"Sem permissão", "ler e gravar"})
                                   << "no permission for read-write access";
}

void TestFalhaInicio::saidInPortuguese()
{
    QFETCH(Prepara, prepara);
    QFETCH(QStringList, diz);
    QFETCH(QString, detalhes);

    Preparo caso = prepara(m_servidor);
    if (caso.erro) {
        const app::FalhaAbertura falha = app::explicaFalhaAbertura(*caso.erro, caso.servidor);
        for (const QString &d : diz)
            QVERIFY2(falha.texto.contains(d), qPrintable(falha.texto));
        QVERIFY2(falha.texto.contains(caso.nomeado), qPrintable(falha.texto));
        QVERIFY2(falha.detalhes.contains(detalhes), qPrintable(falha.detalhes));
        QCOMPARE(falha.detalhes, caso.erro->message());
        return;
    }
    QVERIFY2(!caso.servidor.isEmpty(), "the case set nothing up");

    testsupport::escreveIni(&caso.servidor);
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
    QVERIFY2(vista.texto.contains(caso.nomeado), qPrintable(vista.texto));
    // no English left in what the user reads; Firebird's words in the details
    for (const char *ingles : {"error", "Unable", "file ", "database "})
        QVERIFY2(!vista.texto.contains(QString::fromLatin1(ingles)), qPrintable(vista.texto));
    QVERIFY2(vista.detalhes.contains(detalhes), qPrintable(vista.detalhes));
}

QTEST_MAIN(TestFalhaInicio)
#include "test_falha_inicio.moc"
