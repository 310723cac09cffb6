// Supplier prices and debits corrected in their grids: typed values written
// on closing, the bulk price change to the ticked suppliers (their ticks
// being the voucher marks), its refusals, and a cell changed at another
// workstation refusing the row with the window kept open.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/formcorrecao.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/frmconcerta_fornec.h"
#include "suppliers/frmconcerta_fornec_preco.h"
#include "suppliers/frmmontavale.h"
#include "suppliers/vales.h"
#include "support/gui.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using suppliers::FrmConcerta_Fornec;
using suppliers::FrmConcerta_Fornec_Preco;
using testsupport::Ambiente;
using testsupport::digitaCelula;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// "price debit mark" of every supplier, by code.
QStringList fornecedores(db::Connection &c)
{
    // Reads every supplier, inactive ones too, so each list compared below has all four rows of
    // the starting data in code order, prices and debits at two places.
    const db::Result r = c.execute("select * from FORNECEDOR order by CD_FORNECEDOR");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1 %2 %3")
                      .arg(db::Decimal::fromVariant(r.value(i, "PRECO"), 2).toString(),
                           db::Decimal::fromVariant(r.value(i, "TOTAL_DEBITO"), 2).toString(),
                           r.value(i, "MONTAVALE").toString());
    return linhas;
}

// The locate moves the table's current row and the grid types into whichever row is current. So a
// later digitaCelula call without a locate edits the row last located or searched.
void digita(app::FormCorrecao *w, int cd, const QString &campo, const QString &texto)
{
    QVERIFY(w->tabela()->locate("CD_FORNECEDOR", cd));
    digitaCelula(w->Grid_Correcao, campo, texto);
}

void marca(app::FormCorrecao *w, int cd)
{
    // Ticks the supplier by pressing Space on its MONTAVALE cell. The grid is focused first so
    // that the key event reaches it.
    QVERIFY(w->tabela()->locate("CD_FORNECEDOR", cd));
    w->Grid_Correcao->setFocus();
    w->Grid_Correcao->vaiParaColuna("MONTAVALE");
    tecla(w, Qt::Key_Space);
}

// "Mudar Preço dos Fornecedores Marcados" answered with the text.
void mudaPreco(FrmConcerta_Fornec_Preco *w, const QString &resposta)
{
    // The handler is registered before the action is triggered, because the input dialog opens
    // once the action runs. It checks the dialog's texts, fills in the answer and accepts it.
    testsupport::quandoAbrir<QInputDialog>([resposta](QInputDialog *d) {
        QCOMPARE(d->windowTitle(), QString("Alteração de Preço"));
        QCOMPARE(d->labelText(), QString("Digite o Novo Preço"));
        d->setTextValue(resposta);
        d->accept();
    });
    w->Mudar_Preco->trigger();
    // the offscreen platform does not hand the focus back by itself
    w->window()->activateWindow();
    // Waiting until the window is active again lets the clicks and key presses that follow reach
    // this window.
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

} // namespace

// Each slot builds its own Ambiente, so no test sees another's writes. QtTest runs
// bulkPriceRefusals once for each row that bulkPriceRefusals_data adds.
class TestConcertaFornec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceAndDebitWrittenOnClosing();
    void bulkPriceChange();
    void bulkPriceRefusals_data();
    void bulkPriceRefusals();
    void ticksAreTheVoucherMarks();
    void cellChangedElsewhereRefused();
};

void TestConcertaFornec::priceAndDebitWrittenOnClosing()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    // Supplier 4 is made inactive, so the grid holds only three rows. Yet fornecedores still reads
    // supplier 4 after closing, unchanged at 0.00.
    c.execute("update FORNECEDOR set ATIVO = 'N' where CD_FORNECEDOR = 4");
    amb.menu("Alteracao_preco_Leite_e_Debito");
    auto *w = app::janela<FrmConcerta_Fornec>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Alteração de Preco Leite e Debito Fornecedor"));
    QCOMPARE(w->lb_Titulo->text(), QString("Alteração do Preço Leite e Debito Fornecedor"));
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 3); // the active ones
    auto *m = w->Grid_Correcao->modelo();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titulos, QStringList({"FORNECEDOR", "FAZENDA", "CIDADE", "PREÇO", "TOTAL DEBITO"}));
    // The search box moves the current row: "seb" lands on supplier 3, the row that the plain
    // digitaCelula call further down edits.
    testsupport::digita(w->Edit_consulta, "seb");
    QCOMPARE(w->Tb_Fornecedor->value("CD_FORNECEDOR").toInt(), 3);

    digita(w, 1, "PRECO", "2.55");
    digita(w, 2, "TOTAL_DEBITO", "-12,3"); // a negative debit is kept
    {
        Mensagens msg;
        // An empty debit is refused with the window's empty-number message, and the current row
        // stays on supplier 3.
        digita(w, 3, "TOTAL_DEBITO", QString());
        QCOMPARE(msg.textos(), QStringList{w->textoNumeroVazio("TOTAL DEBITO")});
    }
    digitaCelula(w->Grid_Correcao, "TOTAL_DEBITO", "5");
    QCOMPARE(m->data(m->index(w->Tb_Fornecedor->recNo(), m->columnOf("TOTAL_DEBITO")), Qt::DisplayRole).toString(),
             QString("R$ 5,00"));
    QCOMPARE(fornecedores(c).first(), QString("2.40 0.00 N")); // nothing before closing
    Mensagens msg;
    w->Sair->click();
    QTRY_VERIFY(!app::janela<FrmConcerta_Fornec>());
    QCOMPARE(msg.textos(), QStringList());
    // Sair writes every pending edit at once and shows no message: 2.55 for supplier 1, the
    // comma-decimal -12,3 as -12.30 for supplier 2, 5.00 for supplier 3, and inactive supplier 4
    // untouched.
    QCOMPARE(fornecedores(c), QStringList({"2.55 0.00 N", "2.35 -12.30 N", "2.30 5.00 N", "0.00 0.00 N"}));
}

