// Supplier vouchers driven through their window: marks and amounts typed
// into the issuing list, one voucher or the marked ones issued from its
// context menu, the debit moving only by the vouchers themselves (another
// workstation's voucher survives), nothing stored when any write is
// refused, corrections of the open vouchers and their reversal.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "suppliers/frmmontavale.h"
#include "suppliers/vales.h"
#include "support/gui.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using suppliers::FrmMontaVale;
using testsupport::Ambiente;
using testsupport::digitaNoFoco;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

const QDate kDataVale(2024, 5, 20);

QString hoje(const char *formato = "dd/MM/yy")
{
    return QDate::currentDate().toString(formato);
}

QString valor(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("null") : db::Decimal::fromVariant(v, 2).toString();
}

// "supplier value date|description|ACAO LANCADO IMPRESSO PAGO" of every voucher.
QStringList vales(db::Connection &c)
{
    const db::Result r = c.execute("select * from ADIANTAMENTO order by CD_ADIANTAMENTO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << QStringLiteral("%1 %2 %3|%4|%5%6%7%8")
                      .arg(r.value(i, "CD_FORNECEDOR").toInt())
                      .arg(valor(r.value(i, "VALOR")), r.value(i, "DTVALE").toDate().toString("dd/MM/yyyy"),
                           r.value(i, "DESCRICAO").toString(), r.value(i, "ACAO").toString(),
                           r.value(i, "LANCADO").toString(), r.value(i, "IMPRESSO").toString(),
                           r.value(i, "PAGO").toString());
    return linhas;
}

// "account D/C|description|value" of every cash-book row, all of today.
QStringList caixa(db::Connection &c)
{
    const db::Result r = c.execute("select * from MOVIMENTO order by CD_MOVIMENTO");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i) {
        if (r.value(i, "DATA").toDate() != QDate::currentDate())
            linhas << QStringLiteral("not today");
        linhas << QStringLiteral("%1 %2|%3|%4")
                      .arg(r.value(i, "CD_CONTA").toInt())
                      .arg(r.value(i, "DEBITO_CREDITO").toString(), r.value(i, "DESCRICAO").toString(),
                           valor(r.value(i, "VALOR")));
    }
    return linhas;
}

// "debit amount mark" of a supplier.
QString fornecedor(db::Connection &c, int cd)
{
    const db::Result r = c.execute("select * from FORNECEDOR where CD_FORNECEDOR = :C", {{"C", cd}});
    return QStringLiteral("%1 %2 %3")
        .arg(valor(r.value("TOTAL_DEBITO")), valor(r.value("VALORVALE")), r.value("MONTAVALE").toString());
}

FrmMontaVale *abre(Ambiente &amb)
{
    amb.menu("Lancar_Haver_Fornecedores");
    return app::janela<FrmMontaVale>();
}

// Types into the supplier's row of the issuing list: a blank on the mark
// ticks it, an amount goes into "VALOR VALE" with Enter.
void digitaLinha(FrmMontaVale *w, int cd, bool marca, const QString &quantia)
{
    // A failed QVERIFY returns only from this helper. The calling test carries on, but the failure
    // is already recorded.
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", cd));
    // Focus goes to the list first so that the Space, typed text and Return reach its current
    // cell. An empty amount, as in "2:S:", skips the amount column and leaves it untouched.
    w->Grid_Fornecedor->setFocus();
    if (marca) {
        w->Grid_Fornecedor->vaiParaColuna("MONTAVALE");
        tecla(w, Qt::Key_Space);
    }
    if (!quantia.isEmpty()) {
        w->Grid_Fornecedor->vaiParaColuna("VALORVALE");
        digitaNoFoco(quantia);
        tecla(w, Qt::Key_Return);
    }
}

// Reads the display text rather than the stored value, so the checks cover formatting such as "R$
// 10,00".
QString celula(app::GradeDados *g, int linha, const QString &campo)
{
    auto *m = g->modelo();
    return m->data(m->index(linha, m->columnOf(campo)), Qt::DisplayRole).toString();
}

void novoFornecedor(db::Connection &c, int cd, const QString &nome)
{
    // The supplier starts with zero debit, zero pending amount, unmarked and active, so it shows
    // in the issuing list, which holds only active suppliers.
    c.execute("insert into FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, VALORVALE, MONTAVALE, ATIVO) "
              "values (:C, :N, 2, 0, 0, 'N', 'S')",
              {{"C", cd}, {"N", nome}});
}

