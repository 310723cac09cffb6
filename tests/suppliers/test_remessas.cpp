// A posted sheet paid through the bank, without a window: the remittance of
// each side, the dairy's numbers never given twice (also with two
// workstations), the refusals that leave nothing behind, the bank's return
// applied or refused whole, the counter's list and the statement.

#include "app/globais.h"
#include "bank/cnab240.h"
#include "db/schema.h"
#include "db/upgrade.h"
#include "estrada_banco.h"
#include "suppliers/extrato.h"
#include "suppliers/remessas.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace estrada;

// Registering the request type lets the QTest data column in refusedLeavesNothing_data carry whole
// requests and lets QFETCH read them back.
Q_DECLARE_METATYPE(suppliers::PedidoRemessa)

namespace {

// A fixed generation moment keeps every remittance's recorded time independent of the clock, so
// secondFileOfASheet can compare it exactly.
const QDateTime kAgora(QDate(2026, 3, 16), QTime(9, 15, 0));

// The last argument is how many remittances that side of the sheet already has;
// numbersNeverGivenTwice shows that a request giving fewer is refused, and that each side keeps
// its own count.
suppliers::PedidoRemessa pedido(suppliers::LadoFolha lado = suppliers::LadoFolha::Leite, int conhecidas = 0)
{
    return {kFolha, lado, 1, QDate(2026, 3, 17), kAgora, conhecidas};
}

// Wraps generation in its own transaction; refusedLeavesNothing checks that a refusal thrown
// inside leaves no row behind.
suppliers::ArquivoRemessa gera(db::Connection &c, const suppliers::PedidoRemessa &p = pedido())
{
    return c.transaction([&](db::Transaction &tx) { return suppliers::geraRemessa(tx, p); });
}

// Files are Latin-1 with a CRLF after every record, so splitting leaves an empty last element;
// removeAll drops it, and index 0 is then the first record.
QStringList linhasDe(const QByteArray &arquivo)
{
    QStringList l = QString::fromLatin1(arquivo).split(u"\r\n"_s);
    l.removeAll(QString());
    return l;
}

// The payments of the remittances as "number seu-número supplier form value situation".
QStringList pagamentos(db::Connection &c)
{
    QStringList out;
    // Ordering by remittance number and then by sequence gives one stable order across all
    // remittances.
    const auto r = c.execute("SELECT R.NUMERO, P.SEU_NUMERO, P.CD_FORNECEDOR, P.FORMA, P.VALOR, P.SITUACAO, "
                             "P.OCORRENCIAS, P.DATA_EFETIVACAO, P.AUTENTICACAO FROM REMESSA_PAGAMENTO P "
                             "JOIN REMESSA R ON R.CD_REMESSA = P.CD_REMESSA ORDER BY R.NUMERO, P.SEQUENCIA");
    // Each row is joined by spaces and the result is trimmed, so a payment with no occurrences,
    // date or authentication ends at its situation, for example "1 000001-00001 1 PIX 311.10 A".
    // The fixed-width occurrence and authentication fields are trimmed first.
    for (const auto &v : r.rows())
        out << QStringList{v[0].toString(), v[1].toString(), v[2].toString(), v[3].toString(),
                           dinheiro(v[4]), v[5].toString(), v[6].toString().trimmed(),
                           v[7].toDate().toString(u"dd/MM/yyyy"_s), v[8].toString().trimmed()}
                   .join(u' ')
                   .trimmed();
    return out;
}

// Everything the bank road writes: remittances, payments, the record.
QString tudoDoBanco(db::Connection &c)
{
    QStringList out = pagamentos(c);
    // Each remittance header follows the payments as its number, side, count and total.
    const db::Result remessas = c.execute("SELECT NUMERO, LADO, QUANTIDADE, TOTAL FROM REMESSA ORDER BY NUMERO");
    for (const auto &v : remessas.rows())
        out << u"REMESSA %1 %2 %3 %4"_s.arg(v[0].toInt()).arg(v[1].toString()).arg(v[2].toInt()).arg(dinheiro(v[3]));
    // Only record actions starting with 'RE' are kept, which covers both the generated-remittance
    // and the return-read entries. Comparing the whole text before and after a refused call proves
    // that nothing was written.
    const db::Result registro =
        c.execute("SELECT ACAO, CHAVES, VALORES FROM REGISTRO_OPERACAO WHERE ACAO STARTING WITH 'RE' ORDER BY DATA_HORA");
    for (const auto &v : registro.rows())
        out << QStringList{v[0].toString(), v[1].toString(), v[2].toString()}.join(u" | "_s);
    return out.join(u'\n');
}

// qFatal ends the whole run when a fixture is missing, rather than letting a test go on against
// empty content.
QByteArray fixture(const QString &nome)
{
    QFile f(testsupport::arquivoDosTestes(u"suppliers/fixtures/"_s + nome));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return f.readAll();
}

// Writes lines back in the file's own form, with CRLF after each line including the last, and
// encodes them as Latin-1. As a result, linhasDe followed by juntas reproduces a fixture.
QByteArray juntas(const QStringList &linhas)
{
    return (linhas.join(u"\r\n"_s) + u"\r\n"_s).toLatin1();
}

// Every return is applied for company 1 under the file name RET.RET, and that name appears in the
// record text checked in returnApplied.
suppliers::ResultadoRetorno retorno(db::Connection &c, const QByteArray &arquivo)
{
    return c.transaction([&](db::Transaction &tx) { return suppliers::aplicaRetorno(tx, 1, arquivo, u"RET.RET"_s); });
}

// Turns an app::Recusa thrown by f into a value, with nullopt meaning that f finished. Other
// exceptions still propagate.
std::optional<app::Recusa> recusaDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const app::Recusa &r) {
        return r;
    }
    return std::nullopt;
}

} // namespace

