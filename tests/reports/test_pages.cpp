// A report laid out as its pages are wanted: each page as the whole layout
// has it, whatever page is asked for first; the pages counted a slice at a
// time; the PDF written a page at a time; the preview of a long report
// open on its first page while the rest are counted.

#include "relatorio_teste.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "reports/pages.h"
#include "reports/previewdialog.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

using db::Decimal;
using reports::Align;
using reports::PageReport;
using reports::Rows;
namespace fmt = reports::fmt;
using relatorioteste::money;
using relatorioteste::PrintTime;

namespace {

// A list with a running total, the page number ("Página n de N") and the
// page's sum at the foot of every page, and the grand total.
void longList(PageReport &r, int count, const QString &pageNumber = QStringLiteral("Página %1 de %2"))
{
    r.setCaption(QStringLiteral("Lista longa"));
    r.setPrintTime(PrintTime);
    r.pageHeader(8).text(0, 1, 0, QStringLiteral("LATICINIO TESTE LTDA")).center().bold();
    r.title(12).text(0, 2, 0, QStringLiteral("RELATÓRIO DE CONFERÊNCIA")).center();
    r.addColumns({{QStringLiteral("Nº"), QStringLiteral("N"), 20, Align::Right},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 80},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 35, Align::Right, fmt::Money}},
                 {.verticalRules = true, .ruleUnderRows = true});
    r.detail().sum(140, 0, 40, QStringLiteral("VALOR"), fmt::Money).right().height(5);
    auto &footer = r.pageFooter(6);
    footer.pageNumber(0, 1, 60, pageNumber);
    footer.sum(140, 1, 40, QStringLiteral("VALOR"), fmt::Money).right();
    r.summary(10).sum(140, 2, 40, QStringLiteral("VALOR"), fmt::Currency).right().bold();
    Rows rows({QStringLiteral("N"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    for (int i = 1; i <= count; ++i)
        rows.append(QVariantList{i, QStringLiteral("LANÇAMENTO %1").arg(i), money(101 * i)});
    r.setRows(rows);
}

// Sales by day: a day's group on a page of its own once it has more than
// a few sales, each sale with its items, a condition, the group's sums and
// counts, "Página n" alone at the foot.
void salesByDay(PageReport &r, int days)
{
    r.setCaption(QStringLiteral("Vendas por dia"));
    r.setPrintTime(PrintTime);
    r.addColumns({{QStringLiteral("PEDIDO"), QStringLiteral("CD_PEDIDO"), 20},
                  {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 80},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR_TOTAL"), 30, Align::Right, fmt::Money}});
    auto &day = r.addGroup(QStringLiteral("DATA"));
    day.setNewPage();
    day.header(6).field(0, 1, 40, QStringLiteral("DATA"));
    day.footer(6).count(80, 1, 10).right();
    day.footer().sum(100, 1, 30, QStringLiteral("VALOR_TOTAL"), fmt::Money).right();
    r.subDetailHeader(5).text(25, 0, 40, QStringLiteral("PRODUTO"));
    r.subDetail(5).field(25, 0, 40, QStringLiteral("PRODUTO"));
    r.subDetail().field(105, 0, 25, QStringLiteral("TOTAL"), fmt::Money).right();
    r.subDetailFooter(5).sum(105, 0, 25, QStringLiteral("TOTAL"), fmt::Money).right();
    r.detail().printIf([](const reports::Context &c) { return c.value(QStringLiteral("CD_PEDIDO")).toInt() % 7 != 3; });
    r.pageFooter(6).pageNumber(0, 1, 40, QStringLiteral("Página %1"));
    r.summary(6).sum(100, 1, 30, QStringLiteral("VALOR_TOTAL"), fmt::Money).right();
    Rows sales({QStringLiteral("CD_PEDIDO"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("VALOR_TOTAL")});
    Rows items({QStringLiteral("CD_PEDIDO"), QStringLiteral("PRODUTO"), QStringLiteral("TOTAL")});
    int order = 0;
    for (int d = 0; d < days; ++d) {
        for (int s = 0; s < 3 + d % 30; ++s) {
            ++order;
            sales.append(QVariantList{order, QDate(2024, 1, 1).addDays(d), QStringLiteral("CLIENTE %1").arg(order % 13),
                                      money(1000 + order)});
            for (int i = 0; i < order % 4; ++i)
                items.append(QVariantList{order, QStringLiteral("PRODUTO %1").arg(i), money(100 * (i + 1))});
        }
    }
    r.setRows(sales);
    r.setSubDetailRows(items, QStringLiteral("CD_PEDIDO"));
}

// The pages of a report taken one by one in the given order, put back in
// place as a document.
reports::Document pagesInOrder(const PageReport &r, const QList<int> &order)
{
    reports::ReportPages pages(r);
    reports::Document doc;
    pages.countAll();
    doc.pages.resize(pages.pageCount());
    for (int p : order)
        doc.pages[p] = pages.page(p);
    return doc;
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachPageAsTheWholeLayoutHasIt_data();
    void eachPageAsTheWholeLayoutHasIt();
    void pagesCountedInSlices();
    void pdfWrittenPageByPage();
    void previewOpensOnTheFirstPage();
    void aPageThatCannotBeLaidOutIsToldOnIt();
};

void TestPages::eachPageAsTheWholeLayoutHasIt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("a long list, 'de N' at the foot") << 0 << 500;
    QTest::newRow("a list of one page") << 0 << 3;
    QTest::newRow("an empty list") << 0 << 0;
    QTest::newRow("days on pages of their own, sales with their items") << 1 << 40;
}

void TestPages::eachPageAsTheWholeLayoutHasIt()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    PageReport r;
    if (kind == 0)
        longList(r, size);
    else
        salesByDay(r, size);
    const reports::Document whole = r.layout();
    QVERIFY(whole.pageCount() >= 1);
    // backwards, then every other page from the middle on, then the rest
    QList<int> backwards, scattered;
    for (int p = whole.pageCount() - 1; p >= 0; --p)
        backwards << p;
    for (int p = whole.pageCount() / 2; p < whole.pageCount(); p += 2)
        scattered << p;
    for (int p = 0; p < whole.pageCount(); ++p) {
        if (!scattered.contains(p))
            scattered << p;
    }
    for (const QList<int> &order : {backwards, scattered}) {
        const reports::Document lazy = pagesInOrder(r, order);
        QCOMPARE(lazy.pageCount(), whole.pageCount());
        QCOMPARE(lazy.dump(), whole.dump());
        QCOMPARE(lazy.dumpGeometry(), whole.dumpGeometry());
    }
}

void TestPages::pagesCountedInSlices()
{
    PageReport r;
    longList(r, 2000);
    const int total = r.layout().pageCount();
    reports::ReportPages pages(r);
    QCOMPARE(pages.pageCount(), 0);
    QVERIFY(!pages.complete());
    // a slice with no time left counts one page
    QVERIFY(!pages.countMore(std::chrono::milliseconds(0)));
    QCOMPARE(pages.pageCount(), 1);
    // a page further on is counted up to, and no further than needed
    QVERIFY(pages.reach(5));
    QVERIFY(pages.pageCount() >= 6);
    QVERIFY(!pages.reach(total + 10));
    QVERIFY(pages.complete());
    QCOMPARE(pages.pageCount(), total);
    // the page numbers print the number of pages
    reports::Document last;
    last.pages.append(pages.page(total - 1));
    QVERIFY2(last.dump().contains(QStringLiteral("Página %1 de %1").arg(total)), qPrintable(last.dump()));
}

void TestPages::pdfWrittenPageByPage()
{
    PageReport r;
    longList(r, 300);
    const reports::Document whole = r.layout();
    const QString path = testsupport::scratchDir() + QStringLiteral("/paginas.pdf");
    QVERIFY(r.writePdf(path));
    const QString text = testsupport::textoDoPdf(path);
    QCOMPARE(text.count(u'\f'), whole.pageCount());
    QVERIFY(text.contains(QStringLiteral("Página %1 de %1").arg(whole.pageCount())));
    QVERIFY(text.contains(QStringLiteral("LANÇAMENTO 300")));
    QVERIFY(text.contains(QStringLiteral("R$ 45.601,50")));

    // a document's pages print the same way
    const QString again = testsupport::scratchDir() + QStringLiteral("/documento.pdf");
    QVERIFY(whole.writePdf(again));
    QCOMPARE(testsupport::textoDoPdf(again), text);
}

void TestPages::previewOpensOnTheFirstPage()
{
    PageReport r;
    longList(r, 8000, QStringLiteral("Página %1"));
    // counting takes a while: a condition that waits a little on every row
    r.detail().printIf([](const reports::Context &) {
        QThread::usleep(50);
        return true;
    });
    reports::PreviewDialog d(r);
    QCOMPARE(d.windowTitle(), QStringLiteral("Lista longa"));
    auto *total = d.findChild<QLabel *>(QStringLiteral("lbPaginas"));
    QVERIFY(!d.pagesComplete());
    QVERIFY2(d.pageCount() >= 1 && d.pageCount() < 171, qPrintable(QString::number(d.pageCount())));
    QCOMPARE(total->text().trimmed(), QStringLiteral("de %1…").arg(d.pageCount()));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTRY_VERIFY(d.pagesDrawn() > 0);
    QVERIFY2(d.pagesDrawn() <= 2, qPrintable(QString::number(d.pagesDrawn())));
    QCOMPARE(d.currentPage(), 1);

    // the last page is the report's last, counted up to when asked for
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_End);
    QVERIFY(d.pagesComplete());
    QCOMPARE(d.pageCount(), 171);
    QCOMPARE(d.currentPage(), 171);
    QCOMPARE(total->text().trimmed(), QStringLiteral("de 171"));
    QTRY_VERIFY(d.pagesCached() > 0);
    const QStringList last = d.document().pageLines(170);
    QVERIFY2(last.contains(QStringLiteral("resumo: R$ 32.324.040,00")), qPrintable(last.join(u'\n')));
    QVERIFY2(last.last().startsWith(QStringLiteral("rodapé: Página 171 | ")), qPrintable(last.join(u'\n')));

    // a report whose pages print their number of pages shows it on the
    // first one already: it counts them all first
    PageReport counted;
    longList(counted, 2000);
    reports::PreviewDialog e(counted);
    QVERIFY(e.pagesComplete());
    QCOMPARE(e.findChild<QLabel *>(QStringLiteral("lbPaginas"))->text().trimmed(), QStringLiteral("de 43"));
}

void TestPages::aPageThatCannotBeLaidOutIsToldOnIt()
{
    // a column that only rows far into the report ask for
    PageReport r(QStringLiteral("Erro adiante"));
    r.detail(5).expression(0, 0, 40, [](const reports::Context &c) {
        return c.recordNumber() > 200 ? c.value(QStringLiteral("NAO_EXISTE")) : c.value(QStringLiteral("N"));
    });
    Rows rows({QStringLiteral("N")});
    for (int i = 1; i <= 400; ++i)
        rows.append(QVariantList{i});
    r.setRows(rows);

    reports::PreviewDialog d(r);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTRY_VERIFY(d.pagesComplete());
    const int drawn = d.pagesDrawn();
    d.setCurrentPage(d.pageCount());
    QTRY_VERIFY(d.pagesDrawn() > drawn); // drawn, with what is wrong on it
    QCOMPARE(d.currentPage(), d.pageCount());

    // the PDF is refused with the reason
    QString told;
    QTimer::singleShot(0, &d, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    QVERIFY(!d.saveAsPdf(testsupport::scratchDir() + QStringLiteral("/erro.pdf")));
    QVERIFY2(told.contains(QStringLiteral("NAO_EXISTE")), qPrintable(told));

    // a report wrong from its first page does not open at all
    PageReport wrong(QStringLiteral("Erro"));
    wrong.detail().field(0, 0, 20, QStringLiteral("NAO_EXISTE"));
    wrong.setRows(rows);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, reports::PreviewDialog{wrong});
}

QTEST_MAIN(TestPages)
#include "test_pages.moc"
