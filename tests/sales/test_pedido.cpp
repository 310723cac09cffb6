// The sale window driven as the counter drives it: sales of every kind
// closed with the keys, each column they store, the lines and their
// special prices, the stock counted across lines and read again at every
// sale, the rules of the discount and of the methods, a day closed under
// a sale, and the printed order.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "sales/caixavendas.h"
#include "sales/campocliente.h"
#include "sales/dados.h"
#include "sales/frmpedido.h"
#include "sales/previa.h"
#include "sales/tela.h"
#include "sales/telavenda.h"
#include "sales/vendas.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace dados;
using namespace tela;
using sales::TelaVenda;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

const QDate kDia(2026, 3, 10);
const QMessageBox::StandardButton Sim = QMessageBox::Yes;
const QMessageBox::StandardButton Nao = QMessageBox::No;

QString hoje(int dias = 0)
{
    return QDate::currentDate().addDays(dias).toString("dd/MM/yyyy");
}

// ANA (10 days) pays 9,50 a kg of cheese; BETO has no special price.
// Cheese: 0,5 kg a unit, 10,00 a kg, 20 in stock; butter: 1 kg, 20,00, 50;
// curd: no weight per unit, 8,00, 10. The day 10/03/2026 is open.
void preenche(db::Connection &c)
{
    empresa(c);
    cliente(c, 1, "ANA", 10);
    cliente(c, 2, "BETO");
    produto(c, 10, "QUEIJO", "0.5", "10", "20");
    produto(c, 20, "MANTEIGA", "1", "20", "50");
    produto(c, 30, "COALHADA", "0", "8", "10");
    precoEspecial(c, 1, 10, "9.5");
    dia(c, kDia);
}

TelaVenda *abreVendas(Ambiente &amb)
{
    amb.principal().tb_empresa->refresh(); // the company the test wrote
    amb.menu("Vendas_");
    auto *w = app::janela<sales::Frmpedido>();
    if (!w)
        return nullptr;
    w->Venda->window()->activateWindow();
    return w->Venda;
}

QStringList pedidos(db::Connection &c)
{
    return linhas(c, "SELECT DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, DT_VENCIMENTO, TIPO, PAGO FROM PEDIDO "
                     "ORDER BY CD_PEDIDO");
}

// The sale typed into the window, up to its closing.
using Digitacao = std::function<void(TelaVenda *)>;

} // namespace

Q_DECLARE_METATYPE(Digitacao)

class TestPedido : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saleRoad_data();
    void saleRoad();
    void linesAndSpecialPrices();
    void stockCountedAcrossLinesAndReadAgain();
    void discountAndMethodRules();
    void totalToPayTypedOnlyWhereTheSaleTakesIt_data();
    void totalToPayTypedOnlyWhereTheSaleTakesIt();
    void dayClosedUnderTheSale();
    void orderPrintout();
};