class TestRemessas : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh database with the sheet posted and the same current user set
    // in the globals.
    void init()
    {
        c = testsupport::freshDatabase();
        folhaLancada(*c);
        app::UsuarioCodigo = 1;
        app::UsuarioLogin = u"ADMIN"_s;
    }
    // Dropping the connection lets the next init start from a new database.
    void cleanup() { c.reset(); }

    void remessaDaFolhaDeLeite();
    void remessaDosProdutos();
    void refusedLeavesNothing_data();
    void refusedLeavesNothing();
    void numbersNeverGivenTwice();
    void twoWorkstationsTakeTurns();
    void eachCompanyItsOwnNumbers();
    void secondFileOfASheet();
    void pagarNoCaixa();
    void returnApplied();
    void returnRefusedWhole_data();
    void returnRefusedWhole();
    void statementShowsHowTheBankPaid();
    void officeDatabaseOfRelease1();

private:
    // The running test's connection, replaced in init and released in cleanup.
    std::unique_ptr<db::Connection> c;
};

void TestRemessas::remessaDaFolhaDeLeite()
{
    const suppliers::ArquivoRemessa a = gera(*c);
    // A fresh database has no remittance yet, so the first one takes number 1.
    QCOMPARE(a.numero, 1);
    // The name ends with the remittance number padded to six digits.
    QCOMPARE(a.nome, u"PG123456_20260316_000001.REM"_s);
    QCOMPARE(a.pagamentos, 4);
    // The total is the sum of the four payments: 311.10 + 165.00 + 200.00 + 100.00 = 776.10.
    QCOMPARE(a.total.toString(), u"776.10"_s);
    // Each payment's own number is the remittance number (six digits) plus its sequence (five
    // digits). Every payment starts in situation A.
    QCOMPARE(pagamentos(*c), (QStringList{u"1 000001-00001 1 PIX 311.10 A"_s, u"1 000001-00002 4 CREDITO 165.00 A"_s,
                                          u"1 000001-00003 5 PIX 200.00 A"_s, u"1 000001-00004 6 TED 100.00 A"_s}));
    const QStringList linhas = linhasDe(a.conteudo);
    // PIX (Antonio, Evaristo), credit at Banco do Brasil (Dorival), TED (Fabio)
    QCOMPARE(linhas.size(), 1 + 3 * 2 + 2 * 4 + 1);
    // bank::field takes 1-based inclusive columns: 158-163 is six characters and holds "000001".
    // The same field is replaced at 0-based offset 73 for columns 74-93 in
    // returnRefusedWhole_data.
    QCOMPARE(bank::field(linhas[0], 158, 163), u"000001"_s);
    QCOMPARE(bank::field(linhas[1], 12, 13), u"45"_s);
    // The payment's own number goes into the first detail line, and it is what a return is matched
    // back by.
    QCOMPARE(bank::field(linhas[2], 74, 93).trimmed(), u"000001-00001"_s);
    QCOMPARE(bank::field(linhas[3], 128, 226).trimmed(), u"+5535991234567"_s);
    QCOMPARE(bank::field(linhas[3], 68, 127).trimmed(), u"FOLHA 15/03/2026 LEITE"_s);
    QCOMPARE(bank::field(linhas[5], 128, 226).trimmed(), u"evaristo@fazenda.com.br"_s);
    QCOMPARE(bank::field(linhas[8], 12, 13), u"01"_s);
    // The account is zero-padded to thirteen digits.
    QCOMPARE(bank::field(linhas[8], 30, 42), u"0000000123455"_s);
    QCOMPARE(bank::field(linhas[11], 12, 13), u"41"_s);
    // the account of Fabio's wife: her CPF
    QCOMPARE(bank::field(linhas[13], 19, 32), u"00011144477735"_s);
    // Columns 225-226 hold the account type; the products side shows another value for a savings
    // account.
    QCOMPARE(bank::field(linhas[12], 225, 226), u"CC"_s);

    // The three suppliers with no bank payment are the negative net, the zero net and the one with
    // neither key nor account.
    QCOMPARE(a.caixa.linhas.size(), size_t(3));
    QCOMPARE(a.caixa.linhas[0].nome, u"BENEDITO"_s);
    QCOMPARE(a.caixa.linhas[0].motivo, u"LÍQUIDO NEGATIVO"_s);
    QCOMPARE(a.caixa.linhas[1].motivo, u"LÍQUIDO ZERO"_s);
    QCOMPARE(a.caixa.linhas[2].nome, u"GERALDO"_s);
    QCOMPARE(a.caixa.linhas[2].motivo, u"SEM CHAVE PIX NEM CONTA"_s);
    // Only the positive net goes to the counter (60.00), while semPagamento sums the others:
    // -59.00 + 0.00 = -59.00.
    QCOMPARE(a.caixa.aPagar.toString(), u"60.00"_s);
    QCOMPARE(a.caixa.semPagamento.toString(), u"-59.00"_s);

    // the record keeps it, and the sheet shows every payment awaiting
    QVERIFY2(tudoDoBanco(*c).contains(u"REMESSA AO BANCO GERADA | FOLHA 15/03/2026 LEITE, REMESSA 1, 4 PAGAMENTOS | "
                                      "TOTAL 776,10"_s),
             qPrintable(tudoDoBanco(*c)));
    // The map is keyed by sheet line, one entry per payment. A line with no payment is absent, and
    // value() then gives a default with empty text.
    const auto situacao = suppliers::situacaoDaFolha(*c, kFolha, suppliers::LadoFolha::Leite);
    QCOMPARE(situacao.size(), 4);
    QCOMPARE(situacao.value(chaveDaLinha(*c, 1)).texto(), u"AGUARDANDO"_s);
    QCOMPARE(situacao.value(chaveDaLinha(*c, 2)).texto(), QString());
}

