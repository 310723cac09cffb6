// The sales cash days window driven as its user drives it: the days listed
// (the last 60 and the open one), a new day opened from the date picked,
// the context menu's closing and altering, the sums posted as the database
// holds them when the action runs, and late sales entered on a closed day
// through the late-sale window.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "sales/dados.h"
#include "sales/frmalteravenda.h"
#include "sales/frmchamapedido.h"
#include "sales/tela.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using sales::FrmChamaPedido;
using sales::TelaVenda;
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
    void alteringWithoutASale();
    void lateSalesOnAClosedDay();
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

void TestAberturaCaixa::alteringWithoutASale()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const QDate dia = diasAtras(3);
    caixa(c, dia, "S", "40", "10");
    caixa(c, diasAtras(1), "N");
    auto *w = abre(amb);
    QVERIFY(seleciona(w, dia));
    // the late-sale window opens on the day with a sale started, and is
    // closed without selling
    bool aberta = false;
    testsupport::quandoAbrir<sales::FrmAlteraVenda>([&](sales::FrmAlteraVenda *venda) {
        aberta = venda->Venda->vendaAberta() && venda->Venda->opcoes().dia == dia;
        venda->Venda->Sair->click();
    });
    Mensagens m;
    w->Alterar_Este_Caixa->trigger();
    QVERIFY(aberta);
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(app::DataCaixaAlterado, dia);
    QCOMPARE(postados(c, dia), QStringList({"2 40.00", "4 10.00"}));
    QCOMPARE(w->Tb_Caixa->value("DATA").toDate(), dia); // still on the day
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("S"));
    QCOMPARE(dados::conta(c, "PEDIDO"), 0);
    w->close();
}

void TestAberturaCaixa::lateSalesOnAClosedDay()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    dados::cliente(c, 1, "ANA");
    dados::produto(c, 20, "MANTEIGA", "1", "20", "50");
    const QDate fechado = diasAtras(3);
    caixa(c, fechado, "S", "40", "10");
    caixa(c, diasAtras(1), "N");
    auto *w = abre(amb);
    QVERIFY(seleciona(w, fechado));
    // one sale in the late-sale window: 1 kg of butter paid with a cheque
    // of the day; the window is closed by its user
    const auto vende = [&](const QString &forma, const QString &quantidade) {
        bool vendeu = false;
        testsupport::quandoAbrir<sales::FrmAlteraVenda>([&](sales::FrmAlteraVenda *janela) {
            QCOMPARE(db::openTransactions(), 0);
            TelaVenda *t = janela->Venda;
            QCOMPARE(janela->windowTitle(), QString("Alteração de Vendas"));
            QCOMPARE(t->Label_Titulo->text(), QString("INSERÇÃO DE NOVA VENDA"));
            QCOMPARE(t->LKP_FORMAPGTO->count(), 9); // DV offered too
            janela->activateWindow();
            QTRY_VERIFY(janela->isActiveWindow());
            tela::escolheCliente(t, "ANA");
            tela::linha(t, 20, quantidade);
            tela::forma(t, forma);
            tela::fecha(t, QMessageBox::No, QMessageBox::No, forma == "CH");
            vendeu = true;
            t->Sair->click();
        });
        w->Alterar_Este_Caixa->trigger();
        return vendeu;
    };
    QVERIFY(vende("CH", "1"));
    QCOMPARE(dados::linhas(c, "SELECT DATA, VALOR_TOTAL, TIPO FROM PEDIDO"),
             QStringList{fechado.toString("dd/MM/yyyy") + " 20.00 CH"});
    QCOMPARE(dados::linhas(c, "SELECT VALOR, DT_RECEBIMENTO, DT_VENCIMENTO FROM CHEQUE"),
             QStringList{"20.00 " + fechado.toString("dd/MM/yyyy") + " " + fechado.toString("dd/MM/yyyy")});
    QCOMPARE(dados::somasDoDia(c, fechado), QString("60.00 0.00"));
    QCOMPARE(dados::somasDoDia(c, diasAtras(1)), QString("0.00 0.00"));
    // posted again once the window closed, with the late sale
    QCOMPARE(postados(c, fechado), QStringList({"2 60.00", "4 10.00"}));
    QCOMPARE(w->Tb_Caixa->decimal("VENDAAVISTA"), db::Decimal(6000, 2));
    QCOMPARE(w->Tb_Caixa->text("LANCADO"), QString("S"));
    // altered again, a note this time: still one pair
    QVERIFY(vende("NT", "2"));
    QCOMPARE(dados::somasDoDia(c, fechado), QString("60.00 40.00"));
    QCOMPARE(dados::debito(c, 1), QString("40.00"));
    QCOMPARE(postados(c, fechado), QStringList({"2 60.00", "4 10.00"}));
    w->close();
}

QTEST_MAIN(TestAberturaCaixa)
#include "test_abertura_caixa.moc"
