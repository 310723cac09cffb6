// What a window adds to its lines fits where it is stored: an amount box
// takes no more digits than the column its value goes into (NUMERIC(15,2):
// 13 before the comma; NUMERIC(15,3): 12), in every window that adds a
// line, and a line is added whole or not at all, so that nothing refused
// leaves half a line behind to be stored.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "production/frmembalamanteiga.h"
#include "sales/dados.h"
#include "sales/frmpedido.h"
#include "sales/tela.h"
#include "support/gui.h"

#include <QPushButton>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

const QString kMaior13 = "9.999.999.999.999,99";

// The box as its window made it, typed into as a user does (whatever the
// window's state, which decides only whether the box may be used yet): one
// of the messages is the limit's, naming the field as the window shows it
// (leaving the box may say more).
void confereLimite(app::EditDecimal *e, int inteiros, const QString &maior, const QString &nome)
{
    for (QWidget *w = e; w; w = w->parentWidget())
        w->setEnabled(true);
    e->setReadOnly(false);
    e->setFocus();
    e->selectAll();
    Mensagens m;
    digita(e, QString(20, u'9'));
    QCOMPARE(e->text(), QString(inteiros, u'9'));
    QTRY_VERIFY(m.quantas() >= 1);
    QVERIFY2(m.textos().contains("Valor acima do limite do campo " + nome + ".\nO maior valor aceito é " + maior + "."),
             qPrintable(m.textos().join(" | ")));
    e->clear(); // what the window would make of the value is not this test's
}

} // namespace

class TestLinhasNoLimite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountBoxesTakeTheirColumn_data();
    void amountBoxesTakeTheirColumn();
    void butterPackingBulk();
    void saleLineTooLargeIsNoLine();
    void chequeAfterAValueTooLarge();
};

void TestLinhasNoLimite::amountBoxesTakeTheirColumn_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("inteiros");
    QTest::addColumn<QString>("maior");
    QTest::addColumn<QString>("nome"); // the field as the message names it
    const QString maior12 = "999.999.999.999,999";
    QTest::newRow("sale: PREÇO") << "Vendas_" << "EDIT_PRECO" << 12 << maior12 << "PREÇO";
    for (const auto &[caixa, nome] : {std::pair{"EDIT_QUANTIDADE", "QUANTIDADE (Unidade)"}, {"EDIT_PESO", "PESO(KG)"},
                                      {"EDIT_DESCONTO", "DESCONTO"}, {"EDIT_TOTALAPAGAR", "TOTAL A PAGAR"},
                                      {"EDIT_VALORCHEQUE", "VALOR CHEQUE"}, {"EDIT_VALORDINHEIRO", "VALOR DINHEIRO"},
                                      {"EDIT_VALORNOTA", "VALOR NOTA"}})
        QTest::addRow("sale: %s", caixa) << "Vendas_" << caixa << 13 << kMaior13 << nome;
    QTest::newRow("cheque: VALOR") << "Lancar_Cheque" << "EDIT_VALOR" << 13 << kMaior13 << "VALOR";
    // 18 nines typed in the milk's quantity: the field named, as the
    // delivery's own refusal names it
    QTest::newRow("milk: QUANTIDADE") << "Entrada_de_Leite" << "Edit_Quantidade" << 13 << kMaior13 << "QUANTIDADE";
    QTest::newRow("cream: QUANTIDADE CREME")
        << "Entrada_de_Creme" << "Edit_Peso" << 13 << kMaior13 << "QUANTIDADE CREME";
    for (const auto &[caixa, nome] : {std::pair{"Edit_Quantidade", "QUANTIDADE(UN)"}, {"Edit_TotalKg", "TOTAL KG"},
                                      {"Edit_ValorKg", "VALOR KG"}})
        QTest::addRow("purchase: %s", caixa) << "Compra_de_Produtos" << caixa << 13 << kMaior13 << nome;
    for (const auto &[caixa, nome] : {std::pair{"EDIT_VALOR", "VALOR PAGAMENTO"}, {"EDIT_DESCONTO", "VALOR DESCONTO"},
                                      {"EDIT_CHEQUE", "VALOR CHEQUE"}, {"EDIT_DINHEIRO", "VALOR DINHEIRO"}})
        QTest::addRow("receipt: %s", caixa) << "Recebimentos" << caixa << 13 << kMaior13 << nome;
}

void TestLinhasNoLimite::amountBoxesTakeTheirColumn()
{
    QFETCH(QString, menu);
    QFETCH(QString, caixa);
    QFETCH(int, inteiros);
    QFETCH(QString, maior);
    QFETCH(QString, nome);
    Ambiente amb;
    dados::dia(amb.conexao(), QDate::currentDate());
    amb.menu(menu);
    auto *e = amb.principal().findChild<app::EditDecimal *>(caixa);
    QVERIFY2(e, qPrintable(caixa));
    confereLimite(e, inteiros, maior, nome);
}