void TestPedido::saleRoad_data()
{
    QTest::addColumn<Digitacao>("digitaVenda");
    QTest::addColumn<QStringList>("pedido");
    QTest::addColumn<QStringList>("itens");
    QTest::addColumn<QStringList>("pagamento");
    QTest::addColumn<QStringList>("itensPagamento");
    QTest::addColumn<QStringList>("cheque");
    QTest::addColumn<QStringList>("debitos");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QStringList>("estoque");

    QTest::newRow("special and list price, discount, cheque and note")
        << Digitacao([](TelaVenda *t) {
            escolheCliente(t, "ANA");
            QCOMPARE(t->EDIT_VENCIMENTO->texto(), hoje(10));
            linha(t, 10, "3");
            linha(t, 20, "2");
            QCOMPARE(t->EDIT_TOTALPRODUTOS->text(), QString("54,25"));
            valor(t->EDIT_DESCONTO, "4,25");
            tecla(t, Qt::Key_Return);
            QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("50,00"));
            forma(t, "CN");
            QVERIFY(t->EDIT_DESCONTO->hasFocus());
            QVERIFY(!t->Painel_Cheque->isHidden() && !t->Painel_Nota->isHidden() && t->Painel_Dinheiro->isHidden());
            valor(t->EDIT_VALORCHEQUE, "20");
            valor(t->EDIT_VALORNOTA, "30");
            fecha(t, Nao, Nao, true);
        })
        << QStringList{"10/03/2026 1 50.00 4.25 30.00 " + hoje(10) + " CN N"}
        << QStringList{"CN 10 3.00 1.50 9.500", "CN 20 2.00 2.00 20.000"}
        << QStringList{"10/03/2026 1 6 50.00 20.00 0.00 - - S"} << QStringList{"50.00"}
        << QStringList{"1 ANA ANA BANCO DO BRASIL 4455 123 20.00 10/03/2026 10/03/2026 - - - -"}
        << QStringList{"1 30.00", "2 0.00"} << "20.00 30.00" << QStringList{"17.00", "48.00", "10.00"};
    QTest::newRow("cash without a customer")
        << Digitacao([](TelaVenda *t) {
            linha(t, 20, "1");
            fecha(t, Nao, Nao);
        })
        << QStringList{"10/03/2026 - 20.00 0.00 0.00 " + hoje() + " DI S"}
        << QStringList{"DI 20 1.00 1.00 20.000"} << QStringList{"10/03/2026 - 1 20.00 0.00 20.00 - - S"}
        << QStringList{"20.00"} << QStringList{} << QStringList{"1 0.00", "2 0.00"} << "20.00 0.00"
        << QStringList{"20.00", "49.00", "10.00"};
    QTest::newRow("notes for two customers")
        << Digitacao([](TelaVenda *t) {
            escolheCliente(t, "ana"); // upper and lower case alike
            linha(t, 20, "1");
            forma(t, "NT");
            QVERIFY(!t->Painel_Vencimento->isHidden());
            fecha(t, Nao, Sim);
            QVERIFY(t->vendaAberta()); // a new sale at once
            escolheCliente(t, "BETO");
            linha(t, 10, "2");
            forma(t, "NT");
            fecha(t, Nao, Nao);
        })
        << QStringList{"10/03/2026 1 20.00 0.00 20.00 " + hoje(10) + " NT N",
                       "10/03/2026 2 10.00 0.00 10.00 " + hoje() + " NT N"}
        << QStringList{"NT 20 1.00 1.00 20.000", "NT 10 2.00 1.00 10.000"}
        << QStringList{"10/03/2026 1 3 20.00 0.00 0.00 - - S", "10/03/2026 2 3 10.00 0.00 0.00 - - S"}
        << QStringList{"20.00", "10.00"} << QStringList{} << QStringList{"1 20.00", "2 10.00"} << "0.00 30.00"
        << QStringList{"18.00", "49.00", "10.00"};
}

void TestPedido::saleRoad()
{
    QFETCH(Digitacao, digitaVenda);
    QFETCH(QStringList, pedido);
    QFETCH(QStringList, itens);
    QFETCH(QStringList, pagamento);
    QFETCH(QStringList, itensPagamento);
    QFETCH(QStringList, cheque);
    QFETCH(QStringList, debitos);
    QFETCH(QString, caixa);
    QFETCH(QStringList, estoque);
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    QVERIFY(t->vendaAberta());
    QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
    QCOMPARE(t->metodo(), QString("DI"));

    digitaVenda(t);
    QVERIFY(!t->vendaAberta());
    QVERIFY(!t->Painel_Dados->isEnabled());
    QVERIFY(t->Nova_Venda->isEnabled() && !t->Fechar_Venda->isEnabled());

    QCOMPARE(pedidos(c), pedido);
    QCOMPARE(linhas(c, "SELECT P.TIPO, I.CD_PRODUTO, I.QUANTIDADE, I.PESO, I.VALOR_UNITARIO FROM ITENS_PEDIDOS I "
                       "JOIN PEDIDO P ON P.CD_PEDIDO = I.CD_PEDIDO ORDER BY I.CD_ITENS_PEDIDOS"),
             itens);
    QCOMPARE(linhas(c, "SELECT DATA, CD_CLIENTE, CD_FORMAPAGAMENTO, VALORTOTAL, VALOR_CH, VALOR_DN, DESCONTO, OBS, "
                       "PEDIDO FROM PAGAMENTO ORDER BY CD_PAGAMENTO"),
             pagamento);
    QCOMPARE(linhas(c, "SELECT VALOR FROM ITENSPAGAMENTO ORDER BY CDITENS"), itensPagamento);
    // every order with its own payment and the link between the two
    QCOMPARE(um(c, "SELECT COUNT(*) FROM PEDIDO P JOIN PAGAMENTO G ON G.CD_PAGAMENTO = P.CD_PAGAMENTO "
                   "JOIN ITENSPAGAMENTO I ON I.CD_PEDIDO = P.CD_PEDIDO AND I.CD_PAGAMENTO = P.CD_PAGAMENTO"),
             QString::number(pedido.size()));
    QCOMPARE(linhas(c, "SELECT C.CD_CLIENTE, C.EMITENTE, C.PORTADOR, C.BANCO, C.CONTA, C.NUM_CHEQUE, C.VALOR, "
                       "C.DT_RECEBIMENTO, C.DT_VENCIMENTO, C.OBS, C.CD_TIPOSAIDA, C.DTBAIXA, C.MARCOU FROM CHEQUE C "
                       "JOIN PAGAMENTO G ON G.CD_PAGAMENTO = C.CD_PAGAMENTO"),
             cheque);
    QCOMPARE(linhas(c, "SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY 1"), debitos);
    QCOMPARE(somasDoDia(c, kDia), caixa);
    QCOMPARE(linhas(c, "SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO > 1 ORDER BY CD_PRODUTO"), estoque);
    // the special price charged is the special price
    QCOMPARE(um(c, "SELECT PRECO FROM CLIENTE_PRODUTO_DESCONTO"), QString("9.500"));
}

