// An action refuses a value its column cannot hold under the name the
// window gives the field, with the most the field takes, whatever sent the
// value; the database's names (a parameter's, "Valor numérico fora do
// limite") never reach the user, and nothing is stored. A running total
// (stock, balances, a day's sums) never passes what its column declares:
// the action that would push it past is refused, naming it.

#include "app/recusa.h"
#include "cashbook/lancamentos.h"
#include "db/database.h"
#include "production/compras.h"
#include "production/creme.h"
#include "suppliers/entregas.h"
#include "db/upgrade.h"
#include "sales/dados.h"
#include "suppliers/vales.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

namespace {

// This fixed day is the one the cash refusals name, "10/03/2026".
const QDate kDia(2026, 3, 10);
// The largest value shown in every refusal: thirteen integer digits and two decimals.
const QString kMaior = "9.999.999.999.999,99";

// The optional is dereferenced unchecked, so only literals that parse may be passed.
db::Decimal d(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

QString acima(const QString &campo)
{
    return "Valor acima do limite do campo " + campo + ".\nO maior valor aceito é " + kMaior + ".";
}

using Acao = std::function<void(db::Transaction &)>;

// What is there before the action that pushes a running total past its
// limit, and that action.
using Preparo = std::function<Acao(db::Connection &)>;

// This is 0.99 below kMaior. Adding 10 gives 10000000000009.00, which is past the limit.
const QString kQuaseNoLimite = "9999999999999.00";

// A purchase of one unit, changed as asked.
Acao compra(const std::function<void(production::CompraProduto &)> &muda)
{
    // A purchase of one unit at 1, valid until muda changes one of its values.
    production::CompraProduto c{kDia, 4, 8, d("1"), d("1"), d("1")};
    muda(c);
    // The purchase is captured by value, so each data row carries its own copy into the
    // transaction.
    return [c](db::Transaction &tx) { production::gravaCompra(tx, c); };
}

// A sale of the day, its day's sums or its customer's debit already near
// the limit (set by `quase`).
Preparo venda(const char *forma, const char *quase)
{
    // This preparation runs on the bare connection. Only the returned action runs inside the
    // transaction the test opens.
    return [forma, quase](db::Connection &c) -> Acao {
        dados::dia(c, kDia);
        // The %1 in quase takes kQuaseNoLimite, e.g. "UPDATE CLIENTE SET DEBITO = 9999999999999.00
        // WHERE CD_CLIENTE = 1".
        c.execute(QString::fromLatin1(quase).arg(kQuaseNoLimite));
        const sales::Venda v = dados::venda(c, kDia, forma, 1);
        return [v](db::Transaction &tx) { sales::gravaVenda(tx, v); };
    };
}

} // namespace

// Declaring these metatypes lets the std::function types serve as QTest columns and be read with
// QFETCH.
Q_DECLARE_METATYPE(Acao)
Q_DECLARE_METATYPE(Preparo)

class TestLimitesDasAcoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusalNamesTheField_data();
    void refusalNamesTheField();
    void runningTotalsStopAtTheirLimit_data();
    void runningTotalsStopAtTheirLimit();
};

void TestLimitesDasAcoes::refusalNamesTheField_data()
{
    QTest::addColumn<Acao>("acao");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("tabela"); // where nothing was stored
    const auto livroCaixa = [](const QString &descricao, const char *valor) {
        const cashbook::Lancamento l{3, descricao, d(valor)};
        return Acao([l](db::Transaction &tx) { cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, l); });
    };
    // Thirty-one characters, one more than the thirty the refusal states.
    QTest::newRow("cash book: DESCRIÇÃO") << livroCaixa(QString(31, u'X'), "10")
                                         << "O campo DESCRIÇÃO aceita até 30 caracteres." << "MOVIMENTO";
    // 10000000000000 has fourteen integer digits, one more than kMaior allows.
    QTest::newRow("cash book: VALOR") << livroCaixa("DESPESA", "10000000000000") << acima("VALOR") << "MOVIMENTO";
    // Sixteen integer digits, far past the thirteen allowed.
    const suppliers::EntregaLeite e{1, kDia, true, d("9999999999999999.99")};
    QTest::newRow("milk: QUANTIDADE") << Acao([e](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); })
                                      << acima("QUANTIDADE") << "ENTRADA_PRODUTO";
    QTest::newRow("cream: QUANTIDADE CREME")
        << Acao([](db::Transaction &tx) { production::gravaEntradaCreme(tx, 2, {kDia, d("10000000000000")}); })
        << acima("QUANTIDADE CREME") << "ENTRADA_CREME";
    QTest::newRow("purchase: QUANTIDADE(UN)")
        << compra([](production::CompraProduto &c) { c.quantidade = d("10000000000000"); })
        << acima("QUANTIDADE(UN)") << "ENTRADA_PRODUTO";
    // Each value set here is within kMaior. The refusal must fall on TOTAL A PAGAR, which no field
    // of the purchase sets directly.
    QTest::newRow("purchase: TOTAL A PAGAR")
        << compra([](production::CompraProduto &c) { c.totalKg = c.valorKg = d("9999999999999.99"); })
        << acima("TOTAL A PAGAR") << "ENTRADA_PRODUTO";
}