// Issues a voucher straight through suppliers::lancaVale in one transaction, bypassing the window,
// and returns what lancaVale returns. reversal uses that result as the CD_ADIANTAMENTO of the
// voucher. The amount text is parsed and dereferenced without a check, so callers pass only valid
// numbers such as "30.5".
int lancaNoBanco(db::Connection &c, int cd, const char *quantia, const QDate &data = kDataVale)
{
    return c.transaction([&](db::Transaction &tx) {
        return suppliers::lancaVale(tx, {cd, *db::Decimal::parse(QString::fromLatin1(quantia))}, data);
    });
}

} // namespace

// Each slot builds its own Ambiente and opens the window through the menu. The tests then drive it
// with keys, clicks and actions, and read the database through the helpers above.
class TestMontaVale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void issuing_data();
    void issuing();
    void issuingAddsToADebitChangedElsewhere();
    void oneRefusalStoresNoneAndKeepsTheMarks();
    void issuingListSearchMarksAndOrder();
    void reversal();
    void reversalOfAVoucherCountedByASheetBeingBuilt();
    void corrections();
    void emptiedDateToldOnceWhenAnotherSupplierIsClicked();
};

void TestMontaVale::issuing_data()
{
    // Entries are split on ';' and fields on ':'. The fields are the supplier code, "S" to tick
    // the mark or empty, and the amount, which may be empty or use a comma, as in "50,25".
    QTest::addColumn<QString>("digitado");  // "supplier:mark:amount;..."
    QTest::addColumn<bool>("comData");
    QTest::addColumn<QString>("acao");      // "este" (the current row) or "marcados"
    // An entry holding '=' names a supplier and is checked through fornecedor(). The others are
    // the voucher rows, then the cash rows, so their counts are fixed too.
    QTest::addColumn<QStringList>("esperados"); // vouchers, cash rows, then suppliers "cd=debit amount mark"
    QTest::addColumn<QStringList>("mensagens");

    const QString d = kDataVale.toString("dd/MM/yyyy");
    // The single-voucher action reports this same text for a missing date, a zero, a negative or a
    // missing amount. Only the marked action has its own no-date text, textoSemData.
    const QString semValor = suppliers::textoSemValorOuData();
    // Names are cut to 15 characters in the voucher description and to 13 in the cash row. JOSE
    // APARECIDO DA SILVA gives "JOSE APARECIDO " and "JOSE APARECID". The issued amount is
    // cleared, and supplier 2 stays untouched.
    QTest::newRow("one voucher")
        << "1::150.5" << true << "este"
        << QStringList{"1 150.50 " + d + "|Vale do dia " + hoje() + " - JOSE APARECIDO |SSNN",
                       "1 D|VALE JOSE APARECID|150.50", "1=150.50 0.00 N", "2=0.00 0.00 N"}
        << QStringList{};
    // Only suppliers that are both marked and have an amount are issued. Supplier 2, marked
    // without an amount, keeps its 'S'. Supplier 4, unmarked with 70, keeps 70 stored and gets no
    // voucher.
    QTest::newRow("marked, with and without amounts")
        << "1:S:100;2:S:;3:S:50,25;4::70" << true << "marcados"
        << QStringList{"1 100.00 " + d + "|Vale do dia " + hoje() + " - JOSE APARECIDO |SSNN",
                       "3 50.25 " + d + "|Vale do dia " + hoje() + " - SEBASTIÃO RIBEI|SSNN",
                       "1 D|VALE JOSE APARECID|100.00", "1 D|VALE SEBASTIÃO RIB|50.25",
                       // issued ones lose mark and amount; the others are stored as typed
                       "1=100.00 0.00 N", "2=0.00 0.00 S", "3=50.25 0.00 N", "4=0.00 70.00 N"}
        << QStringList{};
    // ANTONIO CARLOS has 14 characters, so it fits whole in the description but becomes "ANTONIO
    // CARLO" in the cash row. The expected order, ANA LUZ before ANTONIO CARLOS, follows the names
    // rather than the codes.
    QTest::newRow("names shorter than 15 and 13 characters")
        << "5:S:10;6:S:20" << true << "marcados"
        << QStringList{"6 20.00 " + d + "|Vale do dia " + hoje() + " - ANA LUZ|SSNN",
                       "5 10.00 " + d + "|Vale do dia " + hoje() + " - ANTONIO CARLOS|SSNN",
                       "1 D|VALE ANA LUZ|20.00", "1 D|VALE ANTONIO CARLO|10.00", "5=10.00 0.00 N", "6=20.00 0.00 N"}
        << QStringList{};
    // Without a date nothing is written and supplier 1 keeps a zero debit.
    QTest::newRow("one, no date") << "1::10" << false << "este" << QStringList{"1=0.00 0.00 N"}
                                  << QStringList{semValor};
    QTest::newRow("marked, no date") << "1:S:10" << false << "marcados" << QStringList{"1=0.00 0.00 N"}
                                     << QStringList{suppliers::textoSemData()};
    QTest::newRow("amount 0") << "1::0" << true << "este" << QStringList{"1=0.00 0.00 N"} << QStringList{semValor};
    QTest::newRow("negative amount") << "1::-5" << true << "este" << QStringList{"1=0.00 0.00 N"}
                                     << QStringList{semValor};
    QTest::newRow("no amount") << "1::" << true << "este" << QStringList{"1=0.00 0.00 N"} << QStringList{semValor};
}

