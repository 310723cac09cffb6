// Returns: the reusable stock following each return saved, altered, moved
// to another product and deleted, what the stored row holds undone rather
// than what a window read, the quantities refused, two workstations
// inserting at once; the returns window driven by its keys, and the query
// window with its totals and printout.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "sales/dados.h"
#include "sales/devolucoes.h"
#include "sales/frmconsultadevolucao.h"
#include "sales/frmentdevolucao.h"
#include "sales/previa.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace dados;
using sales::Devolucao;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

const QDate kDia(2026, 3, 10);

Devolucao devolucao(int produto, const QString &devolvida, const QString &reaproveitada)
{
    Devolucao dv;
    dv.dia = kDia;
    dv.produto = produto;
    dv.devolvida = d(devolvida);
    if (!reaproveitada.isEmpty())
        dv.reaproveitada = d(reaproveitada);
    return dv;
}

// "product reusable" of the two products.
QStringList reaproveitaveis(db::Connection &c)
{
    // Reads the reusable stock (PRODUTO.QUANT_DEVOLVIDA) of products 10 and 20 as "code quantity"
    // lines, in code order, so expectations can be compared as plain string lists.
    return linhas(c, "SELECT CD_PRODUTO, QUANT_DEVOLVIDA FROM PRODUTO WHERE CD_PRODUTO IN (10, 20) ORDER BY 1");
}

// Product 10 starts with 1 reusable unit that no return put there. Every later expectation for
// product 10 keeps that 1 as its floor after the returns are undone.
void produtos(db::Connection &c)
{
    produto(c, 10, "QUEIJO", "0.5", "10", "20");
    produto(c, 20, "MANTEIGA", "1", "20", "50");
    c.execute("UPDATE PRODUTO SET QUANT_DEVOLVIDA = 1 WHERE CD_PRODUTO = 10");
}

} // namespace

class TestDevolucoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reusableStockFollowsTheReturn();
    void quantitiesRefused_data();
    void quantitiesRefused();
    void theStoredRowIsUndone();
    void twoWorkstationsInsertingAtOnce();
    void returnsWindow();
    void queryWindowAndItsPrintout();
};

void TestDevolucoes::reusableStockFollowsTheReturn()
{
    auto c = testsupport::freshDatabase();
    produtos(*c);
    // Returns whatever the inner lambda returns, so the code that gravaDevolucao hands back
    // reaches r.
    auto tx = [&](auto f) { return c->transaction(f); };
    // 10 returned, 4 reusable
    const int r = tx([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(10, "10", "4")); });
    QCOMPARE(linhas(*c, "SELECT CD_DEVOLUCAO, CD_PRODUTO, DT_DEVOLUCAO, QUANT_DEVOLVIDA, QUANT_REAPROVEITADA FROM DEVOLUCAO"),
             QStringList{QString::number(r) + " 10 10/03/2026 10.00 4.00"});
    // Product 10 goes from 1 to 1 + 4 = 5. Product 20 is untouched.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 5.00", "20 0.00"}));
    // altered to 6: 4 out, 6 in
    tx([&](db::Transaction &t) { sales::alteraDevolucao(t, r, devolucao(10, "10", "6")); });
    // 5 - 4 + 6 = 7.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 7.00", "20 0.00"}));
    // moved to another product: the 6 go with it
    tx([&](db::Transaction &t) { sales::alteraDevolucao(t, r, devolucao(20, "10", "6")); });
    // The 6 leave product 10 (7 - 6 = 1) and join product 20 (0 + 6 = 6).
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 1.00", "20 6.00"}));
    // another return altered meanwhile changes nothing of this one's deletion
    const int outra = tx([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(20, "3", "3")); });
    tx([&](db::Transaction &t) { sales::alteraDevolucao(t, outra, devolucao(20, "3", "2")); });
    // The other return first adds 3 to product 20 (6 + 3 = 9). Its alteration takes those 3 out
    // and puts 2 in: 9 - 3 + 2 = 8.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 1.00", "20 8.00"}));
    tx([&](db::Transaction &t) { sales::apagaDevolucao(t, r); });
    // Deleting r removes only its own 6 from product 20: 8 - 6 = 2. Product 10 stays at 1.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 1.00", "20 2.00"}));
    // nothing reusable: no product changes, saved or deleted
    const int nada = tx([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(10, "5", "")); });
    QCOMPARE(um(*c, "SELECT QUANT_REAPROVEITADA FROM DEVOLUCAO WHERE CD_DEVOLUCAO = :C", {{"C", nada}}), QString("-"));
    tx([&](db::Transaction &t) { sales::apagaDevolucao(t, nada); });
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 1.00", "20 2.00"}));
    // gone
    QCOMPARE(recusa([&] { tx([&](db::Transaction &t) { sales::apagaDevolucao(t, nada); }); }),
             app::textoAlteradoEmOutraEstacao());
    // Altering a return that no longer exists gets the same refusal text as deleting it again.
    QCOMPARE(recusa([&] { tx([&](db::Transaction &t) { sales::alteraDevolucao(t, nada, devolucao(10, "1", "")); }); }),
             app::textoAlteradoEmOutraEstacao());
}