void TestRemessas::remessaDosProdutos()
{
    // This side also takes number 1 on a fresh database.
    const suppliers::ArquivoRemessa a = gera(*c, pedido(suppliers::LadoFolha::Produtos));
    QCOMPARE(a.numero, 1);
    QCOMPARE(pagamentos(*c), (QStringList{u"1 000001-00001 3 TED 60.00 A"_s, u"1 000001-00002 4 CREDITO 35.50 A"_s}));
    // The batch header's description names the side of the sheet.
    QCOMPARE(bank::field(linhasDe(a.conteudo)[1], 103, 142).trimmed(), u"FORNECEDORES FOLHA 15/03/2026 PRODUTOS"_s);
    QVERIFY(a.caixa.linhas.empty());
    // a savings account at another bank
    QCOMPARE(bank::field(linhasDe(a.conteudo)[6], 225, 226), u"PP"_s);
}

void TestRemessas::refusedLeavesNothing_data()
{
    QTest::addColumn<std::function<void(db::Connection &)>>("prepara");
    QTest::addColumn<suppliers::PedidoRemessa>("pedidoFeito");
    QTest::addColumn<QString>("texto");
    using P = std::function<void(db::Connection &)>;
    // The sheet a week later exists only as created at the start of refusedLeavesNothing, never
    // posted.
    QTest::newRow("folha não lançada") << P([](db::Connection &) {})
                                       << suppliers::PedidoRemessa{kFolha.addDays(7), suppliers::LadoFolha::Leite, 1,
                                                                   QDate(2026, 3, 23), kAgora, 0}
                                       << suppliers::textoSoFolhaLancada();
    QTest::newRow("empresa sem convênio")
        << P([](db::Connection &c) { c.execute("UPDATE EMPRESA SET CONVENIO = NULL"); }) << pedido()
        << suppliers::textoContaDaEmpresa(u"CONVÊNIO: digite o código do convênio da empresa com o banco."_s);
    QTest::newRow("conta da empresa errada")
        << P([](db::Connection &c) { c.execute("UPDATE EMPRESA SET CONTA_DV = '5'"); }) << pedido()
        << suppliers::textoContaDaEmpresa(u"DÍGITO DA CONTA: o dígito 5 não confere com a conta 210169 da agência "
                                          "1584 do BANCO DO BRASIL S.A.; confira a agência, a conta e o dígito."_s);
    // With no bank data and no PIX key on any supplier, there is nothing left to send.
    QTest::newRow("nenhum fornecedor com banco")
        << P([](db::Connection &c) { c.execute("UPDATE FORNECEDOR SET BANCO = NULL, TIPO_PIX = NULL, CHAVE_PIX = NULL"); })
        << pedido() << suppliers::textoNadaParaOBanco();
    // The preparation generates remittance 1 itself, while the request still says zero known, so
    // the refusal names remittance 1.
    QTest::newRow("outra estação gerou antes") << P([](db::Connection &c) { gera(c); }) << pedido()
                                              << suppliers::textoOutraRemessa(1);
}

