// Production runs, butter packing and cream intake written without a
// window: the stock the database moves for every output line and produced
// item, a run written with its lines and items as one action (its key from
// the database), the save refused when a stock it lowered ended below zero,
// a failure half-way leaving nothing, a second packing run of a date, and
// cream intakes with the stock of cream.

#include "app/rotinas.h"
#include "db/database.h"
#include "db/dataset.h"
#include "production/creme.h"
#include "production/producao.h"
#include "support/testdb.h"

#include <QtTest>

using production::EntradaCreme;

namespace {

const QDate kDia(2024, 5, 20);

// Demo products: 2 cream, 3 bulk butter (type 1), 6 fresh cheese, 7
// mozzarella (type 2), 8 salt (secondary).
constexpr int kCreme = 2;
constexpr int kGranel = 3;
constexpr int kQueijo = 6;
constexpr int kMussarela = 7;
constexpr int kSal = 8;

db::Decimal dec(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

// "stock/returned" of a product.
QString estoque(db::Connection &c, int produto)
{
    const db::Result r = c.execute("select ESTOQUE_ATUAL, QUANT_DEVOLVIDA from PRODUTO where CD_PRODUTO = :P",
                                   {{"P", produto}});
    return db::Decimal::fromVariant(r.value("ESTOQUE_ATUAL"), 2).toString() + "/"
           + db::Decimal::fromVariant(r.value("QUANT_DEVOLVIDA"), 2).toString();
}

void poeEstoque(db::Connection &c, int produto, const char *estoque, const char *devolvida = "0")
{
    c.execute("update PRODUTO set ESTOQUE_ATUAL = :E, QUANT_DEVOLVIDA = :D where CD_PRODUTO = :P",
              {{"E", dec(estoque).toVariant()}, {"D", dec(devolvida).toVariant()}, {"P", produto}});
}

int contagem(db::Connection &c, const char *tabela)
{
    return c.execute(QStringLiteral("select count(*) as N from %1").arg(QLatin1String(tabela))).value("N").toInt();
}

// A run and its lines and items as the production window holds them.
struct Corrida
{
    explicit Corrida(db::Connection *c, const QDate &dia = kDia, int tipoManteiga = 1)
        : producao(c, production::sqlProducoesDoDia()),
          saidas(c, "select * from SAIDA_PRODUCAO where CD_PRODUCAO = :pCDPRODUCAO ORDER BY CD_SAIDA"),
          itens(c, "select * from ITENS_PRODUCAO where CD_PRODUCAO = :pCDPRODUCAO ORDER BY CD_ITENSPRODUZIDOS")
    {
        producao.setParam("PDATA", dia);
        producao.setParam("PCDTIPO", tipoManteiga);
        for (db::Dataset *ds : {&saidas, &itens}) {
            ds->setMaster(&producao, {{"pCDPRODUCAO", "CD_PRODUCAO"}});
            ds->setLinkFields(&producao, {{"CD_PRODUCAO", "CD_PRODUCAO"}});
        }
        producao.open();
    }
    void novaCorrida(int tipo, const QDate &dia = kDia)
    {
        producao.append();
        producao.setValue("DT_PRODUCAO", dia);
        producao.setValue("CD_TIPO_FABRICADOS", tipo);
        producao.post();
    }
    void linha(int produto, const char *categoria, const char *quant)
    {
        saidas.append();
        saidas.setValue("CD_SAIDA", saidas.connection()->execute("EXECUTE PROCEDURE INCREMENTA_SAIDA_PROD").value("CODIGO"));
        saidas.setValue("CD_PRODUTO", produto);
        saidas.setValue("CATEGORIA", categoria);
        saidas.setValue("QUANT", dec(quant).toVariant());
        saidas.post();
    }
    void item(int produto, const char *quantidade)
    {
        itens.append();
        itens.setValue("CD_ITENSPRODUZIDOS",
                       itens.connection()->execute("EXECUTE PROCEDURE INCREMENTA_ITENS_PROD").value("CODIGO"));
        itens.setValue("CD_PRODUTO", produto);
        itens.setValue("QUANTIDADE", dec(quantidade).toVariant());
        itens.post();
    }
    // The save as the window runs it; the refusal's text, empty when stored.
    QString grava()
    {
        try {
            production::gravaDatasets(*producao.connection(), {&producao, &saidas, &itens},
                                      [&](db::Transaction &tx) { production::gravaProducao(tx, producao, saidas, itens); });
        } catch (const app::Recusa &r) {
            return r.texto();
        } catch (const db::Error &e) {
            return e.userText();
        }
        return {};
    }

    db::Dataset producao;
    db::Dataset saidas;
    db::Dataset itens;
};

} // namespace

class TestProducao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAndItemsMoveTheirStock();
    void runWrittenWithItsLinesAndItems();
    void stockLoweredBelowZeroRefusesTheSave_data();
    void stockLoweredBelowZeroRefusesTheSave();
    void failureHalfWayLeavesNothing();
    void quantitiesNotAboveZeroRefused_data();
    void quantitiesNotAboveZeroRefused();
    void secondPackingRunOfADate();
    void packingAndProductionRunsToldApart();
    void creamIntakes();
    void creamRefusals();
};

