// "EMBALAMENTO DE MANTEIGA" driven by keys: the day's packing run typed
// and saved with its bulk-butter line and packed items, re-opened and
// changed, the weight check in exact decimals, the stock warning, the
// chooser without bulk butter and cream, another workstation's packing run
// of the same date, and the window refusing to open without its settings.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "production/frmembalamanteiga.h"
#include "production/frmescolheproduto.h"
#include "production/frmsaidaproducao.h"
#include "production/producao.h"
#include "support/gui.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using production::FrmEmbalaManteiga;
using testsupport::Ambiente;
using testsupport::digitaNoFoco;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// The demo's configuration: butter type 1, bulk butter 3, cream 2.
constexpr int kGranel = 3;
// kMeioQuilo and kQuilo are the two packed products that cadastra inserts, weighing 0.5 and 1 kg a
// unit, so units turn into the weight the window shows: 40 × 0.5 + 20 × 1 = 40 kg.
constexpr int kMeioQuilo = 701;
constexpr int kQuilo = 702;

// Dereferences the parse result unchecked, so it is only for literals that parse, such as the bulk
// stock "100" handed to cadastra.
db::Decimal dec(const QString &texto)
{
    return *db::Decimal::parse(texto);
}

// Inserts both packed products of type 1 with zero stock, then only updates the bulk butter's
// stock, so product 3 must already exist in the database Ambiente prepares.
void cadastra(db::Connection &c, const QString &granel)
{
    c.execute("insert into PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, ESTOQUE_ATUAL, QUANT_DEVOLVIDA, "
              "CD_TIPO_FABRICADOS) values (701, 'MANTEIGA TESTE 500G', 'UN', 0.5, 0, 0, 1)");
    c.execute("insert into PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, ESTOQUE_ATUAL, QUANT_DEVOLVIDA, "
              "CD_TIPO_FABRICADOS) values (702, 'MANTEIGA TESTE 1KG', 'UN', 1, 0, 0, 1)");
    c.execute("update PRODUTO set ESTOQUE_ATUAL = :E where CD_PRODUTO = :P",
              {{"E", dec(granel).toVariant()}, {"P", kGranel}});
}

// Reads ESTOQUE_ATUAL and renders it with two decimals, so stock is compared as text like "60.00"
// or "-30.00".
QString estoque(db::Connection &c, int produto)
{
    return db::Decimal::fromVariant(
               c.execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = :P", {{"P", produto}}).value("ESTOQUE_ATUAL"),
               2)
        .toString();
}

// Types the bulk kilograms and leaves the box.
void digitaGranel(FrmEmbalaManteiga *d, const QString &quilos)
{
    // Select-all before typing so the new kilograms replace what the box already holds, as on
    // re-opening where it shows "40,00"; Return then leaves the box, which is when
    // moreThanInStockOnlyWarns expects the stock warning.
    d->Edit_Granel->setFocus();
    d->Edit_Granel->selectAll();
    testsupport::digita(d->Edit_Granel, quilos);
    tecla(d, Qt::Key_Return);
}

// Types a packed item into the grid: the product chosen, its units, Enter.
QStringList digitaItem(FrmEmbalaManteiga *d, int produto, const QString &unidades)
{
    // Collects the codes the chooser lists before any choice is made, so packingFortyKilos can
    // check which products were offered at all.
    QStringList oferecidos;
    d->Grid_Itens->setFocus();
    // Starts a row only when none is being edited, so a row still open is reused instead of
    // another one being added.
    if (!d->Tb_Itens->isEditing())
        d->Grid_Itens->novaLinha();
    d->Grid_Itens->vaiParaColuna("PRODUTO");
    // The handler must be registered before Space opens the chooser; it locates the wanted product
    // and confirms with OK.
    testsupport::quandoAbrir<production::FrmEscolheProduto>([&](production::FrmEscolheProduto *e) {
        for (int i = 0; i < e->Q_Produto->recordCount(); ++i)
            oferecidos << e->Q_Produto->value(i, "CD_PRODUTO").toString();
        e->Q_Produto->locate("CD_PRODUTO", produto);
        e->Bt_OK->click();
    });
    tecla(d, Qt::Key_Space);
    // QTRY_VERIFY returns from the function it is in on failure, and this function returns a list,
    // so the wait for focus back on the grid runs in its own lambda.
    [&] { QTRY_VERIFY(d->Grid_Itens->temFoco()); }();
    // The first Return leaves the product column, the units go to whatever editor has focus, and
    // the second Return ends the entry.
    tecla(d, Qt::Key_Return);
    digitaNoFoco(unidades);
    tecla(d, Qt::Key_Return);
    return oferecidos;
}