void TestMontaVale::issuing()
{
    QFETCH(QString, digitado);
    QFETCH(bool, comData);
    QFETCH(QString, acao);
    QFETCH(QStringList, esperados);
    QFETCH(QStringList, mensagens);

    Ambiente amb;
    db::Connection &c = amb.conexao();
    novoFornecedor(c, 5, "ANTONIO CARLOS"); // 14 characters
    novoFornecedor(c, 6, "ANA LUZ");
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Vale"));
    QCOMPARE(w->PageControl->tabText(0), QString("Montar Vales  "));
    // The date starts empty, so the rows with comData false issue with no date.
    QVERIFY(w->EDIT_DATA->vazia());
    int atual = 0;
    // Rows are typed in order, and atual ends as the code of the last one typed.
    for (const QString &linha : digitado.split(';')) {
        const QStringList p = linha.split(':');
        atual = p[0].toInt();
        digitaLinha(w, atual, p[1] == "S", p[2]);
    }
    // The cursor goes back to the last supplier typed, because "este" issues the current row.
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", atual));
    if (comData)
        w->EDIT_DATA->setData(kDataVale);

    Mensagens msg;
    (acao == "este" ? w->Lancar_este_vale : w->Lancar_vales_marcados)->trigger();
    QCOMPARE(msg.textos(), mensagens);

    // Supplier states are fetched under the same codes the expectations name, so one comparison
    // covers vouchers, cash rows and suppliers together.
    QStringList obtidos = vales(c) + caixa(c);
    for (const QString &e : esperados) {
        if (e.contains('='))
            obtidos << e.section('=', 0, 0) + "=" + fornecedor(c, e.section('=', 0, 0).toInt());
    }
    QCOMPARE(obtidos, esperados);
    // The list is checked only after an issue that succeeded. It must have no pending edits, the
    // cursor on the same supplier, and a debit equal to the stored one, which shows it was read
    // again.
    if (mensagens.isEmpty()) {
        // the list read again, on the same supplier, with the new debits
        QCOMPARE(w->Tb_Fornecedor->changeCount(), 0);
        QCOMPARE(w->Tb_Fornecedor->value("CD_FORNECEDOR").toInt(), atual);
        QCOMPARE(w->Tb_Fornecedor->decimal("TOTAL_DEBITO"), db::Decimal::fromVariant(
            c.execute("select TOTAL_DEBITO from FORNECEDOR where CD_FORNECEDOR = :C", {{"C", atual}})
                .value("TOTAL_DEBITO"), 2));
    }
}