void TestProducao::linesAndItemsMoveTheirStock()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "100", "10");
    poeEstoque(*c, kSal, "50");
    poeEstoque(*c, kGranel, "0");
    c->execute("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS) values (900, :D, 1)", {{"D", kDia}});
    auto linha = [&](int saida, int produto, const char *cat, const char *q) {
        c->execute("insert into SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, CATEGORIA, QUANT) "
                   "values (:S, 900, :P, :C, :Q)",
                   {{"S", saida}, {"P", produto}, {"C", QString::fromLatin1(cat)}, {"Q", dec(q).toVariant()}});
    };
    linha(1, kCreme, "P", "30");
    linha(2, kSal, "S", "2.5");
    linha(3, kCreme, "R", "4");
    QCOMPARE(estoque(*c, kCreme), QString("70.00/6.00"));
    QCOMPARE(estoque(*c, kSal), QString("47.50/0.00"));

    // an altered line gives the old quantity back where it came from and
    // takes the new one from its new product and column
    c->execute("update SAIDA_PRODUCAO set QUANT = 25 where CD_SAIDA = 1");
    QCOMPARE(estoque(*c, kCreme), QString("75.00/6.00"));
    c->execute("update SAIDA_PRODUCAO set CATEGORIA = 'R', QUANT = 5 where CD_SAIDA = 1");
    QCOMPARE(estoque(*c, kCreme), QString("100.00/1.00"));
    c->execute("update SAIDA_PRODUCAO set CATEGORIA = 'S', CD_PRODUTO = :P where CD_SAIDA = 1", {{"P", kSal}});
    QCOMPARE(estoque(*c, kCreme), QString("100.00/6.00"));
    QCOMPARE(estoque(*c, kSal), QString("42.50/0.00"));
    c->execute("delete from SAIDA_PRODUCAO where CD_SAIDA = 2");
    QCOMPARE(estoque(*c, kSal), QString("45.00/0.00"));

    // produced items raise the stock of what was made
    c->execute("insert into ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
               "values (1, 900, :P, 12)",
               {{"P", kGranel}});
    QCOMPARE(estoque(*c, kGranel), QString("12.00/0.00"));
    c->execute("update ITENS_PRODUCAO set QUANTIDADE = 10.5 where CD_ITENSPRODUZIDOS = 1");
    QCOMPARE(estoque(*c, kGranel), QString("10.50/0.00"));

    // deleting the run deletes its lines and items, and their stock comes back
    c->execute("delete from PRODUCAO where CD_PRODUCAO = 900");
    QCOMPARE(contagem(*c, "SAIDA_PRODUCAO"), 0);
    QCOMPARE(contagem(*c, "ITENS_PRODUCAO"), 0);
    QCOMPARE(estoque(*c, kCreme), QString("100.00/10.00"));
    QCOMPARE(estoque(*c, kSal), QString("50.00/0.00"));
    QCOMPARE(estoque(*c, kGranel), QString("0.00/0.00"));

    // a line or item of a product that is not there is refused
    c->execute("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS) values (901, :D, 1)", {{"D", kDia}});
    QVERIFY_THROWS_EXCEPTION(db::Error, c->execute("insert into SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, "
                                                  "CATEGORIA, QUANT) values (9, 901, 999, 'P', 1)"));
    QVERIFY_THROWS_EXCEPTION(db::Error, c->execute("insert into ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, "
                                                  "CD_PRODUTO, QUANTIDADE) values (9, 901, 999, 1)"));
}

