// The day at a glance: its figures on the payment-run road and the sale
// road, exact (one snapshot, none left open); and on the main window:
// shown to whom may see it, the menu item showing and hiding it, read
// again when a task window saves and when one closes and on F5 while no
// task window is active, each figure opening the window it comes from (when
// the user's menu offers it) by a click or by Tab and Enter, the overdue
// notes on the customers' report searched.

#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/janela.h"
#include "app/menu.h"
#include "app/painel.h"
#include "app/telapainel.h"
#include "sales/dados.h"
#include "sales/notas_em_aberto.h"
#include "sales/frmrelcliente.h"
#include "sales/recebimentos.h"
#include "sales/relclientes.h"
#include "sales/vendas.h"
#include "suppliers/estrada_folha.h"
#include "suppliers/extrato.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmmontavale.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using app::FigurasPainel;
using app::TelaPainel;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QDate kHoje(2026, 3, 16);

QString d(const db::Decimal &v)
{
    return v.toString();
}

void acao(db::Connection &c, const std::function<void(db::Transaction &)> &f)
{
    c.transaction([&](db::Transaction &tx) { f(tx); });
}

// The payment-run road with its sheet of 15 March posted, the sale road's
// open notes (due on the 10th, on the day, on the 20th, one received, one
// without a due date), and on the open cash day of 2 March a sale at sight,
// one on account and a receipt.
void preparaEstradas(db::Connection &c)
{
    estrada::prepara(c);
    acao(c, [](db::Transaction &tx) { suppliers::criaFolha(tx, estrada::kFolha); });
    acao(c, [](db::Transaction &tx) { suppliers::montaFolha(tx, estrada::kFolha, true); });
    acao(c, [](db::Transaction &tx) { suppliers::lancaLeite(tx, estrada::kFolha, kHoje); });
    acao(c, [](db::Transaction &tx) { suppliers::lancaProdutos(tx, estrada::kFolha); });

    notas::prepara(c);
    const struct
    {
        int nota;
        QDate vence;
    } vencimentos[] = {{7, QDate(2026, 3, 10)}, {9, kHoje}, {11, QDate(2026, 3, 20)}, {15, QDate(2026, 3, 1)}};
    for (const auto &v : vencimentos)
        c.execute("UPDATE PEDIDO SET DT_VENCIMENTO = :D WHERE CD_PEDIDO = :P", {{"D", v.vence}, {"P", v.nota}});

    dados::produto(c, 3, "MANTEIGA", "0.5", "20", "10");
    auto venda = [&](const QString &metodo, int forma, int cliente, const char *quantidade, const char *peso) {
        acao(c, [&](db::Transaction &tx) {
            sales::Venda v;
            const sales::ChavesVenda k = sales::novasChaves(tx);
            v.pedido = k.pedido;
            v.pagamento = k.pagamento;
            v.dia = notas::kDia;
            v.cliente = cliente;
            v.formaPagamento = forma;
            v.metodo = metodo;
            v.itens = {{3, *db::Decimal::parse(u"20"), *db::Decimal::parse(QString::fromLatin1(quantidade)),
                        *db::Decimal::parse(QString::fromLatin1(peso))}};
            v.vencimento = QDate(2026, 4, 16);
            sales::gravaVenda(tx, v);
        });
    };
    venda("DI", 1, 0, "1", "0.5");   // 10,00 at sight
    venda("NT", 3, 901, "2", "1");   // 20,00 on account, due in April
    acao(c, [](db::Transaction &tx) { // note 15 received whole
        sales::Recebimento r;
        r.pedido = 15;
        r.cliente = 902;
        r.formaPagamento = 1;
        r.pago = *db::Decimal::parse(u"20");
        r.dia = notas::kDia;
        sales::recebe(tx, r);
    });
}

QString valor(app::Cartao *c)
{
    return c->valor()->text();
}

} // namespace

