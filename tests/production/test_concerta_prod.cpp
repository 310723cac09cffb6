// The stock adjustment window: stock, returned quantity, price and weight
// overtyped in the grid and written when the window closes, only the cells
// changed (a sale moving another cell meanwhile survives, and does not
// block a price typed on its row), an emptied number refused, the window
// kept open with what was typed when the database refuses the write.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/formcorrecao.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/frmconcerta_prod.h"
#include "support/gui.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using production::FrmConcerta_Prod;
using testsupport::Ambiente;
using testsupport::digitaCelula;
using testsupport::Mensagens;

namespace {

// "weight price stock returned" of a product, as stored.
QString produto(db::Connection &c, int cd)
{
    const db::Result r = c.execute("select * from PRODUTO where CD_PRODUTO = :C", {{"C", cd}});
    QStringList v;
    for (const char *campo : {"PESO", "PRECO_VENDA", "ESTOQUE_ATUAL", "QUANT_DEVOLVIDA"}) {
        const QVariant x = r.value(campo);
        v << (x.isNull() ? QStringLiteral("null") : db::Decimal::fromVariant(x, 3).rescaled(3).toString());
    }
    return v.join(' ');
}

FrmConcerta_Prod *abre(Ambiente &amb)
{
    amb.menu("Alteracao_de_estoque");
    return app::janela<FrmConcerta_Prod>();
}

void digita(FrmConcerta_Prod *w, int cd, const QString &campo, const QString &texto)
{
    QVERIFY(w->Tb_Produto->locate("CD_PRODUTO", cd));
    digitaCelula(w->Grid_Correcao, campo, texto);
}

} // namespace

class TestConcertaProd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesWrittenOnClosing();
    void cellChangedElsewhereRefused();
    void emptiedNumberRefused_data();
    void emptiedNumberRefused();
    void emptyTable();
};

void TestConcertaProd::changesWrittenOnClosing()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Alteração de Estoque"));
    QCOMPARE(w->lb_Titulo->text(), QString("Alteração de Estoque"));
    QCOMPARE(w->Sair->text(), QString("&Sair"));
    QVERIFY(!w->Edit_consulta);
    auto *m = w->Grid_Correcao->modelo();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titulos, QStringList({"PRODUTO", "UNIDADE", "PESO", "CATEGORIA", "PREÇO VENDA", "ESTOQUE",
                                   "QUANT. DEVOLVIDA"}));
    QCOMPARE(w->Tb_Produto->value(0, "NOME").toString(), QString("COALHO")); // by name

    // a sale at another workstation moves the stock of 7 meanwhile
    amb.outraConexao()->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL - 4 where CD_PRODUTO = 7");
    Mensagens msg;
    digita(w, 4, "ESTOQUE_ATUAL", "55");
    digita(w, 6, "ESTOQUE_ATUAL", "-2.5"); // negative stock is kept
    digita(w, 9, "PRECO_VENDA", "19.125");
    QVERIFY(w->Tb_Produto->locate("CD_PRODUTO", 9));
    QCOMPARE(m->data(m->index(w->Tb_Produto->recNo(), m->columnOf("PRECO_VENDA")), Qt::DisplayRole).toString(),
             QString("19,125"));
    digita(w, 9, "QUANT_DEVOLVIDA", "3");
    digita(w, 10, "PESO", "0,25");
    digita(w, 7, "PRECO_VENDA", "33"); // its stock moved, its price goes through
    QCOMPARE(produto(c, 4), QString("0.200 34.500 40.000 0.000")); // nothing before closing
    w->Sair->click();
    QTRY_VERIFY(!app::janela<FrmConcerta_Prod>());
    QCOMPARE(msg.textos(), QStringList()); // no question
    QCOMPARE(produto(c, 4), QString("0.200 34.500 55.000 0.000"));
    QCOMPARE(produto(c, 6), QString("1.000 24.900 -2.500 0.000"));
    QCOMPARE(produto(c, 9), QString("1.000 19.125 10.000 3.000"));
    QCOMPARE(produto(c, 10), QString("0.250 7.800 36.000 0.000"));
    QCOMPARE(produto(c, 7), QString("1.000 33.000 26.000 0.000"));
    QCOMPARE(produto(c, 5), QString("0.500 31.000 25.000 0.000"));
}