void TestProducao::runWrittenWithItsLinesAndItems()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "100");
    poeEstoque(*c, kSal, "50");
    poeEstoque(*c, kGranel, "0");
    c->execute("alter sequence GEN_PRODUCAO restart with 40");
    Corrida r(c.get());
    r.novaCorrida(1);
    r.linha(kCreme, "P", "80");
    r.linha(kSal, "S", "1.5");
    r.item(kGranel, "35");
    QCOMPARE(r.grava(), QString());
    // the run's key from its sequence, in the run, its lines and its items
    QCOMPARE(r.producao.value("CD_PRODUCAO").toInt(), 41);
    QCOMPARE(c->execute("select count(*) as N from SAIDA_PRODUCAO where CD_PRODUCAO = 41").value("N").toInt(), 2);
    QCOMPARE(c->execute("select CD_PRODUCAO from ITENS_PRODUCAO").value("CD_PRODUCAO").toInt(), 41);
    QCOMPARE(estoque(*c, kCreme), QString("20.00/0.00"));
    QCOMPARE(estoque(*c, kSal), QString("48.50/0.00"));
    QCOMPARE(estoque(*c, kGranel), QString("35.00/0.00"));
    QVERIFY(!r.producao.hasPendingChanges() && !r.saidas.hasPendingChanges() && !r.itens.hasPendingChanges());

    // the next save writes only what changed: cream lowered, salt gone
    r.saidas.first();
    r.saidas.edit();
    r.saidas.setValue("QUANT", dec("60").toVariant());
    r.saidas.post();
    r.saidas.last();
    r.saidas.remove();
    QCOMPARE(r.grava(), QString());
    QCOMPARE(estoque(*c, kCreme), QString("40.00/0.00"));
    QCOMPARE(estoque(*c, kSal), QString("50.00/0.00"));
    QCOMPARE(contagem(*c, "PRODUCAO"), 1);
}

void TestProducao::stockLoweredBelowZeroRefusesTheSave_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("guardada");  // the line stored before ("" none)
    QTest::addColumn<QString>("nova");      // its quantity in the save
    QTest::addColumn<QString>("vendida");   // taken by another workstation before the save
    QTest::addColumn<QString>("recusa");    // "" stored
    QTest::addColumn<QString>("final");     // "stock/returned" of the cream afterwards
    // the cream starts with 10 in stock and 10 returned
    QTest::newRow("new line, stock enough") << "P" << "" << "10" << "0" << "" << "0.00/10.00";
    QTest::newRow("new line, taken meanwhile") << "P" << "" << "8" << "5" << "5" << "5.00/10.00";
    QTest::newRow("raised past what is left") << "P" << "8" << "15" << "0" << "10" << "2.00/10.00";
    QTest::newRow("lowered while below zero") << "P" << "8" << "3" << "7" << "" << "0.00/10.00";
    QTest::newRow("returned goods, taken meanwhile") << "R" << "" << "6" << "5" << "5" << "10.00/5.00";
}