void TestPedido::linesAndSpecialPrices()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    escolheCliente(t, "ANA");
    // the special price is proposed; 9,80 typed over becomes the special price
    escolheProduto(t, 10);
    QCOMPARE(t->EDIT_PRECO->text(), QString("9,5"));
    QCOMPARE(t->lb_NomeProduto->text(), QString("QUEIJO"));
    tecla(t, Qt::Key_Return);
    t->EDIT_PRECO->selectAll();
    digita(t->EDIT_PRECO, "9,8");
    tecla(t, Qt::Key_Return);
    digita(t->EDIT_QUANTIDADE, "3");
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_PESO->text(), QString("1,5")); // 3 units of 0,5 kg
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_TOTAL->text(), QString("14,70"));
    // the weight typed over makes the line
    t->EDIT_PESO->setFocus(Qt::TabFocusReason);
    t->EDIT_PESO->selectAll();
    digita(t->EDIT_PESO, "1,6");
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_TOTAL->text(), QString("15,68"));
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    QCOMPARE(t->Tb_Itens->text("PRODUTO").trimmed(), QString("QUEIJO"));
    QCOMPARE(t->Tb_Itens->decimal("TOTAL").toString(), QString("15.68"));
    QVERIFY(t->LKP_PRODUTO->hasFocus());
    QVERIFY(t->EDIT_PRECO->text().isEmpty() && !t->LKP_PRODUTO->chave().isValid());
    QCOMPARE(um(c, "SELECT PRECO FROM CLIENTE_PRODUTO_DESCONTO WHERE CD_CLIENTE = 1"), QString("9.800"));

    // a product without weight per unit proposes nothing to pay, and the
    // line waits for a weight
    escolheProduto(t, 30);
    tecla(t, Qt::Key_Return);
    tecla(t, Qt::Key_Return);
    digita(t->EDIT_QUANTIDADE, "3");
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_PESO->text(), QString("0"));
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_TOTAL->text(), QString("0,00"));
    {
        Mensagens m;
        tecla(t, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList{"Campos vazios !, [produto,quantidade,total]"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    valor(t->EDIT_PESO, "2");
    t->INSERIR->click();
    QCOMPARE(t->Tb_Itens->recordCount(), 2);
    // a customer's special price is created by no sale
    QCOMPARE(linhas(c, "SELECT CD_CLIENTE, CD_PRODUTO FROM CLIENTE_PRODUTO_DESCONTO"), QStringList{"1 10"});

    // a cancelled sale stores nothing, and the special price it charged stays
    tecla(t, Qt::Key_F8);
    QVERIFY(!t->vendaAberta());
    QCOMPARE(t->Tb_Itens->recordCount(), 0);
    QCOMPARE(conta(c, "PEDIDO"), 0);
    QCOMPARE(um(c, "SELECT PRECO FROM CLIENTE_PRODUTO_DESCONTO WHERE CD_CLIENTE = 1"), QString("9.800"));
    // a customer without special price is proposed the list price
    tecla(t, Qt::Key_F4);
    QVERIFY(t->vendaAberta());
    escolheCliente(t, "BETO");
    escolheProduto(t, 10);
    QCOMPARE(t->EDIT_PRECO->text(), QString("10"));
}

void TestPedido::stockCountedAcrossLinesAndReadAgain()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    c.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = 5 WHERE CD_PRODUTO = 20");
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    linha(t, 20, "3");
    QCOMPARE(t->disponivel(20).toString(), QString("2.00"));
    {
        Mensagens m;
        linha(t, 20, "3");
        QCOMPARE(m.textos(), QStringList{"Quantidade Insuficiente !"});
    }
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    // the line deleted gives its quantity back
    {
        Mensagens m;
        m.responde(Sim);
        t->Tb_Itens->first();
        t->Deletar_Este_Lancamento->trigger();
        QCOMPARE(m.textos(), QStringList{"Deseja realmente deletar o registro ???"});
    }
    QCOMPARE(t->Tb_Itens->recordCount(), 0);
    QCOMPARE(t->EDIT_TOTALPRODUTOS->text(), QString("0,00"));
    linha(t, 20, "3");
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    // the stock is that of the moment the sale started: produced meanwhile
    // (or sold at another workstation), it counts from the next sale on
    tecla(t, Qt::Key_F8);
    amb.outraConexao()->execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = 15 WHERE CD_PRODUTO = 20");
    tecla(t, Qt::Key_F4);
    linha(t, 20, "12");
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    QCOMPARE(t->disponivel(20).toString(), QString("3.00"));
}

void TestPedido::discountAndMethodRules()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    linha(t, 20, "2"); // 40,00
    linha(t, 10, "2"); // 10,00
    // a discount of 10,00 later typed as 0, or emptied, stays at 10,00 and
    // is shown again
    valor(t->EDIT_DESCONTO, "10");
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("40,00"));
    for (const QString &digitado : {QString("0"), QString()}) {
        t->EDIT_DESCONTO->clear();
        valor(t->EDIT_DESCONTO, digitado);
        tecla(t, Qt::Key_Return);
        QCOMPARE(t->EDIT_DESCONTO->text(), QString("10,00"));
        QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("40,00"));
    }
    // a negative one is refused where it was typed, closing included: the
    // box never shows a discount the sale does not hold
    for (const int chave : {int(Qt::Key_Return), int(Qt::Key_F7)}) {
        Mensagens m;
        valor(t->EDIT_DESCONTO, "-5");
        tecla(t, chave);
        QCOMPARE(m.textos(), QStringList{"Valor inválido!"});
        QTRY_VERIFY(t->EDIT_DESCONTO->hasFocus());
        QVERIFY(t->vendaAberta());
        QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("40,00"));
    }
    // more than the products is refused on leaving the field
    {
        Mensagens m;
        valor(t->EDIT_DESCONTO, "50,01");
        tecla(t, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList{"Desconto maior que o total dos produtos!"});
    }
    QTRY_VERIFY(t->EDIT_DESCONTO->hasFocus());
    QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("40,00"));
    valor(t->EDIT_DESCONTO, "45");
    tecla(t, Qt::Key_Return);
    QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("5,00"));
    // ... and again at closing, once a deleted line brought the products below it
    {
        Mensagens m;
        m.responde(Sim);
        t->Tb_Itens->first();
        t->Deletar_Este_Lancamento->trigger();
    }
    QCOMPARE(t->EDIT_TOTALPRODUTOS->text(), QString("10,00"));
    {
        Mensagens m;
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"Desconto maior que o total dos produtos!"});
    }
    QVERIFY(t->vendaAberta());
    valor(t->EDIT_DESCONTO, "5");
    tecla(t, Qt::Key_Return);

    // a note needs a customer
    {
        Mensagens m;
        forma(t, "NT");
        QCOMPARE(m.textos(), QStringList{"Não é possivel Lançãr nota para este cliente"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    QCOMPARE(t->metodo(), QString());
    t->LKP_FORMAPGTO->hidePopup();
    {
        Mensagens m;
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"Escolha a Forma de Pagamento !"});
    }
    t->LKP_FORMAPGTO->hidePopup();
    escolheCliente(t, "BETO");
    forma(t, "NT");
    QCOMPARE(t->metodo(), QString("NT"));
    // the customer cleared afterwards: F7 in the box stops the closing
    {
        Mensagens m;
        t->LKP_CLIENTE->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
        t->LKP_CLIENTE->setCurrentText(QString());
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"CLIENTE INEXISTENTE !"});
    }
    t->LKP_FORMAPGTO->hidePopup();
    QVERIFY(t->vendaAberta());
    QCOMPARE(conta(c, "PEDIDO"), 0);

    // a split that is not the total, and DO typed below zero
    escolheCliente(t, "BETO");
    forma(t, "DN");
    valor(t->EDIT_VALORDINHEIRO, "2");
    valor(t->EDIT_VALORNOTA, "2,99");
    {
        Mensagens m;
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"O valor Total não pode ser diferente dos valores Digitados !"});
    }
    forma(t, "DO");
    QVERIFY(t->Painel_Dinheiro->isHidden() && t->Painel_Nota->isHidden());
    valor(t->EDIT_TOTALAPAGAR, "-1");
    {
        Mensagens m;
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"Valor inválido!"});
    }
    // Enter on the total, the method's last amount, offers to close
    valor(t->EDIT_TOTALAPAGAR, "0");
    {
        Mensagens m;
        m.responde({Sim, Nao, Nao});
        tecla(t, Qt::Key_Return);
        QCOMPARE(m.textos(), QStringList({"FECHAR VENDA ?", "IMPRIMIR ?", "Nova Venda  ?"}));
    }
    QCOMPARE(pedidos(c), QStringList{"10/03/2026 2 0.00 5.00 0.00 " + hoje() + " DO S"});
}