// Opens the window from the menu and runs `acao` on it.
void embala(Ambiente &amb, std::function<void(FrmEmbalaManteiga *)> acao)
{
    // rodou proves the handler ran; without it a window that never opened would let the test pass
    // without checking anything.
    bool rodou = false;
    testsupport::quandoAbrir<FrmEmbalaManteiga>([&](FrmEmbalaManteiga *d) {
        // Waits until this window is the active one so the keys acao sends reach it.
        d->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == d);
        acao(d);
        rodou = true;
        // A window acao left open is closed answering Yes to any message box the close raises, so
        // the next embala starts without it.
        if (d->isVisible()) {
            Mensagens m;
            m.responde(QMessageBox::Yes);
            d->close();
        }
    });
    // The menu action opens the window, which fires the handler registered above.
    amb.menu("Embalamento_de_Manteiga");
    QVERIFY(rodou);
}

// The packing runs as "secondary/units/weight/primary+reused" with their lines and items.
QStringList corridas(db::Connection &c)
{
    // One string per PRODUCAO row in key order: its totals as decimals, then each SAIDA_PRODUCAO
    // line as category:product:quantity and each item as product x quantity, so whole runs compare
    // as text, e.g. "... | S:3:40.00 | 701x40.00 | 702x20.00".
    QStringList l;
    const db::Result r = c.execute("select * from PRODUCAO order by CD_PRODUCAO");
    for (int i = 0; i < r.rowCount(); ++i) {
        const QVariant k = r.value(i, "CD_PRODUCAO");
        QString s = QString("tipo %1 sec %2 un %3 peso %4 prim %5 reap %6 fab %7")
                        .arg(r.value(i, "CD_TIPO_FABRICADOS").toInt())
                        .arg(db::Decimal::fromVariant(r.value(i, "TOTAL_SECUNDARIO")).toString(),
                             db::Decimal::fromVariant(r.value(i, "TOTAL_LANCADO")).toString(),
                             db::Decimal::fromVariant(r.value(i, "PESO")).toString(),
                             db::Decimal::fromVariant(r.value(i, "TOTAL_PRIMARIO")).toString(),
                             db::Decimal::fromVariant(r.value(i, "TOTAL_REAPROVEITADO")).toString(),
                             db::Decimal::fromVariant(r.value(i, "TOTAL_FABRICADO")).toString());
        const db::Result linhas =
            c.execute("select CATEGORIA, CD_PRODUTO, QUANT from SAIDA_PRODUCAO where CD_PRODUCAO = :K", {{"K", k}});
        for (const auto &row : linhas.rows())
            s += QString(" | %1:%2:%3").arg(row[0].toString(), row[1].toString(), db::Decimal::fromVariant(row[2]).toString());
        const db::Result itens = c.execute(
            "select CD_PRODUTO, QUANTIDADE from ITENS_PRODUCAO where CD_PRODUCAO = :K order by CD_PRODUTO", {{"K", k}});
        for (const auto &row : itens.rows())
            s += QString(" | %1x%2").arg(row[0].toString(), db::Decimal::fromVariant(row[1]).toString());
        l << s;
    }
    return l;
}

} // namespace

class TestEmbalamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packingFortyKilos();
    void weightsMustMatch_data();
    void weightsMustMatch();
    void moreThanInStockOnlyWarns();
    void anotherWorkstationPackedTheSameDate();
    void doesNotOpenWithoutItsSettings_data();
    void doesNotOpenWithoutItsSettings();
};

void TestEmbalamento::packingFortyKilos()
{
    Ambiente amb;
    auto &c = amb.conexao();
    // 100 kg of bulk in stock, so packing 40 kg stays under it and raises no warning.
    cadastra(c, "100");
    QStringList oferecidos;
    embala(amb, [&](FrmEmbalaManteiga *d) {
        QCOMPARE(d->windowTitle(), QString("EMBALAMENTO DE MANTEIGA"));
        QCOMPARE(d->Edit_Data->data(), QDate::currentDate());
        QVERIFY(d->Painel_Campos->isEnabled());
        // 40 kg of bulk against 40 × 0.5 + 20 × 1 = 40 kg packed in 60 units, so the weights match
        // and the save shows no message.
        digitaGranel(d, "40");
        oferecidos = digitaItem(d, kMeioQuilo, "40");
        digitaItem(d, kQuilo, "20");
        QCOMPARE(d->lb_TotalUnidades->text(), QString("60"));
        QCOMPARE(d->lb_Peso->text(), QString("40,00"));
        QCOMPARE(corridas(c), QStringList()); // nothing before the save
        Mensagens m;
        // F7 saves; afterwards fields and grid are disabled.
        tecla(d, Qt::Key_F7);
        QCOMPARE(m.quantas(), 0);
        QVERIFY(!d->Painel_Campos->isEnabled());
        QVERIFY(!d->Grid_Itens->isEnabled());
    });
    // neither bulk butter nor cream is offered
    QVERIFY(oferecidos.contains("701") && oferecidos.contains("702"));
    QVERIFY(!oferecidos.contains("2") && !oferecidos.contains("3"));
    // The stored run holds 40 as secondary total and weight, 60 units, the bulk line for product 3
    // and both items; bulk stock falls 100 − 40 = 60 and each pack rises by its units.
    QCOMPARE(corridas(c), QStringList({"tipo 1 sec 40.00 un 60.00 peso 40.00 prim 0.00 reap 0.00 fab 0.00"
                                       " | S:3:40.00 | 701x40.00 | 702x20.00"}));
    QCOMPARE(estoque(c, kGranel), QString("60.00"));
    QCOMPARE(estoque(c, kMeioQuilo), QString("40.00"));
    QCOMPARE(estoque(c, kQuilo), QString("20.00"));

    // re-opened: 45 kg, the pack of 1 kg raised by 5; the bulk moves by 5
    embala(amb, [&](FrmEmbalaManteiga *d) {
        // Re-opening on the same date loads the saved run with its bulk and two items.
        QCOMPARE(d->Edit_Granel->text(), QString("40,00"));
        QCOMPARE(d->Tb_Itens->recordCount(), 2);
        // 45 kg against 40 × 0.5 + 25 × 1 = 45 kg, so the changed run still matches.
        digitaGranel(d, "45");
        d->Grid_Itens->setFocus();
        d->Tb_Itens->locate("CD_PRODUTO", kQuilo);
        d->Grid_Itens->vaiParaColuna("QUANTIDADE");
        digitaNoFoco("25");
        tecla(d, Qt::Key_Return);
        QCOMPARE(d->lb_Peso->text(), QString("45,00"));
        d->Gravar->click();
        QVERIFY(!d->Painel_Campos->isEnabled());
        // choosing the date again opens the saved run for changes
        d->Edit_Data->editor()->setFocus();
        tecla(d, Qt::Key_Return);
        QVERIFY(d->Painel_Campos->isEnabled());
        QCOMPARE(d->Edit_Granel->text(), QString("45,00"));
    });
    // Still one run after the change; bulk stock moves only by the difference, 60 − 5 = 55, and
    // the 1 kg pack goes from 20 to 25.
    QCOMPARE(corridas(c), QStringList({"tipo 1 sec 45.00 un 65.00 peso 45.00 prim 0.00 reap 0.00 fab 0.00"
                                       " | S:3:45.00 | 701x40.00 | 702x25.00"}));
    QCOMPARE(estoque(c, kGranel), QString("55.00"));
    QCOMPARE(estoque(c, kQuilo), QString("25.00"));

    // the production window leaves the packing run out, and lists a
    // butter run that used salt
    c.execute("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, TOTAL_SECUNDARIO, "
              "TOTAL_REAPROVEITADO) values (900, :D, 1, 60, 2, 0)",
              {{"D", QDate::currentDate()}});
    // Run 900 is type 1 with primary and secondary totals; the production window lists it and
    // leaves out the packing run of the same date.
    amb.menu("Saida_para_Producao");
    auto *producao = app::janela<production::FrmSaidaProducao>();
    QCOMPARE(producao->Tb_Producao->recordCount(), 1);
    QCOMPARE(producao->Tb_Producao->value("CD_PRODUCAO").toInt(), 900);
}