void TestConcertaFornec::bulkPriceChange()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    amb.menu("Alteracao_preco_fornecedor");
    auto *w = app::janela<FrmConcerta_Fornec_Preco>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Preços de Fornecedores"));
    QCOMPARE(w->lb_Titulo->text(), QString("Manutenção de Preços de Fornecedores"));
    // Suppliers 1 and 3 are ticked. Supplier 2 only gets a price typed by hand, so the bulk change
    // must leave that price alone.
    marca(w, 1);
    marca(w, 3);
    digita(w, 2, "PRECO", "2.5"); // by hand
    mudaPreco(w, "1,05");
    // The change also writes supplier 2's typed 2.50 next to the new 1.05 of ticked suppliers 1
    // and 3. Afterwards changeCount shows nothing left pending.
    QCOMPARE(fornecedores(c), QStringList({"1.05 0.00 N", "2.50 0.00 N", "1.05 0.00 N", "0.00 0.00 N"}));
    QCOMPARE(w->Tb_Fornecedor->changeCount(), 0);
    // Writing the change clears the ticks, so supplier 3 reads N again.
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 3));
    QCOMPARE(w->Tb_Fornecedor->text("MONTAVALE"), QString("N"));

    // all ticked, then "Marcar/Desmarcar Todos" is unticked by the change
    w->CB_MarcarTodos->click();
    // This window lists the inactive supplier 4 too, so ticking all sends the rounded 2.46 to
    // every one of the four rows.
    QVERIFY(w->CB_MarcarTodos->isChecked());
    mudaPreco(w, "2.456"); // a price of two places
    QCOMPARE(fornecedores(c), QStringList({"2.46 0.00 N", "2.46 0.00 N", "2.46 0.00 N", "2.46 0.00 N"}));
    QVERIFY(!w->CB_MarcarTodos->isChecked());
    // none ticked: no price changes, a price typed by hand is still written
    digita(w, 4, "PRECO", "3");
    mudaPreco(w, "9");
    QCOMPARE(fornecedores(c), QStringList({"2.46 0.00 N", "2.46 0.00 N", "2.46 0.00 N", "3.00 0.00 N"}));
}

void TestConcertaFornec::bulkPriceRefusals_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("mensagem");
    // Zero and negative prices are refused by the window's own check. Text that is not a number
    // fails in the conversion, and its error text is built by app::textoErro.
    QTest::newRow("zero") << "0" << "Valor de Venda Invalido";
    QTest::newRow("negative") << "-1" << "Valor de Venda Invalido";
    QTest::newRow("not a number") << "abc" << app::textoErro("'abc' não é um valor numérico válido");
    QTest::newRow("empty") << "" << app::textoErro("'' não é um valor numérico válido");
}

void TestConcertaFornec::bulkPriceRefusals()
{
    QFETCH(QString, resposta);
    QFETCH(QString, mensagem);
    Ambiente amb;
    db::Connection &c = amb.conexao();
    amb.menu("Alteracao_preco_fornecedor");
    auto *w = app::janela<FrmConcerta_Fornec_Preco>();
    marca(w, 2);
    digita(w, 1, "PRECO", "2.8");
    // The snapshot is taken while the typed 2.8 is still pending. So the checks below show that a
    // refusal writes neither the bulk price nor the pending edit.
    const QStringList antes = fornecedores(c);
    Mensagens msg;
    mudaPreco(w, resposta);
    QCOMPARE(msg.textos(), QStringList{mensagem});
    QCOMPARE(fornecedores(c), antes);
    // the list keeps the tick and the price typed
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
    QCOMPARE(w->Tb_Fornecedor->text("MONTAVALE"), QString("S"));
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 1));
    QCOMPARE(w->Tb_Fornecedor->decimal("PRECO"), db::Decimal(280, 2));
}

void TestConcertaFornec::ticksAreTheVoucherMarks()
{
    Ambiente amb;
    amb.menu("Alteracao_preco_fornecedor");
    auto *w = app::janela<FrmConcerta_Fornec_Preco>();
    // Ticking all and closing, with no price change, still stores the ticks. The voucher window
    // then reads MONTAVALE S on each supplier it lists.
    w->CB_MarcarTodos->click();
    w->close();
    QTRY_VERIFY(!app::janela<FrmConcerta_Fornec_Preco>());
    amb.menu("Lancar_Haver_Fornecedores");
    auto *vales = app::janela<suppliers::FrmMontaVale>();
    for (int i = 0; i < vales->Tb_Fornecedor->recordCount(); ++i)
        QCOMPARE(vales->Tb_Fornecedor->value(i, "MONTAVALE").toString(), QString("S"));
}