class TestPainel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figuresOfTheDay();
    void onTheMainWindow();
    void eachFigureOpensItsWindow();
    void figuresReachedByTabAndOpenedByEnter();
    void readAgainWhenATaskWindowSaves();
    void notForWhoseMenuHidesIt();
};

void TestPainel::figuresOfTheDay()
{
    auto c = testsupport::freshDatabase();
    preparaEstradas(*c);
    const FigurasPainel f = app::lePainel(*c, kHoje);
    QCOMPARE(db::openTransactions(), 0);

    // milk: ANTONIO's 30 litres of today; the 30 days before (14 February
    // to 15 March) brought 240,50 good and 20 acid litres
    QCOMPARE(d(f.leiteHoje.bom), QString("30.00"));
    QCOMPARE(d(f.leiteHoje.acido), QString("0.00"));
    QCOMPARE(d(f.mediaBom), QString("8.02"));
    QCOMPARE(d(f.mediaAcido), QString("0.67"));
    QCOMPARE(f.ultimosDias.size(), size_t(60));
    QCOMPARE(f.ultimosDias.front().dia, QDate(2026, 1, 16));
    QCOMPARE(f.ultimosDias.back().dia, kHoje);
    QStringList comLeite;
    for (const app::LeiteDoDia &l : f.ultimosDias) {
        if (!(l.bom + l.acido).isZero())
            comLeite << l.dia.toString("dd/MM") + " " + d(l.bom) + "+" + d(l.acido);
    }
    QCOMPARE(comLeite, (QStringList{"01/03 100.50+0.00", "02/03 80.00+0.00", "10/03 50.00+20.00", "12/03 10.00+0.00",
                                    "16/03 30.00+0.00"}));

    // the open cash day with its sale at sight, its sale on account and
    // the receipt
    QCOMPARE(f.caixa, notas::kDia);
    QCOMPARE(d(f.vendasAVista), QString("10.00"));
    QCOMPARE(d(f.vendasAPrazo), QString("20.00"));
    QCOMPARE(d(f.recebimentos), QString("20.00"));

    // overdue: note 7 (due on the 10th) and 9 (due today); not 11 (the
    // 20th), 15 (received), 17 (no due date) nor the new note (April)
    QCOMPARE(f.notasVencidas, 2);
    QCOMPARE(d(f.totalVencido), QString("80.00"));
    // the same as "Relatório de Clientes": its list of overdue notes up to
    // today, and the "TOTAL DÉBITO VENCIDO" of each customer's notes
    const sales::ListaClientes vencidas = sales::leClientes(*c, sales::ConsultaClientes::NotasVencidas, {}, kHoje);
    QCOMPARE(d(vencidas.total), d(f.totalVencido));
    const sales::ListaClientes todos = sales::leClientes(*c, sales::ConsultaClientes::Todos, {}, kHoje);
    db::Decimal porCliente(0, 2);
    for (int i = 0; i < todos.clientes.rowCount(); ++i)
        porCliente += sales::leNotasCliente(*c, todos, todos.clientes.value(i, "CD_CLIENTE").toInt(), kHoje).vencido;
    QCOMPARE(d(porCliente), d(f.totalVencido));

    // vouchers: the sheet settled all but ANTONIO's of the 20th
    QCOMPARE(f.valesAbertos, 1);
    QCOMPARE(d(f.totalVales), QString("25.00"));

    // without stock: the milk and the cheese (stored without the stock
    // procedures); the butter has 10 - 3 left
    QCOMPARE(f.semEstoque, 2);
    QCOMPARE(f.produtosSemEstoque, (QStringList{"LEITE", "QUEIJO"}));

    // an embedded database without copies yet
    QVERIFY(f.copiasLocais);
    QVERIFY(!f.ultimaCopia.isValid());

    // a voucher without the paid mark (as older data may hold it) is open,
    // as the vouchers' window and the supplier's statement take it
    c->execute("INSERT INTO ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, DTVALE, VALOR) VALUES (900, 2, :D, 12.5)",
               {{"D", kHoje}});
    const FigurasPainel g = app::lePainel(*c, kHoje);
    QCOMPARE(g.valesAbertos, 2);
    QCOMPARE(d(g.totalVales), QString("37.50"));
    const suppliers::Extrato benedito = suppliers::leExtrato(*c, 2, kHoje, kHoje);
    QCOMPARE(benedito.linhas.size(), size_t(1));
    QCOMPARE(benedito.linhas[0].situacao(), QString("EM ABERTO"));
}

