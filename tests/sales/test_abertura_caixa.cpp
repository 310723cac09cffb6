// The sales cash days window driven as its user drives it: the days listed
// (the last 60 and the open one), a new day opened from the date picked,
// the context menu's closing and altering, the sums posted as the database
// holds them when the action runs, and the late-sale window's hook.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "sales/frmchamapedido.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using sales::FrmChamaPedido;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

QDate diasAtras(int n)
{
    return QDate::currentDate().addDays(-n);
}

void caixa(db::Connection &c, const QDate &dia, const char *lancado, const char *avista = "0", const char *recebimento = "0")
{
    c.execute("insert into CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) values (:D, :A, 0, :R, :L)",
              {{"D", dia},
               {"A", db::Decimal::parse(QString(avista))->toVariant()},
               {"R", db::Decimal::parse(QString(recebimento))->toVariant()},
               {"L", lancado}});
}

// The days the window lists, newest first.
QList<QDate> listados(FrmChamaPedido *w)
{
    QList<QDate> dias;
    for (int i = 0; i < w->Tb_Caixa->recordCount(); ++i)
        dias << w->Tb_Caixa->value(i, "DATA").toDate();
    return dias;
}

// "account value" of the day's automatic credits.
QStringList postados(db::Connection &c, const QDate &dia)
{
    const db::Result r = c.execute("select CD_CONTA, VALOR from MOVIMENTO where DATA = :D order by CD_MOVIMENTO",
                                   {{"D", dia}});
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QString("%1 %2").arg(r.value(i, "CD_CONTA").toInt()).arg(
            db::Decimal::fromVariant(r.value(i, "VALOR"), 2).toString());
    return linhas;
}

FrmChamaPedido *abre(Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<FrmChamaPedido>(); });
    amb.menu("Abrir_Encerrar_Caixa");
    return app::janela<FrmChamaPedido>();
}

bool seleciona(FrmChamaPedido *w, const QDate &dia)
{
    return w->Tb_Caixa->locate("DATA", dia);
}

} // namespace

class TestAberturaCaixa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowAndItsDays();
    void openingADay();
    void closingADay();
    void closingRefusedForADayClosedElsewhere();
    void alteringWithoutTheLateSaleWindow();
    void alteringThroughTheLateSaleWindow();
};