void TestRemessas::refusedLeavesNothing()
{
    QFETCH(std::function<void(db::Connection &)>, prepara);
    QFETCH(suppliers::PedidoRemessa, pedidoFeito);
    QFETCH(QString, texto);
    // Creating the later sheet for every row is only needed by the first row, and it is harmless
    // for the others.
    c->transaction([](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha.addDays(7)); });
    prepara(*c);
    // The baseline is taken after the preparation, so a remittance it wrote belongs to the
    // "before" state.
    const QString antes = tudoDoBanco(*c);
    const auto r = recusaDe([&] { gera(*c, pedidoFeito); });
    QVERIFY(r);
    QCOMPARE(r->texto(), texto);
    QCOMPARE(tudoDoBanco(*c), antes);
}

// Each remittance takes the dairy's next number, whatever its sheet or
// side; a refused one takes none.
void TestRemessas::numbersNeverGivenTwice()
{
    QCOMPARE(gera(*c).numero, 1);
    // The same request with zero known is refused, and the next number is still 2, so the refusal
    // consumed none.
    QVERIFY(recusaDe([&] { gera(*c); })); // a second without the question
    QCOMPARE(gera(*c, pedido(suppliers::LadoFolha::Produtos)).numero, 2);
    // The milk side now acknowledges its one earlier remittance.
    QCOMPARE(gera(*c, pedido(suppliers::LadoFolha::Leite, 1)).numero, 3);
    // a remittance rolled back gives its number back unused: no file went out with it
    {
        db::Transaction tx(*c);
        QCOMPARE(suppliers::geraRemessa(tx, pedido(suppliers::LadoFolha::Leite, 2)).numero, 4);
        // The rollback discards number 4, and the next generation takes it again.
        tx.rollback();
    }
    QCOMPARE(gera(*c, pedido(suppliers::LadoFolha::Leite, 2)).numero, 4);
    // the database refuses a number twice, whoever writes it
    try {
        // Number 2 already exists for company 1, so this direct insert must fail with a duplicate
        // key.
        c->execute("INSERT INTO REMESSA (CD_REMESSA, CDEMPRESA, NUMERO, DATAFOLHA, LADO, GERADA_EM, DATA_PAGAMENTO, "
                    "BANCO, ARQUIVO, QUANTIDADE, TOTAL) VALUES (99, 1, 2, :D, 'L', CURRENT_TIMESTAMP, :D, '001', 'X', 0, 0)",
                    {{"D", kFolha}});
        QFAIL("a number given twice");
    } catch (const db::Error &e) {
        QVERIFY(e.isDuplicateKey());
    }
}