void TestEmbalamento::weightsMustMatch_data()
{
    QTest::addColumn<QString>("granel");
    QTest::addColumn<QString>("meios"); // units of 0,5 kg
    QTest::addColumn<QString>("mensagem");
    // Each row is bulk kg, units of 0.5 kg and the expected message; 79 units make 39.5 against
    // 40, and 80 units make exactly 40 against 40,01, so a single cent is refused. Empty, zero or
    // negative bulk, or no item, give the null message instead.
    QTest::newRow("half a kilo short") << "40" << "79" << "A QUANTIDADE A GRANEL TEM QUE SER IGUAL AO PESO FABRICADO! ";
    QTest::newRow("a cent over") << "40,01" << "80" << "A QUANTIDADE A GRANEL TEM QUE SER IGUAL AO PESO FABRICADO! ";
    QTest::newRow("no bulk") << "" << "80" << "QUANTIDADE A GRANEL E TOTAL FABRICADO NÃO PODE SER NULO! ";
    QTest::newRow("zero bulk") << "0" << "80" << "QUANTIDADE A GRANEL E TOTAL FABRICADO NÃO PODE SER NULO! ";
    QTest::newRow("negative bulk") << "-40" << "80" << "QUANTIDADE A GRANEL E TOTAL FABRICADO NÃO PODE SER NULO! ";
    QTest::newRow("nothing packed") << "40" << "" << "QUANTIDADE A GRANEL E TOTAL FABRICADO NÃO PODE SER NULO! ";
}

