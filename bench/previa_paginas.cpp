// Times the print preview of reports of 10 and 300 pages (45 rows each):
// from making the preview of the laid-out report until its first page is
// drawn on screen; then going to the next and to the last page, each until
// drawn. Floor, measured in the same run: one page of the same report drawn
// into an A4 image at 96 dpi (what showing a page costs at least). For
// comparison, every page drawn into that image, one after the other (what
// a preview that draws all pages before showing one pays up front).
//
//   bench_previa_paginas [runs]      7 by default
//
// The windows run on the offscreen platform.

#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "support/medida.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::Figures;

namespace {

reports::Document report(int pages)
{
    reports::PageReport r;
    r.setCaption(QStringLiteral("Relatório de medida"));
    r.setPaper(reports::Paper::A4);
    r.pageHeader(8).text(0, 1, 0, QStringLiteral("LATICINIO DE MEDIDA LTDA")).center().bold().size(12);
    r.addGroup(QStringLiteral("PAGINA")).setNewPage();
    r.addColumns({{QStringLiteral("Nº"), QStringLiteral("N"), 20, reports::Align::Right},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 100},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 35, reports::Align::Right}},
                 {.ruleUnderRows = true, .style = reports::LineStyle::Dotted});
    r.pageFooter(6).pageNumber(0, 1, 60, QStringLiteral("Página %1 de %2"));
    reports::Rows rows({QStringLiteral("PAGINA"), QStringLiteral("N"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    int n = 0;
    for (int p = 1; p <= pages; ++p) {
        for (int i = 0; i < 45; ++i, ++n)
            rows.append(QVariantList{p, n, QStringLiteral("LANÇAMENTO %1 DO FORNECEDOR").arg(n),
                                     QStringLiteral("%1,%2").arg(n * 7 % 10000).arg(n % 100, 2, 10, QChar(u'0'))});
    }
    r.setRows(rows);
    return r.layout();
}

Figures time(int runs, const std::function<void()> &work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(testsupport::milliseconds(work));
    return testsupport::figures(t);
}


// Pages drawn from the first one on into one A4 image at 96 dpi.
void drawPages(const reports::Document &d, int count)
{
    QImage page(794, 1123, QImage::Format_RGB32);
    for (int p = 0; p < count; ++p) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        d.paintPage(painter, p, 96 / 25.4);
    }
}

void waitDrawn(const reports::PreviewDialog &d, int drawn)
{
    while (d.pagesDrawn() < drawn)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void measure(int pages, int runs)
{
    const reports::Document doc = report(pages);
    std::printf("a report of %d pages, %d runs:\n", doc.pageCount(), runs);
    const Figures floor = time(runs, [&] { drawPages(doc, 1); });
    const Figures open = time(runs, [&] {
        reports::PreviewDialog d(doc);
        d.show();
        waitDrawn(d, 1);
    });
    std::vector<double> next, last;
    int drawn = 0;
    for (int i = 0; i < runs; ++i) {
        reports::PreviewDialog d(doc);
        d.show();
        waitDrawn(d, 1);
        next.push_back(testsupport::milliseconds([&] {
            const int before = d.pagesDrawn();
            d.findChild<QAction *>(QStringLiteral("acProximaPagina"))->trigger();
            waitDrawn(d, before + 1);
        }));
        last.push_back(testsupport::milliseconds([&] {
            const int before = d.pagesDrawn();
            d.findChild<QAction *>(QStringLiteral("acUltimaPagina"))->trigger();
            waitDrawn(d, before + 1);
        }));
        drawn = d.pagesDrawn();
    }
    const Figures all = time(runs, [&] { drawPages(doc, doc.pageCount()); });
    print("floor: one page drawn into an image", floor, floor);
    print("preview opened until its first page is drawn", open, floor);
    print("  the next page, until drawn", testsupport::figures(next), floor);
    print("  the last page, until drawn", testsupport::figures(last), floor);
    std::printf("  %-52s %d\n", "  page images drawn in all, first, next and last", drawn);
    print("every page drawn (for comparison)", all, floor);
    std::printf("  goal 2 s to the first page (median): %s\n", open.median < 2000 ? "OK" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    for (int pages : {10, 300})
        measure(pages, runs);
    return 0;
}
