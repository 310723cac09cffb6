// The banded page report: layout, formats, page breaks with repeated
// headers, groups and sub-detail rows, sums, the PDF and the preview.

#include "relatorio_teste.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "reports/document.h"
#include "reports/folders.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include "db/database.h"
#include "db/dataset.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using db::Decimal;
using reports::Align;
using reports::Level;
using reports::PageReport;
using reports::Rows;
namespace fmt = reports::fmt;
using relatorioteste::money;
using relatorioteste::PrintTime;

namespace {

// Three entries on one day, two credits ("C") and one debit ("D"). The values are in cents, since
// money(123450) prints as 1.234,50.
Rows cashEntries()
{
    Rows rows({QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), QStringLiteral("DEBITO_CREDITO")});
    const QDate day(2024, 5, 3);
    rows.append(QVariantList{day, QStringLiteral("VENDA A VISTA"), money(123450), QStringLiteral("C")});
    rows.append(QVariantList{day, QStringLiteral("COMPRA DE RAÇÃO"), money(20000), QStringLiteral("D")});
    rows.append(QVariantList{day, QStringLiteral("RECEBIMENTO"), money(6525), QStringLiteral("C")});
    return rows;
}

// A day of the cash book: the shape of the daily cash report.
void declareDailyReport(PageReport &r, const Rows &entries)
{
    // The caption becomes the Document caption and the preview window title.
    r.setCaption(QStringLiteral("Relatório Diário do Caixa"));
    r.setCompanyName(QStringLiteral("LATICINIO TESTE LTDA"));
    // A fixed print time makes the title's clock and date items print the same on every run.
    r.setPrintTime(PrintTime);
    // Arguments are x, y and width in millimetres inside the band. A width of 0 stretches to the
    // right margin, so the company name is centred over the whole 195.9 mm text width.
    r.pageHeader(8).companyName(0, 1, 0).center().bold().size(12);
    auto &title = r.title(12);
    title.text(0, 1, 18, QStringLiteral("Horário"));
    title.systemTime(18, 1, 20);
    title.text(50, 1, 90, QStringLiteral("RELATÓRIO DIARIO DO CAIXA")).center().bold();
    title.text(140, 1, 32, QStringLiteral("Data de Impressão"));
    // The date field's right edge lands at 172 + 23.9 = 195.9, the full content width.
    title.systemDate(172, 1, 23.9).right();
    // Column header texts take this band's font, so they print bold.
    r.columnHeader(6).setFont({.bold = true});
    // Columns are laid side by side from the left margin. verticalRules draws a rule at each
    // column edge: 10, 10+25=35, 35+110=145, 145+35=180 and 180+25=205.
    r.addColumns({{QStringLiteral("DATA"), QStringLiteral("DATA"), 25},
                  {QStringLiteral("HISTÓRICO"), QStringLiteral("DESCRICAO"), 110},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 35, Align::Right, fmt::Money},
                  {QStringLiteral("SITUAÇÃO"), QStringLiteral("DEBITO_CREDITO"), 25, Align::Right}},
                 {.verticalRules = true});
    Rows rows = entries;
    // Two computed columns split VALOR by its flag: CREDITO holds the value on "C" rows, DEBITO on
    // "D" rows, and each is null otherwise. Their sums give 1.234,50 + 65,25 = 1.299,75 received
    // and 200,00 paid.
    for (const QString &kind : {QStringLiteral("C"), QStringLiteral("D")}) {
        rows.addColumn(kind == u'C' ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO"), [kind](const reports::Row &row) {
            return row.value(QStringLiteral("DEBITO_CREDITO")).toString() == kind ? row.value(QStringLiteral("VALOR")) : QVariant();
        });
    }
    // The copy carrying the computed columns is what the report reads; the caller's rows are left
    // without them.
    r.setRows(rows);
    auto &s = r.summary(40);
    const QList<QPair<QString, QString>> boxes{{QStringLiteral("SALDO ANTERIOR"), QString()},
                                               {QStringLiteral("TOTAL RECEBIMENTOS"), QStringLiteral("CREDITO")},
                                               {QStringLiteral("TOTAL PAGAMENTOS"), QStringLiteral("DEBITO")},
                                               {QStringLiteral("SALDO ATUAL"), QString()}};
    // The SALDO ATUAL expression reads these sums through the context. A sum read that way but
    // never declared makes layout throw, as unknownColumnIsAnError checks.
    r.trackSum(QStringLiteral("CREDITO"));
    r.trackSum(QStringLiteral("DEBITO"));
    // Boxes start 2 mm into the 40 mm summary and step 9 mm: tops at 2, 11, 20 and 29, each box 8
    // mm tall with a 1 mm gap.
    double y = 2;
    for (const auto &[label, column] : boxes) {
        // A width of 0 makes the box reach the right margin.
        s.box(100, y, 0, 8);
        s.text(102, y, 50, label).height(8);
        if (label == QLatin1String("SALDO ANTERIOR"))
            s.param(150, y, 44, QStringLiteral("SALDOANTERIOR"), fmt::Currency).right().height(8);
        else if (!column.isEmpty())
            s.sum(150, y, 44, column, fmt::Currency).right().height(8);
        else
            s.expression(150, y, 44, [](const reports::Context &c) {
                 // The current balance is the previous balance plus credits minus debits: 1.000,00
                 // + 1.299,75 − 200,00 = 2.099,75.
                 return (Decimal::fromVariant(c.param(QStringLiteral("SALDOANTERIOR"))) +
                         Decimal::fromVariant(c.sum(QStringLiteral("CREDITO"))) -
                         Decimal::fromVariant(c.sum(QStringLiteral("DEBITO"))))
                     .toVariant();
             }, fmt::Currency).right().height(8).bold();
        y += 9;
    }
    // The parameter is set after the summary that reads it; it is looked up only at layout.
    r.setParam(QStringLiteral("SaldoAnterior"), money(100000));
}

