// The sales cash day opened, closed and posted again without a window: the
// day's row, the two automatic credits of the cash book and their keys,
// the entries typed in the cash book that must survive every re-post, the
// days posted before the keys were kept, and every refusal, each leaving
// the database as it was.

#include "app/rotinas.h"
#include "cashbook/lancamentos.h"
#include "db/database.h"
#include "sales/caixavendas.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

namespace {

QDate dia(int n)
{
    return QDate(2026, 3, n);
}

db::Decimal valor(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

// "day open/closed sales-at-sight receipts key-2 key-4" of every cash day.
QStringList caixas(db::Connection &c)
{
    const db::Result r = c.execute("select * from CAIXA order by DATA");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i) {
        auto chave = [&](const char *campo) {
            const QVariant v = r.value(i, campo);
            return v.isNull() ? QString("-") : QString::number(v.toInt());
        };
        linhas << QString("%1 %2 %3 %4 %5 %6")
                      .arg(r.value(i, "DATA").toDate().day())
                      .arg(r.value(i, "LANCADO").toString(),
                           db::Decimal::fromVariant(r.value(i, "VENDAAVISTA"), 2).toString(),
                           db::Decimal::fromVariant(r.value(i, "RECEBIMENTO"), 2).toString(), chave("MOV_VENDAAVISTA"),
                           chave("MOV_RECEBIMENTO"));
    }
    return linhas;
}

// "account description value day letter" of every cash-book entry, by key.
QStringList lancamentos(db::Connection &c)
{
    const db::Result r = c.execute("select * from MOVIMENTO order by CD_MOVIMENTO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QString("%1 %2 %3 %4 %5")
                      .arg(r.value(i, "CD_CONTA").toInt())
                      .arg(r.value(i, "DESCRICAO").toString(),
                           db::Decimal::fromVariant(r.value(i, "VALOR"), 2).toString())
                      .arg(r.value(i, "DATA").toDate().day())
                      .arg(r.value(i, "DEBITO_CREDITO").toString());
    return linhas;
}

QString totaisDoDia(db::Connection &c, const QDate &d)
{
    const db::Result r = c.execute("select TOTCREDITO, TOTDEBITO from SALDOCAIXA where DTSALDO = :D", {{"D", d}});
    return db::Decimal::fromVariant(r.value("TOTCREDITO"), 2).toString() + "/"
           + db::Decimal::fromVariant(r.value("TOTDEBITO"), 2).toString();
}

// A sale or a receipt of another workstation adding to the day.
void soma(db::Connection &c, const QDate &d, const char *avista, const char *recebimento = "0")
{
    c.execute("update CAIXA set VENDAAVISTA = VENDAAVISTA + :A, RECEBIMENTO = RECEBIMENTO + :R where DATA = :D",
              {{"A", valor(avista).toVariant()}, {"R", valor(recebimento).toVariant()}, {"D", d}});
}

// An entry typed in the cash book.
void digitaNoLivro(db::Connection &c, const QDate &d, int conta, const QString &descricao, const char *v,
                   cashbook::Natureza n = cashbook::Natureza::Credito)
{
    c.transaction([&](db::Transaction &tx) { cashbook::gravaLancamento(tx, d, n, {conta, descricao, valor(v)}); });
}

template <class F>
auto acao(db::Connection &c, F &&f)
{
    return c.transaction(std::forward<F>(f));
}

using Entretanto = std::function<void(db::Connection &)>;

} // namespace

Q_DECLARE_METATYPE(Entretanto)

class TestCaixaVendas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingAndClosingADay();
    void openingRefused_data();
    void openingRefused();
    void closingRefused_data();
    void closingRefused();
    void repostKeepsTheEntriesTypedInTheCashBook();
    void alteringAnOpenDayThenClosingLeavesOnePair();
    void daysPostedBeforeTheKeysWereKept();
};

