// The supplier's statement without a window, on the road of the payment
// sheet of 15 March: every row with its balance for each supplier; its
// figures beside the sheet's lines, the slips and the milk intake report of
// the same period; what is still to pay beside the next sheet built at the
// individual prices (and nothing left once it is posted); a sheet that
// rounds its credit once; the balance carried into a later period; a
// supplier that does not exist.

#include "db/dataset.h"
#include "suppliers/estrada_folha.h"
#include "suppliers/extrato.h"
#include "suppliers/fichasfolha.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/impressaofolha.h"
#include "suppliers/relentradaleite.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QtTest>

using namespace estrada;
using suppliers::Extrato;
using suppliers::LancamentoExtrato;
using suppliers::LinhaExtrato;

namespace {

const QDate kInicio(2026, 3, 1);
const QDate kFim(2026, 3, 31);

QString d(const db::Decimal &v)
{
    return v.toString();
}

QString d(const std::optional<db::Decimal> &v)
{
    return v ? v->toString() : QString();
}

// A row as "day history [litres kind @price] situation +credit -debit =balance".
QString linha(const LinhaExtrato &l)
{
    QString s = l.dia.toString("dd/MM") + u' ' + l.historico;
    if (l.litrosBom || l.litrosAcido)
        s += u' ' + d(l.litrosBom ? l.litrosBom : l.litrosAcido) + u'@' + d(l.preco).remove(QRegularExpression("\\.?0+$"));
    if (!l.situacao().isEmpty())
        s += u' ' + l.situacao();
    if (!l.credito.isZero())
        s += " +" + d(l.credito);
    if (!l.debito.isZero() || l.liquidoFolha)
        s += " -" + d(l.debito);
    return s + " =" + d(l.saldo);
}

QStringList linhas(const Extrato &e)
{
    QStringList out;
    for (const LinhaExtrato &l : e.linhas)
        out << linha(l);
    return out;
}

void acao(db::Connection &c, const std::function<void(db::Transaction &)> &f)
{
    c.transaction([&](db::Transaction &tx) { f(tx); });
}

// The sheet of 15 March built at the individual prices and posted, milk and
// products.
void pagaFolha(db::Connection &c, const QDate &data = kFolha)
{
    acao(c, [&](db::Transaction &tx) { suppliers::criaFolha(tx, data); });
    acao(c, [&](db::Transaction &tx) { suppliers::montaFolha(tx, data, true); });
    acao(c, [&](db::Transaction &tx) { suppliers::lancaLeite(tx, data, data.addDays(1)); });
    acao(c, [&](db::Transaction &tx) { suppliers::lancaProdutos(tx, data); });
}

// The window's view of the sheet, as its slips read it.
suppliers::FolhaNaTela naTela(db::Dataset &linhas, const QDate &data)
{
    suppliers::FolhaNaTela f;
    f.lado = suppliers::LadoFolha::Leite;
    f.data = data;
    f.lancada = true;
    f.linhas = &linhas;
    return f;
}

} // namespace

class TestExtrato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowWithItsBalance_data();
    void everyRowWithItsBalance();
    void besideTheSheetTheSlipsAndTheMilkReport();
    void stillToPayIsWhatTheNextSheetPays();
    void aSheetThatRoundsOnceIsAdjusted();
    void balanceCarriedIntoALaterPeriod();
    void unknownSupplierOrEmptyPeriod();
};