void TestPedido::totalToPayTypedOnlyWhereTheSaleTakesIt_data()
{
    QTest::addColumn<QStringList>("metodos"); // chosen in turn; the last one closes
    QTest::addColumn<QString>("depoisDoDesconto"); // where Enter from DESCONTO goes
    QTest::addColumn<Digitacao>("partes");
    QTest::addColumn<QString>("mostrado");   // TOTAL A PAGAR once 40 was typed over it
    QTest::addColumn<QString>("gravado");    // the order's VALOR_TOTAL, FALTA and TIPO
    QTest::addColumn<QString>("impresso");   // the printed order's total

    // 105,00 of products less 2,65: a total of 102,35
    QTest::newRow("note and cash: computed, the amounts typed")
        << QStringList{"DN"} << "EDIT_VALORDINHEIRO" << Digitacao([](TelaVenda *t) {
               valor(t->EDIT_VALORDINHEIRO, "40");
               valor(t->EDIT_VALORNOTA, "62,35");
           })
        << "102.35" << "102.35 62.35 DN" << "102,35";
    QTest::newRow("cash: computed") << QStringList{"DI"} << "EDIT_TOTALAPAGAR" << Digitacao([](TelaVenda *) {})
                                    << "102.35" << "102.35 0.00 DI" << "102,35";
    QTest::newRow("donation: as typed") << QStringList{"DO"} << "EDIT_TOTALAPAGAR" << Digitacao([](TelaVenda *) {})
                                        << "40.00" << "40.00 0.00 DO" << "40,00";
    QTest::newRow("typed for a donation, then cash: computed again")
        << QStringList{"DO", "DI"} << "EDIT_TOTALAPAGAR" << Digitacao([](TelaVenda *) {}) << "102.35"
        << "102.35 0.00 DI" << "102,35";
}