void TestMontaVale::issuingAddsToADebitChangedElsewhere()
{
    Ambiente amb;
    auto *w = abre(amb);
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
    // The window has read a debit of 0 before the other connection writes.
    QCOMPARE(w->Tb_Fornecedor->decimal("TOTAL_DEBITO"), db::Decimal(0, 2));
    // another workstation issues a voucher for the same supplier meanwhile
    auto outra = amb.outraConexao();
    lancaNoBanco(*outra, 2, "40");
    digitaLinha(w, 2, false, "100");
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
    w->EDIT_DATA->setData(kDataVale);
    Mensagens msg;
    w->Lancar_este_vale->trigger();
    QCOMPARE(msg.textos(), QStringList());
    // 40 written elsewhere plus 100 issued here gives 140. Storing the window's own read, 0 + 100,
    // would have left 100.
    QCOMPARE(fornecedor(amb.conexao(), 2), QString("140.00 0.00 N"));
    // The list was reread after issuing, so it shows 140 and not 100.
    QCOMPARE(w->Tb_Fornecedor->decimal("TOTAL_DEBITO"), db::Decimal(14000, 2));
    // and again: the window's read of 140 is not written back either
    lancaNoBanco(*outra, 2, "5");
    digitaLinha(w, 2, false, "1");
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 2));
    w->Lancar_este_vale->trigger();
    QCOMPARE(fornecedor(amb.conexao(), 2), QString("146.00 0.00 N"));
}

void TestMontaVale::oneRefusalStoresNoneAndKeepsTheMarks()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    // Firebird DDL. The trigger raises this exception for any cash row whose description starts
    // with 'VALE SEB', which matches only supplier 3's "VALE SEBASTIÃO RIB".
    c.executeImmediate("CREATE EXCEPTION E_TESTE_CAIXA 'Caixa fechado para teste'");
    c.executeImmediate("CREATE TRIGGER TESTE_CAIXA FOR MOVIMENTO ACTIVE BEFORE INSERT POSITION 0 AS "
                       "BEGIN IF (NEW.DESCRICAO STARTING WITH 'VALE SEB') THEN EXCEPTION E_TESTE_CAIXA; END");
    auto *w = abre(amb);
    digitaLinha(w, 1, true, "100");
    digitaLinha(w, 3, true, "50"); // its cash row is refused
    w->EDIT_DATA->setData(kDataVale);
    {
        Mensagens msg;
        w->Lancar_vales_marcados->trigger();
        // The message shown is the text of the database exception.
        QCOMPARE(msg.textos(), QStringList{"Caixa fechado para teste"});
    }
    // Supplier 1's voucher, which was not refused, is missing too. All marked vouchers are stored
    // in one transaction or not at all.
    QCOMPARE(vales(c), QStringList());
    QCOMPARE(caixa(c), QStringList());
    QCOMPARE(fornecedor(c, 1), QString("0.00 0.00 N"));
    QCOMPARE(fornecedor(c, 3), QString("0.00 0.00 N"));
    // the list keeps the marks and amounts typed
    for (int cd : {1, 3}) {
        QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", cd));
        QCOMPARE(w->Tb_Fornecedor->text("MONTAVALE"), QString("S"));
    }
    // After the loop the cursor is on supplier 3, whose typed 50 is still in the list.
    QCOMPARE(w->Tb_Fornecedor->decimal("VALORVALE"), db::Decimal(5000, 2));
    // once the cash book takes them, the same marks issue both
    c.executeImmediate("DROP TRIGGER TESTE_CAIXA");
    Mensagens msg;
    // Nothing is typed again: the kept marks and amounts are enough to issue both vouchers.
    w->Lancar_vales_marcados->trigger();
    QCOMPARE(msg.textos(), QStringList());
    QCOMPARE(vales(c).size(), 2);
    QCOMPARE(fornecedor(c, 1), QString("100.00 0.00 N"));
    QCOMPARE(fornecedor(c, 3), QString("50.00 0.00 N"));
}