void TestDevolucoes::quantitiesRefused_data()
{
    QTest::addColumn<QString>("devolvida");
    QTest::addColumn<QString>("reaproveitada");
    QTest::addColumn<QString>("refusal");
    // A row with an empty refusal is an accepted pair. Row 116 shows that a reusable part equal to
    // the return passes, so only a larger one is refused.
    QTest::newRow("12 reusable out of 10") << "10" << "12" << sales::textoReaproveitadaMaior();
    QTest::newRow("all reusable") << "10" << "10" << "";
    QTest::newRow("nothing returned") << "0" << "" << sales::textoQuantidadeInvalida();
    QTest::newRow("a negative return") << "-3" << "" << sales::textoQuantidadeInvalida();
    QTest::newRow("a negative reusable part") << "3" << "-1" << sales::textoQuantidadeInvalida();
}

void TestDevolucoes::quantitiesRefused()
{
    QFETCH(QString, devolvida);
    QFETCH(QString, reaproveitada);
    QFETCH(QString, refusal);
    auto c = testsupport::freshDatabase();
    produtos(*c);
    const int r = c->transaction([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(10, "5", "1")); });
    const Devolucao dv = devolucao(10, devolvida, reaproveitada);
    // A null result from recusaDevolucao means the return is accepted, and that compares as an
    // empty string against the row's refusal.
    QCOMPARE(sales::recusaDevolucao(dv) ? sales::recusaDevolucao(dv)->texto() : QString(), refusal);
    // Accepted pairs end here and are never written.
    if (refusal.isEmpty())
        return;
    const QStringList antes = reaproveitaveis(*c) + linhas(*c, "SELECT * FROM DEVOLUCAO");
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &t) { sales::gravaDevolucao(t, dv); }); }), refusal);
    QCOMPARE(recusa([&] { c->transaction([&](db::Transaction &t) { sales::alteraDevolucao(t, r, dv); }); }), refusal);
    QCOMPARE(reaproveitaveis(*c) + linhas(*c, "SELECT * FROM DEVOLUCAO"), antes);
}

void TestDevolucoes::theStoredRowIsUndone()
{
    // a window read the return with 4 reusable; another workstation made
    // it 6 since; this window's alteration to 5 takes out the 6 stored
    auto c = testsupport::freshDatabase();
    produtos(*c);
    const int r = c->transaction([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(10, "10", "4")); });
    auto outra = db::Connection::open(c->databaseName());
    outra->transaction([&](db::Transaction &t) { sales::alteraDevolucao(t, r, devolucao(10, "10", "6")); });
    c->transaction([&](db::Transaction &t) { sales::alteraDevolucao(t, r, devolucao(10, "10", "5")); });
    // 1 + 4 = 5, then the other connection's alteration gives 5 - 4 + 6 = 7. This one subtracts
    // the 6 stored, not the 4 it was given, and adds 5: 7 - 6 + 5 = 6. Subtracting 4 would have
    // given 8.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 6.00", "20 0.00"}));
}