void TestConcertaProd::cellChangedElsewhereRefused()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    auto *w = abre(amb);
    digita(w, 4, "ESTOQUE_ATUAL", "55");
    digita(w, 6, "ESTOQUE_ATUAL", "10");
    digita(w, 7, "PRECO_VENDA", "33");
    digita(w, 9, "ESTOQUE_ATUAL", "1");
    // sales at another workstation: the stock of 4 and 9 (typed here) and of
    // 7 (only its price typed here)
    amb.outraConexao()->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL - 2 where CD_PRODUTO in (4, 7, 9)");
    {
        Mensagens msg;
        w->close();
        QCOMPARE(msg.textos(), QStringList{app::textoLinhasAlteradas({"COALHO", "MANTEIGA 200G"})});
        QCOMPARE(msg.vistas()[0].icone, QMessageBox::Warning);
    }
    QVERIFY(app::janela<FrmConcerta_Prod>()); // still open
    // nothing stored; the refused rows show what is stored, the rest as typed
    QCOMPARE(produto(c, 4), QString("0.200 34.500 38.000 0.000"));
    QCOMPARE(produto(c, 6), QString("1.000 24.900 18.000 0.000"));
    QCOMPARE(produto(c, 7), QString("1.000 32.500 28.000 0.000"));
    QVERIFY(w->Tb_Produto->locate("CD_PRODUTO", 4));
    QCOMPARE(w->Tb_Produto->decimal("ESTOQUE_ATUAL"), db::Decimal(3800, 2));
    QVERIFY(w->Tb_Produto->locate("CD_PRODUTO", 6));
    QCOMPARE(w->Tb_Produto->decimal("ESTOQUE_ATUAL"), db::Decimal(1000, 2));
    // closing again: not dropped, written
    Mensagens msg;
    msg.responde(QMessageBox::No);
    w->close();
    QTRY_VERIFY(!app::janela<FrmConcerta_Prod>());
    QCOMPARE(msg.textos(), QStringList{app::FormCadastro::perguntaCancelamento()});
    QCOMPARE(produto(c, 4), QString("0.200 34.500 38.000 0.000"));
    QCOMPARE(produto(c, 6), QString("1.000 24.900 10.000 0.000"));
    QCOMPARE(produto(c, 7), QString("1.000 33.000 28.000 0.000"));
    QCOMPARE(produto(c, 9), QString("1.000 18.000 8.000 0.000"));
}

void TestConcertaProd::emptiedNumberRefused_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("price") << "PRECO_VENDA" << "PREÇO VENDA";
    QTest::newRow("weight") << "PESO" << "PESO";
    QTest::newRow("stock") << "ESTOQUE_ATUAL" << "ESTOQUE";
    QTest::newRow("returned") << "QUANT_DEVOLVIDA" << "QUANT. DEVOLVIDA";
}

void TestConcertaProd::emptiedNumberRefused()
{
    QFETCH(QString, campo);
    QFETCH(QString, titulo);
    Ambiente amb;
    db::Connection &c = amb.conexao();
    c.execute("update PRODUTO set PESO = null, PRECO_VENDA = null where CD_PRODUTO = 8");
    auto *w = abre(amb);
    // a product stored without weight or price: its stock is typed freely
    digita(w, 8, "ESTOQUE_ATUAL", "60");
    QVERIFY(w->Grid_Correcao->registraLinha());

    const QString texto = w->textoNumeroVazio(titulo);
    {
        Mensagens msg;
        digita(w, 5, campo, QString());
        QVERIFY(!w->Grid_Correcao->registraLinha());
        QCOMPARE(msg.textos().last(), texto);
        QCOMPARE(msg.vistas().last().icone, QMessageBox::Information);
    }
    QVERIFY(w->Tb_Produto->isEditing());
    QCOMPARE(w->Grid_Correcao->campoAtual(), campo);
    {
        // closing asks, as after any other refusal; No keeps what was typed
        Mensagens msg;
        msg.responde(QMessageBox::Ok).responde(QMessageBox::No);
        w->close();
        QCOMPARE(msg.textos(), QStringList({texto, app::FormCadastro::perguntaCancelamento()}));
        QVERIFY(app::janela<FrmConcerta_Prod>()); // still open, with what was typed
    }
    QCOMPARE(produto(c, 8), QString("null null 50.000 0.000"));
    digitaCelula(w->Grid_Correcao, campo, "7");
    {
        Mensagens msg;
        w->close();
        QTRY_VERIFY(!app::janela<FrmConcerta_Prod>());
        QCOMPARE(msg.textos(), QStringList());
    }
    QCOMPARE(produto(c, 8), QString("null null 60.000 0.000"));
    const db::Result r = c.execute("select * from PRODUTO where CD_PRODUTO = 5");
    QCOMPARE(db::Decimal::fromVariant(r.value(campo), 3), db::Decimal(7000, 3));

    // emptied again and closed with Yes: the window closes and what was
    // typed is dropped, the other rows' changes with it
    w = abre(amb);
    digita(w, 8, "ESTOQUE_ATUAL", "61");
    QVERIFY(w->Grid_Correcao->registraLinha());
    {
        Mensagens antes;
        digita(w, 5, campo, QString());
    }
    Mensagens msg;
    msg.responde(QMessageBox::Ok).responde(QMessageBox::Yes);
    w->close();
    QTRY_VERIFY(!app::janela<FrmConcerta_Prod>());
    QCOMPARE(msg.textos(), QStringList({texto, app::FormCadastro::perguntaCancelamento()}));
    QCOMPARE(produto(c, 8), QString("null null 60.000 0.000"));
    const db::Result depois = c.execute("select * from PRODUTO where CD_PRODUTO = 5");
    QCOMPARE(db::Decimal::fromVariant(depois.value(campo), 3), db::Decimal(7000, 3));
}

void TestConcertaProd::emptyTable()
{
    Ambiente amb(false);
    amb.conexao().execute("delete from PRODUTO");
    Mensagens msg;
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->Tb_Produto->recordCount(), 0);
    w->Grid_Correcao->setFocus();
    testsupport::tecla(w, Qt::Key_Return);
    testsupport::tecla(w, Qt::Key_Down);
    testsupport::digitaNoFoco("5");
    QCOMPARE(w->Tb_Produto->recordCount(), 0); // never a row added
    w->Sair->click();
    QTRY_VERIFY(!app::janela<FrmConcerta_Prod>());
    QCOMPARE(msg.textos(), QStringList());
}

QTEST_MAIN(TestConcertaProd)
#include "test_concerta_prod.moc"