void TestMontaVale::issuingListSearchMarksAndOrder()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    // With supplier 4 inactive, three suppliers are left in the list.
    c.execute("update FORNECEDOR set ATIVO = 'N' where CD_FORNECEDOR = 4");
    auto *w = abre(amb);
    auto *m = w->Grid_Fornecedor->modelo();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    // The first, untitled column is the mark.
    QCOMPARE(titulos, QStringList({"", "NOME", "TOTAL DEBITO", "VALOR VALE"}));
    QCOMPARE(w->Tb_Fornecedor->recordCount(), 3); // the active ones
    // the search moves to the first name that begins with the text
    testsupport::digita(w->EDIT_CONSULTA, "mar");
    QCOMPARE(w->Tb_Fornecedor->text("NOME"), QString("MARIA DAS GRAÇAS PEREIRA"));
    // A search text that no longer matches any name leaves the cursor where it was.
    testsupport::digita(w->EDIT_CONSULTA, "x");
    QCOMPARE(w->Tb_Fornecedor->text("NOME"), QString("MARIA DAS GRAÇAS PEREIRA"));
    // every listed supplier ticked and unticked in the list only
    w->CB_MarcarTodos->click();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w->Tb_Fornecedor->value(i, "MONTAVALE").toString(), QString("S"));
    // Marking all touches only the list. No supplier row in the database gets 'S'.
    QCOMPARE(c.execute("select count(*) as N from FORNECEDOR where MONTAVALE = 'S'").value("N").toInt(), 0);
    w->CB_MarcarTodos->click();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w->Tb_Fornecedor->value(i, "MONTAVALE").toString(), QString("N"));
    // a click on a title sorts by that column
    lancaNoBanco(c, 3, "10");
    w->Tb_Fornecedor->close();
    w->Tb_Fornecedor->open();
    emit w->Grid_Fornecedor->tituloClicado("TOTAL_DEBITO");
    // Supplier 3 is the only one with a debit, 10 against 0, so after the sort it comes last, at
    // row 2.
    QCOMPARE(w->Tb_Fornecedor->value(2, "CD_FORNECEDOR").toInt(), 3);
    QCOMPARE(celula(w->Grid_Fornecedor, 2, "TOTAL_DEBITO"), QString("R$ 10,00"));
    // closing drops what was not issued
    digitaLinha(w, 1, true, "30");
    w->close();
    // QTRY waits, because the window may be destroyed after close() returns.
    QTRY_VERIFY(!app::janela<FrmMontaVale>());
    // The mark and 30 typed for supplier 1 were never issued, so nothing of them is stored.
    QCOMPARE(fornecedor(c, 1), QString("0.00 0.00 N"));
}

void TestMontaVale::reversal()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const int primeiro = lancaNoBanco(c, 1, "100", kDataVale);
    lancaNoBanco(c, 1, "30.5", kDataVale.addDays(3));
    lancaNoBanco(c, 3, "7");
    // Supplier 3's voucher is settled and its debit zeroed, so only supplier 1 has a debit to
    // list.
    c.execute("update ADIANTAMENTO set PAGO = 'S' where CD_FORNECEDOR = 3"); // settled: never shown
    c.execute("update FORNECEDOR set TOTAL_DEBITO = 0 where CD_FORNECEDOR = 3");
    auto *w = abre(amb);
    w->mostraAba(w->TabSheet_Estornar);
    QCOMPARE(w->PageControl->tabText(1), QString("Estornar/ Alterar Vales"));
    QCOMPARE(w->Tb_FornecedorDebito->recordCount(), 1);
    QCOMPARE(w->Tb_FornecedorDebito->value("CD_FORNECEDOR").toInt(), 1);
    QCOMPARE(w->Tb_Vales->recordCount(), 2);
    QCOMPARE(celula(w->Grid_Vales, 0, "FORNECEDOR"), QString("JOSE APARECIDO DA SILVA"));
    // Supplier 1's two vouchers add up: 100 + 30.5 = 130,50, shown with a comma.
    QCOMPARE(w->lb_TotalDebito->text(), QString("130,50"));
    QVERIFY(w->Estornar_este_Vale->isEnabled());

    // The cash book is emptied, so afterwards caixa() shows only what the reversal writes.
    c.execute("delete from MOVIMENTO");
    QVERIFY(w->Tb_Vales->locate("CD_ADIANTAMENTO", primeiro));
    {
        Mensagens msg;
        // Answering No to the question leaves all three vouchers in place.
        msg.responde(QMessageBox::No);
        w->Estornar_este_Vale->trigger();
        QCOMPARE(msg.textos(), QStringList{"Deseja realmente Estornar este Vale?"});
        QCOMPARE(msg.vistas()[0].icone, QMessageBox::Question);
    }
    QCOMPARE(vales(c).size(), 3);
    {
        Mensagens msg;
        msg.responde(QMessageBox::Yes);
        w->Estornar_este_Vale->trigger();
        QCOMPARE(msg.textos(), QStringList{"Deseja realmente Estornar este Vale?"});
    }
    QCOMPARE(vales(c).size(), 2);
    // A reversal deletes the voucher and writes a credit row of the same amount on account 1.
    QCOMPARE(caixa(c), QStringList{"1 C|ESTORNO VALE JOSE APARECID|100.00"});
    // 130.50 - 100 = 30.50.
    QCOMPARE(fornecedor(c, 1), QString("30.50 0.00 N"));
    QCOMPARE(w->Tb_FornecedorDebito->value("CD_FORNECEDOR").toInt(), 1);
    QCOMPARE(w->Tb_Vales->recordCount(), 1);
    QCOMPARE(w->lb_TotalDebito->text(), QString("30,50"));
    QVERIFY(w->Tb_Fornecedor->locate("CD_FORNECEDOR", 1));
    QCOMPARE(w->Tb_Fornecedor->decimal("TOTAL_DEBITO"), db::Decimal(3050, 2)); // the issuing list too

    // reversed elsewhere meanwhile: refused, and the lists show it
    const int segundo = w->Tb_Vales->value("CD_ADIANTAMENTO").toInt();
    c.transaction([&](db::Transaction &tx) { suppliers::estornaVale(tx, segundo); });
    {
        Mensagens msg;
        msg.responde(QMessageBox::Yes);
        w->Estornar_este_Vale->trigger();
        // After the confirmation, the window finds the voucher gone and shows textoValeFechado
        // instead of reversing it.
        QCOMPARE(msg.textos(), QStringList({"Deseja realmente Estornar este Vale?", suppliers::textoValeFechado()}));
    }
    // The reversal made elsewhere took the remaining 30.50, so the debit is 0.
    QCOMPARE(fornecedor(c, 1), QString("0.00 0.00 N"));
    // the debit reached 0: the supplier left the list, no voucher is shown
    QCOMPARE(w->Tb_FornecedorDebito->recordCount(), 0);
    QCOMPARE(w->Tb_Vales->recordCount(), 0);
    QCOMPARE(w->lb_TotalDebito->text(), QString("0,00"));
    QVERIFY(!w->Estornar_este_Vale->isEnabled());
}