// What TOTAL A PAGAR shows is what the sale stores and prints: typed only
// where the sale takes the total as typed (donations and exchanges),
// otherwise computed and closed to the keys.
void TestPedido::totalToPayTypedOnlyWhereTheSaleTakesIt()
{
    QFETCH(QStringList, metodos);
    QFETCH(QString, depoisDoDesconto);
    QFETCH(Digitacao, partes);
    QFETCH(QString, mostrado);
    QFETCH(QString, gravado);
    QFETCH(QString, impresso);
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    escolheCliente(t, "BETO");
    linha(t, 20, "5"); // 100,00
    linha(t, 10, "1"); // 5,00
    for (const QString &metodo : metodos) {
        forma(t, metodo);
        QVERIFY(t->EDIT_DESCONTO->hasFocus());
        valor(t->EDIT_DESCONTO, "2,65");
        tecla(t, Qt::Key_Return);
        QCOMPARE(t->EDIT_TOTALAPAGAR->text(), QString("102,35"));
        QWidget *foco = QApplication::focusWidget();
        QCOMPARE(foco ? foco->objectName() : QString(), depoisDoDesconto);
        // 40 typed over the total, where the cursor is or into the box itself
        t->EDIT_TOTALAPAGAR->selectAll();
        digita(t->EDIT_TOTALAPAGAR, "40");
    }
    partes(t);
    QCOMPARE(t->EDIT_TOTALAPAGAR->valorConferido().value_or(db::Decimal()).rescaled(2).toString(), mostrado);
    const previa::Previa p = previa::de([&] { fecha(t, Sim, Nao); });
    QVERIFY2(p.dump.contains("resumo: TOTAL | " + impresso + "\n"), qPrintable(p.dump));
    QCOMPARE(linhas(c, "SELECT VALOR_TOTAL, FALTA, TIPO FROM PEDIDO"), QStringList{gravado});
}