// Two workstations make remittances at once (each side of the sheet): one
// waits for the other's number, and they never get the same one.
void TestRemessas::twoWorkstationsTakeTurns()
{
    // A second connection to the same database file stands in for the other workstation.
    auto outra = db::Connection::open(c->databaseName());
    int numeros[2] = {0, 0};
    std::optional<app::Recusa> recusas[2];
    bool esperou = false;
    {
        // Keeping this transaction open after taking number 1 is what makes the other workstation
        // wait.
        db::Transaction minha(*c);
        numeros[0] = suppliers::geraRemessa(minha, pedido()).numero;
        std::atomic<bool> terminou = false;
        // Any std::exception is caught in the thread and kept as a Recusa, so it is reported after
        // join instead of ending the process.
        std::thread estacao([&] {
            try {
                numeros[1] = gera(*outra, pedido(suppliers::LadoFolha::Produtos)).numero;
            } catch (const std::exception &e) {
                recusas[1] = app::Recusa(QString::fromLocal8Bit(e.what()));
            }
            terminou = true;
        });
        // If the thread has finished within half a second, it did not wait, and the test fails.
        QTest::qWait(500);
        esperou = !terminou; // the other waits for the dairy's row meanwhile
        // Committing releases the other workstation, which must then take number 2.
        minha.commit();
        estacao.join();
    }
    QVERIFY(esperou);
    QVERIFY2(!recusas[1], qPrintable(recusas[1] ? recusas[1]->texto() : QString()));
    QCOMPARE(numeros[0], 1);
    QCOMPARE(numeros[1], 2);
    // LIST over the ordered subquery joins the numbers with commas, giving "1,2".
    QCOMPARE(c->execute("SELECT LIST(NUMERO) AS L FROM (SELECT NUMERO FROM REMESSA ORDER BY NUMERO)").value("L").toString(),
             u"1,2"_s);
}

void TestRemessas::eachCompanyItsOwnNumbers()
{
    // a second company of the registry, with its own account and agreement
    c->execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO, CIDADE, UF, CEP, BANCO, AGENCIA, "
               "AGENCIA_DV, CONTA, CONTA_DV, CONVENIO) VALUES (2, 'QUEIJARIA DO ZUZORO', '11444777000161', "
               "'RUA DA FABRICA, 200', 'REVUZOVOD', 'MG', '37550000', '001', '1584', '9', '210169', '6', '654321')");
    QCOMPARE(gera(*c).numero, 1);
    suppliers::PedidoRemessa outra = pedido(suppliers::LadoFolha::Leite, 1);
    outra.empresa = 2;
    // Numbering is per company, so the second company's first file also takes 1.
    QCOMPARE(gera(*c, outra).numero, 1); // its own first file, the same payments' numbers
    // the first company's return answers its own payments only
    retorno(*c, fixture(u"retorno_000001.ret"_s));
    // Joins the situations with an empty separator in sequence order, one letter per payment.
    const auto situacoes = [&](int empresa) {
        return c->execute("SELECT LIST(SITUACAO, '') AS L FROM (SELECT P.SITUACAO FROM REMESSA_PAGAMENTO P JOIN REMESSA R "
                          "ON R.CD_REMESSA = P.CD_REMESSA WHERE R.CDEMPRESA = :E ORDER BY P.SEQUENCIA)",
                          {{"E", empresa}})
            .value("L")
            .toString();
    };
    // PARP means paid, awaiting, refused, paid, matching the return's rows in returnApplied.
    QCOMPARE(situacoes(1), u"PARP"_s);
    QCOMPARE(situacoes(2), u"AAAA"_s);
}