void TestMontaVale::reversalOfAVoucherCountedByASheetBeingBuilt()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    const int vale = lancaNoBanco(c, 2, "80", kDataVale);
    // A payment sheet not yet launched (FOLHALANCADA 'N'), dated ten days after the voucher.
    c.execute("insert into FOLHAPGTO (DATA, FOLHALANCADA, LANCAR) values (:D, 'N', 'N')", {{"D", kDataVale.addDays(10)}});
    auto *w = abre(amb);
    w->mostraAba(w->TabSheet_Estornar);
    QCOMPARE(w->Tb_Vales->value("CD_ADIANTAMENTO").toInt(), vale);
    // The refusal text carries the sheet's date, so it is built for that date and compared whole.
    const QString naFolha = suppliers::textoValeNaFolha(kDataVale.addDays(10));
    QVERIFY(naFolha.contains(kDataVale.addDays(10).toString("dd/MM/yyyy")));
    {
        Mensagens msg;
        msg.responde(QMessageBox::Yes);
        w->Estornar_este_Vale->trigger();
        QCOMPARE(msg.textos(), QStringList({"Deseja realmente Estornar este Vale?", naFolha}));
    }
    // After the refusal the voucher, its cash row and the debit of 80 are all unchanged.
    QCOMPARE(vales(c).size(), 1);
    QCOMPARE(caixa(c).size(), 1);
    QCOMPARE(fornecedor(c, 2), QString("80.00 0.00 N"));
    // unticked in the sheet: reversed
    c.execute("update ADIANTAMENTO set ACAO = 'N'");
    Mensagens msg;
    msg.responde(QMessageBox::Yes);
    w->Estornar_este_Vale->trigger();
    QCOMPARE(msg.textos(), QStringList({"Deseja realmente Estornar este Vale?"}));
    QCOMPARE(vales(c), QStringList());
    QCOMPARE(fornecedor(c, 2), QString("0.00 0.00 N"));
}