void TestProducao::stockLoweredBelowZeroRefusesTheSave()
{
    QFETCH(QString, categoria);
    QFETCH(QString, guardada);
    QFETCH(QString, nova);
    QFETCH(QString, vendida);
    QFETCH(QString, recusa);
    QFETCH(QString, final);
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "10", "10");
    Corrida r(c.get());
    r.novaCorrida(2);
    if (!guardada.isEmpty()) {
        r.linha(kCreme, qPrintable(categoria), qPrintable(guardada));
        QCOMPARE(r.grava(), QString());
    }
    if (r.saidas.isEmpty()) {
        r.linha(kCreme, qPrintable(categoria), qPrintable(nova));
    } else {
        r.saidas.edit();
        r.saidas.setValue("QUANT", dec(qPrintable(nova)).toVariant());
        r.saidas.post();
    }
    // another workstation takes from the same stock before the save
    auto outra = db::Connection::open(c->databaseName());
    outra->execute(QStringLiteral("update PRODUTO set %1 = %1 - :Q where CD_PRODUTO = :P")
                       .arg(categoria == "R" ? "QUANT_DEVOLVIDA" : "ESTOQUE_ATUAL"),
                   {{"Q", dec(qPrintable(vendida)).toVariant()}, {"P", kCreme}});
    const QString texto = r.grava();
    QCOMPARE(texto, recusa.isEmpty() ? QString()
                                     : "Quantidade Insufuciente em estoque!\nDisponível = " + recusa + "\nCREME DE LEITE");
    QCOMPARE(estoque(*c, kCreme), final);
    // refused: the line stays pending as typed, nothing of the save stored
    QCOMPARE(r.saidas.hasPendingChanges(), !recusa.isEmpty());
    if (!recusa.isEmpty())
        QCOMPARE(db::Decimal::fromVariant(r.saidas.value("QUANT"), 2), dec(qPrintable(nova)).rescaled(2));
}

// A line or an item of a quantity not above zero would move the stock the
// other way (an item of -50 taking 50 from what it made): the action
// refuses it, whatever window sends it, and stores nothing.
void TestProducao::quantitiesNotAboveZeroRefused_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("recusa"); // the product named
    QTest::newRow("item of -50") << "10" << "-50" << "QUEIJO MINAS FRESCAL";
    QTest::newRow("item of 0") << "10" << "0" << "QUEIJO MINAS FRESCAL";
    QTest::newRow("line of -10") << "-10" << "5" << "CREME DE LEITE";
}

void TestProducao::quantitiesNotAboveZeroRefused()
{
    QFETCH(QString, linha);
    QFETCH(QString, item);
    QFETCH(QString, recusa);
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "100");
    poeEstoque(*c, kQueijo, "100");
    Corrida r(c.get());
    r.novaCorrida(2);
    r.linha(kCreme, "P", qPrintable(linha));
    r.item(kQueijo, qPrintable(item));
    QCOMPARE(r.grava(), production::textoQuantidadeNaoPositiva(recusa));
    QCOMPARE(contagem(*c, "PRODUCAO"), 0);
    QCOMPARE(estoque(*c, kCreme), QString("100.00/0.00"));
    QCOMPARE(estoque(*c, kQueijo), QString("100.00/0.00"));
}

void TestProducao::failureHalfWayLeavesNothing()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "100");
    poeEstoque(*c, kGranel, "0");
    // the database refuses an item of 13, after the run and its lines were written
    c->executeImmediate("CREATE EXCEPTION E_TESTE 'item recusado pelo teste'");
    c->executeImmediate("CREATE TRIGGER TESTE_RECUSA FOR ITENS_PRODUCAO ACTIVE BEFORE INSERT AS "
                        "BEGIN IF (NEW.QUANTIDADE = 13) THEN EXCEPTION E_TESTE; END");
    Corrida r(c.get());
    r.novaCorrida(1);
    r.linha(kCreme, "P", "40");
    r.item(kGranel, "13");
    QCOMPARE(r.grava(), QString("item recusado pelo teste"));
    QCOMPARE(contagem(*c, "PRODUCAO"), 0);
    QCOMPARE(contagem(*c, "SAIDA_PRODUCAO"), 0);
    QCOMPARE(estoque(*c, kCreme), QString("100.00/0.00"));
    QVERIFY(r.producao.value("CD_PRODUCAO").isNull()); // what the write returned was forgotten

    // everything stayed pending: corrected, it is written whole
    r.itens.edit();
    r.itens.setValue("QUANTIDADE", 12);
    r.itens.post();
    QCOMPARE(r.grava(), QString());
    QCOMPARE(contagem(*c, "PRODUCAO"), 1);
    QCOMPARE(contagem(*c, "SAIDA_PRODUCAO"), 1);
    QCOMPARE(estoque(*c, kCreme), QString("60.00/0.00"));
    QCOMPARE(estoque(*c, kGranel), QString("12.00/0.00"));
}

