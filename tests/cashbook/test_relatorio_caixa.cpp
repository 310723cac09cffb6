// The daily report of the general cash book, printed from the cash book
// window: its text dump (previous balance, the day's totals, one line per
// entry), the PDF with the company's name, the messages when there is
// nothing to print, and a long day over several pages.

#include "support/pdf.h"
#include "app/campos.h"
#include "app/frmprincipal.h"
#include "cashbook/frmcadcaixageral.h"
#include "cashbook/frmchamacaixageral.h"
#include "cashbook/impcaixadiario.h"
#include "db/dataset.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>

using cashbook::FrmCadCaixaGeral;
using cashbook::FrmChamacaixaGeral;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kEmpresa = QStringLiteral("LATICINIOS ZUZORO DA REVUZOVOD LTDA");

// Counts back from the current date, so every entry falls in the days before today; diasAtras(0)
// is today.
QDate diasAtras(int n)
{
    return QDate::currentDate().addDays(-n);
}

// Each entry goes to account 3 with CD_MOVIMENTO 1; dc is "C" or "D", and the value is parsed with
// a dot as the decimal mark, so "10.5" prints as 10,50.
void lanca(db::Connection &c, const QDate &dia, const QString &dc, const QString &valor, const QString &descricao)
{
    c.execute(QStringLiteral("INSERT INTO MOVIMENTO (CD_MOVIMENTO,CD_CONTA,DESCRICAO,VALOR,DATA,DEBITO_CREDITO) "
                             "VALUES (1, 3, :D, :V, :DT, :DC)"),
              {{QStringLiteral("D"), descricao},
               {QStringLiteral("V"), db::Decimal::parse(valor)->toVariant()},
               {QStringLiteral("DT"), dia},
               {QStringLiteral("DC"), dc}});
}

// Goes through the day-picking window: choose the date, press create, then take the cash book
// window that is open afterwards; QVERIFY(w) in the callers checks that it exists.
FrmCadCaixaGeral *abreDia(Ambiente &amb, const QDate &dia)
{
    amb.menu(QStringLiteral("Movimento_Caixa"));
    auto *chama = app::janela<FrmChamacaixaGeral>();
    chama->EDIT_DATA->setData(dia);
    chama->bt_criar->click();
    return app::janela<FrmCadCaixaGeral>();
}

// "Imprimir" and what its preview holds: the text dump and, when a path
// is given, the PDF saved from the preview's own button action.
QString imprime(FrmCadCaixaGeral *w, const QString &pdf = {})
{
    QString dump;
    // The handler is registered before the click because the preview opens while "Imprimir" is
    // being handled. It copies the dump, saves the PDF when a path was given, and rejects the
    // dialog to close it, so dump is already filled when the click returns.
    testsupport::quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        dump = d->document().dump();
        if (!pdf.isEmpty())
            d->saveAsPdf(pdf);
        d->reject();
    });
    w->Imprimir->click();
    return dump;
}

} // namespace

class TestRelatorioCaixa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dailyReportDumpAndPdf();
    void dayWithoutPredecessor();
    void nothingToPrint();
    void longDayBreaksPages();
    void previewMaximisedSaysWhereThePdfWent();
};