void TestRemessas::secondFileOfASheet()
{
    gera(*c);
    const auto antes = c->snapshot(
        [](db::Transaction &tx) { return suppliers::remessasDaFolha(tx, kFolha, suppliers::LadoFolha::Leite); });
    QCOMPARE(antes.quantas, 1);
    QCOMPARE(antes.ultima, 1);
    QCOMPARE(antes.ultimaEm, kAgora);
    // All four payments await a return at this point.
    QCOMPARE(antes.aguardando, 4);
    // the bank paid Antonio and Fabio: the second file pays the others only
    retorno(*c, fixture(u"retorno_000001.ret"_s));
    // After the return pays two payments, the second file takes number 2 and carries only the
    // awaiting and refused ones, with their sequences restarted at 1. Their total is 165.00 +
    // 200.00 = 365.00.
    const suppliers::ArquivoRemessa segunda = gera(*c, pedido(suppliers::LadoFolha::Leite, 1));
    QCOMPARE(segunda.numero, 2);
    QStringList daSegunda = pagamentos(*c);
    daSegunda.removeIf([](const QString &p) { return !p.startsWith(u"2 "_s); });
    QCOMPARE(daSegunda,
             (QStringList{u"2 000002-00001 4 CREDITO 165.00 A"_s, u"2 000002-00002 5 PIX 200.00 A"_s}));
    QVERIFY2(tudoDoBanco(*c).contains(u"FOLHA 15/03/2026 LEITE, REMESSA 2, 2 PAGAMENTOS | TOTAL 365,00"_s),
             qPrintable(tudoDoBanco(*c)));
}

void TestRemessas::pagarNoCaixa()
{
    const suppliers::PagarNoCaixa p = suppliers::lePagarNoCaixa(*c, kFolha, suppliers::LadoFolha::Leite);
    QStringList linhas;
    for (const suppliers::LinhaBanco &l : p.linhas)
        linhas << u"%1 %2 %3"_s.arg(l.nome, l.liquido.toString(), l.motivo);
    QCOMPARE(linhas, (QStringList{u"BENEDITO -59.00 LÍQUIDO NEGATIVO"_s, u"CICERO 0.00 LÍQUIDO ZERO"_s,
                                  u"GERALDO 60.00 SEM CHAVE PIX NEM CONTA"_s}));
    // data the registry would refuse today keeps a line at the counter, and says why
    banco(*c, 4, "CONTA_DV = '4'");
    const suppliers::PagarNoCaixa q = suppliers::lePagarNoCaixa(*c, kFolha, suppliers::LadoFolha::Leite);
    QCOMPARE(q.linhas.size(), size_t(4));
    QVERIFY2(q.linhas[2].motivo.startsWith(u"DADOS BANCÁRIOS: DÍGITO DA CONTA: o dígito 4 não confere"_s),
             qPrintable(q.linhas[2].motivo));
    QCOMPARE(q.aPagar.toString(), u"225.00"_s);
}

