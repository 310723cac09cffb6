// The payment sheet windows as their user drives them: the selector
// creating, opening and deleting sheets; the milk sheet built at the
// general and then the individual prices, a price typed with Enter,
// vouchers ticked, posting refused and done, a posted sheet read-only with
// what it settled, a sheet posted at another workstation meanwhile; the
// products sheet; the print items.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/globais.h"
#include "db/dataset.h"
#include "suppliers/estrada_janelas.h"
#include "suppliers/frmchamafpg.h"
#include "suppliers/frmmontafpg.h"
#include "suppliers/frmmontafpgproduto.h"
#include "suppliers/impressaofolha.h"
#include "support/gui.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace estrada;
using suppliers::FrmChamaFPG;
using suppliers::FrmMontaFPG;
using suppliers::FrmMontaFPGproduto;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// Both posting tests compare against this exact question text, spacing included, so it must stay
// identical to what the window shows.
const QString kPergunta = "Esta operação não pode ser revertida !Deseja Realmente pagar fornecedores escolhidos ?";
const QString kSucesso = "Pagamento efetuado com sucesso!";

// Reads the header labels of the grid's model, column by column, so a test can check the titles
// the user sees.
QStringList titulos(app::GradeDados *g)
{
    QStringList t;
    for (int i = 0; i < g->modelo()->columnCount(); ++i)
        t << g->modelo()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
}

// The grid's rows as shown, cells joined by "|" (a check box as S or N).
QStringList celulas(app::GradeDados *g)
{
    // Each row becomes one string. A check box column reads as S or N, so the tick state can be
    // compared with plain strings.
    QStringList linhas;
    auto *m = g->modelo();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList c;
        for (int col = 0; col < m->columnCount(); ++col) {
            const QModelIndex i = m->index(r, col);
            // The column's own checkBox flag decides which role is read. A check box cell's
            // display text would not show whether it is ticked.
            if (m->columns()[col].checkBox)
                c << (i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "S" : "N");
            else
                c << i.data(Qt::DisplayRole).toString();
        }
        linhas << c.join(u'|');
    }
    return linhas;
}

// The current line's amounts and the sheet's totals as shown.
QString valores(suppliers::JanelaFolha *w)
{
    // These six labels are the current line's credit, haver and net, then the sheet's three
    // totals. Tests can compare all six at once or cut out a part with section().
    return QStringList{w->lb_Credito->text(), w->lb_Haver->text(), w->lb_Liquido->text(), w->lb_TotalCredito->text(),
                       w->lb_TotalHaver->text(), w->lb_TotalLiquido->text()}
        .join(u" / ");
}

// Types a price into the field and confirms it with Enter.
void digitaPreco(FrmMontaFPG *w, app::EditDecimal *campo, const QString &preco)
{
    campo->setFocus();
    // Focus is polled for, because keys typed before the field holds focus would reach another
    // widget.
    QTRY_VERIFY(campo->hasFocus());
    // Selecting first makes the typed text replace the stored price instead of adding to it.
    campo->selectAll();
    digita(campo, preco);
    // The Enter goes to the window, not the field. That is the path that confirms the price and
    // moves focus on, as checked after the first typed price.
    tecla(w, Qt::Key_Return);
}

} // namespace

// Every test builds its own Ambiente and calls prepara on its connection before any window opens.
// Database rows are checked through the road's helpers (folha, linha, tudo, caixa), and messages
// through a Mensagens scope that also answers questions.
class TestJanelasFolha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectorCreatesASheet();
    void milkSheetFromGeneralToIndividualPrices();
    void postingThroughTheWindow();
    void postedSheetShowsWhatItSettled();
    void vouchersTicked();
    void sheetPostedAtAnotherWorkstation();
    void closingWhileAPriceIsTyped();
    void productsSheet();
    void deletingSheets();
    void printItems();
};