void TestProducao::secondPackingRunOfADate()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kGranel, "100");
    auto embala = [&](const QList<int> &vistas) -> QString {
        Corrida r(c.get());
        r.novaCorrida(1);
        r.producao.edit();
        r.producao.setValue("TOTAL_PRIMARIO", 0);
        r.producao.setValue("TOTAL_REAPROVEITADO", 0);
        r.producao.setValue("TOTAL_SECUNDARIO", 10);
        r.producao.post();
        r.linha(kGranel, "S", "10");
        try {
            production::gravaDatasets(*c, {&r.producao, &r.saidas, &r.itens}, [&](db::Transaction &tx) {
                production::gravaEmbalagem(tx, r.producao, r.saidas, r.itens, kDia, 1, kGranel, vistas);
            });
        } catch (const app::Recusa &e) {
            return e.texto();
        }
        return QString::number(r.producao.value("CD_PRODUCAO").toInt());
    };
    const QString primeira = embala({});
    QVERIFY(primeira.toInt() > 0);
    // stored by another workstation since this one loaded the date
    QCOMPARE(embala({}), production::textoOutraEmbalagem());
    QCOMPARE(estoque(*c, kGranel), QString("90.00/0.00"));
    // a workstation that had seen it may store its own
    QVERIFY(embala({primeira.toInt()}).toInt() > primeira.toInt());
    QCOMPARE(estoque(*c, kGranel), QString("80.00/0.00"));
}

void TestProducao::packingAndProductionRunsToldApart()
{
    auto c = testsupport::freshDatabase(true);
    const int corridas[][4] = {
        // type, primary, secondary, reused
        {1, 0, 40, 0}, // packing
        {1, 60, 2, 0}, // butter made with salt
        {1, 0, 0, 0},  // butter run not typed yet
        {1, 0, 3, 1},  // butter from returned goods and salt
        {2, 0, 5, 0},  // cheese with secondary inputs only
    };
    int k = 1;
    for (const auto &cr : corridas)
        c->execute("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                   "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO) values (:K, :D, :T, :P, :S, :R)",
                   {{"K", k++}, {"D", kDia}, {"T", cr[0]}, {"P", cr[1]}, {"S", cr[2]}, {"R", cr[3]}});
    auto lista = [&](const QString &sql, const QVariant &tipo) {
        QStringList ks;
        const db::Result r = c->execute(sql, {{"PDATA", kDia}, {"PCDTIPO", tipo}});
        for (const auto &row : r.rows())
            ks << row[0].toString();
        return ks.join(' ');
    };
    const QString embalagens = "SELECT CD_PRODUCAO FROM PRODUCAO WHERE DT_PRODUCAO = :PDATA AND "
                               + production::condicaoEmbalagem() + " ORDER BY CD_PRODUCAO";
    QCOMPARE(lista(production::sqlProducoesDoDia(), 1), QString("2 3 4 5"));
    QCOMPARE(lista(embalagens, 1), QString("1"));
    // no butter type configured: every run is production
    QCOMPARE(lista(production::sqlProducoesDoDia(), production::parametroTipo(std::nullopt)), QString("1 2 3 4 5"));
}

