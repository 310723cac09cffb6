// The menu opens windows through their registrations, and the rules some
// items check before opening.

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/regras_pendentes.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// A window for the registration tests.
class JanelaTeste : public app::Janela
{
    Q_OBJECT

public:
    JanelaTeste() { setObjectName("JanelaTeste"); }
};

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRuleRunsBeforeOpeningAndMayRefuse();
    void salesNeedAnOpenCashDayReadAfresh();
    void chequeValuesStartAfreshOnlyForANewWindow();
};

void TestMenu::aRuleRunsBeforeOpeningAndMayRefuse()
{
    Ambiente amb;
    QList<bool> vistas; // what the rule was told on each click
    bool deixa = false;
    {
        app::RegistroJanela<JanelaTeste> registro("ItemDeTeste", [&](bool aberta) {
            vistas << aberta;
            return deixa;
        });
        amb.principal().abreItem("ItemDeTeste"); // refused: nothing opens
        QVERIFY(!app::janela<JanelaTeste>());
        deixa = true;
        amb.principal().abreItem("ItemDeTeste");
        QVERIFY(app::janela<JanelaTeste>());
        amb.principal().abreItem("ItemDeTeste"); // open already: to the front
        QCOMPARE(vistas, QList<bool>({false, false, true}));
        QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 1);
        app::janela<JanelaTeste>()->close();
    }
    QVERIFY(!app::acaoDoItem("ItemDeTeste")); // the registration ended with its object
}

void TestMenu::salesNeedAnOpenCashDayReadAfresh()
{
    Ambiente amb;
    QVERIFY(!app::DataCaixa.isValid());
    // a day opened after start-up (by another workstation) is seen at the click
    amb.outraConexao()->execute("insert into CAIXA (DATA, LANCADO) values ('2026-03-02', 'N')");
    {
        Mensagens m;
        amb.menu("Vendas_");
        QVERIFY(!m.textos().contains("Não Existe Caixa Aberto"));
        QCOMPARE(app::DataCaixa, QDate(2026, 3, 2));
    }
    amb.principal().areaJanelas()->closeAllSubWindows();
    // once it is closed, nothing opens
    amb.outraConexao()->execute("update CAIXA set LANCADO = 'S'");
    Mensagens m;
    amb.menu("Vendas_");
    QCOMPARE(m.textos(), QStringList({"Não Existe Caixa Aberto"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 0);
    QVERIFY(!app::DataCaixa.isValid());
}

void TestMenu::chequeValuesStartAfreshOnlyForANewWindow()
{
    Ambiente amb;
    // clicked while the window is closed: a free entry
    app::ChequePagamento = 7;
    app::ChequeCliente = 3;
    app::ChequeValor = db::Decimal(1000, 2);
    app::ChequeData = QDate(2026, 1, 5);
    {
        Mensagens m;
        amb.menu("Lancar_Cheque");
    }
    QCOMPARE(app::ChequePagamento, 0);
    QCOMPARE(app::ChequeCliente, 0);
    QCOMPARE(app::ChequeValor, db::Decimal(0, 2));
    QCOMPARE(app::ChequeData, QDate::currentDate());
    // clicked while it is open: what a sale handed it stays
    app::ChequePagamento = 9;
    app::ChequeValor = db::Decimal(250, 2);
    QVERIFY(app::pendente::chequeAvulso(true));
    QCOMPARE(app::ChequePagamento, 9);
    QCOMPARE(app::ChequeValor, db::Decimal(250, 2));
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
