// "Consulta de Cheques": the same criteria as the maintenance window, the
// list read only with its total, and the printout: the search's dates (a
// date the criterion did not use empty), the linked customer's name under
// PORTADOR, the total as the screen shows it; an empty list prints nothing.

#include "app/campos.h"
#include "app/frmprincipal.h"
#include "cheques/frmalteracheque.h"
#include "cheques/frmconsultacheque.h"
#include "cheques/painelcriterios.h"
#include "cheques_fixos.h"
#include "db/dataset.h"
#include "reports/document.h"
#include "reports/previewdialog.h"
#include "support/gui.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

using cheques::Criterio;
using cheques::FrmConsultaCheque;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// Inserted into EMPRESA by printout() and expected on the printout's header line.
const QString kEmpresa = "LATICINIO DO TESTE LTDA";

// Triggers the menu action "Relatorio_Cheques" and then fetches the window it opened through
// app::janela.
FrmConsultaCheque *abre(Ambiente &amb)
{
    amb.menu("Relatorio_Cheques");
    return app::janela<FrmConsultaCheque>();
}

// isActive is checked before recordCount. A dataset never opened by a search therefore yields an
// empty string instead of reading records.
QString listados(db::Dataset *ds)
{
    QStringList l;
    for (int i = 0; ds->isActive() && i < ds->recordCount(); ++i)
        l << ds->value(i, "NUM_CHEQUE").toString();
    return l.join(' ');
}

// The printout's lines, or nothing when no preview came up.
QStringList imprime(FrmConsultaCheque *w)
{
    // dump is filled only by the handler. If no preview comes up it stays empty, and splitting
    // with SkipEmptyParts returns an empty list.
    QString dump;
    // The handler is set up before the click, because the preview opens as a result of it. It
    // copies the document's dump and rejects the dialog, so the test does not wait on it.
    testsupport::quandoAbrir<reports::PreviewDialog>(
        [&](reports::PreviewDialog *d) {
            dump = d->document().dump();
            d->reject();
        },
        30);
    w->Imprimir->click();
    // Gives the event loop time for the preview to open and for the handler to fill dump before it
    // is split.
    QTest::qWait(400);
    return dump.split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestConsultaCheque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameListAsTheMaintenanceWindow();
    void printout();
    void anEmptyListPrintsNothing();
};