void TestDevolucoes::twoWorkstationsInsertingAtOnce()
{
    auto c = testsupport::freshDatabase();
    produtos(*c);
    auto outra = db::Connection::open(c->databaseName());
    int primeira = 0;
    int segunda = 0;
    {
        // The transaction is opened by hand so it stays open while the other connection saves and
        // commits.
        db::Transaction aqui(*c);
        primeira = sales::gravaDevolucao(aqui, devolucao(10, "2", "2"));
        // the other one saves and commits while this one is still open
        segunda = outra->transaction([](db::Transaction &t) { return sales::gravaDevolucao(t, devolucao(20, "3", "3")); });
        aqui.commit();
    }
    // Both inserts overlapped, yet each got its own return code.
    QVERIFY(primeira != segunda);
    QCOMPARE(linhas(*c, "SELECT CD_PRODUTO, QUANT_DEVOLVIDA FROM DEVOLUCAO ORDER BY CD_PRODUTO"),
             QStringList({"10 2.00", "20 3.00"}));
    // Product 10: 1 + 2 = 3. Product 20: 0 + 3 = 3.
    QCOMPARE(reaproveitaveis(*c), QStringList({"10 3.00", "20 3.00"}));
}

void TestDevolucoes::returnsWindow()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    produtos(c);
    // Opens the window through its menu entry by name; janela then fetches that window.
    amb.menu("Devolucao");
    auto *w = app::janela<sales::FrmEntDevolucao>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Entrada de Devolução"));
    QCOMPARE(w->EDIT_DTINICIO->data(), QDate::currentDate());
    // The two trailing spaces are part of the expected tab text.
    QCOMPARE(w->PageControl->tabText(1), QString("Cadastro  "));
    // F4: the date first; the product in its chooser; F7
    tecla(w, Qt::Key_F4);
    QVERIFY(w->EDIT_DTDEVOLUCAO->editor()->hasFocus());
    digita(w->EDIT_DTDEVOLUCAO->editor(), QDate::currentDate().toString("dd/MM/yyyy"));
    w->LKP_PRODUTO->setFocus(Qt::TabFocusReason);
    testsupport::quandoAbrir<app::DialogoEscolha>([](app::DialogoEscolha *dlg) {
        QCOMPARE(dlg->windowTitle(), QString("Escolha o Produto"));
        dlg->grade()->dataset()->locate("CD_PRODUTO", 10);
        dlg->accept();
    });
    tecla(w, Qt::Key_F2);
    QCOMPARE(w->lb_NomeProduto->text(), QString("QUEIJO"));
    digita(w->EDIT_QNTDEVOLVIDA, "10");
    digita(w->EDIT_QNTREAPROVEITADA, "12");
    {
        // Collects the message boxes shown while m is alive, which lets the test read their texts
        // and icons.
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"A QUANTIDADE REAPROVEITADA NÃO PODE SER MAIOR QUE O VALOR DEVOLVIDO !"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    QVERIFY(w->editando()); // still in edit
    // Selecting the field first makes "4" replace the 12 instead of being appended to it.
    w->EDIT_QNTREAPROVEITADA->selectAll();
    digita(w->EDIT_QNTREAPROVEITADA, "4");
    tecla(w, Qt::Key_F7);
    QVERIFY(!w->editando());
    QCOMPARE(w->Tb_Devolucao->recordCount(), 1);
    QCOMPARE(w->Tb_Devolucao->text("PRODUTO").trimmed(), QString("QUEIJO"));
    // Same arithmetic as the direct call: 1 + 4 = 5.
    QCOMPARE(reaproveitaveis(c), QStringList({"10 5.00", "20 0.00"}));

    // altered from the list: 6 reusable
    w->GridDblClick();
    QVERIFY(w->editando());
    w->EDIT_QNTREAPROVEITADA->selectAll();
    digita(w->EDIT_QNTREAPROVEITADA, "6");
    tecla(w, Qt::Key_F7);
    // 5 - 4 + 6 = 7.
    QCOMPARE(reaproveitaveis(c), QStringList({"10 7.00", "20 0.00"}));
    QCOMPARE(w->Tb_Devolucao->decimal("QUANT_REAPROVEITADA").toString(), QString("6.00"));

    // required fields
    tecla(w, Qt::Key_F4);
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"Peencha os campos! (Campos Vazios!)"});
    }
    tecla(w, Qt::Key_F8);

    // deleted: its 6 leave the product
    {
        Mensagens m;
        // Answers Yes to the confirmation, so F6 really deletes.
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{"Deseja realmente deletar o registro ???"});
    }
    QCOMPARE(w->Tb_Devolucao->recordCount(), 0);
    // 7 - 6 = 1, product 10's starting value.
    QCOMPARE(reaproveitaveis(c), QStringList({"10 1.00", "20 0.00"}));
    QCOMPARE(conta(c, "DEVOLUCAO"), 0);

    // the period is required to search
    w->EDIT_DTFINAL->setTexto(QString());
    {
        Mensagens m;
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{"Peencha os campos! (Digite a Data!)"});
    }
}