void TestPainel::onTheMainWindow()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    const QDate hoje = QDate::currentDate();
    estrada::prepara(c);
    estrada::leite(c, 1, qPrintable(hoje.toString(Qt::ISODate)), 12.5, 0);
    app::FrmPrincipal &p = amb.principal();

    TelaPainel::mostraSeLiberado(p); // no login: every item is offered
    TelaPainel *t = TelaPainel::de(p);
    QVERIFY(t->isVisible());
    QCOMPARE(TelaPainel::de(p), t); // one dashboard
    QCOMPARE(t->parentWidget(), p.areaJanelas()->viewport());
    QCOMPARE(t->geometry(), p.areaJanelas()->viewport()->rect());
    QVERIFY(p.itemMenu("Painel")->isChecked());
    QCOMPARE(db::openTransactions(), 0);
    QCOMPARE(valor(t->Cartao_Leite), QString("12,5 L"));
    QCOMPARE(valor(t->Cartao_Vales), QString("R$ 160,00")); // five vouchers, none settled
    QCOMPARE(t->Cartao_Vales->detalhe()->text(), QString("5 vales ainda não pagos em folha"));
    QCOMPARE(valor(t->Cartao_Caixa), QString("Nenhum caixa aberto"));
    QCOMPARE(valor(t->Cartao_Estoque), QString("2"));
    QCOMPARE(t->Cartao_Estoque->detalhe()->text(), QString("LEITE, QUEIJO"));
    QVERIFY(t->Cartao_Copia->isVisible());
    QVERIFY(t->Grafico_Leite->chart()->series().size() == 2);

    // F5 while no task window is active reads again
    int leituras = t->leituras();
    QTest::keyClick(&p, Qt::Key_F5);
    QCOMPARE(t->leituras(), leituras + 1);

    // a figure opens its window; that window's F5 is its own
    QTest::mouseClick(t->Cartao_Vales, Qt::LeftButton);
    auto *vales = app::janela<suppliers::FrmMontaVale>();
    QVERIFY(vales);
    QTRY_VERIFY(p.areaJanelas()->activeSubWindow());
    leituras = t->leituras();
    QTest::keyClick(p.areaJanelas()->activeSubWindow(), Qt::Key_F5);
    QCOMPARE(t->leituras(), leituras);

    // a task window closing reads it again, with what changed meanwhile
    amb.outraConexao()->execute("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO) "
                                "VALUES (:D, 5, 0, 0, 'N')",
                                {{"D", hoje}});
    vales->close();
    QTRY_COMPARE(t->leituras(), leituras + 1);
    QCOMPARE(valor(t->Cartao_Caixa), "Aberto em " + hoje.toString("dd/MM/yyyy"));
    QCOMPARE(db::openTransactions(), 0);

    // a figure whose window the user's menu hides opens nothing
    p.itemMenu("Lancar_Haver_Fornecedores")->setVisible(false);
    QVERIFY(!t->Cartao_Vales->abre());
    QTest::mouseClick(t->Cartao_Vales, Qt::LeftButton);
    QVERIFY(!app::janela<suppliers::FrmMontaVale>());
    QVERIFY(t->Cartao_Estoque->abre());
    QVERIFY(!t->Cartao_Copia->abre()); // the copy comes from no window

    // "Painel" hides it and shows it again
    amb.menu("Painel");
    QVERIFY(!t->isVisible());
    QVERIFY(!p.itemMenu("Painel")->isChecked());
    leituras = t->leituras();
    QTest::keyClick(&p, Qt::Key_F5);
    QCOMPARE(t->leituras(), leituras); // hidden: nothing read
    amb.menu("Painel");
    QVERIFY(t->isVisible());
    QCOMPARE(t->leituras(), leituras + 1);
}

