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

const QDate kDia(2026, 3, 10);
const QString kMaior = "9.999.999.999.999,99";

db::Decimal d(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

QString acima(const QString &campo)
{
    return "Valor acima do limite do campo " + campo + ".\nO maior valor aceito é " + kMaior + ".";
}

using Acao = std::function<void(db::Transaction &)>;

// The actions with a value each, by the name of the case.
Acao acao(const QString &caso)
{
    if (caso.startsWith("livro caixa")) {
        const bool longa = caso.endsWith("DESCRIÇÃO");
        const cashbook::Lancamento l{3, longa ? QString(31, u'X') : QString("DESPESA"),
                                     longa ? d("10") : d("10000000000000")};
        return [l](db::Transaction &tx) { cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, l); };
    }
    if (caso == "leite") {
        suppliers::EntregaLeite e{1, kDia, true, d("9999999999999999.99")};
        return [e](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); };
    }
    if (caso == "creme")
        return [](db::Transaction &tx) { production::gravaEntradaCreme(tx, 2, {kDia, d("10000000000000")}); };
    production::CompraProduto c{kDia, 4, 8, d("1"), d("1"), d("1")};
    if (caso == "compra: QUANTIDADE(UN)")
        c.quantidade = d("10000000000000");
    else if (caso == "compra: TOTAL A PAGAR")
        c.totalKg = c.valorKg = d("9999999999999.99");
    return [c](db::Transaction &tx) { production::gravaCompra(tx, c); };
}

} // namespace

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
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("tabela"); // where nothing was stored
    QTest::newRow("cash book: DESCRIÇÃO") << "livro caixa: DESCRIÇÃO"
                                         << "O campo DESCRIÇÃO aceita até 30 caracteres." << "MOVIMENTO";
    QTest::newRow("cash book: VALOR") << "livro caixa: VALOR" << acima("VALOR") << "MOVIMENTO";
    QTest::newRow("milk: QUANTIDADE") << "leite" << acima("QUANTIDADE") << "ENTRADA_PRODUTO";
    QTest::newRow("cream: QUANTIDADE CREME") << "creme" << acima("QUANTIDADE CREME") << "ENTRADA_CREME";
    QTest::newRow("purchase: QUANTIDADE(UN)") << "compra: QUANTIDADE(UN)" << acima("QUANTIDADE(UN)")
                                              << "ENTRADA_PRODUTO";
    QTest::newRow("purchase: TOTAL A PAGAR") << "compra: TOTAL A PAGAR" << acima("TOTAL A PAGAR")
                                             << "ENTRADA_PRODUTO";
}

void TestLimitesDasAcoes::refusalNamesTheField()
{
    QFETCH(QString, caso);
    QFETCH(QString, recusa);
    QFETCH(QString, tabela);
    auto c = testsupport::freshDatabase(true);
    QString texto;
    try {
        c->transaction(acao(caso));
    } catch (const app::Recusa &r) {
        texto = r.texto();
    } catch (const db::Error &e) {
        texto = e.userText();
    }
    QCOMPARE(texto, recusa);
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM " + tabela).value("N").toInt(), 0);
}

void TestLimitesDasAcoes::runningTotalsStopAtTheirLimit_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("total"); // a statement reading the total, unchanged by the refused action
    const QString limite = "\nO maior valor aceito é " + kMaior + ".";
    QTest::newRow("milk stock") << "leite" << "O ESTOQUE de LEITE passaria do limite." + limite
                                << "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 1";
    QTest::newRow("milk stock, office database upgraded from release 1.0.0")
        << "leite v1" << "O ESTOQUE de LEITE passaria do limite." + limite
        << "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 1";
    QTest::newRow("customer's debit") << "nota" << "O DÉBITO de MERCEARIA CENTRAL passaria do limite." + limite
                                      << "SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = 1";
    QTest::newRow("supplier's debit") << "vale" << "O DÉBITO de JOSE APARECIDO DA SILVA passaria do limite." + limite
                                      << "SELECT TOTAL_DEBITO FROM FORNECEDOR WHERE CD_FORNECEDOR = 1";
    QTest::newRow("cash day's sales") << "venda"
                                      << "O total de VENDA A VISTA do caixa de 10/03/2026 passaria do limite." + limite
                                      << "SELECT VENDAAVISTA FROM CAIXA";
    QTest::newRow("cash book's day") << "livro caixa"
                                     << "O TOTAL DÉBITO do caixa geral de 10/03/2026 passaria do limite." + limite
                                     << "SELECT TOTDEBITO FROM SALDOCAIXA";
}

void TestLimitesDasAcoes::runningTotalsStopAtTheirLimit()
{
    QFETCH(QString, caso);
    QFETCH(QString, recusa);
    QFETCH(QString, total);
    const bool v1 = caso.endsWith(" v1");
    auto c = v1 ? db::Connection::open(testsupport::versionOneDatabasePath()) : testsupport::freshDatabase(true);
    if (v1)
        db::schema::applySteps(*c);
    const QString quaseNoLimite = "9999999999999.00";
    Acao acao;
    if (caso.startsWith("leite")) {
        const suppliers::EntregaLeite e{1, QDate(2026, 3, 30), true, d("9999999999999.99")};
        if (!v1) // the first delivery fills the stock to the limit
            c->transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); });
        acao = [e](db::Transaction &tx) { suppliers::gravaEntrega(tx, {2, e.dia, e.bom, e.litros}); };
    } else if (caso == "nota" || caso == "venda") {
        dados::dia(*c, kDia);
        if (caso == "nota")
            c->execute("UPDATE CLIENTE SET DEBITO = " + quaseNoLimite + " WHERE CD_CLIENTE = 1");
        else
            c->execute("UPDATE CAIXA SET VENDAAVISTA = " + quaseNoLimite);
        const sales::Venda v = dados::venda(*c, kDia, caso == "nota" ? "NT" : "DI", 1);
        acao = [v](db::Transaction &tx) { sales::gravaVenda(tx, v); };
    } else if (caso == "vale") {
        c->execute("UPDATE FORNECEDOR SET TOTAL_DEBITO = " + quaseNoLimite + " WHERE CD_FORNECEDOR = 1");
        acao = [](db::Transaction &tx) { suppliers::lancaVale(tx, {1, d("10")}, kDia, kDia); };
    } else {
        c->transaction([&](db::Transaction &tx) {
            cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, {3, "DESPESA", d(qPrintable(quaseNoLimite))});
        });
        acao = [](db::Transaction &tx) {
            cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, {3, "DESPESA", d("10")});
        };
    }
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

QTEST_GUILESS_MAIN(TestLimitesDasAcoes)
#include "test_limites_das_acoes.moc"