void TestJanelasFolha::selectorCreatesASheet()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmChamaFPG *s = seletor(amb);
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QString("Pagamento Fornecedores"));
    QCOMPARE(s->Label_Titulo->text(), QString("Pagamento de Fornecedores"));
    QVERIFY(!s->maximizada());
    // The selector opens with no date, so creating a sheet straight away must be refused, as
    // checked next.
    QVERIFY(s->EDIT_DATA->vazia());
    QCOMPARE(titulos(s->Grid_Folhas), QStringList({"DATA", "TOTAL CREDITO", "TOTAL DEBITO", "TOTAL PAGO",
                                                   "TOTAL PRODUTOS", "PG PRODUTOS", "LANCADO"}));
    QVERIFY(!s->Visualizar_Folha_Leite->isEnabled());
    QVERIFY(!s->Visualizar_Folha_Produtos->isEnabled());
    {
        Mensagens m;
        s->Bt_CriarFolha->click();
        QCOMPARE(m.textos(), QStringList{"Escolha a data da Folha!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    // An empty string from folha means no sheet row was stored for the refused attempt.
    QCOMPARE(folha(amb.conexao()), QString());

    // created and built at the general prices; the milk sheet opens on it
    s->EDIT_DATA->setData(kFolha);
    s->Bt_CriarFolha->click();
    // The selector is gone only after events are processed, so its closing is polled for instead
    // of checked at once.
    QTRY_VERIFY(!app::janela<FrmChamaFPG>());
    auto *w = app::janela<FrmMontaFPG>();
    QVERIFY(w);
    // Creating the sheet also sets the application's current sheet date and the posted flag, which
    // the milk window depends on.
    QCOMPARE(app::DataFolhaAtual, kFolha);
    QVERIFY(!app::FolhaJaLancada);
    // The first three figures agree with the grid row below: 501,00 credit less 135,00 debit is
    // 366,00. The last flag reads N while the sheet is still at the general prices.
    QCOMPARE(folha(amb.conexao()), QString("501.00 135.00 366.00 95.50 0.00 95.50 N N N"));
    QCOMPARE(w->Q_Linhas->recordCount(), 4);

    // while it is being built no other sheet, of whatever date
    s = seletor(amb);
    // The reopened selector lists just the one sheet, and viewing the milk sheet is enabled now
    // that a row is current.
    QCOMPARE(s->Tb_Folhas->recordCount(), 1);
    QVERIFY(s->Visualizar_Folha_Leite->isEnabled());
    QCOMPARE(celulas(s->Grid_Folhas), QStringList{"15/03/2026|501,00|135,00|366,00|95,50|N|N"});
    {
        Mensagens m;
        s->EDIT_DATA->setData(QDate(2026, 3, 31));
        s->Bt_CriarFolha->click();
        // The refusal is for any date while an unposted sheet exists, shown here with 31/03. The
        // message text, double space included, is matched exactly.
        QCOMPARE(m.textos(), QStringList{"Já Existe Folha na Data Escolhida, ou  Existe Folha sem Lançar!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    // Nothing is stored for the refused date, and the selector stays open for another choice.
    QCOMPARE(folha(amb.conexao(), QDate(2026, 3, 31)), QString());
    QVERIFY(app::janela<FrmChamaFPG>());
}

void TestJanelasFolha::milkSheetFromGeneralToIndividualPrices()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("PAGAMENTO FORNECEDORES"));
    QCOMPARE(w->Edit_DataFolha->data(), kFolha);
    QCOMPARE(titulos(w->Grid_Fornecedores), QStringList({"FORNECEDOR", "QUANT LT BOM", "QUANT LT ACIDO"}));
    QCOMPARE(celulas(w->Grid_Fornecedores),
             QStringList({"ANTONIO|150,5|20", "BENEDITO|10|0", "CICERO|0|0", "DORIVAL|80|0"}));
    QCOMPARE(w->lb_TotalLtBom->text(), QString("240,5"));
    QCOMPARE(w->lb_TotalLtAcido->text(), QString("20"));
    QVERIFY(w->GB_Preco->isEnabled());
    QVERIFY(w->Bt_Pagar->isEnabled());
    // the first line: its prices, amounts, deliveries and vouchers of the period
    QCOMPARE(w->Edit_PrecoBom->text(), QString("2"));
    QCOMPARE(w->Edit_PrecoAcido->text(), QString("1"));
    // ANTONIO at the general prices: 150,5 L of good milk at 2 is 301,00, plus 20 L of sour milk
    // at 1 is 20,00, giving a credit of 321,00. Less 40,00 of vouchers, the net is 281,00.
    QCOMPARE(valores(w), QString("321,00 / 40,00 / 281,00 / R$ 501,00 / R$ 135,00 / R$ 366,00"));
    QCOMPARE(w->PageControl->tabText(0), QString("LEITE"));
    QCOMPARE(celulas(w->Grid_Entradas), QStringList({"01/03/2026|100,5|0", "10/03/2026|50|0", "10/03/2026|0|20"}));
    QCOMPARE(titulos(w->Grid_Vales), QStringList({"", "DT VALE", "DESCRIÇÃO", "VALOR"}));
    QCOMPARE(celulas(w->Grid_Vales), QStringList{"S|05/03/2026|VALE DE 2026-03-05|40,00"});
    // vouchers beyond the milk: the net shows without its minus
    vaiPara(w, "BENEDITO");
    // BENEDITO's 10 L at 2 give 20,00 against 80,00 of vouchers (50,00 + 30,00). The net of -60,00
    // shows as 60,00.
    QCOMPARE(valores(w).section(" / ", 0, 2), QString("20,00 / 80,00 / 60,00"));
    QCOMPARE(w->Q_Vales->recordCount(), 2);

    // the supplier's own prices
    w->Bt_PrecoIndividual->click();
    // After Preço Individual, the total credit becomes 552,10 and the last flag turns S.
    QCOMPARE(folha(amb.conexao()), QString("552.10 135.00 417.10 95.50 0.00 95.50 N N S"));
    // Rebuilding the sheet at the individual prices keeps BENEDITO as the current line.
    QCOMPARE(w->Q_Linhas->text("NOME"), QString("BENEDITO")); // the same line still
    // BENEDITO's credit goes from 20,00 to 21,00 at his own price, and his net becomes -59,00.
    // This is the figure the statement test reads from this sheet.
    QCOMPARE(valores(w), QString("21,00 / 80,00 / 59,00 / R$ 552,10 / R$ 135,00 / R$ 417,10"));
    vaiPara(w, "ANTONIO");
    QCOMPARE(w->Edit_PrecoBom->text(), QString("2,2"));

    // a price typed and confirmed with Enter; Enter again changes nothing
    digitaPreco(w, w->Edit_PrecoBom, "2,345");
    // A confirmed good-milk price moves focus to the sour-milk field.
    QVERIFY(w->Edit_PrecoAcido->hasFocus());
    QCOMPARE(linha(amb.conexao(), "ANTONIO"),
             QString("ANTONIO 150.50+20.00 @2.345/1.000 C372.92 H40.00 L332.92 | P0.00 H0.00 L0.00"));
    // 150,5 × 2,345 = 352,9225, rounded to 352,92, plus 20,00 sour gives 372,92. The total credit
    // moves from 552,10 by 372,92 − 351,10, to 573,92, and 573,92 − 135,00 = 438,92.
    QCOMPARE(valores(w), QString("372,92 / 40,00 / 332,92 / R$ 573,92 / R$ 135,00 / R$ 438,92"));
    digitaPreco(w, w->Edit_PrecoBom, "2,345");
    w->Edit_PrecoBom->setFocus();
    tecla(w, Qt::Key_Return);
    // Confirming the same price again leaves the stored totals where the first Enter put them.
    QCOMPARE(folha(amb.conexao()), QString("573.92 135.00 438.92 95.50 0.00 95.50 N N S"));

    // what is no price is refused; the stored price shows again (a sign
    // after the digits never enters the edit)
    for (const QString &texto : {QString("-1"), QString()}) {
        Mensagens m;
        w->Edit_PrecoAcido->setFocus();
        w->Edit_PrecoAcido->selectAll();
        // Backspace clears the selection first, so the typed text starts from an empty field.
        tecla(w, Qt::Key_Backspace);
        digitaPreco(w, w->Edit_PrecoAcido, texto);
        QCOMPARE(m.textos(), QStringList{suppliers::textoPrecoInvalido()});
        QVERIFY(w->Edit_PrecoAcido->hasFocus());
        // After the refusal, focus stays in the field and it shows the stored price of 1 again.
        QCOMPARE(w->Edit_PrecoAcido->text(), QString("1"));
    }
    QCOMPARE(folha(amb.conexao()), QString("573.92 135.00 438.92 95.50 0.00 95.50 N N S"));

    // back to the general prices: the correction is gone
    w->Bt_PrecoGeral->click();
    // Going back to the general prices drops the typed 2,345 and restores the figures first shown
    // for ANTONIO.
    QCOMPARE(valores(w), QString("321,00 / 40,00 / 281,00 / R$ 501,00 / R$ 135,00 / R$ 366,00"));
    // clicking a title sorts by that column
    w->Grid_Fornecedores->horizontalHeader()->sectionClicked(1);
    QCOMPARE(celulas(w->Grid_Fornecedores).first(), QString("CICERO|0|0"));
}

void TestJanelasFolha::postingThroughTheWindow()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    {
        // the general prices are not posted
        Mensagens m;
        w->Bt_Pagar->click();
        // Posting is only offered after Preço Individual, so the first click only informs.
        QCOMPARE(m.textos(), QStringList{suppliers::textoSoPrecoIndividual()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    w->Bt_PrecoIndividual->click();
    {
        // No to the question stops
        Mensagens m;
        // A No answer to the confirmation posts nothing, so the next attempt starts from the same
        // state.
        m.responde(QMessageBox::No);
        w->Bt_Pagar->click();
        QCOMPARE(m.textos(), QStringList{kPergunta});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    // a delivery stored at another workstation since the build: refused,
    // nothing stored, "PAGAR" stays
    auto outra = amb.outraConexao();
    // A second connection stores 5 L for supplier 2 dated inside the period. The window's own
    // connection does not see it until the sheet is built again.
    leite(*outra, 2, "2026-03-13", 5, 0);
    // Snapshot of every relevant table, compared after the refused posting to prove that nothing
    // was written.
    const QString antes = tudo(amb.conexao());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Bt_Pagar->click();
        QCOMPARE(m.textos(), QStringList({kPergunta, "Entradas de leite ou vales desta folha mudaram depois que ela foi "
                                                     "montada. Monte a folha de novo (Preço Individual) antes de lançar."}));
    }
    QCOMPARE(tudo(amb.conexao()), antes);
    QVERIFY(w->Bt_Pagar->isEnabled());
    QVERIFY(!w->somenteLeitura());

    // Rebuilding takes in the new delivery, so this posting goes through.
    w->Bt_PrecoIndividual->click();
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Bt_Pagar->click();
        QCOMPARE(m.textos(), QStringList({kPergunta, kSucesso}));
        QCOMPARE(m.vistas()[1].icone, QMessageBox::Information);
    }
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    // The payment of 562,60 is the 552,10 already built plus BENEDITO's 5 L at his price: 21,00
    // for 10 L gives 2,1 a litre, so 10,50.
    QCOMPARE(caixa(amb.conexao()), QStringList({"1 " + hoje + " RECEBIMENTO DE VALES 135.00 C",
                                                "1 " + hoje + " PAGAMENTO FORNECEDORES 562.60 D"}));
    const QString benedito = QString::number(chaveDaLinha(amb.conexao(), 2));
    // The delivery from the other workstation is settled into BENEDITO's sheet line.
    QVERIFY(entradas(amb.conexao()).contains("2 13/03 S=" + benedito));
    // ANTONIO's delivery of 16/03, after the sheet date, stays unsettled for the next sheet.
    QVERIFY(entradas(amb.conexao()).contains("1 16/03 N"));
    QCOMPARE(vales(amb.conexao()).filter("SS=").size(), 4);
    QCOMPARE(debitos(amb.conexao()), QString("25.00 0.00 0.00 0.00"));
    // The first flag turns S after the posting. The total credit matches the amount paid to the
    // cash book, and 562,60 − 135,00 = 427,60.
    QCOMPARE(folha(amb.conexao()), QString("562.60 135.00 427.60 95.50 0.00 95.50 S N S"));
    // the window is read-only now
    QVERIFY(w->somenteLeitura());
    QVERIFY(!w->Bt_Pagar->isEnabled());
    QVERIFY(!w->GB_Preco->isEnabled());
    QVERIFY(!w->CK_MarcarTodos->isEnabled());
    QVERIFY(!w->Marcar_Este->isEnabled());
}

void TestJanelasFolha::postedSheetShowsWhatItSettled()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    w->Bt_PrecoIndividual->click();
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Bt_Pagar->click();
    }
    w->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    // stored after the posting, dated in its period: for the next sheet
    leite(amb.conexao(), 1, "2026-03-14", 12, 0);
    vale(amb.conexao(), 1, "2026-03-13", 9);

    w = abre<FrmMontaFPG>(amb, kFolha, false);
    QVERIFY(w);
    QVERIFY(app::FolhaJaLancada);
    QVERIFY(w->somenteLeitura());
    QVERIFY(!w->GB_Preco->isEnabled());
    QVERIFY(!w->Bt_Pagar->isEnabled());
    QVERIFY(!w->CK_MarcarTodos->isEnabled());
    QVERIFY(!w->Desmarcar_Este->isEnabled());
    vaiPara(w, "ANTONIO");
    QCOMPARE(celulas(w->Grid_Entradas), QStringList({"01/03/2026|100,5|0", "10/03/2026|50|0", "10/03/2026|0|20"}));
    QCOMPARE(celulas(w->Grid_Vales), QStringList{"S|05/03/2026|VALE DE 2026-03-05|40,00"});
    // ANTONIO at 2,2: 150,5 × 2,2 = 331,10, plus 20,00 sour is 351,10. These are the figures of
    // the posting, not of the rows added since.
    QCOMPARE(valores(w), QString("351,10 / 40,00 / 311,10 / R$ 552,10 / R$ 135,00 / R$ 417,10"));
    {
        Mensagens m;
        w->Bt_PrecoGeral->click();
        // A posted sheet refuses a rebuild at the general prices, and the stored figures stay as
        // posted.
        QCOMPARE(m.textos(), QStringList{suppliers::textoFolhaFechada()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    QCOMPARE(folha(amb.conexao()), QString("552.10 135.00 417.10 95.50 0.00 95.50 S N S"));
}

void TestJanelasFolha::vouchersTicked()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    vaiPara(w, "BENEDITO");
    w->PageControl->setCurrentWidget(w->TabSheet_Vales);
    // Every voucher starts ticked when the sheet is built.
    QVERIFY(w->CK_MarcarTodos->isChecked());
    // untick all: no haver, the net is the credit
    w->CK_MarcarTodos->click();
    // With no voucher ticked, BENEDITO's 80,00 drop out of the sheet's haver: 135,00 − 80,00 =
    // 55,00, and 501,00 − 55,00 = 446,00.
    QCOMPARE(valores(w), QString("20,00 / 0,00 / 20,00 / R$ 501,00 / R$ 55,00 / R$ 446,00"));
    QCOMPARE(celulas(w->Grid_Vales).join(u','), QString("N|08/03/2026|VALE DE 2026-03-08|50,00,"
                                                         "N|14/03/2026|VALE DE 2026-03-14|30,00"));
    QVERIFY(!w->CK_MarcarTodos->isChecked());
    // "Marcar Este" twice on the same voucher counts it once
    w->Q_Vales->locate("VALOR", db::Decimal(3000, 2).toVariant());
    // Locating the 30,00 voucher again before each trigger makes both marks land on the same row.
    w->Marcar_Este->trigger();
    w->Q_Vales->locate("VALOR", db::Decimal(3000, 2).toVariant());
    w->Marcar_Este->trigger();
    // Ticked once, the haver is 30,00 and the net is 20,00 − 30,00 = −10,00, shown as 10,00. The
    // total haver is 55,00 + 30,00 = 85,00.
    QCOMPARE(valores(w), QString("20,00 / 30,00 / 10,00 / R$ 501,00 / R$ 85,00 / R$ 416,00"));
    QCOMPARE(linha(amb.conexao(), "BENEDITO"),
             QString("BENEDITO 10.00+0.00 @2.000/1.000 C20.00 H30.00 L-10.00 | P0.00 H0.00 L0.00"));
    w->Q_Vales->locate("VALOR", db::Decimal(3000, 2).toVariant());
    w->Desmarcar_Este->trigger();
    QCOMPARE(valores(w).section(" / ", 1, 1), QString("0,00"));
    // tick all again
    w->CK_MarcarTodos->click();
    QVERIFY(w->CK_MarcarTodos->isChecked());
    // Ticking all again brings back exactly the figures of the sheet as first built.
    QCOMPARE(folha(amb.conexao()), QString("501.00 135.00 366.00 95.50 0.00 95.50 N N N"));
}

void TestJanelasFolha::sheetPostedAtAnotherWorkstation()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    w->Bt_PrecoIndividual->click();
    // the other workstation posts the sheet this one has open
    auto outra = amb.outraConexao();
    // The other workstation posts directly through lancaLeite while this window still shows the
    // sheet as open.
    outra->transaction([&](db::Transaction &tx) { suppliers::lancaLeite(tx, kFolha, QDate(2026, 3, 16)); });
    const QString antes = tudo(amb.conexao());
    {
        Mensagens m;
        // The price typed afterwards is the first action that finds the sheet posted.
        digitaPreco(w, w->Edit_PrecoBom, "3");
        QCOMPARE(m.textos(), QStringList{suppliers::textoFolhaFechada()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }
    // The refused price writes nothing, and the window turns read-only on the spot.
    QCOMPARE(tudo(amb.conexao()), antes);
    QVERIFY(w->somenteLeitura());
    QVERIFY(!w->GB_Preco->isEnabled());
    QVERIFY(!w->Bt_Pagar->isEnabled());
    QCOMPARE(w->Edit_PrecoBom->text(), QString("2,2"));
    // and shows what that posting settled
    QCOMPARE(w->Q_Entradas->recordCount(), 3);
}

void TestJanelasFolha::closingWhileAPriceIsTyped()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    w->Edit_PrecoBom->setFocus();
    w->Edit_PrecoBom->selectAll();
    // The typed 9 is not confirmed with Enter, so leaving the window has to ask whether to discard
    // it.
    digita(w->Edit_PrecoBom, "9");
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        w->Bt_Sair->click();
        QCOMPARE(m.textos(), QStringList{app::FormCadastro::perguntaCancelamento()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    // A No keeps the window open with the edit still pending.
    QVERIFY(app::janela<FrmMontaFPG>());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Bt_Sair->click();
    }
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    // After a Yes, the unconfirmed 9 never reaches the sheet line, whose prices stay at the
    // general 2 and 1.
    QCOMPARE(linha(amb.conexao(), "ANTONIO").section(' ', 2, 2), QString("@2.000/1.000"));
}

void TestJanelasFolha::productsSheet()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    // The products sheet needs the sheet to exist first, so the milk window is opened only to
    // create it and then closed.
    criaFolha(amb)->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    auto *w = abre<FrmMontaFPGproduto>(amb, kFolha, true);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("PAGAMENTO FORNECEDORES"));
    QCOMPARE(w->Label_Titulo->text(), QString("PAGAMENTO DE FORNECEDORES DE PRODUTOS"));
    // only the lines with purchases: CICERO has no milk at all
    QCOMPARE(celulas(w->Grid_Fornecedores), QStringList({"CICERO|60,00", "DORIVAL|35,50"}));
    QCOMPARE(valores(w), QString("R$ 60,00 / R$ 0,00 / R$ 60,00 / R$ 95,50 / R$ 0,00 / R$ 95,50"));
    QCOMPARE(w->PageControl->tabText(0), QString("OUTROS PRODUTOS"));
    QCOMPARE(titulos(w->Grid_Compras), QStringList({"DT ENTRADA", "PRODUTO", "QUANTIDADE(UN)", "TOTAL KG", "VALOR KG",
                                                    "VALOR TOTAL"}));
    QCOMPARE(celulas(w->Grid_Compras), QStringList{"11/03/2026|QUEIJO|2,00|4,00|15,00|60,00"});

    // the vouchers are the milk's until the milk is posted
    vaiPara(w, "DORIVAL");
    const QString antes = tudo(amb.conexao());
    {
        Mensagens m;
        // Both unticking one voucher and unticking all are refused while the milk is unposted,
        // each with the same message. The stored rows and the check box are left as they were.
        w->Desmarcar_Este->trigger();
        w->CK_MarcarTodos->click();
        QCOMPARE(m.textos(), QStringList({suppliers::textoValesDoLeite(), suppliers::textoValesDoLeite()}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(tudo(amb.conexao()), antes);
    QVERIFY(w->CK_MarcarTodos->isChecked());

    // taken out of the payment: the milk side of the line stays
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        // Removing DORIVAL from the products payment leaves his milk figures (160,00 credit, 15,00
        // haver, 145,00 net) and zeroes only the products side.
        w->Remover_do_Pagamento->trigger();
        QCOMPARE(m.textos(), QStringList{"Deseja Realmente remover este Fornecedor !"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(celulas(w->Grid_Fornecedores), QStringList({"CICERO|60,00"}));
    QCOMPARE(linha(amb.conexao(), "DORIVAL"),
             QString("DORIVAL 80.00+0.00 @2.000/1.000 C160.00 H15.00 L145.00 | P0.00 H0.00 L0.00"));
    // The products totals now hold only CICERO's 60,00.
    QCOMPARE(valores(w).section(" / ", 3), QString("R$ 60,00 / R$ 0,00 / R$ 60,00"));

    // posted while the milk is still being built
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Bt_Pagar->click();
        QCOMPARE(m.textos(), QStringList({kPergunta, kSucesso}));
    }
    // The products total falls from 95,50 to 60,00, and the middle flag turns S while the milk
    // side is still unposted.
    QCOMPARE(folha(amb.conexao()), QString("501.00 135.00 366.00 60.00 0.00 60.00 N S N"));
    QVERIFY(entradas(amb.conexao()).contains("3 11/03 P S=" + QString::number(chaveDaLinha(amb.conexao(), 3))));
    // The products posting writes no cash entry, unlike the milk posting.
    QCOMPARE(caixa(amb.conexao()), QStringList());
    QVERIFY(w->somenteLeitura());
    QVERIFY(!w->Remover_do_Pagamento->isEnabled());
    QVERIFY(!w->Bt_Pagar->isEnabled());

    // once the milk is posted, the products' marks work
    w->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPGproduto>());
    // The milk of the first sheet is built and posted in one transaction, so the next sheet can be
    // created.
    amb.conexao().transaction([&](db::Transaction &tx) {
        suppliers::montaFolha(tx, kFolha, true);
        suppliers::lancaLeite(tx, kFolha, QDate(2026, 3, 16));
    });
    const QDate proxima(2026, 3, 31);
    amb.conexao().transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, proxima); });
    vale(amb.conexao(), 4, "2026-03-25", 10);
    // This updates the column on DORIVAL's (supplier 4) unpaid voucher rows before the next sheet
    // is built. The test then expects one voucher that Marcar_Este adds as haver.
    amb.conexao().execute("UPDATE ADIANTAMENTO SET ACAO = 'N' WHERE CD_FORNECEDOR = 4 AND PAGO = 'N'");
    amb.conexao().transaction([&](db::Transaction &tx) {
        suppliers::montaFolha(tx, proxima, true);
        suppliers::lancaLeite(tx, proxima, QDate(2026, 4, 1));
    });
    w = abre<FrmMontaFPGproduto>(amb, proxima, true);
    QVERIFY(!w->somenteLeitura());
    vaiPara(w, "DORIVAL");
    QCOMPARE(w->Q_Vales->recordCount(), 1);
    w->Marcar_Este->trigger();
    // DORIVAL's 35,50 of products less the ticked 10,00 voucher is 25,50.
    QCOMPARE(valores(w), QString("R$ 35,50 / R$ 10,00 / R$ 25,50 / R$ 55,50 / R$ 10,00 / R$ 45,50"));
}

void TestJanelasFolha::deletingSheets()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    criaFolha(amb)->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    // a sheet being built goes with its lines
    FrmChamaFPG *s = seletor(amb);
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        s->Apagar_Folha->trigger();
        QCOMPARE(m.textos(), QStringList{"Deseja Realmente Apagar esta Folha"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    QVERIFY(!folha(amb.conexao()).isEmpty());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        s->Apagar_Folha->trigger();
        // The Yes deletes without a second message.
        QCOMPARE(m.quantas(), 1);
    }
    QCOMPARE(folha(amb.conexao()), QString());
    // Deleting an unposted sheet also removes all of its lines.
    QCOMPARE(linhas(amb.conexao()), QStringList());
    QCOMPARE(s->Tb_Folhas->recordCount(), 0);
    QVERIFY(!s->Visualizar_Folha_Leite->isEnabled());
    s->close();

    // a posted one stays, refused without a question: the list's item is
    // off on it, and a sheet the list read unposted and another workstation
    // posted since is refused before anything is asked, too
    FrmMontaFPG *w = criaFolha(amb);
    w->Bt_PrecoIndividual->click();
    w->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    s = seletor(amb);
    QVERIFY(s->Tb_Folhas->locate("DATA", kFolha));
    QVERIFY(s->Apagar_Folha->isEnabled());
    // The other workstation posts after the list was read, so the item is still enabled here.
    amb.outraConexao()->transaction(
        [](db::Transaction &tx) { suppliers::lancaLeite(tx, kFolha, QDate::currentDate()); });
    for (int vez = 0; vez < 2; ++vez) {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        // The first pass follows the still-enabled item. The second calls the same slot after the
        // list has disabled the item. Both must refuse before any question is asked.
        s->Apagar_FolhaClick(); // as the item would, were it still on
        QCOMPARE(m.textos(), QStringList{"Esta folha já foi lançada e não pode ser apagada."});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        // The refusal reads the list again, which turns the item off.
        QVERIFY(!s->Apagar_Folha->isEnabled()); // the list read again
    }
    QCOMPARE(folha(amb.conexao()), QString("552.10 135.00 417.10 95.50 0.00 95.50 S N S"));
    // The posted sheet and its four lines are kept.
    QCOMPARE(linhas(amb.conexao()).size(), 4);
    // read posted as the list opens: the item is off
    s->close();
    s = seletor(amb);
    QVERIFY(s->Tb_Folhas->locate("DATA", kFolha));
    // A sheet already posted when the list opens has the item disabled from the start, while
    // viewing it stays possible.
    QVERIFY(!s->Apagar_Folha->isEnabled());
    QVERIFY(s->Visualizar_Folha_Leite->isEnabled());
}

void TestJanelasFolha::printItems()
{
    Ambiente amb(false);
    prepara(amb.conexao());
    FrmMontaFPG *w = criaFolha(amb);
    QStringList itens;
    for (QAction *a : w->Grid_Fornecedores->actions()) {
        if (!a->isSeparator())
            itens << a->text();
    }
    // The print items come first in the context menu, in this order, with separators skipped.
    QCOMPARE(itens.mid(0, 3), QStringList({"Imprimir Lista geral", "Imprimir Lista Individual (Todos)",
                                           "Imprimir Lista Individual"}));
    {
        // an item nothing is registered for (the products sheet has no
        // "Todos")
        Mensagens m;
        suppliers::FolhaNaTela f;
        f.lado = suppliers::LadoFolha::Produtos;
        f.janela = w;
        // The products side has no printout registered for ListaIndividualTodos, so the user is
        // told it is unavailable.
        suppliers::imprimeFolha(suppliers::Impressao::ListaIndividualTodos, f);
        QCOMPARE(m.textos(), QStringList{suppliers::textoImpressaoIndisponivel()});
    }
    // a printout registered elsewhere (standing in for the real ones while
    // it lives) gets what the window shows
    QStringList vistos;
    // Each registration lives as long as its unique_ptr. The lambda records the kind, date, line
    // count, current line and the totals the window passes.
    auto registra = [&](suppliers::Impressao i) {
        return std::make_unique<suppliers::RegistroImpressao>(
            suppliers::LadoFolha::Leite, i, [&vistos, i](const suppliers::FolhaNaTela &f) {
                vistos << QStringLiteral("%1 %2 %3 linhas, em %4; %5/%6/%7; %8+%9 L")
                              .arg(int(i))
                              .arg(f.data.toString("dd/MM/yyyy"))
                              .arg(f.linhas->recordCount())
                              .arg(f.linhas->text("NOME"), f.totalCredito.toString(), f.totalHaver.toString(),
                                   f.totalLiquido.toString(), f.litrosBom.toString(), f.litrosAcido.toString());
            });
    };
    auto geral = registra(suppliers::Impressao::ListaGeral);
    auto individual = registra(suppliers::Impressao::ListaIndividual);
    auto todos = registra(suppliers::Impressao::ListaIndividualTodos);
    vaiPara(w, "DORIVAL");
    w->Bt_Imprimir->click();
    w->Imprimir_Lista_Individual->trigger();
    w->Imprimir_Lista_Individual_Todos->trigger();
    // The kinds come out as 0, 1 and 2, in the order the button and the two items were used. Each
    // call sees the same four lines, with DORIVAL current and the totals as built.
    QCOMPARE(vistos, QStringList({"0 15/03/2026 4 linhas, em DORIVAL; 501.00/135.00/366.00; 240.50+20.00 L",
                                  "1 15/03/2026 4 linhas, em DORIVAL; 501.00/135.00/366.00; 240.50+20.00 L",
                                  "2 15/03/2026 4 linhas, em DORIVAL; 501.00/135.00/366.00; 240.50+20.00 L"}));
}

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestJanelasFolha)
#include "test_janelas_folha.moc"