void TestPainel::eachFigureOpensItsWindow()
{
    Ambiente amb(false);
    preparaEstradas(amb.conexao());
    app::FrmPrincipal &p = amb.principal();
    TelaPainel::mostraSeLiberado(p);
    TelaPainel *t = TelaPainel::de(p);
    QVERIFY(t->isVisible());
    const struct
    {
        QWidget *figura;
        const char *item;
    } figuras[] = {
        {t->Cartao_Leite, "Entrada_de_Leite"},           {t->Cartao_Caixa, "Abrir_Encerrar_Caixa"},
        {t->Cartao_Vencidas, "Relatorio_Clientes"},      {t->Cartao_Vales, "Lancar_Haver_Fornecedores"},
        {t->Cartao_Estoque, "Relatorio_Estoque"},        {t->Grafico_Leite->viewport(), "Relatorio_Entrada_Leite"},
    };
    for (const auto &f : figuras) {
        const app::ItemMenu *item = app::itemDoMenu(QString::fromLatin1(f.item));
        QVERIFY(item);
        QTest::mouseClick(f.figura, Qt::LeftButton, {}, f.figura->rect().center());
        QTRY_VERIFY2(p.areaJanelas()->activeSubWindow(), f.item);
        QWidget *janela = p.areaJanelas()->activeSubWindow()->widget();
        QCOMPARE(janela->objectName(), item->janela);
        QCOMPARE(janela->windowTitle(), item->titulo);
        QCOMPARE(p.areaJanelas()->subWindowList().size(), 1);
        const int leituras = t->leituras();
        janela->close();
        QTRY_VERIFY(p.areaJanelas()->subWindowList().isEmpty());
        QTRY_COMPARE(t->leituras(), leituras + 1); // read again once it is gone
    }
    QCOMPARE(db::openTransactions(), 0);
}

