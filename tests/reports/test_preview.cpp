// The print preview: a long report opens drawing only the pages in view;
// the buttons, the page box and the keys move between pages; zooming keeps
// the page; printing goes to the printer with the report's paper.

#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/testdb.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QtTest>

using reports::PreviewDialog;

namespace {

// A report of the given number of pages: each page a group of its own with
// a few rows, "Página n de N" at the foot.
reports::Document report(int pages, reports::Orientation orientation = reports::Orientation::Portrait)
{
    reports::PageReport r;
    r.setCaption(QStringLiteral("Relatório longo"));
    r.setPaper(reports::Paper::A4, orientation);
    r.pageHeader(8).text(0, 1, 0, QStringLiteral("LATICINIO TESTE LTDA")).center().bold();
    r.addGroup(QStringLiteral("PAGINA")).setNewPage();
    r.addColumns({{QStringLiteral("PÁGINA"), QStringLiteral("PAGINA"), 20, reports::Align::Right},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 80}});
    r.pageFooter(6).pageNumber(0, 1, 60, QStringLiteral("Página %1 de %2"));
    reports::Rows rows({QStringLiteral("PAGINA"), QStringLiteral("DESCRICAO")});
    for (int p = 1; p <= pages; ++p) {
        for (int i = 1; i <= 3; ++i)
            rows.append(QVariantList{p, QStringLiteral("LINHA %1 DA PÁGINA %2").arg(i).arg(p)});
    }
    r.setRows(rows);
    return r.layout();
}

QAction *action(PreviewDialog &d, const char *name)
{
    auto *a = d.findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

QString pageBox(PreviewDialog &d)
{
    return d.findChild<QLineEdit *>(QStringLiteral("edPagina"))->text();
}

// A key pressed where the user is (the pages, as the preview opens).
void key(PreviewDialog &d, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, k, modifiers);
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longReportOpensAtOnce();
    void zoomKeepsThePage();
    void printsWithTheReportsPaper();
    void noPages();
};