void TestExtrato::everyRowWithItsBalance_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QString>("mes"); // litres good, acid, credit, debit, balance
    QTest::newRow("ANTONIO: milk of both kinds, a voucher settled and one open, milk after the sheet")
        << 1
        << QStringList{"01/03 LEITE BOM 100.50@2.2 15/03/2026 +221.10 =221.10",
                       "05/03 VALE 15/03/2026 -40.00 =181.10",
                       "10/03 LEITE BOM 50.00@2.2 15/03/2026 +110.00 =291.10",
                       "10/03 LEITE ÁCIDO 20.00@1 15/03/2026 +20.00 =311.10",
                       "15/03 FOLHA DE LEITE (CRÉDITO 351,10 - HAVER 40,00) -311.10 =0.00",
                       "16/03 LEITE BOM 30.00@2.2 A PAGAR +66.00 =66.00",
                       "20/03 VALE EM ABERTO -25.00 =41.00"}
        << "180.50 20.00 417.10 376.10 41.00";
    QTest::newRow("BENEDITO: vouchers beyond the milk, a negative net")
        << 2
        << QStringList{"08/03 VALE 15/03/2026 -50.00 =-50.00", "12/03 LEITE BOM 10.00@2.1 15/03/2026 +21.00 =-29.00",
                       "14/03 VALE 15/03/2026 -30.00 =-59.00",
                       "15/03 FOLHA DE LEITE (CRÉDITO 21,00 - HAVER 80,00) --59.00 =0.00"}
        << "10.00 0.00 21.00 21.00 0.00";
    QTest::newRow("CICERO: purchases only, one after the sheet")
        << 3
        << QStringList{"11/03 COMPRA QUEIJO 15/03/2026 +60.00 =60.00",
                       "15/03 FOLHA DE PRODUTOS (CRÉDITO 60,00 - HAVER 0,00) -60.00 =0.00",
                       "18/03 COMPRA QUEIJO A PAGAR +20.00 =20.00"}
        << "0.00 0.00 80.00 60.00 20.00";
    QTest::newRow("DORIVAL: milk and a purchase, both sides of the sheet")
        << 4
        << QStringList{"02/03 LEITE BOM 80.00@2.25 15/03/2026 +180.00 =180.00",
                       "03/03 VALE 15/03/2026 -15.00 =165.00",
                       "09/03 COMPRA QUEIJO 15/03/2026 +35.50 =200.50",
                       "15/03 FOLHA DE LEITE (CRÉDITO 180,00 - HAVER 15,00) -165.00 =35.50",
                       "15/03 FOLHA DE PRODUTOS (CRÉDITO 35,50 - HAVER 0,00) -35.50 =0.00"}
        << "80.00 0.00 215.50 215.50 0.00";
}

void TestExtrato::everyRowWithItsBalance()
{
    QFETCH(int, fornecedor);
    QFETCH(QStringList, esperado);
    QFETCH(QString, mes);
    auto c = testsupport::freshDatabase();
    prepara(*c);
    pagaFolha(*c);

    const Extrato e = suppliers::leExtrato(*c, fornecedor, kInicio, kFim);
    QCOMPARE(linhas(e), esperado);
    QCOMPARE(d(e.saldoInicial), QString("0.00"));
    QCOMPARE(e.meses.size(), size_t(1));
    const suppliers::MesExtrato &m = e.meses[0];
    QCOMPARE(m.mes, kInicio);
    QCOMPARE(QStringList({d(m.litrosBom), d(m.litrosAcido), d(m.credito), d(m.debito), d(m.saldo)}).join(u' '), mes);
    QCOMPARE(d(e.saldoFinal), d(m.saldo));
    QCOMPARE(d(e.credito), d(m.credito));
    QCOMPARE(d(e.debito), d(m.debito));

    // the list: the opening balance, the rows, the month's totals
    const reports::Rows grade = suppliers::extratoNaGrade(e);
    QCOMPARE(grade.count(), esperado.size() + 2);
    QCOMPARE(grade.value(0, "HISTORICO").toString(), QString("SALDO ANTERIOR"));
    QCOMPARE(grade.value(0, "TIPO").toString(), QString("S"));
    QCOMPARE(grade.value(grade.count() - 1, "HISTORICO").toString(), QString("TOTAL DE MARÇO/2026"));
    QCOMPARE(db::Decimal::fromVariant(grade.value(grade.count() - 1, "SALDO")).toString(), d(m.saldo));
}

