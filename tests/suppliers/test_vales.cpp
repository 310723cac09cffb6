// Voucher writes without a window: which payment sheets hold a reversal
// back, and every refusal of issuing, reversing and correcting leaving the
// vouchers, the cash book and the debits as they were.

#include "app/rotinas.h"
#include "db/database.h"
#include "suppliers/vales.h"
#include "support/testdb.h"

#include <QtTest>

namespace {

const QDate kDia(2024, 5, 20);

// Vouchers, cash rows and debits, as one text to compare before and after.
QString estado(db::Connection &c)
{
    QStringList partes;
    for (const char *sql : {"select CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, PAGO from ADIANTAMENTO "
                            "order by 1",
                            "select CD_MOVIMENTO, DESCRICAO, VALOR, DEBITO_CREDITO from MOVIMENTO order by 1",
                            "select CD_FORNECEDOR, TOTAL_DEBITO from FORNECEDOR order by 1"}) {
        const db::Result r = c.execute(QString::fromLatin1(sql));
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList campos;
            for (const QVariant &v : r.row(i))
                campos << v.toString();
            partes << campos.join('|');
        }
    }
    return partes.join('\n');
}

} // namespace

class TestVales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetsThatHoldAReversalBack_data();
    void sheetsThatHoldAReversalBack();
    void refusals_data();
    void refusals();
};

void TestVales::sheetsThatHoldAReversalBack_data()
{
    QTest::addColumn<int>("diasDaFolha"); // the sheet's date after the voucher's
    QTest::addColumn<QString>("lancada");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("recusado");
    QTest::newRow("ticked, sheet being built after it") << 10 << "N" << "S" << true;
    QTest::newRow("ticked, sheet being built on its date") << 0 << "N" << "S" << true;
    QTest::newRow("ticked, sheet being built before it") << -1 << "N" << "S" << false;
    QTest::newRow("ticked, sheet posted after it") << 10 << "S" << "S" << false;
    QTest::newRow("unticked, sheet being built after it") << 10 << "N" << "N" << false;
}

void TestVales::sheetsThatHoldAReversalBack()
{
    QFETCH(int, diasDaFolha);
    QFETCH(QString, lancada);
    QFETCH(QString, acao);
    QFETCH(bool, recusado);
    auto c = testsupport::freshDatabase(true);
    const int vale = c->transaction([&](db::Transaction &tx) {
        return suppliers::lancaVale(tx, {1, db::Decimal(4000, 2)}, kDia, kDia);
    });
    const QDate folha = kDia.addDays(diasDaFolha);
    c->execute("insert into FOLHAPGTO (DATA, FOLHALANCADA, LANCAR) values (:D, :L, 'S')", {{"D", folha}, {"L", lancada}});
    c->execute("update ADIANTAMENTO set ACAO = :A", {{"A", acao}});
    const QString antes = estado(*c);
    QString texto;
    try {
        c->transaction([&](db::Transaction &tx) { suppliers::estornaVale(tx, vale, kDia); });
    } catch (const app::Recusa &r) {
        texto = r.texto();
    }
    if (recusado) {
        QCOMPARE(texto, suppliers::textoValeNaFolha(folha));
        QCOMPARE(estado(*c), antes);
        return;
    }
    QCOMPARE(texto, QString());
    QCOMPARE(c->execute("select count(*) as N from ADIANTAMENTO").value("N").toInt(), 0);
    QCOMPARE(db::Decimal::fromVariant(c->execute("select TOTAL_DEBITO from FORNECEDOR where CD_FORNECEDOR = 1")
                                          .value("TOTAL_DEBITO"), 2),
             db::Decimal(0, 2));
}

void TestVales::refusals_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("campo");
    QTest::newRow("issue, supplier gone") << "lanca 99" << app::textoAlteradoEmOutraEstacao() << "";
    QTest::newRow("issue, marked without a date") << "marcados sem-data" << suppliers::textoSemData() << "";
    QTest::newRow("reverse, settled") << "estorna pago" << suppliers::textoValeFechado() << "";
    QTest::newRow("reverse, gone") << "estorna apagado" << suppliers::textoValeFechado() << "";
    QTest::newRow("correct, settled") << "corrige pago" << suppliers::textoValeFechado() << "";
    QTest::newRow("correct, gone") << "corrige apagado" << suppliers::textoValeFechado() << "";
    QTest::newRow("correct, no date") << "corrige sem-data" << suppliers::textoDataVaziaVale() << "DTVALE";
}

void TestVales::refusals()
{
    QFETCH(QString, acao);
    QFETCH(QString, texto);
    QFETCH(QString, campo);
    auto c = testsupport::freshDatabase(true);
    const auto lanca = [&](int fornecedor) {
        return c->transaction([&](db::Transaction &tx) {
            return suppliers::lancaVale(tx, {fornecedor, db::Decimal(1000, 2)}, kDia);
        });
    };
    const int aberto = lanca(1);
    const int pago = lanca(2);
    const int apagado = lanca(3);
    c->execute("update ADIANTAMENTO set PAGO = 'S' where CD_ADIANTAMENTO = :K", {{"K", pago}});
    c->transaction([&](db::Transaction &tx) { suppliers::estornaVale(tx, apagado); });
    const QString antes = estado(*c);

    const QString verbo = acao.section(' ', 0, 0), caso = acao.section(' ', 1);
    const int chave = caso == "pago" ? pago : caso == "apagado" ? apagado : aberto;
    try {
        c->transaction([&](db::Transaction &tx) {
            if (verbo == "lanca")
                suppliers::lancaVale(tx, {caso.toInt(), db::Decimal(500, 2)}, kDia);
            else if (verbo == "marcados")
                suppliers::lancaValesMarcados(tx, {{1, db::Decimal(500, 2)}}, QDate());
            else if (verbo == "estorna")
                suppliers::estornaVale(tx, chave);
            else
                suppliers::corrigeVale(tx, chave, "NOVA", caso == "sem-data" ? QDate() : kDia.addDays(1));
        });
        QFAIL("not refused");
    } catch (const app::Recusa &r) {
        QCOMPARE(r.texto(), texto);
        QCOMPARE(r.campo(), campo);
    }
    QCOMPARE(estado(*c), antes);
}

QTEST_MAIN(TestVales)
#include "test_vales.moc"