void TestPedido::dayClosedUnderTheSale()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    escolheCliente(t, "ANA");
    linha(t, 20, "1");
    forma(t, "NT");
    // closed at another workstation before F7
    amb.outraConexao()->transaction([](db::Transaction &tx) { sales::encerraCaixa(tx, kDia); });
    {
        Mensagens m;
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"O caixa desta venda não está mais aberto!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    // nothing stored, the sale still on screen
    QVERIFY(t->vendaAberta());
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    QCOMPARE(conta(c, "PEDIDO") + conta(c, "PAGAMENTO") + conta(c, "ITENS_PEDIDOS") + conta(c, "ITENSPAGAMENTO"), 0);
    QCOMPARE(debito(c, 1), QString("0.00"));
    QCOMPARE(estoque(c, 20), QString("50.00"));
    // without an open day no sale starts
    tecla(t, Qt::Key_F8);
    {
        Mensagens m;
        tecla(t, Qt::Key_F4);
        QCOMPARE(m.textos(), QStringList{"Não Existe Caixa Aberto"});
    }
    QVERIFY(!t->vendaAberta());
    // a day opened meanwhile is read when the next sale starts
    dia(c, kDia.addDays(1));
    tecla(t, Qt::Key_F4);
    QVERIFY(t->vendaAberta());
    linha(t, 20, "1");
    fecha(t, Nao, Nao);
    QCOMPARE(um(c, "SELECT DATA FROM PEDIDO"), kDia.addDays(1).toString("dd/MM/yyyy"));
    QCOMPARE(somasDoDia(c, kDia.addDays(1)), QString("20.00 0.00"));
}

void TestPedido::orderPrintout()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    TelaVenda *t = abreVendas(amb);
    QVERIFY(t);
    escolheCliente(t, "ANA");
    linha(t, 10, "3");        // 1,5 kg at 9,50: 14,25
    linha(t, 20, "2", "2,5"); // 2,5 kg at 20,00: 50,00
    valor(t->EDIT_DESCONTO, "4,25");
    tecla(t, Qt::Key_Return);
    const previa::Previa impresso = previa::de([&] { fecha(t, Sim, Nao); });
    QCOMPARE(impresso.titulo, QString("impresso pedido"));
    QCOMPARE(impresso.dump, QString("=== página 1 ===\n"
                           "cabeçalho: LATICINIO TESTE LTDA\n"
                           "cabeçalho: 12.345.678/0001-90\n" // stored as digits, printed punctuated
                           "cabeçalho: RUA DO LEITE 10 - POUSO ALEGRE - MG - (35)3421-0000\n"
                           "título: Data : | 10/03/2026\n"
                           "título: CLIENTE: | ANA\n"
                           "título: END.: | RUA ANA\n"
                           "título: CIDADE: | POUSO ALEGRE | UF: | MG\n"
                           "colunas: QUANTIDADE | DISCRIMINAÇÃO | UNITARIO | TOTAL\n"
                           "detalhe: 1,50 | QUEIJO | 9,5 | 14,25\n"
                           "detalhe: 2,50 | MANTEIGA | 20 | 50,00\n"
                           "resumo: TOTAL | 60,00\n"
                           "resumo: ASSINATURA\n"));
}

QTEST_MAIN(TestPedido)
#include "test_pedido.moc"