void TestExtrato::besideTheSheetTheSlipsAndTheMilkReport()
{
    auto c = testsupport::freshDatabase();
    prepara(*c);
    pagaFolha(*c);

    db::Dataset lista(c.get(), "SELECT * FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO ORDER BY NOME");
    lista.setParam("PDTPAGAMENTO", kFolha);
    lista.open();
    const suppliers::FolhaNaTela folha = naTela(lista, kFolha);
    // the milk report of the sheet's period at both prices: good milk at the
    // suppliers' own price, acid milk at the general acid price, as the
    // sheet paid them
    auto relatorio = [&](bool individual) {
        suppliers::FiltroEntradaLeite f{kInicio, kFolha, {}, individual};
        return c->execute(suppliers::sqlEntradaLeite(individual), f.parametros());
    };
    const db::Result individual = relatorio(true), geral = relatorio(false);

    int conferidas = 0;
    for (int i = 0; i < lista.recordCount(); ++i) {
        const int fornecedor = lista.value(i, "CD_FORNECEDOR").toInt();
        const Extrato e = suppliers::leExtrato(*c, fornecedor, kInicio, kFolha);
        // the sheet's line and the slip: credit, haver and net
        const suppliers::FichaLeite ficha =
            c->snapshot([&](db::Transaction &tx) { return suppliers::leFichaLeite(tx, folha, i); });
        std::vector<const LinhaExtrato *> entregas;
        const LinhaExtrato *folhaDeLeite = nullptr;
        for (const LinhaExtrato &l : e.linhas) {
            if (l.tipo == LancamentoExtrato::Entrega && l.folha == kFolha)
                entregas.push_back(&l);
            if (l.tipo == LancamentoExtrato::FolhaLeite)
                folhaDeLeite = &l;
        }
        if (dinheiro(lista.value(i, "TOTALCREDITO")) == "0.00" && dinheiro(lista.value(i, "TOTALHAVER")) == "0.00") {
            QVERIFY(!folhaDeLeite); // products only
            continue;
        }
        QVERIFY(folhaDeLeite);
        QCOMPARE(d(folhaDeLeite->creditoFolha), dinheiro(lista.value(i, "TOTALCREDITO")));
        QCOMPARE(d(folhaDeLeite->haverFolha), dinheiro(lista.value(i, "TOTALHAVER")));
        QCOMPARE(d(folhaDeLeite->liquidoFolha), dinheiro(lista.value(i, "LIQUIDO")));
        QCOMPARE(d(folhaDeLeite->creditoFolha), dinheiro(ficha.linha.credito));
        QCOMPARE(d(folhaDeLeite->haverFolha), dinheiro(ficha.linha.haver));
        QCOMPARE(d(folhaDeLeite->liquidoFolha), dinheiro(ficha.linha.liquido));
        QCOMPARE(d(folhaDeLeite->debito), dinheiro(ficha.linha.liquido));

        // each delivery the slip prints, with its litres and value, is a
        // row of the statement (one per kind of milk)
        QStringList naFicha, noExtrato;
        for (const suppliers::EntregaDaFicha &f : ficha.entregas) {
            if (!db::Decimal::fromVariant(f.litrosBom).isZero())
                naFicha << f.dia.toString("dd/MM") + " B " + dinheiro(f.litrosBom) + " " + d(f.valorBom);
            if (!db::Decimal::fromVariant(f.litrosAcido).isZero())
                naFicha << f.dia.toString("dd/MM") + " A " + dinheiro(f.litrosAcido) + " " + d(f.valorAcido);
        }
        for (const LinhaExtrato *l : entregas)
            noExtrato << l->dia.toString("dd/MM") + (l->litrosBom ? " B " : " A ")
                             + d(l->litrosBom ? l->litrosBom : l->litrosAcido) + " " + d(l->credito);
        QCOMPARE(noExtrato, naFicha);

        // the milk report: the litres of each day, the good milk's value at
        // the individual prices, the acid milk's at the general ones
        QStringList noRelatorio, doExtrato;
        for (int r = 0; r < individual.rowCount(); ++r) {
            if (individual.value(r, "CD_FORNECEDOR").toInt() != fornecedor)
                continue;
            noRelatorio << individual.value(r, "DTENTRADA").toDate().toString("dd/MM") + " "
                               + dinheiro(individual.value(r, "QBOM")) + " " + dinheiro(individual.value(r, "TOTBOM"))
                               + " " + dinheiro(geral.value(r, "QACIDO")) + " "
                               + dinheiro(geral.value(r, "TOTACIDO"));
        }
        QMap<QDate, QList<db::Decimal>> porDia;
        for (const LinhaExtrato *l : entregas) {
            auto &v = porDia[l->dia];
            if (v.isEmpty())
                v = {db::Decimal(0, 2), db::Decimal(0, 2), db::Decimal(0, 2), db::Decimal(0, 2)};
            const int k = l->litrosBom ? 0 : 2;
            v[k] += l->litrosBom ? *l->litrosBom : *l->litrosAcido;
            v[k + 1] += l->credito;
        }
        for (auto it = porDia.cbegin(); it != porDia.cend(); ++it)
            doExtrato << it.key().toString("dd/MM") + " " + d(it.value()[0]) + " " + d(it.value()[1]) + " "
                             + d(it.value()[2]) + " " + d(it.value()[3]);
        QCOMPARE(doExtrato, noRelatorio);
        ++conferidas;
    }
    QCOMPARE(conferidas, 3);
}