void TestEmbalamento::weightsMustMatch()
{
    QFETCH(QString, granel);
    QFETCH(QString, meios);
    QFETCH(QString, mensagem);
    Ambiente amb;
    auto &c = amb.conexao();
    cadastra(c, "100");
    embala(amb, [&](FrmEmbalaManteiga *d) {
        digitaGranel(d, granel);
        // With meios empty no item is typed, so the packed total is zero.
        if (!meios.isEmpty())
            digitaItem(d, kMeioQuilo, meios);
        Mensagens m;
        tecla(d, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({mensagem}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        // Exactly one information message, and the run stays editable.
        QVERIFY(d->Painel_Campos->isEnabled()); // still open for changes
    });
    // A refused save writes no run and leaves both stocks as cadastra set them.
    QCOMPARE(corridas(c), QStringList());
    QCOMPARE(estoque(c, kGranel), QString("100.00"));
    QCOMPARE(estoque(c, kMeioQuilo), QString("0.00"));
}

void TestEmbalamento::moreThanInStockOnlyWarns()
{
    Ambiente amb;
    auto &c = amb.conexao();
    // Only 10 kg of bulk in stock against 40 going out.
    cadastra(c, "10");
    QStringList textos;
    embala(amb, [&](FrmEmbalaManteiga *d) {
        Mensagens m;
        digitaGranel(d, "40");
        // The warning appears on leaving the bulk box, before the save, so it is captured here.
        textos = m.textos();
        digitaItem(d, kQuilo, "40");
        tecla(d, Qt::Key_F7);
        // The save adds no second message and goes through, so the warning never blocks.
        QCOMPARE(m.quantas(), 1);
    });
    QCOMPARE(textos, QStringList({"O estoque disponivel da manteiga é menor do que o valor que está saindo para "
                                  "embalar!\n\n                     E S T O Q U E   D A   M A N T E I G A    10 KG"}));
    // 10 − 40 leaves the bulk stock at −30.
    QCOMPARE(estoque(c, kGranel), QString("-30.00"));
    QCOMPARE(estoque(c, kQuilo), QString("40.00"));
}

void TestEmbalamento::anotherWorkstationPackedTheSameDate()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastra(c, "100");
    embala(amb, [&](FrmEmbalaManteiga *d) {
        // 10 kg of bulk packed as 10 × 1 kg, matching.
        digitaGranel(d, "10");
        digitaItem(d, kQuilo, "10");
        // meanwhile another workstation stores the day's packing
        amb.outraConexao()->execute(
            "insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, TOTAL_SECUNDARIO, "
            "TOTAL_REAPROVEITADO, TOTAL_LANCADO, PESO) values (800, :D, 1, 0, 5, 0, 10, 5)",
            {{"D", QDate::currentDate()}});
        Mensagens m;
        // Saved after another connection stored a type-1 run of the same date: refused with one
        // message, fields still enabled.
        tecla(d, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({production::textoOutraEmbalagem()}));
        QVERIFY(d->Painel_Campos->isEnabled());
        // the date loaded again shows that run
        d->Edit_Data->editor()->setFocus();
        // Moving the date away and back reloads, and the window now shows run 800.
        d->Edit_Data->setData(QDate::currentDate().addDays(-1));
        tecla(d, Qt::Key_Return);
        d->Edit_Data->editor()->setFocus();
        d->Edit_Data->setData(QDate::currentDate());
        tecla(d, Qt::Key_Return);
        QCOMPARE(d->Tb_Producao->value("CD_PRODUCAO").toInt(), 800);
    });
    // Only the other workstation's row exists, and bulk stock stays 100 because run 800 was
    // inserted without moving stock.
    QCOMPARE(c.execute("select count(*) as N from PRODUCAO").value("N").toInt(), 1);
    QCOMPARE(estoque(c, kGranel), QString("100.00"));
}

void TestEmbalamento::doesNotOpenWithoutItsSettings_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("rotulo");
    // Each row names a CONFIGURACAO column and the label the error message quotes.
    QTest::newRow("butter type") << "CDTIPOMANT" << "CODIGO TIPO MANTEIGA";
    QTest::newRow("bulk butter") << "CDMANTEIGAGR" << "CODIGO MANTEIGA GRANEL";
    QTest::newRow("cream") << "CDCREME" << "CODIGO CREME";
}

void TestEmbalamento::doesNotOpenWithoutItsSettings()
{
    QFETCH(QString, coluna);
    QFETCH(QString, rotulo);
    Ambiente amb;
    // a column name is not a value: it cannot be a parameter
    amb.conexao().execute(QString("update CONFIGURACAO set %1 = null").arg(coluna));
    // abriu records whether the window appeared; the handler closes it if so.
    bool abriu = false;
    testsupport::quandoAbrir<FrmEmbalaManteiga>([&](FrmEmbalaManteiga *d) {
        abriu = true;
        d->close();
    }, 50);
    Mensagens m;
    amb.menu("Embalamento_de_Manteiga");
    // Waits so a window opening late would still set abriu.
    QTest::qWait(100);
    QVERIFY(!abriu);
    // One critical message naming the missing setting's label.
    QCOMPARE(m.textos(), QStringList({production::textoFaltaConfiguracao(rotulo)}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
}

QTEST_MAIN(TestEmbalamento)
#include "test_embalamento.moc"