void TestLimitesDasAcoes::refusalNamesTheField()
{
    QFETCH(Acao, acao);
    QFETCH(QString, recusa);
    QFETCH(QString, tabela);
    // A fresh database per row, so the table count starts at 0.
    auto c = testsupport::freshDatabase(true);
    QString texto;
    // A Recusa and a db::Error both end as the user's text, so a row passes whichever layer stops
    // the value. An action that succeeds leaves texto empty and fails the compare.
    try {
        c->transaction(acao);
    } catch (const app::Recusa &r) {
        texto = r.texto();
    } catch (const db::Error &e) {
        texto = e.userText();
    }
    QCOMPARE(texto, recusa);
    // A count of zero shows that the refused transaction left nothing behind in the table the
    // action writes.
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM " + tabela).value("N").toInt(), 0);
}

void TestLimitesDasAcoes::runningTotalsStopAtTheirLimit_data()
{
    QTest::addColumn<Preparo>("prepara");
    QTest::addColumn<bool>("v1"); // an office database upgraded from release 1.0.0
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("total"); // a statement reading the total, unchanged by the refused action
    const QString limite = "\nO maior valor aceito é " + kMaior + ".";
    // With cheio, a first delivery of 9999999999999.99 is committed, and the second, equal
    // delivery pushes the stock past the limit. Without cheio, only the action's delivery is
    // stored, so the refusal rests on what the opened database already holds.
    const auto leite = [](bool cheio) {
        return Preparo([cheio](db::Connection &c) -> Acao {
            const suppliers::EntregaLeite e{1, QDate(2026, 3, 30), true, d("9999999999999.99")};
            if (cheio) // the first delivery fills the stock to the limit
                c.transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); });
            // The second delivery is the first one's day, quality and litres under supplier 2.
            return [e](db::Transaction &tx) { suppliers::gravaEntrega(tx, {2, e.dia, e.bom, e.litros}); };
        });
    };
    QTest::newRow("milk stock") << leite(true) << false << "O ESTOQUE de LEITE passaria do limite." + limite
                                << "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 1";
    QTest::newRow("milk stock, office database upgraded from release 1.0.0")
        << leite(false) << true << "O ESTOQUE de LEITE passaria do limite." + limite
        << "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 1";
    QTest::newRow("customer's debit") << venda("NT", "UPDATE CLIENTE SET DEBITO = %1 WHERE CD_CLIENTE = 1") << false
                                      << "O DÉBITO de MERCEARIA CENTRAL passaria do limite." + limite
                                      << "SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1";
    QTest::newRow("supplier's debit")
        << Preparo([](db::Connection &c) -> Acao {
               // The debit is set to kQuaseNoLimite. The vale of 10 would bring it to
               // 10000000000009.00.
               c.execute("UPDATE FORNECEDOR SET TOTAL_DEBITO = " + kQuaseNoLimite + " WHERE CD_FORNECEDOR = 1");
               return [](db::Transaction &tx) { suppliers::lancaVale(tx, {1, d("10")}, kDia, kDia); };
           })
        << false << "O DÉBITO de JOSE APARECIDO DA SILVA passaria do limite." + limite
        << "SELECT TOTAL_DEBITO FROM FORNECEDOR WHERE CD_FORNECEDOR = 1";
    QTest::newRow("cash day's sales") << venda("DI", "UPDATE CAIXA SET VENDAAVISTA = %1") << false
                                      << "O total de VENDA A VISTA do caixa de 10/03/2026 passaria do limite." + limite
                                      << "SELECT VENDAAVISTA FROM CAIXA";
    QTest::newRow("cash book's day")
        << Preparo([](db::Connection &c) -> Acao {
               // The first entry is committed in its own transaction, so the day's total is stored
               // before the action runs.
               c.transaction([&](db::Transaction &tx) {
                   cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito,
                                             {3, "DESPESA", d(qPrintable(kQuaseNoLimite))});
               });
               return [](db::Transaction &tx) {
                   cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, {3, "DESPESA", d("10")});
               };
           })
        << false << "O TOTAL DÉBITO do caixa geral de 10/03/2026 passaria do limite." + limite
        << "SELECT TOTDEBITO FROM SALDOCAIXA";
}

void TestLimitesDasAcoes::runningTotalsStopAtTheirLimit()
{
    QFETCH(Preparo, prepara);
    QFETCH(bool, v1);
    QFETCH(QString, recusa);
    QFETCH(QString, total);
    // The old file is upgraded with applySteps before anything is prepared, so the action meets
    // the current schema.
    auto c = v1 ? db::Connection::open(testsupport::versionOneDatabasePath()) : testsupport::freshDatabase(true);
    if (v1)
        db::schema::applySteps(*c);
    const Acao acao = prepara(*c);
    // The total is read before the action and joined with ';', so several rows compare as one
    // string after the refusal.
    const QString antes = dados::linhas(*c, total).join(';');
    QString texto;
    try {
        c->transaction(acao);
    } catch (const app::Recusa &r) {
        texto = r.texto();
    } catch (const db::Error &e) {
        texto = e.userText();
    }
    QCOMPARE(texto, recusa);
    QCOMPARE(dados::linhas(*c, total).join(';'), antes);
}

// No window is opened here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLimitesDasAcoes)
#include "test_limites_das_acoes.moc"