// The fixture is the bank's return of the milk remittance, written from
// the layout as a bank writes it: Antonio paid (with the bank's
// authentication), Evaristo refused (a PIX key the bank does not know),
// Dorival scheduled, Fabio paid.
void TestRemessas::returnApplied()
{
    gera(*c);
    const suppliers::ResultadoRetorno r = retorno(*c, fixture(u"retorno_000001.ret"_s));
    QCOMPARE(r.remessas, QList<int>{1});
    QCOMPARE(r.pagos, 2);
    QCOMPARE(r.recusados, 1);
    QCOMPARE(r.aguardando, 1);
    // The total paid counts only the two paid rows: 311.10 + 100.00 = 411.10.
    QCOMPARE(r.totalPago.toString(), u"411.10"_s);
    // Paid rows gain their occurrence code, effective date and any authentication. The awaiting
    // row stays A with its code, and the refused row becomes R.
    QCOMPARE(pagamentos(*c), (QStringList{u"1 000001-00001 1 PIX 311.10 P 00 17/03/2026 AUT0000123456789ABCDEF"_s,
                                          u"1 000001-00002 4 CREDITO 165.00 A BD"_s,
                                          u"1 000001-00003 5 PIX 200.00 R PJ"_s,
                                          u"1 000001-00004 6 TED 100.00 P 00 17/03/2026"_s}));
    const auto s = suppliers::situacaoDaFolha(*c, kFolha, suppliers::LadoFolha::Leite);
    QCOMPARE(s.value(chaveDaLinha(*c, 1)).texto(), u"PAGO NO BANCO"_s);
    QCOMPARE(s.value(chaveDaLinha(*c, 1)).detalhe(),
             u"PAGO NO BANCO EM 17/03/2026 (PIX, REMESSA 1), AUT. AUT0000123456789ABCDEF"_s);
    QCOMPARE(s.value(chaveDaLinha(*c, 4)).texto(), u"AGUARDANDO"_s);
    QCOMPARE(s.value(chaveDaLinha(*c, 5)).texto(), u"RECUSADO: PJ - CHAVE NÃO CADASTRADA NO DICT"_s);
    QVERIFY2(tudoDoBanco(*c).contains(u"RETORNO DO BANCO LIDO | REMESSA 1, ARQUIVO RET.RET, 2 PAGOS, 1 RECUSADOS | "
                                      "PAGO 411,10; RECUSADO 200,00"_s),
             qPrintable(tudoDoBanco(*c)));
    // read again, it changes nothing; the next return pays Dorival
    const QStringList depois = pagamentos(*c);
    // Reading the same return again must leave every payment as it was.
    retorno(*c, fixture(u"retorno_000001.ret"_s));
    QCOMPARE(pagamentos(*c), depois);
    QStringList segunda = linhasDe(fixture(u"retorno_000001.ret"_s));
    // Rewrites the awaiting payment's line with a new date, the value 165.00 as fifteen digits in
    // cents, and the occurrence field as paid rows carry it.
    segunda[9].replace(154, 8, u"18032026"_s).replace(162, 15, u"000000000016500"_s).replace(230, 10, u"00        "_s);
    retorno(*c, juntas(segunda));
    QCOMPARE(suppliers::situacaoDaFolha(*c, kFolha, suppliers::LadoFolha::Leite).value(chaveDaLinha(*c, 4)).texto(),
             u"PAGO NO BANCO"_s);
}

void TestRemessas::returnRefusedWhole_data()
{
    QTest::addColumn<std::function<void(QStringList &)>>("muda");
    QTest::addColumn<QString>("texto");
    using F = std::function<void(QStringList &)>;
    QTest::newRow("pagamento que nenhuma remessa tem")
        << F([](QStringList &l) { l[5].replace(73, 20, u"000009-00001        "_s); })
        << suppliers::textoPagamentoDesconhecido(6, u"000009-00001"_s);
    QTest::newRow("retorno de outra empresa")
        << F([](QStringList &l) { l[0].replace(18, 14, u"99888777000100"_s); })
        << suppliers::textoRetornoDeOutraEmpresa(
               u"linha 1: o retorno é do CNPJ 99.888.777/0001-00, e a empresa tem o CNPJ 11.222.333/0001-81."_s);
    QTest::newRow("outro convênio")
        << F([](QStringList &l) { l[0].replace(32, 20, u"654321              "_s); })
        << suppliers::textoRetornoDeOutraEmpresa(u"linha 1: o retorno é do convênio 654321, e o da empresa é 123456."_s);
    QTest::newRow("outro valor")
        << F([](QStringList &l) {
               // The detail value and its batch total both go up by one cent (311.11 and 511.11),
               // so the file stays consistent and the refusal comes only from the remittance's
               // 311.10.
               l[2].replace(119, 15, u"000000000031111"_s);
               l[7].replace(23, 18, u"000000000000051111"_s);
           })
        << u"Na linha 3 do retorno, o pagamento \"000001-00001\" é de 311,11, e a remessa o mandou de 311,10. "
           "Nada foi alterado."_s;
    QTest::newRow("arquivo danificado")
        << F([](QStringList &l) { l[9].chop(3); })
        << suppliers::textoRetornoDanificado(10, u"a linha tem 237 caracteres; cada linha de um arquivo CNAB 240 tem 240"_s);
    QTest::newRow("pago e depois recusado")
        << F([](QStringList &l) { l[2].replace(230, 10, u"AN        "_s); })
        << u"Na linha 3 do retorno, o pagamento \"000001-00001\" aparece como RECUSADO, e um retorno anterior o deu "
           "como PAGO. Nada foi alterado."_s;
}