void TestPreview::longReportOpensAtOnce()
{
    PreviewDialog d(report(300));
    QCOMPARE(d.pageCount(), 300);
    QVERIFY(d.windowState() & Qt::WindowMaximized);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_VERIFY(d.pagesDrawn() > 0);
    QCOMPARE(d.currentPage(), 1);
    QCOMPARE(pageBox(d), QStringLiteral("1"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lbPaginas"))->text().trimmed(), QStringLiteral("de 300"));
    QVERIFY2(d.pagesDrawn() <= 2, qPrintable(QString::number(d.pagesDrawn())));
    auto *view = d.findChild<QAbstractScrollArea *>(QStringLiteral("pnPaginas"));
    const QImage shot = view->viewport()->grab().toImage();
    QCOMPARE(shot.pixel(shot.width() / 2, 20), QColor(Qt::white).rgb()); // the paper, above its header
    QCOMPARE(shot.pixel(2, 20), view->viewport()->palette().color(QPalette::Dark).rgb());
    QVERIFY(!action(d, "acPaginaAnterior")->isEnabled());

    // buttons, keys and the page box: {how, page afterwards}
    const struct
    {
        std::function<void()> move;
        int page;
    } moves[] = {
        {[&] { action(d, "acProximaPagina")->trigger(); }, 2},
        {[&] { action(d, "acUltimaPagina")->trigger(); }, 300},
        {[&] { action(d, "acPaginaAnterior")->trigger(); }, 299},
        {[&] { action(d, "acPrimeiraPagina")->trigger(); }, 1},
        {[&] { key(d, Qt::Key_End); }, 300},
        {[&] { key(d, Qt::Key_PageUp); }, 299},
        {[&] { key(d, Qt::Key_Home); }, 1},
        {[&] { key(d, Qt::Key_PageDown); }, 2},
        {[&] {
             auto *box = d.findChild<QLineEdit *>(QStringLiteral("edPagina"));
             box->setFocus();
             box->selectAll();
             QTest::keyClicks(box, QStringLiteral("150"));
             QTest::keyClick(box, Qt::Key_Return);
         }, 150},
    };
    for (const auto &m : moves) {
        m.move();
        QCOMPARE(d.currentPage(), m.page);
        QCOMPARE(pageBox(d), QString::number(m.page));
        QTRY_VERIFY(d.pagesCached() > 0); // the page in view drawn
    }
    QVERIFY(action(d, "acProximaPagina")->isEnabled() && action(d, "acPaginaAnterior")->isEnabled());
    action(d, "acUltimaPagina")->trigger();
    QVERIFY(!action(d, "acProximaPagina")->isEnabled());
    QVERIFY(!action(d, "acUltimaPagina")->isEnabled());
    QApplication::processEvents();

    // only what was seen was drawn, and little is kept
    QVERIFY2(d.pagesDrawn() <= 20, qPrintable(QString::number(d.pagesDrawn())));
    QVERIFY2(d.pagesCached() <= 5, qPrintable(QString::number(d.pagesCached())));

    // Esc closes
    key(d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
}

void TestPreview::zoomKeepsThePage()
{
    PreviewDialog d(report(40));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_VERIFY(d.pagesDrawn() > 0);
    QVERIFY(action(d, "acLarguraPagina")->isChecked());
    // scrolled by hand, the page most in view is the current one
    QScrollBar *scroll = d.findChild<QAbstractScrollArea *>(QStringLiteral("pnPaginas"))->verticalScrollBar();
    scroll->setValue((scroll->maximum() + scroll->pageStep()) * 9.3 / 40);
    QCOMPARE(d.currentPage(), 10);
    QCOMPARE(pageBox(d), QStringLiteral("10"));
    d.setCurrentPage(25);
    for (const char *zoom : {"acAmpliar", "acReduzir", "acReduzir", "acPaginaInteira", "acLarguraPagina"}) {
        const int drawn = d.pagesDrawn();
        action(d, zoom)->trigger();
        QCOMPARE(d.currentPage(), 25);
        QTRY_VERIFY(d.pagesDrawn() > drawn); // drawn again at the new size
    }
    QVERIFY(action(d, "acLarguraPagina")->isChecked());
    action(d, "acAmpliar")->trigger();
    QVERIFY(!action(d, "acLarguraPagina")->isChecked() && !action(d, "acPaginaInteira")->isChecked());
    key(d, Qt::Key_Minus);
    key(d, Qt::Key_Plus);
    QCOMPARE(d.currentPage(), 25);
    // fitting the whole page shows more than one page when they are small
    action(d, "acPaginaInteira")->trigger();
    for (int i = 0; i < 8; ++i)
        action(d, "acReduzir")->trigger();
    QApplication::processEvents();
    QVERIFY2(d.pagesCached() > 1, qPrintable(QString::number(d.pagesCached())));
}

void TestPreview::printsWithTheReportsPaper()
{
    PreviewDialog d(report(5, reports::Orientation::Landscape));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));

    // the button asks for the printer, with the report's paper
    bool asked = false;
    testsupport::quandoAbrir<QPrintDialog>([&](QPrintDialog *p) {
        asked = p->objectName() == QLatin1String("dlgImprimir")
                && p->printer()->pageLayout().orientation() == QPageLayout::Landscape
                && p->printer()->pageLayout().pageSize().id() == QPageSize::A4;
        p->reject();
    });
    key(d, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(asked);

    // printed on a printer whatever its paper was
    const QString path = testsupport::scratchDir() + QStringLiteral("/previa_impressa.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QVERIFY(d.printOn(&printer));
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QString text = testsupport::textoDoPdf(path);
    QCOMPARE(text.count(u'\f'), 5);
    QVERIFY2(text.contains(QStringLiteral("Página 5 de 5")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("LINHA 3 DA PÁGINA 4")));
}

void TestPreview::noPages()
{
    reports::Document empty;
    empty.caption = QStringLiteral("Vazio");
    PreviewDialog d(empty);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.currentPage(), 0);
    QCOMPARE(pageBox(d), QStringLiteral("0"));
    for (const char *name : {"acPrimeiraPagina", "acPaginaAnterior", "acProximaPagina", "acUltimaPagina"})
        QVERIFY(!action(d, name)->isEnabled());
    key(d, Qt::Key_End);
    action(d, "acAmpliar")->trigger();
    QApplication::processEvents();
    QCOMPARE(d.pagesDrawn(), 0);
}

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