void TestMontaVale::corrections()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    lancaNoBanco(c, 1, "100", kDataVale);
    auto *w = abre(amb);
    w->mostraAba(w->TabSheet_Estornar);
    auto *g = w->Grid_Vales;
    // Reads the only voucher, which is supplier 1's.
    auto descricaoEData = [&] {
        const db::Result r = c.execute("select DESCRICAO, DTVALE from ADIANTAMENTO");
        return r.value("DESCRICAO").toString() + "|" + r.value("DTVALE").toDate().toString("dd/MM/yyyy");
    };
    const QString original = descricaoEData();

    // typed, then the cursor leaves the list: saved
    g->setFocus();
    g->vaiParaColuna("DESCRICAO");
    // F2 opens the cell editor, and the typed text replaces the selected description.
    tecla(w, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    digitaNoFoco("adiantamento");
    // Return commits the cell and moves on, so the date typed next lands in DTVALE.
    tecla(w, Qt::Key_Return);
    digitaNoFoco("25/05/2024");
    // While the row stays current, nothing is written to the database yet.
    QCOMPARE(descricaoEData(), original);
    w->Grid_FornecedorDebito->setFocus();
    // Focus leaving the voucher list posts the row, and QTRY gives it time to be written. The
    // description is stored in upper case.
    QTRY_COMPARE(descricaoEData(), QString("ADIANTAMENTO|25/05/2024"));
    QCOMPARE(w->Tb_Vales->changeCount(), 0);

    // an emptied date is refused and the row stays as typed
    g->setFocus();
    g->vaiParaColuna("DTVALE");
    tecla(w, Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->clear();
    {
        Mensagens msg;
        // Posting a row with an empty date returns false and shows textoDataVaziaVale once.
        QVERIFY(!g->registraLinha());
        QCOMPARE(msg.textos(), QStringList{suppliers::textoDataVaziaVale()});
    }
    // The row stays in edit mode with the cursor on the date, so it can be corrected.
    QVERIFY(w->Tb_Vales->isEditing());
    QCOMPARE(g->campoAtual(), QString("DTVALE"));
    {
        // nor does the window close with it
        Mensagens msg;
        // Closing tries the same post and is refused in the same way, so the window stays open.
        w->close();
        QCOMPARE(msg.textos(), QStringList{suppliers::textoDataVaziaVale()});
        QVERIFY(app::janela<FrmMontaVale>());
    }
    QCOMPARE(descricaoEData(), QString("ADIANTAMENTO|25/05/2024"));

    // a date typed again, saved on closing
    w->Tb_Vales->setValue("DTVALE", QDate(2024, 5, 27));
    w->Tb_Vales->setValue("DESCRICAO", "VALE CORRIGIDO");
    w->close();
    QTRY_VERIFY(!app::janela<FrmMontaVale>());
    QCOMPARE(descricaoEData(), QString("VALE CORRIGIDO|27/05/2024"));
    // neither amount nor supplier nor debit moved
    QCOMPARE(vales(c).first().left(11), QString("1 100.00 27"));
    QCOMPARE(fornecedor(c, 1), QString("100.00 0.00 N"));
}

void TestMontaVale::emptiedDateToldOnceWhenAnotherSupplierIsClicked()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    lancaNoBanco(c, 1, "100", kDataVale);
    lancaNoBanco(c, 2, "50", kDataVale);
    auto *w = abre(amb);
    w->mostraAba(w->TabSheet_Estornar);
    QVERIFY(w->Tb_FornecedorDebito->recordCount() >= 2);
    auto *g = w->Grid_Vales;
    g->setFocus();
    g->vaiParaColuna("DTVALE");
    tecla(w, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->clear();
    // the date emptied, another supplier clicked: told once, and the
    // voucher being corrected stays on screen
    const int antes = w->Tb_FornecedorDebito->recNo();
    auto *lista = w->Grid_FornecedorDebito;
    const QRect linha = lista->visualRect(lista->model()->index(antes == 0 ? 1 : 0, 0));
    Mensagens msg;
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linha.center());
    // QTRY waits for the first message, then the wait gives any second message time to show.
    QTRY_COMPARE(msg.quantas(), 1);
    QTest::qWait(200);
    QCOMPARE(msg.textos(), QStringList{suppliers::textoDataVaziaVale()});
    // The refused post kept the supplier list on the same row, and the voucher stays in edit mode.
    QCOMPARE(w->Tb_FornecedorDebito->recNo(), antes);
    QVERIFY(w->Tb_Vales->isEditing());
}

// The class is declared in this .cpp with Q_OBJECT, so the moc output is included here. QTEST_MAIN
// runs every slot in order.
QTEST_MAIN(TestMontaVale)
#include "test_monta_vale.moc"