void TestLinhasNoLimite::butterPackingBulk()
{
    Ambiente amb;
    bool rodou = false;
    testsupport::quandoAbrir<production::FrmEmbalaManteiga>([&](production::FrmEmbalaManteiga *d) {
        confereLimite(d->Edit_Granel, 13, kMaior13, "QUANT A GRANEL (KG)");
        rodou = true;
        Mensagens m;
        m.responde(QMessageBox::Yes);
        d->close();
    });
    amb.menu("Embalamento_de_Manteiga");
    QVERIFY(rodou);
}

// The sale that was stored at 0,00 with 2 units out of stock: the price
// and the weight stop at their columns' digits, a line whose total no
// sale can hold is refused and leaves no line, and the sale then has no
// products to close.
void TestLinhasNoLimite::saleLineTooLargeIsNoLine()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    dados::produto(c, 10, "QUEIJO", "0.5", "10", "20");
    dados::dia(c, QDate::currentDate());
    amb.menu("Vendas_");
    sales::TelaVenda *t = app::janela<sales::Frmpedido>()->Venda;
    t->window()->activateWindow();
    tela::escolheCliente(t, "");
    tela::escolheProduto(t, 10);
    tecla(t, Qt::Key_Return);
    {
        Mensagens m;
        tela::valor(t->EDIT_PRECO, QString(20, u'9'));
        QCOMPARE(t->EDIT_PRECO->text(), QString(12, u'9'));
        tela::valor(t->EDIT_QUANTIDADE, "2");
        tela::valor(t->EDIT_PESO, "9999999999999999");
        QCOMPARE(t->EDIT_PESO->text(), QString(13, u'9'));
        QTRY_COMPARE(m.quantas(), 2);
    }
    {
        Mensagens m;
        t->INSERIR->setFocus();
        tecla(t, Qt::Key_Return);
        QCOMPARE(m.textos(),
                 QStringList({"Valor acima do limite do campo TOTAL.\nO maior valor aceito é " + kMaior13 + "."}));
        QCOMPARE(t->Tb_Itens->recordCount(), 0);
        QVERIFY(!t->Tb_Itens->isEditing());
        m.limpa();
        tecla(t, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({"Não existe produto inserido!"}));
    }
    QCOMPARE(c.execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(), 0);
    QCOMPARE(dados::texto(c.execute("SELECT ESTOQUE_ATUAL FROM PRODUTO WHERE CD_PRODUTO = 10").value("ESTOQUE_ATUAL")),
             QString("20.00"));

    // the line typed again within bounds is sold as shown
    tela::linha(t, 10, "2", "1", "10");
    QCOMPARE(t->Tb_Itens->recordCount(), 1);
    tela::fecha(t, QMessageBox::No, QMessageBox::No);
    QCOMPARE(dados::linhas(c, "SELECT VALOR_TOTAL, TIPO FROM PEDIDO"), QStringList({"10.00 DI"}));
    QCOMPARE(dados::linhas(c, "SELECT QUANTIDADE, PESO, VALOR_UNITARIO FROM ITENS_PEDIDOS"),
             QStringList({"2.00 1.00 10.000"}));
}

// The cheque window after a value too large: the box keeps what VALOR
// holds, GRAVAR records the cheque (no false duplicate of a half line) and
// SAIR writes it and closes.
void TestLinhasNoLimite::chequeAfterAValueTooLarge()
{
    Ambiente amb;
    amb.menu("Lancar_Cheque");
    auto *w = app::janela<cheques::FrmCadCheque>();
    QVERIFY(w);
    w->EDIT_EMITENTE->setText("JOSE DA SILVA");
    w->EDIT_BANCO->setText("BANCO DO BRASIL");
    w->EDIT_NUMCHEQUE->setText("123");
    {
        Mensagens m;
        tela::valor(w->EDIT_VALOR, QString(20, u'9'));
        QCOMPARE(w->EDIT_VALOR->text(), QString(13, u'9'));
        QTRY_VERIFY(m.quantas() >= 1);
    }
    Mensagens m;
    w->GRAVAR->click();
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(w->Tb_Cheque->recordCount(), 1);
    w->SAIR->click();
    QCOMPARE(m.textos(), QStringList());
    QVERIFY(!app::janela<cheques::FrmCadCheque>());
    QCOMPARE(dados::linhas(amb.conexao(), "SELECT NUM_CHEQUE, VALOR FROM CHEQUE"),
             QStringList({"123 9999999999999.00"}));
}

QTEST_MAIN(TestLinhasNoLimite)
#include "test_linhas_no_limite.moc"