// A long list: one line per row, a running total, page footers with the
// page number and the page's sum, and the grand total.
void declareLongReport(PageReport &r, int count)
{
    // Used for page breaks, the running total, per-page sums, "page x of y" numbering and the PDF
    // and preview tests.
    r.setCaption(QStringLiteral("Lista longa"));
    r.setCompanyName(QStringLiteral("LATICINIO TESTE LTDA"));
    r.setPrintTime(PrintTime);
    r.pageHeader(8).companyName(0, 1, 0).center().bold().size(12);
    // Calling pageHeader() with no height adds this item to the 8 mm header declared above, not a
    // new band.
    r.pageHeader().text(0, 5, 60, QStringLiteral("Conferência final do fluxo")).size(7);
    r.title(12).text(0, 2, 0, QStringLiteral("RELATÓRIO DE CONFERÊNCIA")).center().bold();
    r.addColumns({{QStringLiteral("Nº"), QStringLiteral("N"), 20, Align::Right},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 80},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 35, Align::Right, fmt::Money}},
                 {.ruleUnderRows = true, .style = reports::LineStyle::Dotted});
    // A sum placed in the detail band prints the running total up to and including the current
    // row.
    r.detail().sum(140, 0, 40, QStringLiteral("VALOR"), fmt::Money).right().height(5); // running total
    auto &footer = r.pageFooter(6);
    // %1 is the current page and %2 the page count, so the whole document must be laid out before
    // any footer text is final.
    footer.pageNumber(0, 1, 60, QStringLiteral("Página %1 de %2"));
    footer.text(100, 1, 40, QStringLiteral("Soma da página"));
    // In the footer, a sum covers only the rows printed on that page.
    footer.sum(140, 1, 40, QStringLiteral("VALOR"), fmt::Money).right();
    auto &s = r.summary(10);
    s.text(100, 2, 40, QStringLiteral("TOTAL GERAL")).italic();
    s.sum(140, 2, 40, QStringLiteral("VALOR"), fmt::Currency).right().bold();
    Rows rows({QStringLiteral("N"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    for (int i = 1; i <= count; ++i)
        rows.append(QVariantList{i, QStringLiteral("LANÇAMENTO %1").arg(i), money(101 * i)});
    r.setRows(rows);
}

// Returns the first text item whose text matches exactly, or nullptr, which the callers guard with
// QVERIFY.
const reports::Item *findText(const reports::Page &page, const QString &text)
{
    for (const reports::Item &item : page.items) {
        if (item.kind == reports::Element::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

} // namespace

class TestPageReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smallReportDump();
    void geometry();
    void paperAndMargins_data();
    void paperAndMargins();
    void longReportBreaksPagesAndRepeatsHeaders();
    void groupsAndSubDetail();
    void dumpLinesFollowThePrint();
    void summaryTotals();
    void emptyReportPrintsHeadersAndSummary();
    void unknownColumnIsAnError();
    void feedsFromADatabaseResult();
    void feedsFromTheRowsAWindowLists();
    void pdfCarriesTheText();
    void printsOnAPrinter();
    void previewShowsPagesAndSavesPdf();
};

// The dump writes one line per printed line, prefixed with the band kind, with its texts joined by
// " | " from left to right.
void TestPageReport::smallReportDump()
{
    PageReport r;
    declareDailyReport(r, cashEntries());
    const reports::Document doc = r.layout();
    QCOMPARE(doc.dump(), QStringLiteral(
        "=== página 1 ===\n"
        "cabeçalho: LATICINIO TESTE LTDA\n"
        "título: Horário | 14:05:00 | RELATÓRIO DIARIO DO CAIXA | Data de Impressão | 03/05/2024\n"
        "colunas: DATA | HISTÓRICO | VALOR | SITUAÇÃO\n"
        "detalhe: 03/05/2024 | VENDA A VISTA | 1.234,50 | C\n"
        "detalhe: 03/05/2024 | COMPRA DE RAÇÃO | 200,00 | D\n"
        "detalhe: 03/05/2024 | RECEBIMENTO | 65,25 | C\n"
        "resumo: SALDO ANTERIOR | R$ 1.000,00\n"
        "resumo: TOTAL RECEBIMENTOS | R$ 1.299,75\n"
        "resumo: TOTAL PAGAMENTOS | R$ 200,00\n"
        "resumo: SALDO ATUAL | R$ 2.099,75\n"));
    QCOMPARE(doc.caption, QStringLiteral("Relatório Diário do Caixa"));

    // An empty previous balance (no earlier day) prints as nothing.
    r.setParam(QStringLiteral("SALDOANTERIOR"), QVariant());
    QVERIFY(r.layout().pageLines(0).contains(QStringLiteral("resumo: SALDO ANTERIOR")));
}

void TestPageReport::geometry()
{
    PageReport r;
    declareDailyReport(r, cashEntries());
    const reports::Document doc = r.layout();
    // With nothing set, the paper is Letter portrait in millimetres.
    QCOMPARE(doc.paperSize, QSizeF(215.9, 279.4));
    const reports::Page &page = doc.pages[0];

    // Bands follow one another from the top margin down.
    QCOMPARE(page.bands.size(), 3 + 3 + 1);
    const double tops[] = {10, 18, 30, 36, 41, 46, 51};
    for (int i = 0; i < page.bands.size(); ++i)
        QVERIFY2(qFuzzyCompare(page.bands[i].top, tops[i]), qPrintable(QString::number(page.bands[i].top)));

    // Centred across the margins, bold, 12 points.
    const reports::Item *company = findText(page, QStringLiteral("LATICINIO TESTE LTDA"));
    QVERIFY(company);
    // x is relative to the left margin (10). The top is the band top 10 plus y 1. A width of 0
    // spans 215.9 − 2 × 10 = 195.9.
    QCOMPARE(company->rect.left(), 10.0);
    QCOMPARE(company->rect.width(), 195.9);
    QCOMPARE(company->rect.top(), 11.0);
    QCOMPARE(company->align, Align::Center);
    QVERIFY(company->font.bold);
    QCOMPARE(company->font.size, 12.0);
    // Arial is the family when a band sets none.
    QCOMPARE(company->font.family, QStringLiteral("Arial"));

    // A money column: right-aligned inside its column, on the row's line.
    const reports::Item *value = findText(page, QStringLiteral("200,00"));
    QVERIFY(value);
    QCOMPARE(value->align, Align::Right);
    // VALOR starts at 10 + 25 + 110 = 145. The cell text is inset 1 mm on each side of the 35 mm
    // column (146, width 33) and takes the 5 mm row height.
    QCOMPARE(value->rect, QRectF(10 + 135 + 1, 41, 33, 5));
    QVERIFY(!value->font.bold);
    // The column header takes the band's bold font.
    const reports::Item *header = findText(page, QStringLiteral("VALOR"));
    QVERIFY(header && header->font.bold);
    // A header label follows its column's alignment, so it shares the right edge with the values.
    QCOMPARE(header->rect.right(), value->rect.right());

    // Vertical rules around every column of each row, a rule under the
    // column header.
    QList<double> rulesOfFirstRow;
    bool headerRule = false;
    for (const reports::Item &item : page.items) {
        if (item.kind != reports::Element::Kind::Line)
            continue;
        // Band 3 is the first detail row (0 page header, 1 title, 2 column header). Its vertical
        // rules span exactly the row, 36 to 41.
        if (item.band == 3 && item.line.x1() == item.line.x2()) {
            QCOMPARE(item.line.y1(), 36.0);
            QCOMPARE(item.line.y2(), 41.0);
            rulesOfFirstRow.append(item.line.x1());
        }
        // The rule under the column header lies on the band boundary at 36. It ends at 205, the
        // columns' total width of 195 from the margin, not at the 205.9 margin.
        if (item.band == 2 && item.line.y1() == 36.0 && item.line.x1() == 10.0 && item.line.x2() == 205.0)
            headerRule = true;
    }
    QCOMPARE(rulesOfFirstRow, (QList<double>{10, 35, 145, 180, 205}));
    QVERIFY(headerRule);

    // The boxes of the summary reach the right margin.
    int boxes = 0;
    for (const reports::Item &item : page.items) {
        if (item.kind == reports::Element::Kind::Box) {
            ++boxes;
            // Left is the margin 10 plus x 100. Because the width is 0, the right edge is the
            // margin at 205.9.
            QCOMPARE(item.rect.left(), 110.0);
            QCOMPARE(item.rect.right(), 205.9);
            QCOMPARE(item.rect.height(), 8.0);
        }
    }
    QCOMPARE(boxes, 4);
    const reports::Item *balance = findText(page, QStringLiteral("R$ 2.099,75"));
    QVERIFY(balance && balance->font.bold && balance->align == Align::Right);
    // The summary top 51, plus the first box's 2, plus three 9 mm steps.
    QCOMPARE(balance->rect.top(), 51.0 + 2 + 27);

    // The geometry dump names fonts, alignment and rules.
    const QString geometry = doc.dumpGeometry();
    // dumpGeometry prints one decimal and names alignment and line style in words, so geometry can
    // be checked as text.
    QVERIFY(geometry.contains(QStringLiteral("texto x=146.0 y=41.0 w=33.0 h=5.0 direita Arial 10pt \"200,00\"")));
    QVERIFY(geometry.contains(QStringLiteral("linha 10.0,36.0 - 205.0,36.0 contínua")));
    // The first box sits at 51 + 2 = 53 and is 205.9 − 110 = 95.9 wide.
    QVERIFY(geometry.contains(QStringLiteral("caixa x=110.0 y=53.0 w=95.9 h=8.0 contínua")));
}

void TestPageReport::paperAndMargins_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("Letter portrait") << int(reports::Paper::Letter) << int(reports::Orientation::Portrait) << QSizeF(215.9, 279.4);
    QTest::newRow("Letter landscape") << int(reports::Paper::Letter) << int(reports::Orientation::Landscape) << QSizeF(279.4, 215.9);
    QTest::newRow("A4 portrait") << int(reports::Paper::A4) << int(reports::Orientation::Portrait) << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << int(reports::Paper::A4) << int(reports::Orientation::Landscape) << QSizeF(297, 210);
}

// Each data row sets a paper and orientation. The test checks the page size, the margins and a
// break forced by a band that exactly fills the page.
void TestPageReport::paperAndMargins()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QSizeF, size);
    PageReport r;
    r.setPaper(reports::Paper(paper), reports::Orientation(orientation));
    // As the checks show, the order is left 2, top 10, right 5, bottom 10, so the content width is
    // the page width minus 7.
    r.setMargins(2, 10, 5, 10);
    QCOMPARE(r.pageSize(), size);
    QCOMPARE(r.contentWidth(), size.width() - 7);
    // Width 0 with right alignment spans from the left margin to width − 5.
    r.pageHeader(5).text(0, 0, 0, QStringLiteral("X")).right();
    // A detail band as tall as the page less both margins (20) and the 5 mm header. One row fills
    // page 1, and the second row forces page 2.
    r.detail(size.height() - 20 - 5); // exactly fills the rest of the page
    Rows rows({QStringLiteral("A")});
    rows.append(QVariantList{1});
    rows.append(QVariantList{2});
    r.setRows(rows);
    const reports::Document doc = r.layout();
    QCOMPARE(doc.paperSize, size);
    QCOMPARE(doc.pageCount(), 2);
    const reports::Item *x = findText(doc.pages[0], QStringLiteral("X"));
    QVERIFY(x);
    QCOMPARE(x->rect.left(), 2.0);
    QCOMPARE(x->rect.right(), size.width() - 5);
    QCOMPARE(x->rect.top(), 10.0);
}