void TestRemessas::returnRefusedWhole()
{
    QFETCH(std::function<void(QStringList &)>, muda);
    QFETCH(QString, texto);
    gera(*c);
    // Only the "pago e depois" row needs an earlier return that paid the payment.
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(u"pago e depois"_s))
        retorno(*c, fixture(u"retorno_000001.ret"_s));
    QStringList linhas = linhasDe(fixture(u"retorno_000001.ret"_s));
    muda(linhas);
    // The baseline is taken after that earlier return, so only the refused file's effect is
    // measured.
    const QString antes = tudoDoBanco(*c);
    const auto r = recusaDe([&] { retorno(*c, juntas(linhas)); });
    QVERIFY(r);
    QCOMPARE(r->texto(), texto);
    QCOMPARE(tudoDoBanco(*c), antes);
}

void TestRemessas::statementShowsHowTheBankPaid()
{
    gera(*c);
    retorno(*c, fixture(u"retorno_000001.ret"_s));
    // Returns the history of the supplier's first milk-sheet line in the month, or an empty string
    // when there is none.
    const auto historicoDaFolha = [&](int fornecedor) {
        const suppliers::Extrato e = suppliers::leExtrato(*c, fornecedor, QDate(2026, 3, 1), QDate(2026, 3, 31));
        for (const suppliers::LinhaExtrato &l : e.linhas) {
            if (l.tipo == suppliers::LancamentoExtrato::FolhaLeite)
                return l.historico;
        }
        return QString();
    };
    // Credit minus haver, 351.10 - 40.00 = 311.10, is the value the bank paid.
    QCOMPARE(historicoDaFolha(1), u"FOLHA DE LEITE (CRÉDITO 351,10 - HAVER 40,00) PAGO NO BANCO EM 17/03/2026 "
                                  "(PIX, REMESSA 1), AUT. AUT0000123456789ABCDEF"_s);
    QCOMPARE(historicoDaFolha(5), u"FOLHA DE LEITE (CRÉDITO 200,00 - HAVER 0,00) RECUSADO PELO BANCO: PJ - CHAVE NÃO "
                                  "CADASTRADA NO DICT"_s);
    QCOMPARE(historicoDaFolha(4), u"FOLHA DE LEITE (CRÉDITO 180,00 - HAVER 15,00) AGUARDANDO O RETORNO DO BANCO "
                                  "(CREDITO, REMESSA 1)"_s);
    // Supplier 7 has no remittance payment, so the history has no bank part.
    QCOMPARE(historicoDaFolha(7), u"FOLHA DE LEITE (CRÉDITO 60,00 - HAVER 0,00)"_s);
}

// An office's database of release 1.0.0, upgraded: the branch and account
// typed as text become numbers and digits, and its posted sheet of 15/03
// goes to the bank.
void TestRemessas::officeDatabaseOfRelease1()
{
    auto v1 = db::Connection::open(testsupport::versionOneDatabasePath());
    const auto contas = [&] {
        QStringList out;
        const db::Result r =
            v1->execute("SELECT CD_FORNECEDOR, AG, AG_DV, CONTA, CONTA_DV FROM FORNECEDOR ORDER BY CD_FORNECEDOR");
        for (const auto &v : r.rows()) {
            QStringList l;
            for (const QVariant &x : v)
                l << (x.isNull() ? u"-"_s : x.toString().trimmed());
            out << l.join(u' ');
        }
        return out;
    };
    // The upgrade must run before the columns are read, since the expected values are already
    // split into numbers and digits.
    db::schema::applySteps(*v1);
    QCOMPARE(contas(), (QStringList{u"1 0123 - 45678 9"_s, u"2 0456 - 12345 6"_s, u"3 0789 - 98765 4"_s,
                                    u"4 - - - -"_s}));
    // the office names its bank, and José his
    empresaNoBanco(*v1);
    // Only supplier 1 gets a bank, so the remittance holds one payment.
    v1->execute("UPDATE FORNECEDOR SET BANCO = '237', TIPO_CONTA = 'CORRENTE' WHERE CD_FORNECEDOR = 1");
    const suppliers::ArquivoRemessa a =
        v1->transaction([](db::Transaction &tx) { return suppliers::geraRemessa(tx, pedido()); });
    QCOMPARE(a.numero, 1);
    QCOMPARE(a.pagamentos, 1);
    QCOMPARE(bank::field(linhasDe(a.conteudo)[2], 21, 42), u"23700123 0000000456789"_s);
}

QTEST_MAIN(TestRemessas)
#include "test_remessas.moc"
