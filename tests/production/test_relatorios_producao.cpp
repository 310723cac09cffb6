// The daily production report printed from "Saida Para Produção" and the
// cream intake report with its window: their text dumps (the company's
// name, one line per run or intake, the total of the cream), one PDF, the
// messages when there is nothing to print.

#include "app/campos.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "production/frmrelentcreme.h"
#include "production/frmsaidaproducao.h"
#include "reports/document.h"
#include "reports/previewdialog.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using production::FrmRelEntCreme;
using production::FrmSaidaProducao;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// Company name expected in the test database; both reports print it in their header, and the cream
// report's PDF text must contain it.
const QString kEmpresa = QStringLiteral("LATICINIOS ZUZORO DA REVUZOVOD LTDA");

QString data(const QDate &d)
{
    // The reports print dates as day/month/four-digit year, so expected report lines are built
    // through this helper instead of QDate's default format.
    return d.toString("dd/MM/yyyy");
}

// Clicks the button and returns what its preview holds (and saves the PDF
// when a path is given).
QString imprime(QPushButton *botao, const QString &pdf = {})
{
    QString dump;
    // The preview is modal, so the handler is registered before the click and runs while the
    // dialog is open. It copies the document's text dump, writes the PDF only when a path was
    // given, and rejects so click() can return. If the button shows a message box instead of a
    // preview, the handler never runs and an empty string is returned.
    testsupport::quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        dump = d->document().dump();
        if (!pdf.isEmpty())
            d->saveAsPdf(pdf);
        d->reject();
    });
    botao->click();
    return dump;
}

// p, s, r and lancado are pasted into the SQL as literals, so they must use a dot as the decimal
// separator (for example "2.5"). TOTAL_FABRICADO is always stored as 0.
void run(db::Connection &c, int chave, const QDate &dia, int tipo, const char *p, const char *s, const char *r,
         const char *lancado)
{
    c.execute(QStringLiteral("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                             "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO) "
                             "values (:K, :D, :T, %1, %2, %3, 0, %4)")
                  .arg(QLatin1String(p), QLatin1String(s), QLatin1String(r), QLatin1String(lancado)),
              {{"K", chave}, {"D", dia}, {"T", tipo}});
}

void creme(db::Connection &c, const QDate &dia, const char *peso)
{
    // peso is pasted into the SQL as a literal, so it must use a dot decimal separator, for
    // example "120.5".
    c.execute(QStringLiteral("insert into ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) values (1, :D, %1)")
                  .arg(QLatin1String(peso)),
              {{"D", dia}});
}

} // namespace

class TestRelatoriosProducao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dailyProductionReport();
    void creamReportDumpAndPdf();
    void creamReportMessagesAndEmptyPeriod();
};

void TestRelatoriosProducao::dailyProductionReport()
{
    Ambiente amb;
    auto &c = amb.conexao();
    const QDate hoje = QDate::currentDate();
    run(c, 1, hoje, 2, "10", "2.5", "1", "7");
    run(c, 2, hoje, 1, "60", "2", "0", "55.5");
    run(c, 3, hoje, 1, "0", "40", "0", "80");  // packing: not in this report
    // Yesterday's run must be missing from the first printout and is the only detail line of the
    // second.
    run(c, 4, hoje.addDays(-1), 3, "5", "0", "0", "5");
    amb.menu("Saida_para_Producao");
    auto *w = app::janela<FrmSaidaProducao>();
    // With empty lines dropped, the seven lines are the page marker, the company header, two title
    // lines, the column line and the detail lines of runs 1 and 2.
    QStringList linhas = imprime(w->Imprimir).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 7);
    QCOMPARE(linhas[0], QString("=== página 1 ==="));
    QCOMPARE(linhas[1], "cabeçalho: " + kEmpresa);
    // The print time and print date change from run to run, so this line is matched by pattern.
    QVERIFY2(QRegularExpression("^título: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| RELATÓRIO DIARIO DE PRODUÇÃO \\| "
                                "Data de Impressão \\| \\d\\d/\\d\\d/\\d{4}$")
                 .match(linhas[2])
                 .hasMatch(),
             qPrintable(linhas[2]));
    QCOMPARE(linhas[3], "título: " + data(hoje));
    QCOMPARE(linhas[4], QString("colunas: PROD. FABRICADO | QNT PRIMÁRIO | QNT SECUNDÁRIO | QNT REAPROVEIT. | "
                                "TOT LANÇADO"));
    // Quantities print with a comma and two decimals: "2.5" becomes "2,50" and "55.5" becomes
    // "55,50". Run 1 is listed before run 2.
    QCOMPARE(linhas.mid(5), QStringList({"detalhe: QUEIJO | 10,00 | 2,50 | 1,00 | 7,00",
                                         "detalhe: MANTEIGA | 60,00 | 2,00 | 0,00 | 55,50"}));

    // printed again after another date: that date and its runs
    w->activateWindow();
    // Return must reach the date editor so the window reloads its runs for the new date, so the
    // test waits until the editor really has focus.
    w->Edit_Data->editor()->setFocus();
    QTRY_VERIFY(w->Edit_Data->editor()->hasFocus());
    w->Edit_Data->setData(hoje.addDays(-1));
    testsupport::tecla(w, Qt::Key_Return);
    linhas = imprime(w->Imprimir).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas[3], "título: " + data(hoje.addDays(-1)));
    QCOMPARE(linhas.mid(5), QStringList({"detalhe: IOGURTE | 5,00 | 0,00 | 0,00 | 5,00"}));
}