void TestRelatorioCaixa::dailyReportDumpAndPdf()
{
    Ambiente amb;
    const QDate dia = diasAtras(1);
    // The entry six days back is the only one before the day, so it alone makes up SALDO ANTERIOR,
    // 1.000,00.
    lanca(amb.conexao(), diasAtras(6), "C", "1000", "SALDO INICIAL");
    lanca(amb.conexao(), dia, "C", "150", "VENDA DE QUEIJO");
    lanca(amb.conexao(), dia, "D", "40", "CONTA DE LUZ");
    lanca(amb.conexao(), dia, "C", "10.5", "TROCO");
    // Today's entry comes after the day being printed, so it is left out of both the lines and the
    // balances.
    lanca(amb.conexao(), QDate::currentDate(), "D", "99", "DIA SEGUINTE");
    auto *w = abreDia(amb, dia);
    QVERIFY(w);
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/caixa_diario.pdf");
    QFile::remove(pdf);
    const QString dump = imprime(w, pdf);
    QStringList linhas = dump.split(u'\n', Qt::SkipEmptyParts);
    // One page marker, three header lines (company, title, columns), three details and four
    // summary lines: 11 lines in all.
    QCOMPARE(linhas.size(), 1 + 3 + 3 + 4);
    QCOMPARE(linhas[0], QString("=== página 1 ==="));
    QCOMPARE(linhas[1], "cabeçalho: " + kEmpresa);
    // The time and the print date change from run to run, so only their shape is matched.
    QVERIFY2(QRegularExpression("^título: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| RELATÓRIO DIARIO DO CAIXA \\| "
                                "Data de Impressão \\| \\d\\d/\\d\\d/\\d{4}$")
                 .match(linhas[2])
                 .hasMatch(),
             qPrintable(linhas[2]));
    QCOMPARE(linhas[3], QString("colunas: DATA | HISTÓRICO | VALOR | SITUAÇÃO"));
    // one line per entry of the day, in the order the database gives them
    const QString d = dia.toString("dd/MM/yyyy");
    QStringList detalhes = linhas.mid(4, 3);
    // Sorted before the comparison because the database fixes no order for the details.
    detalhes.sort();
    QCOMPARE(detalhes, QStringList({"detalhe: " + d + " | CONTA DE LUZ | 40,00 | D",
                                    "detalhe: " + d + " | TROCO | 10,50 | C",
                                    "detalhe: " + d + " | VENDA DE QUEIJO | 150,00 | C"}));
    // Receipts 150 + 10,50 = 160,50, payments 40, so SALDO ATUAL = 1.000,00 + 160,50 - 40,00 =
    // 1.120,50.
    QCOMPARE(linhas.mid(7), QStringList({"resumo: SALDO ANTERIOR | R$ 1.000,00", "resumo: TOTAL RECEBIMENTOS | R$ 160,50",
                                         "resumo: TOTAL PAGAMENTOS | R$ 40,00", "resumo: SALDO ATUAL | R$ 1.120,50"}));

    // the same report as PDF
    const QString texto = testsupport::textoDoPdf(pdf);
    QVERIFY2(texto.contains(kEmpresa), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("RELATÓRIO DIARIO DO CAIXA")));
    QVERIFY(texto.contains(QStringLiteral("VENDA DE QUEIJO")));
    QVERIFY(texto.contains(QStringLiteral("SALDO ATUAL")));
    QVERIFY(texto.contains(QStringLiteral("R$ 1.120,50")));
    // One form feed in the extracted text, for a report that fits on a single page.
    QCOMPARE(texto.count(u'\f'), 1);
}

void TestRelatorioCaixa::dayWithoutPredecessor()
{
    Ambiente amb;
    // With only one debit and nothing earlier, the previous balance is 0,00 and the current one is
    // 0 - 12,30 = -12,30.
    lanca(amb.conexao(), diasAtras(2), "D", "12.3", "PRIMEIRO DIA");
    auto *w = abreDia(amb, diasAtras(2));
    const QStringList linhas = imprime(w).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.mid(linhas.size() - 4),
             QStringList({"resumo: SALDO ANTERIOR | R$ 0,00", "resumo: TOTAL RECEBIMENTOS | R$ 0,00",
                          "resumo: TOTAL PAGAMENTOS | R$ 12,30", "resumo: SALDO ATUAL | R$ -12,30"}));
    // A null value becomes just the currency prefix, with no number after it.
    QCOMPARE(cashbook::emReais(QVariant()), QString("R$ "));
}