void TestPageReport::longReportBreaksPagesAndRepeatsHeaders()
{
    PageReport r;
    declareLongReport(r, 100);
    const reports::Document doc = r.layout();
    // Letter, 10 mm margins, 6 mm page footer: 45 rows under the title on
    // the first page, 47 on the others.
    QCOMPARE(doc.pageCount(), 3);
    // 45 + 47 + 8 = 100 rows. Page sums are 1,01 times the row numbers on the page: rows 1–45 sum
    // to 1035 (1.045,35), rows 46–92 to 3243 (3.275,43), and rows 93–100 to 772 (779,72).
    const int expectedRows[] = {45, 47, 8};
    const QString pageSums[] = {QStringLiteral("1.045,35"), QStringLiteral("3.275,43"), QStringLiteral("779,72")};
    // next carries across pages, so rows must continue where the previous page stopped, with none
    // repeated or skipped.
    int next = 1;
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = doc.pageLines(p);
        int l = 0;
        QCOMPARE(lines[l++], QStringLiteral("cabeçalho: LATICINIO TESTE LTDA"));
        QCOMPARE(lines[l++], QStringLiteral("cabeçalho: Conferência final do fluxo"));
        if (p == 0)
            QCOMPARE(lines[l++], QStringLiteral("título: RELATÓRIO DE CONFERÊNCIA"));
        QCOMPARE(lines[l++], QStringLiteral("colunas: Nº | DESCRIÇÃO | VALOR"));
        int rows = 0;
        while (l < lines.size() && lines[l].startsWith(QStringLiteral("detalhe: "))) {
            const int n = next++;
            // Example: at row 3, 101 × 3 × 4 / 2 = 606 at scale 2 gives 6,06, the sum of 1,01,
            // 2,02 and 3,03.
            const QString running = reports::formatNumber(Decimal(101LL * n * (n + 1) / 2, 2), fmt::Money);
            QCOMPARE(lines[l++], QStringLiteral("detalhe: %1 | LANÇAMENTO %1 | %2 | %3")
                                     .arg(n).arg(reports::formatNumber(Decimal(101 * n, 2), fmt::Money), running));
            ++rows;
        }
        QCOMPARE(rows, expectedRows[p]);
        // On the last page the summary comes before the page footer; the grand total is 1,01 ×
        // 5050 = 5.100,50.
        if (p == 2)
            QCOMPARE(lines[l++], QStringLiteral("resumo: TOTAL GERAL | R$ 5.100,50"));
        QCOMPARE(lines[l++], QStringLiteral("rodapé: Página %1 de 3 | Soma da página | %2").arg(p + 1).arg(pageSums[p]));
        // No line other than the expected ones appears on the page.
        QCOMPARE(l, lines.size());
    }
    QCOMPARE(next, 101);

    // The footer sits at the bottom of every page, whatever is above it.
    for (const reports::Page &page : doc.pages) {
        QCOMPARE(page.bands.last().kind, reports::BandKind::PageFooter);
        // The footer top is 279.4 − 10 − 6 on every page, including the short last page.
        QVERIFY(qFuzzyCompare(page.bands.last().top, 279.4 - 10 - 6));
        for (const reports::PlacedBand &b : page.bands)
            QVERIFY(b.top + b.height <= 279.4 - 10 + 1e-9);
    }

    // Without the page header on the first page the title starts it.
    r.setPageHeaderOnFirstPage(false);
    const reports::Document second = r.layout();
    QCOMPARE(second.pageLines(0).first(), QStringLiteral("título: RELATÓRIO DE CONFERÊNCIA"));
    QCOMPARE(second.pageLines(1).first(), QStringLiteral("cabeçalho: LATICINIO TESTE LTDA"));
}