void TestExtrato::stillToPayIsWhatTheNextSheetPays()
{
    auto c = testsupport::freshDatabase();
    prepara(*c);
    pagaFolha(*c);
    const QDate proxima(2026, 3, 31);
    acao(*c, [&](db::Transaction &tx) { suppliers::criaFolha(tx, proxima); });
    acao(*c, [&](db::Transaction &tx) { suppliers::montaFolha(tx, proxima, true); });
    // what the statement says he is owed is the net of the sheet being
    // built, milk and products (a sheet being built pays nothing yet)
    for (int fornecedor = 1; fornecedor <= 4; ++fornecedor) {
        const Extrato e = suppliers::leExtrato(*c, fornecedor, kInicio, proxima);
        const auto l = c->execute("SELECT LIQUIDO, LIQUIDOPRODUTOS FROM PAGAMENTO_FORNECEDOR "
                                  "WHERE DATAFOLHA = :D AND CD_FORNECEDOR = :F",
                                  {{"D", proxima}, {"F", fornecedor}});
        const db::Decimal liquido = db::Decimal::fromVariant(l.value("LIQUIDO"), 2)
                                    + db::Decimal::fromVariant(l.value("LIQUIDOPRODUTOS"), 2);
        QCOMPARE(d(e.saldoFinal), d(liquido));
    }
    QCOMPARE(d(suppliers::leExtrato(*c, 1, kInicio, proxima).saldoFinal), QString("41.00"));

    // once posted, nothing is left, and what was to pay shows its sheet
    acao(*c, [&](db::Transaction &tx) { suppliers::lancaLeite(tx, proxima, proxima); });
    acao(*c, [&](db::Transaction &tx) { suppliers::lancaProdutos(tx, proxima); });
    for (int fornecedor = 1; fornecedor <= 4; ++fornecedor)
        QCOMPARE(d(suppliers::leExtrato(*c, fornecedor, kInicio, proxima).saldoFinal), QString("0.00"));
    const Extrato antonio = suppliers::leExtrato(*c, 1, QDate(2026, 3, 16), proxima);
    QCOMPARE(linhas(antonio), (QStringList{"16/03 LEITE BOM 30.00@2.2 31/03/2026 +66.00 =66.00",
                                           "20/03 VALE 31/03/2026 -25.00 =41.00",
                                           "31/03 FOLHA DE LEITE (CRÉDITO 66,00 - HAVER 25,00) -41.00 =0.00"}));
}