void TestRelatorioCaixa::nothingToPrint()
{
    Ambiente amb;
    // The database holds no entries at all here.
    auto *w = abreDia(amb, diasAtras(1));
    {
        Mensagens msg;
        w->Imprimir->click(); // no day at all in the recent days
        QCOMPARE(msg.textos(), QStringList({"Não é possivel Imprimir Verifique os dados Selecionados !!"}));
        QCOMPARE(msg.vistas()[0].icone, QMessageBox::Information);
    }
    // Closing the cash book window also closes the day-picking window; both are waited for before
    // the next opening.
    w->close();
    QTRY_VERIFY(!app::janela<FrmCadCaixaGeral>());
    QTRY_VERIFY(!app::janela<FrmChamacaixaGeral>());
    // An entry three days back gives the window a recent day. Yesterday, the day shown, still has
    // no entries, so the second message differs from the first.
    lanca(amb.conexao(), diasAtras(3), "C", "5", "OUTRO DIA");
    w = abreDia(amb, diasAtras(1));
    Mensagens msg;
    w->Imprimir->click(); // the day shown has no entries
    QCOMPARE(msg.textos(), QStringList({"Não Existe dados para serem impressos !!"}));
}

void TestRelatorioCaixa::longDayBreaksPages()
{
    Ambiente amb;
    const QDate dia = diasAtras(1);
    int saldo = 0;
    for (int i = 1; i <= 80; ++i) {
        // Every third entry is a debit and the rest are credits.
        lanca(amb.conexao(), dia, i % 3 ? "C" : "D", QString::number(i), QStringLiteral("LANCAMENTO %1").arg(i));
        saldo += i % 3 ? i : -i;
    }
    // 1..80 adds up to 3240, and the multiples of 3 up to 78 add up to 1053, so 3240 - 2·1053 =
    // 1134.
    QCOMPARE(saldo, 1134);
    reports::PageReport r;
    // The report is built straight from the day read from the database, without the window.
    // kEmpresa is passed in here.
    cashbook::montaRelatorioDiario(r, cashbook::leDiaDoCaixa(amb.conexao(), dia), kEmpresa);
    const reports::Document doc = r.layout();
    QCOMPARE(doc.paper, reports::Paper::Letter);
    QCOMPARE(doc.orientation, reports::Orientation::Portrait);
    QVERIFY(doc.pageCount() >= 2);
    int detalhes = 0;
    // Every page repeats the company and the column line, but the closing balance appears only on
    // the last page.
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList linhas = doc.pageLines(p);
        QCOMPARE(linhas.value(0), "cabeçalho: " + kEmpresa);
        QVERIFY(linhas.contains(QStringLiteral("colunas: DATA | HISTÓRICO | VALOR | SITUAÇÃO")));
        QCOMPARE(linhas.contains(QStringLiteral("resumo: SALDO ATUAL | R$ 1.134,00")), p == doc.pageCount() - 1);
        for (const QString &l : linhas)
            detalhes += l.startsWith(QStringLiteral("detalhe: ")) ? 1 : 0;
    }
    // Every entry is printed exactly once across the pages.
    QCOMPARE(detalhes, 80);
}

void TestRelatorioCaixa::previewMaximisedSaysWhereThePdfWent()
{
    Ambiente amb;
    const QDate dia = diasAtras(1);
    lanca(amb.conexao(), dia, "C", "150", "VENDA DE QUEIJO");
    auto *w = abreDia(amb, dia);
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/salvo.pdf");
    QFile::remove(pdf);
    bool maximizada = false;
    QString antes, depois;
    testsupport::quandoAbrir<reports::PreviewDialog>([&](reports::PreviewDialog *d) {
        maximizada = d->isMaximized();
        // Before saving, the status bar is empty.
        antes = d->statusBar()->currentMessage();
        QVERIFY(d->saveAsPdf(pdf));
        depois = d->statusBar()->currentMessage();
        d->reject();
    });
    w->Imprimir->click();
    QVERIFY(maximizada);
    QVERIFY(antes.isEmpty());
    // After saving, the status bar names the path the PDF was written to.
    QCOMPARE(depois, QStringLiteral("Relatório salvo em ") + pdf);
    // the label and the date of printing apart
    const QString texto = testsupport::textoDoPdf(pdf);
    // In the PDF, the label and the print date are separated by a single space.
    QVERIFY2(texto.contains(QStringLiteral("Data de Impressão ") + QDate::currentDate().toString("dd/MM/yyyy")),
             qPrintable(texto));
}

QTEST_MAIN(TestRelatorioCaixa)
#include "test_relatorio_caixa.moc"