// Sales rows are grouped by day, and each sale's items print beneath it as sub-detail rows,
// matched on CD_PEDIDO.
void TestPageReport::groupsAndSubDetail()
{
    Rows sales({QStringLiteral("CD_PEDIDO"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("VALOR_TOTAL")});
    sales.append(QVariantList{1, QDate(2024, 5, 2), QStringLiteral("ANA"), money(2500)});
    sales.append(QVariantList{2, QDate(2024, 5, 2), QStringLiteral("BETO"), money(1050)});
    sales.append(QVariantList{3, QDate(2024, 5, 3), QStringLiteral("CAIO"), money(700)});
    Rows items({QStringLiteral("CD_PEDIDO"), QStringLiteral("PRODUTO"), QStringLiteral("PESO"), QStringLiteral("VALOR_UNITARIO")});
    // The items carry qlonglong keys while the sales carry int, and they still link. Order 1's
    // items are split by order 2's, yet both print under order 1 in table order.
    items.append(QVariantList{qlonglong(1), QStringLiteral("QUEIJO"), Decimal(1500, 3).toVariant(), Decimal(10000, 3).toVariant()});
    items.append(QVariantList{qlonglong(2), QStringLiteral("IOGURTE"), Decimal(1050, 3).toVariant(), Decimal(10000, 3).toVariant()});
    items.append(QVariantList{qlonglong(1), QStringLiteral("MANTEIGA"), Decimal(500, 3).toVariant(), Decimal(20000, 3).toVariant()});
    // Item totals: 1.5 × 10 = 15.00, 0.5 × 20 = 10.00 and 1.05 × 10 = 10.50.
    items.addColumn(QStringLiteral("TOTAL"), [](const reports::Row &row) {
        return Decimal::fromVariant(row.value(QStringLiteral("PESO")))
            .multipliedBy(Decimal::fromVariant(row.value(QStringLiteral("VALOR_UNITARIO"))), 2)
            .toVariant();
    });

    PageReport r(QStringLiteral("Vendas"));
    r.addColumns({{QStringLiteral("PEDIDO"), QStringLiteral("CD_PEDIDO"), 20},
                  {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 80},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR_TOTAL"), 30, Align::Right, fmt::Money}});
    // A group header prints each time DATA changes. The sales are already in date order here.
    auto &day = r.addGroup(QStringLiteral("DATA"));
    day.header(6).text(0, 1, 15, QStringLiteral("DATA:")).bold();
    day.header().field(15, 1, 30, QStringLiteral("DATA"));
    day.footer(6).text(20, 1, 60, QStringLiteral("TOTAL DO DIA"));
    // count gives the detail rows in the group: 2 on the first day and 1 on the second.
    day.footer().count(80, 1, 10).right();
    day.footer().sum(100, 1, 30, QStringLiteral("VALOR_TOTAL"), fmt::Money).right();
    auto &sh = r.subDetailHeader(5);
    // Each pair is the sub-detail header's x in millimetres and its label.
    const std::pair<double, const char *> titles[] = {{25, "PRODUTO"}, {65, "PESO"}, {85, "UNITÁRIO"}, {105, "TOTAL"}};
    for (const auto &[x, title] : titles)
        sh.text(x, 0, 20, QString::fromUtf8(title)).size(8);
    auto &sd = r.subDetail(5);
    sd.field(25, 0, 40, QStringLiteral("PRODUTO"));
    // The Price format drops trailing zeros: 1.500 prints as 1,5 and 10.000 as 10.
    sd.field(65, 0, 20, QStringLiteral("PESO"), fmt::Price).right();
    sd.field(85, 0, 20, QStringLiteral("VALOR_UNITARIO"), fmt::Price).right();
    sd.field(105, 0, 25, QStringLiteral("TOTAL"), fmt::Money).right();
    auto &sf = r.subDetailFooter(5);
    sf.expression(25, 0, 60, [](const reports::Context &c) {
        // master reads from the sale row that owns the items being printed.
        return QStringLiteral("ITENS DO PEDIDO %1").arg(c.master(QStringLiteral("CD_PEDIDO")).toInt());
    });
    sf.sum(105, 0, 25, QStringLiteral("TOTAL"), fmt::Money).right();
    auto &s = r.summary(6);
    s.text(20, 1, 40, QStringLiteral("TOTAL GERAL"));
    s.count(80, 1, 10).right();
    s.sum(100, 1, 30, QStringLiteral("VALOR_TOTAL"), fmt::Money).right();
    // over(Level::SubDetail) sums item rows (15,00 + 10,00 + 10,50 = 35,50), not sales (25,00 +
    // 10,50 + 7,00 = 42,50).
    s.sum(140, 1, 30, QStringLiteral("TOTAL"), fmt::Money).right().over(Level::SubDetail);
    r.setRows(sales);
    // Order 3 has no items, so no sub-detail header or footer prints for it.
    r.setSubDetailRows(items, QStringLiteral("CD_PEDIDO"));

    QCOMPARE(r.layout().dump(), QStringLiteral(
        "=== página 1 ===\n"
        "colunas: PEDIDO | CLIENTE | VALOR\n"
        "grupo: DATA: | 02/05/2024\n"
        "detalhe: 1 | ANA | 25,00\n"
        "subcabeçalho: PRODUTO | PESO | UNITÁRIO | TOTAL\n"
        "subdetalhe: QUEIJO | 1,5 | 10 | 15,00\n"
        "subdetalhe: MANTEIGA | 0,5 | 20 | 10,00\n"
        "subrodapé: ITENS DO PEDIDO 1 | 25,00\n"
        "detalhe: 2 | BETO | 10,50\n"
        "subcabeçalho: PRODUTO | PESO | UNITÁRIO | TOTAL\n"
        "subdetalhe: IOGURTE | 1,05 | 10 | 10,50\n"
        "subrodapé: ITENS DO PEDIDO 2 | 10,50\n"
        "rodapé do grupo: TOTAL DO DIA | 2 | 35,50\n"
        "grupo: DATA: | 03/05/2024\n"
        "detalhe: 3 | CAIO | 7,00\n"
        "rodapé do grupo: TOTAL DO DIA | 1 | 7,00\n"
        "resumo: TOTAL GERAL | 3 | 42,50 | 35,50\n"));

    // Each day on a page of its own, the column header repeated; a band
    // that does not print still counts.
    day.setNewPage();
    // BETO's detail line is suppressed, but his items still print, and his sale still counts in
    // the day's count of 2 and total of 35,50.
    r.detail().printIf([](const reports::Context &c) { return c.value(QStringLiteral("CLIENTE")).toString() != u"BETO"; });
    // The name replaces "subdetalhe" as the dump label for these lines.
    r.subDetail().setName(QStringLiteral("item"));
    QCOMPARE(r.layout().dump(), QStringLiteral(
        "=== página 1 ===\n"
        "colunas: PEDIDO | CLIENTE | VALOR\n"
        "grupo: DATA: | 02/05/2024\n"
        "detalhe: 1 | ANA | 25,00\n"
        "subcabeçalho: PRODUTO | PESO | UNITÁRIO | TOTAL\n"
        "item: QUEIJO | 1,5 | 10 | 15,00\n"
        "item: MANTEIGA | 0,5 | 20 | 10,00\n"
        "subrodapé: ITENS DO PEDIDO 1 | 25,00\n"
        "subcabeçalho: PRODUTO | PESO | UNITÁRIO | TOTAL\n"
        "item: IOGURTE | 1,05 | 10 | 10,50\n"
        "subrodapé: ITENS DO PEDIDO 2 | 10,50\n"
        "rodapé do grupo: TOTAL DO DIA | 2 | 35,50\n"
        "=== página 2 ===\n"
        "colunas: PEDIDO | CLIENTE | VALOR\n"
        "grupo: DATA: | 03/05/2024\n"
        "detalhe: 3 | CAIO | 7,00\n"
        "rodapé do grupo: TOTAL DO DIA | 1 | 7,00\n"
        "resumo: TOTAL GERAL | 3 | 42,50 | 35,50\n"));
}

void TestPageReport::dumpLinesFollowThePrint()
{
    PageReport r;
    // Texts whose printed lines overlap share one dump line, ordered by x. The 8 mm TOTAL, the
    // value 2 mm lower and the larger text at y 1 all join. OBS at 10 and ASSINATURA at 15 each
    // start a new line.
    auto &s = r.summary(30);
    s.box(0, 0, 100, 8);
    s.text(2, 0, 40, QStringLiteral("TOTAL")).height(8);        // centred in the box
    s.text(60, 2, 38, QStringLiteral("R$ 1,00")).right();       // one line, 2 mm lower
    s.text(120, 1, 0, QStringLiteral("GRANDE")).size(14).bold(); // beside, larger type
    s.text(2, 10, 40, QStringLiteral("OBS"));
    s.text(50, 10, 0, QString());                               // empty: left out
    s.text(50, 15, 0, QStringLiteral("ASSINATURA"));
    QCOMPARE(r.layout().pageLines(0), (QStringList{QStringLiteral("resumo: TOTAL | R$ 1,00 | GRANDE"),
                                                   QStringLiteral("resumo: OBS"),
                                                   QStringLiteral("resumo: ASSINATURA")}));
}

void TestPageReport::summaryTotals()
{
    // Each case lists the values of column V and the expected summed text.
    struct Case
    {
        const char *name;
        QVariantList values;
        QString total;
    };
    const QList<Case> cases{
        {"exact cents", {money(10), money(20), money(-5)}, QStringLiteral("0,25")},
        {"tenths add up exactly", QVariantList(30, money(10)), QStringLiteral("3,00")},
        {"mixed scales", {Decimal(1, 3).toVariant(), money(1), QVariant(2)}, QStringLiteral("2,011")},
        {"nulls count as nothing", {QVariant(), money(150), QVariant()}, QStringLiteral("1,50")},
        {"doubles", {QVariant(0.1), QVariant(0.2), money(100)}, QStringLiteral("1,30")},
    };
    for (const Case &c : cases) {
        PageReport r;
        // The mask ",0.00#" shows at least two and at most three decimals, which is why 0,25 and
        // 2,011 both print as they do.
        r.summary(6).sum(0, 0, 50, QStringLiteral("V"), QStringLiteral(",0.00#"));
        // count counts every row, including those whose V is null, as the expected count equals
        // the number of values.
        r.summary().count(60, 0, 20);
        Rows rows({QStringLiteral("V")});
        for (const QVariant &v : c.values)
            rows.append(QVariantList{v});
        r.setRows(rows);
        const QStringList lines = r.layout().pageLines(0);
        // Both summary items sit on one line, so any extra line means the layout split them.
        QVERIFY2(lines.size() == 1, c.name);
        QCOMPARE(lines[0], QStringLiteral("resumo: %1 | %2").arg(c.total).arg(c.values.size()));
    }
}

// With no rows the report still prints every fixed band on one page. The sums print as zero and
// the page count is 1.
void TestPageReport::emptyReportPrintsHeadersAndSummary()
{
    PageReport r;
    declareLongReport(r, 0);
    const reports::Document doc = r.layout();
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.pageLines(0), (QStringList{
        QStringLiteral("cabeçalho: LATICINIO TESTE LTDA"),
        QStringLiteral("cabeçalho: Conferência final do fluxo"),
        QStringLiteral("título: RELATÓRIO DE CONFERÊNCIA"),
        QStringLiteral("colunas: Nº | DESCRIÇÃO | VALOR"),
        QStringLiteral("resumo: TOTAL GERAL | R$ 0,00"),
        QStringLiteral("rodapé: Página 1 de 1 | Soma da página | 0,00"),
    }));
}

void TestPageReport::unknownColumnIsAnError()
{
    PageReport r(QStringLiteral("Erro"));
    r.detail().field(0, 0, 20, QStringLiteral("NAO_EXISTE"));
    Rows rows({QStringLiteral("A")});
    rows.append(QVariantList{1});
    r.setRows(rows);
    // A field naming a column the rows lack is rejected when layout runs, not when it is declared.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.layout());

    PageReport s(QStringLiteral("Erro"));
    s.summary().expression(0, 0, 20, [](const reports::Context &c) { return c.sum(QStringLiteral("A")); });
    s.setRows(rows);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.layout()); // a sum nobody declared
}

void TestPageReport::feedsFromADatabaseResult()
{
    // A fresh test database; the query builds two rows from literals, so no table data is
    // involved.
    auto conn = testsupport::freshDatabase();
    const db::Result result = conn->execute(QStringLiteral(
        "SELECT CAST('2024-05-03' AS DATE) AS DATA, CAST('VENDA À VISTA' AS CHAR(20)) AS DESCRICAO, "
        "CAST(1234.5 AS NUMERIC(15,2)) AS VALOR, CAST(2.355 AS NUMERIC(15,3)) AS PRECO FROM RDB$DATABASE "
        "UNION ALL "
        "SELECT CAST('2024-05-04' AS DATE), CAST('ESTORNO' AS CHAR(20)), CAST(-10.25 AS NUMERIC(15,2)), "
        "CAST(NULL AS NUMERIC(15,3)) FROM RDB$DATABASE"));
    PageReport r(QStringLiteral("Do banco"));
    // Column names match the result without regard to case ("data", "Descricao").
    r.addColumns({{QStringLiteral("DATA"), QStringLiteral("data"), 25},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 60},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 30, Align::Right, fmt::Money},
                  {QStringLiteral("PREÇO"), QStringLiteral("PRECO"), 30, Align::Right, fmt::Price}});
    r.summary(6).sum(85, 0, 30, QStringLiteral("VALOR"), fmt::Currency).right();
    r.setRows(result);
    // The CHAR(20) padding is trimmed. The NULL price prints nothing and drops out of the line.
    // The sum is 1.234,50 − 10,25 = 1.224,25.
    QCOMPARE(r.layout().pageLines(0), (QStringList{
        QStringLiteral("colunas: DATA | DESCRIÇÃO | VALOR | PREÇO"),
        QStringLiteral("detalhe: 03/05/2024 | VENDA À VISTA | 1.234,50 | 2,355"),
        QStringLiteral("detalhe: 04/05/2024 | ESTORNO | -10,25"),
        QStringLiteral("resumo: R$ 1.224,25"),
    }));
}