void TestExtrato::aSheetThatRoundsOnceIsAdjusted()
{
    auto c = testsupport::freshDatabase();
    prepara(*c);
    c->execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) "
               "VALUES (5, 'EVARISTO', 2.35, 0, 'S')");
    for (const char *dia : {"2026-03-02", "2026-03-03", "2026-03-04"})
        leite(*c, 5, dia, 10.25, 0);
    pagaFolha(*c);
    // three deliveries of 24,0875 each, to the cent 24,09 (as the slip
    // prints them); the sheet credits 30,75 litres at once: 72,26
    const Extrato e = suppliers::leExtrato(*c, 5, kInicio, kFim);
    QCOMPARE(linhas(e), (QStringList{"02/03 LEITE BOM 10.25@2.35 15/03/2026 +24.09 =24.09",
                                     "03/03 LEITE BOM 10.25@2.35 15/03/2026 +24.09 =48.18",
                                     "04/03 LEITE BOM 10.25@2.35 15/03/2026 +24.09 =72.27",
                                     "15/03 FOLHA DE LEITE (CRÉDITO 72,26 - HAVER 0,00) -72.26 =0.01",
                                     "15/03 AJUSTE DA FOLHA DE 15/03/2026 -0.01 =0.00"}));
    QCOMPARE(linha(*c, "EVARISTO"), QString("EVARISTO 30.75+0.00 @2.350/1.000 C72.26 H0.00 L72.26 | P0.00 H0.00 L0.00"));
}

void TestExtrato::balanceCarriedIntoALaterPeriod()
{
    auto c = testsupport::freshDatabase();
    prepara(*c);
    pagaFolha(*c);
    // from the 16th: what came before is the opening balance
    const Extrato e = suppliers::leExtrato(*c, 1, QDate(2026, 3, 10), QDate(2026, 3, 16));
    QCOMPARE(d(e.saldoInicial), QString("181.10"));
    QCOMPARE(linhas(e), (QStringList{"10/03 LEITE BOM 50.00@2.2 15/03/2026 +110.00 =291.10",
                                     "10/03 LEITE ÁCIDO 20.00@1 15/03/2026 +20.00 =311.10",
                                     "15/03 FOLHA DE LEITE (CRÉDITO 351,10 - HAVER 40,00) -311.10 =0.00",
                                     "16/03 LEITE BOM 30.00@2.2 A PAGAR +66.00 =66.00"}));
    QCOMPARE(d(e.saldoFinal), QString("66.00"));
    // a period over two months: each month its totals
    leite(*c, 1, "2026-04-02", 10, 0);
    const Extrato dois = suppliers::leExtrato(*c, 1, QDate(2026, 3, 16), QDate(2026, 4, 30));
    QCOMPARE(dois.meses.size(), size_t(2));
    QCOMPARE(d(dois.meses[0].saldo), QString("41.00"));
    QCOMPARE(d(dois.meses[1].credito), QString("22.00"));
    QCOMPARE(d(dois.meses[1].saldo), QString("63.00"));
    const reports::Rows grade = suppliers::extratoNaGrade(dois);
    QStringList totais;
    for (int i = 0; i < grade.count(); ++i) {
        if (grade.value(i, "TIPO").toString() == "T")
            totais << grade.value(i, "HISTORICO").toString();
    }
    QCOMPARE(totais, (QStringList{"TOTAL DE MARÇO/2026", "TOTAL DE ABRIL/2026"}));
}

void TestExtrato::unknownSupplierOrEmptyPeriod()
{
    auto c = testsupport::freshDatabase();
    prepara(*c);
    const Extrato nenhum = suppliers::leExtrato(*c, 99, kInicio, kFim);
    QVERIFY(nenhum.nome.isEmpty());
    QVERIFY(nenhum.linhas.empty());
    // an end before the start: nothing in the period
    const Extrato vazio = suppliers::leExtrato(*c, 1, kFim, kInicio);
    QCOMPARE(vazio.nome, QString("ANTONIO"));
    QVERIFY(vazio.linhas.empty());
    QCOMPARE(d(vazio.saldoFinal), QString("0.00"));
}

QTEST_GUILESS_MAIN(TestExtrato)
#include "test_extrato.moc"