void TestAberturaCaixa::theWindowAndItsDays()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Abertura/Fechamento Caixa"));
    QCOMPARE(w->Label_Titulo->text(), QString("Abertura/Fechamento de Caixa"));
    QVERIFY(!w->maximizada());
    // a small window in the middle of the main window's area
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub);
    const QPoint meio = amb.principal().areaJanelas()->viewport()->rect().center();
    QVERIFY((sub->geometry().center() - meio).manhattanLength() <= 2);
    QStringList titulos;
    for (int i = 0; i < w->Grid_Caixa->modelo()->columnCount(); ++i)
        titulos << w->Grid_Caixa->modelo()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titulos, QStringList({"DATA", "RECEBIMENTO", "VENDA A PRAZO", "VENDA A VISTA", "ENCERRADO"}));
    // no days: nothing to close or alter
    QVERIFY(!w->Encerrar_Este_Caixa->isEnabled());
    QVERIFY(!w->Alterar_Este_Caixa->isEnabled());
    w->close();

    // the last 60 days (not the day exactly 60 days back), and the open day
    // however old it is
    caixa(c, diasAtras(90), "N");
    caixa(c, diasAtras(60), "S");
    caixa(c, diasAtras(59), "S", "12.5");
    caixa(c, diasAtras(2), "S");
    w = abre(amb);
    QCOMPARE(listados(w), QList<QDate>({diasAtras(2), diasAtras(59), diasAtras(90)}));
    const int encerrado = w->Grid_Caixa->modelo()->columnOf("LANCADO");
    QCOMPARE(w->Grid_Caixa->modelo()->data(w->Grid_Caixa->modelo()->index(1, encerrado), Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    QCOMPARE(w->Grid_Caixa->modelo()->data(w->Grid_Caixa->modelo()->index(2, encerrado), Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
    // closing only for the open day; altering for any
    QVERIFY(seleciona(w, diasAtras(59)));
    QVERIFY(!w->Encerrar_Este_Caixa->isEnabled());
    QVERIFY(w->Alterar_Este_Caixa->isEnabled());
    QVERIFY(seleciona(w, diasAtras(90)));
    QVERIFY(w->Encerrar_Este_Caixa->isEnabled());
    QVERIFY(w->Alterar_Este_Caixa->isEnabled());
    w->close();
}

void TestAberturaCaixa::openingADay()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    auto *w = abre(amb);
    QVERIFY(!w->bt_Iniciar->isEnabled()); // until a date is picked
    {
        Mensagens m;
        testsupport::digita(w->EDIT_DATA->editor(), "3");
        QVERIFY(w->bt_Iniciar->isEnabled());
        w->bt_Iniciar->click(); // no date that can be read
        QCOMPARE(m.textos(), QStringList({"Escolha a data do caixa!"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(listados(w), QList<QDate>());

    const QDate hoje = QDate::currentDate();
    w->EDIT_DATA->setData(hoje);
    w->bt_Iniciar->click();
    QCOMPARE(listados(w), QList<QDate>({hoje}));
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("N"));
    QCOMPARE(app::DataCaixa, hoje); // the sale window's day follows
    // a second open day, and a date that has a day, are refused
    for (const QDate &dia : {hoje.addDays(1), hoje}) {
        Mensagens m;
        w->EDIT_DATA->setData(dia);
        w->bt_Iniciar->click();
        QCOMPARE(m.textos(), QStringList({"Existe um Caixa Aberto, ou Existe um caixa na data escolhida!"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(c.execute("select count(*) as N from CAIXA").value("N").toInt(), 1);
    w->close();
}

void TestAberturaCaixa::closingADay()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const QDate dia = diasAtras(1);
    caixa(c, dia, "N", "100", "20");
    auto *w = abre(amb);
    QVERIFY(seleciona(w, dia));
    // a sale of another workstation after the list was read: the closing
    // posts the day as the database holds it
    amb.outraConexao()->execute("update CAIXA set VENDAAVISTA = VENDAAVISTA + 5.5 where LANCADO = 'N'");
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        w->Encerrar_Este_Caixa->trigger();
        QCOMPARE(m.textos(), QStringList({"Deseja Realmente Encerrar o caixa do dia " + dia.toString("dd/MM/yyyy")}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(m.vistas()[0].botoes, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(postados(c, dia), QStringList());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Encerrar_Este_Caixa->trigger();
        QCOMPARE(m.quantas(), 1);
    }
    QCOMPARE(postados(c, dia), QStringList({"2 105.50", "4 20.00"}));
    QCOMPARE(w->Tb_Caixa->value("DATA").toDate(), dia);
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("S"));
    QCOMPARE(w->Tb_Caixa->decimal("VENDAAVISTA"), db::Decimal(10550, 2));
    QVERIFY(!w->Encerrar_Este_Caixa->isEnabled());
    QVERIFY(!app::DataCaixa.isValid()); // no day is open now
    w->close();
}

void TestAberturaCaixa::closingRefusedForADayClosedElsewhere()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const QDate dia = diasAtras(1);
    caixa(c, dia, "N", "30");
    auto *w = abre(amb);
    QVERIFY(w->Encerrar_Este_Caixa->isEnabled());
    // closed at another workstation while this list showed it open
    amb.outraConexao()->execute("update CAIXA set LANCADO = 'S'");
    Mensagens m;
    m.responde(QMessageBox::Yes);
    w->Encerrar_Este_Caixa->trigger();
    QCOMPARE(m.textos().value(1), QString("Este caixa já foi encerrado em outra estação!"));
    QCOMPARE(postados(c, dia), QStringList());
    // the list shows the day as it is now
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("S"));
    QVERIFY(!w->Encerrar_Este_Caixa->isEnabled());
    w->close();
}

void TestAberturaCaixa::alteringWithoutTheLateSaleWindow()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    QVERIFY(!sales::vendaAtrasada());
    const QDate dia = diasAtras(3);
    caixa(c, dia, "S", "40", "10");
    caixa(c, diasAtras(1), "N");
    auto *w = abre(amb);
    QVERIFY(seleciona(w, dia));
    Mensagens m;
    w->Alterar_Este_Caixa->trigger();
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(app::DataCaixaAlterado, dia);
    QCOMPARE(postados(c, dia), QStringList({"2 40.00", "4 10.00"}));
    QCOMPARE(w->Tb_Caixa->value("DATA").toDate(), dia); // still on the day
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("S"));
    w->close();
}

void TestAberturaCaixa::alteringThroughTheLateSaleWindow()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const QDate dia = diasAtras(3);
    caixa(c, dia, "S", "40", "10");
    QList<QDate> vistos;
    {
        // a stand-in for the late-sale window: shown modally, it sells
        // 15,00 on the day and is closed by its user
        sales::RegistroVendaAtrasada registro([&](const QDate &d) {
            vistos << d << app::DataCaixaAlterado;
            QCOMPARE(db::openTransactions(), 0);
            QDialog janela;
            janela.setObjectName("FrmAlteraVenda");
            QTimer::singleShot(0, &janela, [&] {
                c.execute("update CAIXA set VENDAAVISTA = VENDAAVISTA + 15 where DATA = :D", {{"D", d}});
                janela.accept();
            });
            janela.exec();
        });
        QVERIFY(sales::vendaAtrasada());
        auto *w = abre(amb);
        QVERIFY(seleciona(w, dia));
        Mensagens m;
        w->Alterar_Este_Caixa->trigger();
        QCOMPARE(m.textos(), QStringList());
        QCOMPARE(vistos, QList<QDate>({dia, dia}));
        // posted again after the window closed, with the late sale
        QCOMPARE(postados(c, dia), QStringList({"2 55.00", "4 10.00"}));
        QCOMPARE(w->Tb_Caixa->decimal("VENDAAVISTA"), db::Decimal(5500, 2));
        // altered again: still one pair
        w->Alterar_Este_Caixa->trigger();
        QCOMPARE(postados(c, dia), QStringList({"2 70.00", "4 10.00"}));
        w->close();
    }
    QVERIFY(!sales::vendaAtrasada()); // the registration ended with its object
}

QTEST_MAIN(TestAberturaCaixa)
#include "test_abertura_caixa.moc"