void TestPageReport::feedsFromTheRowsAWindowLists()
{
    auto conn = testsupport::freshDatabase();
    conn->execute(QStringLiteral("INSERT INTO CONTA (CD_CONTA, DESCRICAO) VALUES (7, 'LUZ')"));
    // contas serves only as the lookup source for the account description.
    db::Dataset contas(conn.get(), QStringLiteral("SELECT CD_CONTA, DESCRICAO FROM CONTA"));
    db::Dataset lista(conn.get(), QStringLiteral(
        "SELECT CAST(7 AS INTEGER) AS CD_CONTA, CAST(10.5 AS NUMERIC(15,2)) AS VALOR FROM RDB$DATABASE UNION ALL "
        "SELECT CAST(2 AS INTEGER), CAST(3 AS NUMERIC(15,2)) FROM RDB$DATABASE UNION ALL "
        "SELECT CAST(1 AS INTEGER), CAST(-1 AS NUMERIC(15,2)) FROM RDB$DATABASE"));
    contas.open();
    // CONTA is filled from contas where its CD_CONTA matches the row's CD_CONTA. DOBRO is computed
    // per row as twice VALOR.
    lista.addLookupField(QStringLiteral("CONTA"), QStringLiteral("CD_CONTA"), &contas, QStringLiteral("CD_CONTA"),
                         QStringLiteral("DESCRICAO"));
    lista.addCalculatedField(QStringLiteral("DOBRO"), [](const db::RowView &r) {
        return (db::Decimal::fromVariant(r.value(QStringLiteral("VALOR"))) * db::Decimal::fromInt(2)).toVariant();
    });
    lista.open();
    // as the grid shows them: filtered, in the window's order
    lista.setFilterText(QStringLiteral("VALOR > 0"));
    lista.setFiltered(true);
    // The filter drops the −1 row and the index sorts by VALOR ascending, so 3,00 prints before
    // 10,50.
    lista.setIndexFieldNames({QStringLiteral("VALOR")});
    PageReport r;
    r.addColumns({{QStringLiteral("CONTA"), QStringLiteral("CONTA"), 40},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 30, Align::Right, fmt::Money},
                  {QStringLiteral("DOBRO"), QStringLiteral("DOBRO"), 30, Align::Right, fmt::Money}});
    // fromDataset takes the rows as the dataset currently presents them: filtered, in index order,
    // with lookup and calculated fields included.
    r.setRows(reports::Rows::fromDataset(lista, {QStringLiteral("CONTA"), QStringLiteral("VALOR"), QStringLiteral("DOBRO")}));
    QCOMPARE(r.layout().pageLines(0), (QStringList{
        QStringLiteral("colunas: CONTA | VALOR | DOBRO"),
        QStringLiteral("detalhe: VENDA A VISTA | 3,00 | 6,00"),
        QStringLiteral("detalhe: LUZ | 10,50 | 21,00"),
    }));
}