void TestConcertaFornec::cellChangedElsewhereRefused()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    auto outra = amb.outraConexao();
    // This is the refusal text for a row changed at another workstation, naming supplier 1's row.
    // Both refusals below show exactly this text.
    const QString jose = app::textoLinhasAlteradas({"JOSE APARECIDO DA SILVA"});

    // debits: a voucher issued elsewhere for 1 refuses the debit typed for
    // it; the price of 2 changed elsewhere does not block its debit typed here
    amb.menu("Alteracao_preco_Leite_e_Debito");
    auto *debitos = app::janela<FrmConcerta_Fornec>();
    digita(debitos, 1, "TOTAL_DEBITO", "10");
    digita(debitos, 2, "TOTAL_DEBITO", "20");
    // The 40.00 voucher raises supplier 1's debit through the other connection, colliding with the
    // 10 typed here. The price change for supplier 2 touches a column that is not edited here.
    outra->transaction([](db::Transaction &tx) { suppliers::lancaVale(tx, {1, db::Decimal(4000, 2)}, QDate(2024, 5, 20)); });
    outra->execute("update FORNECEDOR set PRECO = 2.50 where CD_FORNECEDOR = 2");
    {
        Mensagens msg;
        debitos->Sair->click();
        QCOMPARE(msg.textos(), QStringList{jose});
    }
    QVERIFY(app::janela<FrmConcerta_Fornec>());
    // The refusal holds back the whole save: supplier 2's typed 20 is not written either. Supplier
    // 2 shows only the other connection's 2.50 price.
    QCOMPARE(fornecedores(c).mid(0, 2), QStringList({"2.40 40.00 N", "2.50 0.00 N"}));
    QVERIFY(debitos->Tb_Fornecedor->locate("CD_FORNECEDOR", 1));
    // The refused row is reloaded and the typed 10 is gone. So the next save leaves the voucher's
    // 40.00 in place.
    QCOMPARE(debitos->Tb_Fornecedor->decimal("TOTAL_DEBITO"), db::Decimal(4000, 2)); // read again
    {
        Mensagens msg;
        msg.responde(QMessageBox::No); // not dropped: written
        debitos->Sair->click();
        // The second Sair does not refuse again. It asks whether to drop the pending edits.
        QCOMPARE(msg.textos(), QStringList{app::FormCadastro::perguntaCancelamento()});
    }
    QTRY_VERIFY(!app::janela<FrmConcerta_Fornec>());
    // Supplier 2 now holds both the 2.50 set elsewhere and the 20.00 typed here, while supplier 1
    // keeps 40.00.
    QCOMPARE(fornecedores(c).mid(0, 2), QStringList({"2.40 40.00 N", "2.50 20.00 N"}));

    // prices: a bulk change refused by a price changed elsewhere
    amb.menu("Alteracao_preco_fornecedor");
    auto *precos = app::janela<FrmConcerta_Fornec_Preco>();
    digita(precos, 1, "PRECO", "2.6");
    marca(precos, 3);
    // Supplier 1's price, changed elsewhere, collides with the 2.6 typed here. This makes the bulk
    // change for ticked supplier 3 refused as a whole.
    outra->execute("update FORNECEDOR set PRECO = 2.70 where CD_FORNECEDOR = 1");
    {
        Mensagens msg;
        mudaPreco(precos, "3");
        QCOMPARE(msg.textos(), QStringList{jose});
    }
    QVERIFY(app::janela<FrmConcerta_Fornec_Preco>());
    // Neither supplier 1's typed 2.6 nor supplier 3's new price of 3 is written. Supplier 1 shows
    // the other connection's 2.70.
    QCOMPARE(fornecedores(c).mid(0, 3), QStringList({"2.70 40.00 N", "2.50 20.00 N", "2.30 0.00 N"}));
    QVERIFY(precos->Tb_Fornecedor->locate("CD_FORNECEDOR", 3));
    QCOMPARE(precos->Tb_Fornecedor->decimal("PRECO"), db::Decimal(300, 2)); // still pending
    {
        Mensagens msg;
        // Answering Yes discards supplier 3's pending price, so the database keeps 2.30 after the
        // window closes.
        msg.responde(QMessageBox::Yes); // dropped
        precos->close();
        QCOMPARE(msg.textos(), QStringList{app::FormCadastro::perguntaCancelamento()});
    }
    QTRY_VERIFY(!app::janela<FrmConcerta_Fornec_Preco>());
    QCOMPARE(fornecedores(c).mid(0, 3), QStringList({"2.70 40.00 N", "2.50 20.00 N", "2.30 0.00 N"}));
}

// QTEST_MAIN supplies main, which creates the application object and runs every slot. The moc
// include provides the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(TestConcertaFornec)
#include "test_concerta_fornec.moc"