void TestCaixaVendas::openingAndClosingADay()
{
    auto c = testsupport::freshDatabase(false);
    acao(*c, [](db::Transaction &tx) { sales::abreCaixa(tx, dia(10)); });
    QCOMPARE(caixas(*c), QStringList({"10 N 0.00 0.00 0 0"}));
    soma(*c, dia(10), "150.25"); // sales only: the receipts' credit is written with 0
    const sales::Postagem p = acao(*c, [](db::Transaction &tx) { return sales::encerraCaixa(tx, dia(10)); });
    QVERIFY(p.vendaAVista > 0 && p.recebimento > 0);
    QCOMPARE(caixas(*c), QStringList({QString("10 S 150.25 0.00 %1 %2").arg(p.vendaAVista).arg(p.recebimento)}));
    QCOMPARE(lancamentos(*c), QStringList({"2 VENDA A VISTA 150.25 10 C", "4 RECEBIMENTO 0.00 10 C"}));
    QCOMPARE(totaisDoDia(*c, dia(10)), QString("150.25/0.00"));

    // a day without any sale or receipt: two credits of 0
    acao(*c, [](db::Transaction &tx) { sales::abreCaixa(tx, dia(11)); });
    acao(*c, [](db::Transaction &tx) { sales::encerraCaixa(tx, dia(11)); });
    QCOMPARE(lancamentos(*c).mid(2), QStringList({"2 VENDA A VISTA 0.00 11 C", "4 RECEBIMENTO 0.00 11 C"}));
    QCOMPARE(caixas(*c).size(), 2);
}

void TestCaixaVendas::openingRefused_data()
{
    QTest::addColumn<QString>("aberto");  // the open day's date, if any
    QTest::addColumn<QString>("fechado"); // a closed day's date, if any
    QTest::addColumn<int>("novo");
    QTest::newRow("a day is open: the next day") << "10" << "" << 11;
    QTest::newRow("a day is open: the same day again") << "10" << "" << 10;
    QTest::newRow("the date has a closed day") << "" << "9" << 9;
}

void TestCaixaVendas::openingRefused()
{
    QFETCH(QString, aberto);
    QFETCH(QString, fechado);
    QFETCH(int, novo);
    auto c = testsupport::freshDatabase(false);
    if (!aberto.isEmpty())
        c->execute("insert into CAIXA (DATA, LANCADO) values (:D, 'N')", {{"D", dia(aberto.toInt())}});
    if (!fechado.isEmpty())
        c->execute("insert into CAIXA (DATA, LANCADO) values (:D, 'S')", {{"D", dia(fechado.toInt())}});
    const QStringList antes = caixas(*c);
    try {
        acao(*c, [&](db::Transaction &tx) { sales::abreCaixa(tx, dia(novo)); });
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), QString("Existe um Caixa Aberto, ou Existe um caixa na data escolhida!"));
    }
    QCOMPARE(caixas(*c), antes);
}

void TestCaixaVendas::closingRefused_data()
{
    // what became of the closed day before it is closed again
    QTest::addColumn<Entretanto>("entretanto");
    QTest::addColumn<QString>("texto");
    QTest::newRow("closed at another workstation")
        << Entretanto([](db::Connection &) {}) << sales::textoEncerradoEmOutraEstacao();
    QTest::newRow("gone") << Entretanto([](db::Connection &c) { c.execute("delete from CAIXA"); })
                          << app::textoAlteradoEmOutraEstacao();
}

void TestCaixaVendas::closingRefused()
{
    QFETCH(Entretanto, entretanto);
    QFETCH(QString, texto);
    auto c = testsupport::freshDatabase(false);
    acao(*c, [](db::Transaction &tx) { sales::abreCaixa(tx, dia(10)); });
    soma(*c, dia(10), "80");
    acao(*c, [](db::Transaction &tx) { sales::encerraCaixa(tx, dia(10)); });
    entretanto(*c);
    const QStringList antes = caixas(*c);
    const QStringList livro = lancamentos(*c);
    try {
        acao(*c, [](db::Transaction &tx) { sales::encerraCaixa(tx, dia(10)); });
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
    }
    QCOMPARE(caixas(*c), antes);
    QCOMPARE(lancamentos(*c), livro); // still exactly one pair
}