void TestPageReport::pdfCarriesTheText()
{
    PageReport r;
    declareLongReport(r, 100);
    const QString path = testsupport::scratchDir() + QStringLiteral("/longo.pdf");
    QString error;
    QVERIFY2(r.writePdf(path, &error), qPrintable(error));
    const QString text = testsupport::textoDoPdf(path);
    // The extracted text ends each page with a form feed, so three form feeds mean three pages.
    QCOMPARE(text.count(u'\f'), 3);
    const QStringList pages = text.split(u'\f');
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("LATICINIO TESTE LTDA")), qPrintable(pages[p]));
        QVERIFY(pages[p].contains(QStringLiteral("Conferência final do fluxo")));
        QVERIFY(pages[p].contains(QStringLiteral("DESCRIÇÃO")));
        QVERIFY(pages[p].contains(QStringLiteral("Página %1 de 3").arg(p + 1)));
    }
    QVERIFY(pages[0].contains(QStringLiteral("RELATÓRIO DE CONFERÊNCIA")));
    // The title band prints only on the first page.
    QVERIFY(!pages[1].contains(QStringLiteral("RELATÓRIO DE CONFERÊNCIA")));
    // The first page break falls between rows 45 and 46, matching the layout test.
    QVERIFY(pages[0].contains(QStringLiteral("LANÇAMENTO 45")));
    QVERIFY(pages[1].contains(QStringLiteral("LANÇAMENTO 46")));
    QVERIFY(pages[2].contains(QStringLiteral("TOTAL GERAL")));
    QVERIFY(pages[2].contains(QStringLiteral("R$ 5.100,50")));

    // A file that cannot be written is reported, not a crash.
    QVERIFY(!r.writePdf(QStringLiteral("/nao/existe/relatorio.pdf"), &error));
    QVERIFY(error.contains(QStringLiteral("relatorio.pdf")));
}