void TestPainel::figuresReachedByTabAndOpenedByEnter()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    // two notes past their due date (JOSE's and MARIA's), two to fall due,
    // one without a customer
    notas::prepara(c);
    const QDate hoje = QDate::currentDate();
    const struct
    {
        int nota;
        QDate vence;
    } vencimentos[] = {{7, hoje.addDays(-5)}, {9, hoje.addDays(5)}, {11, hoje.addDays(10)}, {15, hoje}};
    for (const auto &v : vencimentos)
        c.execute("UPDATE PEDIDO SET DT_VENCIMENTO = :D WHERE CD_PEDIDO = :P", {{"D", v.vence}, {"P", v.nota}});
    app::FrmPrincipal &p = amb.principal();
    TelaPainel::mostraSeLiberado(p);
    TelaPainel *t = TelaPainel::de(p);
    QVERIFY(t->isVisible());
    QCOMPARE(valor(t->Cartao_Vencidas), QString("R$ 50,00"));
    p.activateWindow();
    QTRY_VERIFY(p.isActiveWindow());

    // Tab walks the figures that open something, in the order they stand
    auto tab = [] {
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : app::principal(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QCOMPARE(tab(), t->Cartao_Leite);
    QCOMPARE(tab(), t->Cartao_Caixa);
    QCOMPARE(tab(), t->Cartao_Vencidas);
    QCOMPARE(t->Cartao_Vencidas->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QCOMPARE(t->Cartao_Copia->focusPolicy(), Qt::NoFocus); // it opens nothing

    // Enter opens the customers' report on the overdue notes, searched: the
    // customers the figure counts, and its total
    QTest::keyClick(t->Cartao_Vencidas, Qt::Key_Return);
    auto *relatorio = app::janela<sales::FrmRelCliente>();
    QVERIFY(relatorio);
    QCOMPARE(relatorio->CB_Consulta->currentText(), QString("NOTAS VENCIDAS"));
    QCOMPARE(relatorio->EDIT_DATA->data(), hoje);
    QVERIFY(relatorio->Q_Clientes->isActive());
    QStringList nomes;
    for (int i = 0; i < relatorio->Q_Clientes->recordCount(); ++i)
        nomes << relatorio->Q_Clientes->value(i, "NOME").toString().trimmed();
    QCOMPARE(nomes, (QStringList{"JOSE DA SILVA", "MARIA DAS DORES"}));
    QCOMPARE(relatorio->lb_totalgeral->text(), QString("50,00"));
    relatorio->close();
    QTRY_VERIFY(p.areaJanelas()->subWindowList().isEmpty());

    // opened from the menu it starts as always, nothing searched
    amb.menu("Relatorio_Clientes");
    relatorio = app::janela<sales::FrmRelCliente>();
    QVERIFY(relatorio);
    QCOMPARE(relatorio->CB_Consulta->currentIndex(), -1);
    QVERIFY(!relatorio->Q_Clientes->isActive());
}

void TestPainel::readAgainWhenATaskWindowSaves()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    estrada::prepara(c);
    app::FrmPrincipal &p = amb.principal();
    TelaPainel::mostraSeLiberado(p);
    TelaPainel *t = TelaPainel::de(p);
    QCOMPARE(valor(t->Cartao_Vales), QString("R$ 160,00"));
    // a voucher issued in the vouchers' window shows while it is still open
    QTest::mouseClick(t->Cartao_Vales, Qt::LeftButton);
    auto *vales = app::janela<suppliers::FrmMontaVale>();
    QVERIFY(vales);
    const int leituras = t->leituras();
    const int fornecedor = vales->Tb_Fornecedor->value("CD_FORNECEDOR").toInt();
    vales->EDIT_DATA->setData(QDate::currentDate());
    vales->Grid_Fornecedor->setFocus();
    vales->Grid_Fornecedor->vaiParaColuna("VALORVALE");
    testsupport::digitaNoFoco("40");
    testsupport::tecla(vales, Qt::Key_Return);
    vales->Tb_Fornecedor->locate("CD_FORNECEDOR", fornecedor);
    {
        Mensagens m;
        vales->Lancar_este_vale->trigger();
        QCOMPARE(m.textos(), QStringList());
    }
    QCOMPARE(c.execute("SELECT COUNT(*) AS N FROM ADIANTAMENTO").value("N").toInt(), 6);
    QTRY_COMPARE(valor(t->Cartao_Vales), QString("R$ 200,00"));
    QCOMPARE(t->leituras(), leituras + 1);
    QVERIFY(app::janela<suppliers::FrmMontaVale>());
    QCOMPARE(db::openTransactions(), 0);
    // what only reads (a search) reads nothing again
    amb.menu("Relatorio_Clientes");
    auto *relatorio = app::janela<sales::FrmRelCliente>();
    relatorio->CB_Consulta->setCurrentIndex(2);
    {
        Mensagens m;
        relatorio->LocalizarClick();
    }
    QTest::qWait(20);
    QCOMPARE(t->leituras(), leituras + 1);
}

void TestPainel::notForWhoseMenuHidesIt()
{
    Ambiente amb(false);
    app::FrmPrincipal &p = amb.principal();
    // as the login leaves the menu of a group that may not see it
    p.itemMenu("Painel")->setVisible(false);
    TelaPainel::mostraSeLiberado(p);
    QVERIFY(!p.areaJanelas()->viewport()->findChild<TelaPainel *>());
    p.itemMenu("Painel")->setVisible(true);
    p.itemMenu("Relatorios")->setVisible(false); // the whole submenu
    TelaPainel::mostraSeLiberado(p);
    QVERIFY(!p.areaJanelas()->viewport()->findChild<TelaPainel *>());
}

QTEST_MAIN(TestPainel)
#include "test_painel.moc"