void TestCaixaVendas::repostKeepsTheEntriesTypedInTheCashBook()
{
    auto c = testsupport::freshDatabase(false);
    acao(*c, [](db::Transaction &tx) { sales::abreCaixa(tx, dia(10)); });
    soma(*c, dia(10), "100", "40");
    acao(*c, [](db::Transaction &tx) { sales::encerraCaixa(tx, dia(10)); });
    // typed in the cash book on the same accounts, one even with the
    // automatic description
    digitaNoLivro(*c, dia(10), 2, "SOBRA DE CAIXA", "30");
    digitaNoLivro(*c, dia(10), 4, "RECEBIMENTO", "12.5");
    digitaNoLivro(*c, dia(11), 2, "VENDA A VISTA", "7");
    // a late sale and a receipt reach the closed day, then it is posted again
    soma(*c, dia(10), "20", "5");
    const sales::Postagem p = acao(*c, [](db::Transaction &tx) { return sales::repostaCaixa(tx, dia(10)); });
    QCOMPARE(lancamentos(*c), QStringList({"2 SOBRA DE CAIXA 30.00 10 C", "4 RECEBIMENTO 12.50 10 C",
                                           "2 VENDA A VISTA 7.00 11 C", "2 VENDA A VISTA 120.00 10 C",
                                           "4 RECEBIMENTO 45.00 10 C"}));
    QCOMPARE(caixas(*c), QStringList({QString("10 S 120.00 45.00 %1 %2").arg(p.vendaAVista).arg(p.recebimento)}));
    QCOMPARE(totaisDoDia(*c, dia(10)), QString("207.50/0.00"));
    QCOMPARE(totaisDoDia(*c, dia(11)), QString("7.00/0.00"));
    // an automatic entry deleted by hand in the cash book is simply written again
    c->transaction([&](db::Transaction &tx) { cashbook::apagaLancamento(tx, p.vendaAVista); });
    acao(*c, [](db::Transaction &tx) { sales::repostaCaixa(tx, dia(10)); });
    QCOMPARE(lancamentos(*c).size(), 5);
    QCOMPARE(totaisDoDia(*c, dia(10)), QString("207.50/0.00"));
    // a day that is gone cannot be posted
    QVERIFY_THROWS_EXCEPTION(app::Recusa, acao(*c, [](db::Transaction &tx) { sales::repostaCaixa(tx, dia(12)); }));
}

void TestCaixaVendas::alteringAnOpenDayThenClosingLeavesOnePair()
{
    auto c = testsupport::freshDatabase(false);
    acao(*c, [](db::Transaction &tx) { sales::abreCaixa(tx, dia(10)); });
    // typed before the day was ever posted, with the automatic description:
    // the day's own entries are known by their keys, so it stays
    digitaNoLivro(*c, dia(10), 2, "VENDA A VISTA", "3");
    soma(*c, dia(10), "50");
    acao(*c, [](db::Transaction &tx) { sales::repostaCaixa(tx, dia(10)); });
    QCOMPARE(caixas(*c).first().left(4), QString("10 N")); // still open
    soma(*c, dia(10), "25", "10");
    acao(*c, [](db::Transaction &tx) { sales::encerraCaixa(tx, dia(10)); });
    QCOMPARE(lancamentos(*c), QStringList({"2 VENDA A VISTA 3.00 10 C", "2 VENDA A VISTA 75.00 10 C",
                                           "4 RECEBIMENTO 10.00 10 C"}));
    QCOMPARE(totaisDoDia(*c, dia(10)), QString("88.00/0.00"));
}

void TestCaixaVendas::daysPostedBeforeTheKeysWereKept()
{
    // a day closed and posted before the keys were kept: its automatic
    // entries are its credits on accounts 2 and 4 with their own descriptions
    auto c = testsupport::freshDatabase(false);
    c->execute("insert into CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) values (:D, 60, 0, 15, 'S')",
               {{"D", dia(10)}});
    const QString insere = "INSERT INTO MOVIMENTO (CD_CONTA,DESCRICAO,VALOR,DATA,DEBITO_CREDITO) "
                           "VALUES (:C, :T, :V, :D, :DC)";
    auto lanca = [&](int conta, const char *t, const char *v, const char *dc) {
        c->execute(insere, {{"C", conta}, {"T", t}, {"V", valor(v).toVariant()}, {"D", dia(10)}, {"DC", dc}});
    };
    lanca(2, "VENDA A VISTA", "60", "C");
    lanca(4, "RECEBIMENTO", "15", "C");
    lanca(2, "VENDA A VISTA ", "1", "D");  // a debit
    lanca(2, "VENDAS DA FEIRA", "9", "C"); // another description
    lanca(3, "VENDA A VISTA", "2", "C");   // another account
    soma(*c, dia(10), "10");
    const sales::Postagem p = acao(*c, [](db::Transaction &tx) { return sales::repostaCaixa(tx, dia(10)); });
    QCOMPARE(lancamentos(*c), QStringList({"2 VENDA A VISTA  1.00 10 D", "2 VENDAS DA FEIRA 9.00 10 C",
                                           "3 VENDA A VISTA 2.00 10 C", "2 VENDA A VISTA 70.00 10 C",
                                           "4 RECEBIMENTO 15.00 10 C"}));
    // from now on the day's entries are known by their keys
    QCOMPARE(caixas(*c), QStringList({QString("10 S 70.00 15.00 %1 %2").arg(p.vendaAVista).arg(p.recebimento)}));
}

QTEST_GUILESS_MAIN(TestCaixaVendas)
#include "test_caixa_vendas.moc"