void TestPageReport::printsOnAPrinter()
{
    PageReport r;
    declareDailyReport(r, cashEntries());
    r.setPaper(reports::Paper::A4, reports::Orientation::Landscape);
    const QString path = testsupport::scratchDir() + QStringLiteral("/impressora.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // print sets the printer's page size and orientation from the document, as the next two checks
    // confirm.
    QVERIFY(r.layout().print(&printer));
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QString text = testsupport::textoDoPdf(path);
    QVERIFY2(text.contains(QStringLiteral("SALDO ATUAL")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("R$ 2.099,75")));
}

void TestPageReport::previewShowsPagesAndSavesPdf()
{
    PageReport r;
    declareLongReport(r, 100);
    reports::PreviewDialog dialog(r.layout());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lista longa"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pageCount(), 3);
    // Pages are drawn once the event loop runs after show, so the check retries until at least one
    // is drawn.
    QTRY_VERIFY(dialog.pagesDrawn() > 0);
    auto *bar = dialog.findChild<QToolBar *>();
    QVERIFY(bar && bar->actions().contains(dialog.savePdfAction()));
    QCOMPARE(dialog.savePdfAction()->text(), QStringLiteral("Salvar PDF"));

    // The button asks for a file name and writes the PDF there. The dialog
    // proposes the user's folder (never the program's); once a file is saved
    // its folder is proposed the next time, in this run and the next.
    reports::setFolderStorePath(testsupport::scratchDir() + QStringLiteral("/pastas-pdf.ini"));
    QFile::remove(reports::folderStorePath());
    const QString pasta = testsupport::scratchDir() + QStringLiteral("/relatorios");
    QDir().mkpath(pasta);
    const QString path = pasta + QStringLiteral("/visualizado.pdf");
    QStringList proposed;
    // trigger() blocks while the modal file dialog runs, so the answer is queued with a zero timer
    // that fires inside that dialog's event loop. The timer records the folder it proposes, then
    // cancels on an empty name or picks the given file.
    auto answer = [&](const QString &file) {
        QTimer::singleShot(0, &dialog, [&, file] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The object name identifies the save dialog, so any other modal widget is left alone.
            if (!files || files->objectName() != QLatin1String("dlgSalvarPdf"))
                return;
            proposed << files->directory().absolutePath();
            if (file.isEmpty())
                files->reject();
            else
                testsupport::escolheArquivo(files, file);
        });
        dialog.savePdfAction()->trigger();
    };
    answer(path);
    QCOMPARE(proposed.size(), 1);
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no folder remembered, the dialog proposes Documents when that folder exists, otherwise
    // the home folder.
    QCOMPARE(proposed[0], QFileInfo(documentos).isDir() ? documentos : QDir::homePath());
    const QString text = testsupport::textoDoPdf(path);
    QCOMPARE(text.count(u'\f'), 3);
    QVERIFY(text.contains(QStringLiteral("R$ 5.100,50")));
    // Cancelling the second time still shows the folder of the last saved file.
    answer(QString());
    QCOMPARE(proposed.size(), 2);
    QCOMPARE(proposed[1], pasta);
    // proposedFolder reads the store file, so the folder survives into the next run.
    QCOMPARE(reports::proposedFolder(), pasta); // what the next run reads
    dialog.close();

    // preview() shows the dialog modally until it is closed.
    bool shown = false;
    // preview blocks until its dialog closes, so a queued check inspects the modal dialog and
    // rejects it to let preview return.
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<reports::PreviewDialog *>(QApplication::activeModalWidget())) {
            shown = d->document().pageCount() == 3;
            d->reject();
        }
    });
    reports::preview(r);
    QVERIFY(shown);
}

QTEST_MAIN(TestPageReport)
#include "test_page_report.moc"