void TestRelatoriosProducao::creamReportDumpAndPdf()
{
    Ambiente amb;
    auto &c = amb.conexao();
    const QDate inicio(2026, 3, 1);
    // Intakes just outside the period carry 999, so any error in a period bound shows up in the
    // total.
    creme(c, inicio.addDays(-1), "999");
    creme(c, inicio.addDays(2), "80");
    // This row is inserted after a later date, so the date-order check below does not depend on
    // insertion order.
    creme(c, inicio, "120.5");
    creme(c, inicio.addDays(9), "50");
    creme(c, inicio.addDays(10), "999");
    amb.menu("Relatorio_Entrada_Creme");
    auto *w = app::janela<FrmRelEntCreme>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Entrada de Creme"));
    QCOMPARE(w->Imprimir->text(), QString("Imprimir "));
    w->Edit_DataInicial->setData(inicio);
    w->Edit_DataFinal->setData(inicio.addDays(9));
    w->Localizar->click();
    QCOMPARE(w->Q_Creme->recordCount(), 3);
    QCOMPARE(w->Q_Creme->value(0, "DTENTRADA").toDate(), inicio); // in date order
    // The three intakes inside the period add up as 120.5 + 80 + 50 = 250.5. The label shows that
    // sum without trailing zeros, unlike the two-decimal detail lines.
    QCOMPARE(w->lb_Total->text(), QString("250,5 KILOS"));

    const QString pdf = testsupport::scratchDir() + "/entrada_creme.pdf";
    // Removing any older file means the text checked below can only come from this printout.
    QFile::remove(pdf);
    const QStringList linhas = imprime(w->Imprimir, pdf).split('\n', Qt::SkipEmptyParts);
    // Nine lines: the page marker, three header and title lines, the column line, three details
    // and the summary.
    QCOMPARE(linhas.size(), 1 + 3 + 1 + 3 + 1);
    QVERIFY2(QRegularExpression("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| " + kEmpresa
                                + " \\| Hora \\| \\d\\d:\\d\\d:\\d\\d$")
                 .match(linhas[1])
                 .hasMatch(),
             qPrintable(linhas[1]));
    QCOMPARE(linhas[2], QString("título: RELATORIO DE ENTRADA DE CREME"));
    QCOMPARE(linhas[3], "título: INICIO: | " + data(inicio) + " | FINAL: | " + data(inicio.addDays(9)));
    QCOMPARE(linhas[4], QString("colunas: DT ENTRADA | PESO"));
    QCOMPARE(linhas.mid(5), QStringList({"detalhe: 01/03/2026 | 120,50", "detalhe: 03/03/2026 | 80,00",
                                         "detalhe: 10/03/2026 | 50,00", "resumo: TOTAL | 250,5 KILOS"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    QVERIFY2(texto.contains(kEmpresa), qPrintable(texto));
    QVERIFY(texto.contains("RELATORIO DE ENTRADA DE CREME"));
    QVERIFY(texto.contains("250,5 KILOS"));
}

void TestRelatoriosProducao::creamReportMessagesAndEmptyPeriod()
{
    Ambiente amb;
    amb.menu("Relatorio_Entrada_Creme");
    auto *w = app::janela<FrmRelEntCreme>();
    {
        // The message boxes are captured only inside this block, so the later search and print are
        // checked without them.
        Mensagens m;
        // Printing before any search gives the no-data message. Searching with only the start date
        // filled gives the second message.
        w->Imprimir->click();
        w->Edit_DataInicial->setData(QDate(2026, 1, 1));
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!", "Preencha as Datas para a busca !"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    // a period without intakes prints its headers and a zero total
    w->Edit_DataFinal->setData(QDate(2026, 1, 31));
    w->Localizar->click();
    // A zero total prints as "0 KILOS", with no decimals.
    QCOMPARE(w->lb_Total->text(), QString("0 KILOS"));
    const QStringList linhas = imprime(w->Imprimir).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.last(), QString("resumo: TOTAL | 0 KILOS"));
    QCOMPARE(linhas.filter("detalhe:").size(), 0);
}

QTEST_MAIN(TestRelatoriosProducao)
#include "test_relatorios_producao.moc"