void TestConsultaCheque::sameListAsTheMaintenanceWindow()
{
    Ambiente amb(false);
    fixos::prepara(amb.conexao());
    FrmConsultaCheque *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Consulta de Cheques"));
    QStringList legendas;
    // The captions are read in combo order. They must list the ten criteria in the same order as
    // Criterio's values used in the query tests.
    for (int i = 0; i < w->Criterios->CB_TipoConsulta->count(); ++i)
        legendas << w->Criterios->CB_TipoConsulta->itemText(i);
    QCOMPARE(legendas, QStringList({"DATA VENCIMENTO", "DATA RECEBIMENTO", "PORTADOR - SEU CLIENTE",
                                    "EMITENTE - DONO CHEQUE", "TIPO SAIDA", "N.CHEQUE", "CONTA", "TODOS A VENCER",
                                    "BAIXADOS (POR DATA)", "BAIXADOS (TODOS)"}));
    amb.menu("Alteracao_e_baixa_de_cheques");
    auto *manutencao = app::janela<cheques::FrmAlteraCheque>();
    // Both windows get the same criterion and limit date through their own criteria panel, so
    // their lists can be compared directly.
    for (cheques::PainelCriterios *p : {w->Criterios, manutencao->Criterios}) {
        p->setCriterio(Criterio::AVencer);
        p->EDIT_ATEDATA->setData(fixos::dia(10));
    }
    w->Localizar->click();
    manutencao->Localizar->click();
    QCOMPARE(listados(w->Q_Cheques), QString("101 102"));
    QCOMPARE(listados(manutencao->Q_Cheques), listados(w->Q_Cheques));
    // Cheques 101 and 102 hold R$ 100,00 and R$ 200,00, as the printout below shows, which sums to
    // R$ 300,00.
    QCOMPARE(w->lb_Total->text(), QString("R$ 300,00"));
    // The two windows name their total labels differently but must show the same text.
    QCOMPARE(w->lb_Total->text(), manutencao->lb_TotalCheques->text());
    // read only
    db::DatasetModel *m = w->Q_Cheques->model();
    // No column of the first row may be editable or checkable.
    for (int col = 0; col < m->columnCount(); ++col)
        QVERIFY(!(m->flags(m->index(0, col)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
}

void TestConsultaCheque::printout()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    c.execute("insert into EMPRESA (CDEMPRESA, RAZAOSOCIAL) values (1, :R)", {{"R", kEmpresa}});
    // Refreshes the main window's company table so that it sees the row just inserted, whose name
    // the printout header is expected to show.
    amb.principal().tb_empresa->refresh();
    fixos::prepara(c);
    FrmConsultaCheque *w = abre(amb);
    cheques::PainelCriterios *p = w->Criterios;
    p->setCriterio(Criterio::Recebimento);
    p->EDIT_DATAINICIAL->setData(fixos::dia(1));
    p->EDIT_DATAFINAL->setData(fixos::dia(31));
    w->Localizar->click();
    // Over the whole month, cheque 104 (received on day 15) joins the list, after the four found
    // for days 1 to 5.
    QCOMPARE(listados(w->Q_Cheques), QString("101 103 102 106 104"));
    // the dates typed afterwards do not change what the list was read for
    p->EDIT_DATAFINAL->setData(fixos::dia(20));
    QStringList linhas = imprime(w);
    // Eleven lines: one line before the header, the company header, two title lines, the column
    // line, five detail lines and the summary.
    QCOMPARE(linhas.size(), 11);
    QCOMPARE(linhas[1], "cabeçalho: " + kEmpresa);
    // The time is the moment of printing, so only its shape is matched. Day 1 of the search prints
    // as 01/03/2026.
    QVERIFY2(QRegularExpression("^título: Data Inicial \\| 01/03/2026 \\| CONSULTA DE CHEQUES \\| Horário \\| "
                                "\\d\\d:\\d\\d:\\d\\d$")
                 .match(linhas[2])
                 .hasMatch(),
             qPrintable(linhas[2]));
    // Cheque 101 has no write-off, so its detail line ends at PORTADOR. Cheque 103, written off on
    // 09/03/2026 as DEPOSITADO, fills both of the last columns.
    QCOMPARE(linhas.mid(3),
             QStringList({"título: Data Final | 31/03/2026",
                          "colunas: DT VENC | DT REC | N.CHEQUE | VALOR | EMITENTE | PORTADOR | DT BAIXA | TIPO SAIDA",
                          "detalhe: 05/03/2026 | 01/03/2026 | 101 | R$ 100,00 | JOSE DA SILVA | JOSE DA SILVA",
                          "detalhe: 08/03/2026 | 03/03/2026 | 103 | R$ 50,00 | JOSE DA SILVA | JOSE DA SILVA | "
                          "09/03/2026 | DEPOSITADO",
                          "detalhe: 10/03/2026 | 02/03/2026 | 102 | R$ 200,00 | D'AVILA TRANSPORTES | ANA MARIA",
                          "detalhe: 11/03/2026 | 05/03/2026 | 106 | R$ 10,00 | JOSEFA LIMA | JOSE DA SILVA",
                          // no customer: nothing under PORTADOR, whatever the bearer's text
                          "detalhe: 20/03/2026 | 15/03/2026 | 104 | R$ 75,50 | MARIA D'AJUDA",
                          "resumo: TOTAL CHEQUES | " + w->lb_Total->text()}));
    // 100,00 + 50,00 + 200,00 + 10,00 + 75,50 = 435,50.
    QCOMPARE(w->lb_Total->text(), QString("R$ 435,50"));

    // a search that used no dates prints none, in the list's own order
    p->setCriterio(Criterio::Conta);
    p->EDIT_CONTA->setText("0123");
    w->Localizar->click();
    // The order is changed after the search, and the printout is expected to follow the list as it
    // now stands.
    p->RB_OrdemVencimento->click();
    linhas = imprime(w);
    QVERIFY2(linhas[2].startsWith("título: Data Inicial | CONSULTA DE CHEQUES |"), qPrintable(linhas[2]));
    QCOMPARE(linhas[3], QString("título: Data Final"));
    QCOMPARE(linhas.filter("detalhe:").size(), 2);
    // linhas[5] is the first detail line, after the line before the header, the header, two titles
    // and the columns. By due date, 101 (05/03) comes before 106 (11/03).
    QVERIFY(linhas[5].contains("| 101 |"));
    // Account "0123" finds 101 and 106: 100,00 + 10,00 = 110,00.
    QCOMPARE(linhas.last(), QString("resumo: TOTAL CHEQUES | R$ 110,00"));
    // the cheques falling due print their limit as the final date
    p->setCriterio(Criterio::AVencer);
    p->EDIT_ATEDATA->setData(fixos::dia(10));
    w->Localizar->click();
    linhas = imprime(w);
    // The initial date stays empty, while the final date takes the limit.
    QVERIFY2(linhas[2].startsWith("título: Data Inicial | CONSULTA DE CHEQUES |"), qPrintable(linhas[2]));
    QCOMPARE(linhas[3], QString("título: Data Final | 10/03/2026"));
}

void TestConsultaCheque::anEmptyListPrintsNothing()
{
    Ambiente amb(false);
    fixos::prepara(amb.conexao());
    FrmConsultaCheque *w = abre(amb);
    // Collects every message box shown from here on; the test ends by expecting none.
    Mensagens m;
    QCOMPARE(imprime(w), QStringList{}); // never searched
    w->Criterios->setCriterio(Criterio::Numero);
    w->Criterios->EDIT_NUMCHEQUE->setText("999");
    w->Localizar->click();
    // No cheque is numbered 999, so the list is empty. The total still shows R$ 0,00, and printing
    // opens no preview and no message.
    QCOMPARE(w->lb_Total->text(), QString("R$ 0,00"));
    QCOMPARE(imprime(w), QStringList{});
    QCOMPARE(m.quantas(), 0);
}

QTEST_MAIN(TestConsultaCheque)
#include "test_consulta_cheque.moc"