void TestProducao::creamIntakes()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "0");
    auto faz = [&](auto &&acao) { return c->transaction([&](db::Transaction &tx) { return acao(tx); }); };
    const int k1 = faz([&](db::Transaction &tx) { return production::gravaEntradaCreme(tx, kCreme, {kDia, dec("120.5")}); });
    const int k2 = faz([&](db::Transaction &tx) { return production::gravaEntradaCreme(tx, kCreme, {kDia, dec("100")}); });
    QVERIFY(k1 > 0 && k2 > k1);
    QCOMPARE(estoque(*c, kCreme), QString("220.50/0.00"));

    // altered from 100 to 80, and to another date: the stock loses 20
    faz([&](db::Transaction &tx) {
        production::alteraEntradaCreme(tx, kCreme, k2, {kDia.addDays(1), dec("80")});
        return 0;
    });
    QCOMPARE(estoque(*c, kCreme), QString("200.50/0.00"));
    QCOMPARE(c->execute("select DTENTRADA from ENTRADA_CREME where CD_ENTRADACREME = :K", {{"K", k2}})
                 .value("DTENTRADA")
                 .toDate(),
             kDia.addDays(1));

    // the weight the row holds counts, not one remembered: another
    // workstation corrected it to 90 (and the stock with it)
    c->execute("update ENTRADA_CREME set PESO = 90 where CD_ENTRADACREME = :K", {{"K", k2}});
    c->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 10 where CD_PRODUTO = :P", {{"P", kCreme}});
    faz([&](db::Transaction &tx) {
        production::alteraEntradaCreme(tx, kCreme, k2, {kDia, dec("70")});
        return 0;
    });
    QCOMPARE(estoque(*c, kCreme), QString("190.50/0.00"));
    faz([&](db::Transaction &tx) {
        production::apagaEntradaCreme(tx, kCreme, k2);
        return 0;
    });
    QCOMPARE(estoque(*c, kCreme), QString("120.50/0.00"));
    QCOMPARE(contagem(*c, "ENTRADA_CREME"), 1);
}

void TestProducao::creamRefusals()
{
    auto c = testsupport::freshDatabase(true);
    poeEstoque(*c, kCreme, "50");
    const int k = c->transaction(
        [&](db::Transaction &tx) { return production::gravaEntradaCreme(tx, kCreme, {kDia, dec("50")}); });
    const struct
    {
        const char *nome;
        std::function<void(db::Transaction &)> acao;
        QString texto;
    } casos[] = {
        {"no weight", [&](db::Transaction &tx) { production::gravaEntradaCreme(tx, kCreme, {kDia, dec("0")}); },
         production::textoCamposCreme()},
        {"negative weight",
         [&](db::Transaction &tx) { production::alteraEntradaCreme(tx, kCreme, k, {kDia, dec("-5")}); },
         production::textoCamposCreme()},
        {"no date", [&](db::Transaction &tx) { production::gravaEntradaCreme(tx, kCreme, {QDate(), dec("5")}); },
         production::textoCamposCreme()},
        {"cream product not registered",
         [&](db::Transaction &tx) { production::gravaEntradaCreme(tx, 999, {kDia, dec("5")}); },
         "Produto não cadastrado: o estoque não foi alterado."},
        {"intake gone", [&](db::Transaction &tx) { production::apagaEntradaCreme(tx, kCreme, k + 100); },
         app::textoAlteradoEmOutraEstacao()},
    };
    for (const auto &caso : casos) {
        QString texto;
        try {
            c->transaction(caso.acao);
        } catch (const app::Recusa &r) {
            texto = r.texto();
        }
        QVERIFY2(texto == caso.texto, caso.nome);
        QCOMPARE(contagem(*c, "ENTRADA_CREME"), 1);
        QCOMPARE(estoque(*c, kCreme), QString("100.00/0.00"));
    }
}

QTEST_GUILESS_MAIN(TestProducao)
#include "test_producao.moc"