void TestDevolucoes::queryWindowAndItsPrintout()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    empresa(c);
    // The window reads the company again, so the printout header shows the one empresa just wrote.
    amb.principal().tb_empresa->refresh();
    produtos(c);
    // Three returns: 2.5 with nothing reusable on the day after kDia, 10 with 4 reusable on kDia,
    // and 99 five days later, outside the period searched below.
    c.transaction([](db::Transaction &t) {
        Devolucao a = devolucao(20, "2.5", "");
        a.dia = kDia.addDays(1);
        sales::gravaDevolucao(t, a);
        sales::gravaDevolucao(t, devolucao(10, "10", "4"));
        Devolucao fora = devolucao(10, "99", "99");
        fora.dia = kDia.addDays(5);
        sales::gravaDevolucao(t, fora);
    });
    amb.menu("Relatorio_Devolucao");
    auto *w = app::janela<sales::FrmConsultaDevolucao>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Consulta de Produtos Devolvidos"));
    QVERIFY(!w->Q_Devolucao->isActive()); // nothing until Localizar
    // the period starts at today; a date emptied is refused
    QCOMPARE(w->EDIT_DTINICIAL->data(), QDate::currentDate());
    QCOMPARE(w->EDIT_DTFINAL->data(), QDate::currentDate());
    // An emptied start date is refused the same way an emptied end date would be, with a critical
    // box.
    w->EDIT_DTINICIAL->setData(QDate());
    {
        Mensagens m;
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{"Digite a Data [Inicial] ou [Final]!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    w->EDIT_DTINICIAL->setData(kDia);
    w->EDIT_DTFINAL->setData(kDia.addDays(1));
    w->Localizar->click();
    // Only the two returns on 10/03 and 11/03 fall inside the period; the 99 is left out.
    QCOMPARE(w->Q_Devolucao->recordCount(), 2);
    QCOMPARE(w->Q_Devolucao->value(0, "NOME").toString().trimmed(), QString("QUEIJO")); // by date
    // 10 + 2,5 = 12,5, shown with a decimal comma.
    QCOMPARE(w->lb_TotalDevolvida->text(), QString("12,5"));
    // Only the 4 counts, because the 2.5 return was saved with no reusable part.
    QCOMPARE(w->lb_TotalReaproveitada->text(), QString("4"));

    // Captures the preview that the Imprimir button produces instead of printing it.
    const previa::Previa impresso = previa::de([&] { w->Imprimir->click(); });
    QCOMPARE(impresso.titulo, QString("Produtos Reaproveitados"));
    const QStringList l = impresso.dump.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(l.value(1), QString("cabeçalho: LATICINIO TESTE LTDA"));
    // The line carries the time of printing, so only its start is compared.
    QVERIFY2(l.value(2).startsWith("título: RELATORIO DEVOLUÇÃO DE PRODUTOS | Horário | "), qPrintable(l.value(2)));
    // The MANTEIGA line has no reusable column because that return stored none. The summary
    // repeats the totals 12,5 and 4.
    QCOMPARE(l.mid(3), QStringList({"título: Data Inicial | 10/03/2026 | Data Final | 11/03/2026",
                                    "colunas: DT DEVOLUÇAO | PRODUTO | QUANT DEVOLVIDA | QUANT REAPROVEITADA",
                                    "detalhe: 10/03/2026 | QUEIJO | 10 | 4",
                                    "detalhe: 11/03/2026 | MANTEIGA | 2,5",
                                    "resumo: QUANTIDADE TOTAL | 12,5 | 4"}));
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestDevolucoes)
#include "test_devolucoes.moc"
