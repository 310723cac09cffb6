#pragma once

// The pages that a preview shows and a printer prints: those of a
// Document laid out whole, or those of a PageReport laid out as they are
// asked for. A report of a year (thousands of pages) shows its first page
// as soon as that page is laid out; its pages are counted a slice at a
// time while the user looks at it; a page is laid out again when it is
// wanted (from where it starts, never from the first page); and printing
// or writing a PDF lays out, paints and forgets one page after the other,
// so that the memory taken does not grow with the length of the report.

#include "reports/document.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace reports {

class Layouter;
namespace layout {
struct State;
}

class Pages
{
public:
    virtual ~Pages() = default;

    virtual QString caption() const = 0;
    virtual Paper paper() const = 0;
    virtual Orientation orientation() const = 0;
    // mm, as oriented
    virtual QSizeF paperSize() const = 0;

    // The pages known so far: all of them once complete().
    virtual int pageCount() const = 0;
    virtual bool complete() const = 0;
    // Counts more pages, for about the time given; true once all are known.
    virtual bool countMore(std::chrono::milliseconds budget) = 0;
    // Counts pages until the given one (0-based) is known; false when the
    // report has fewer pages.
    bool reach(int page);
    void countAll();
    // One page (0-based), laid out when it is asked for.
    virtual Page page(int index) = 0;
    // The pages from `first` to `last` handed one after the other to
    // `use`, each laid out then and forgotten after; every page is counted
    // first.
    virtual void eachPage(int first, int last, const std::function<void(int index, const Page &)> &use);

    // Paints one page with the painter already on the device.
    void paintPage(QPainter &painter, int index, double dotsPerMm);
    // Every page (those of the device's page ranges, when set) on a device
    // whose page size is already set; false when it cannot be painted.
    bool print(QPagedPaintDevice *device);
    // Sets the printer's paper and orientation to the report's and prints.
    bool print(QPrinter *printer);
    // Writes a PDF file; false with a message when it cannot.
    bool writePdf(const QString &path, QString *error = nullptr);
};

// The pages of a Document laid out whole; the document must outlive them.
class DocumentPages : public Pages
{
public:
    explicit DocumentPages(const Document &document) : m_document(document) {}

    QString caption() const override { return m_document.caption; }
    Paper paper() const override { return m_document.paper; }
    Orientation orientation() const override { return m_document.orientation; }
    QSizeF paperSize() const override { return m_document.paperSize; }
    int pageCount() const override { return m_document.pageCount(); }
    bool complete() const override { return true; }
    bool countMore(std::chrono::milliseconds) override { return true; }
    Page page(int index) override;
    void eachPage(int first, int last, const std::function<void(int, const Page &)> &use) override;

private:
    const Document &m_document;
};

// The pages of a PageReport, laid out as they are asked for; the report
// must outlive them and stay as it was declared.
class ReportPages : public Pages
{
public:
    explicit ReportPages(const PageReport &report);
    ~ReportPages() override;

    QString caption() const override;
    Paper paper() const override;
    Orientation orientation() const override;
    QSizeF paperSize() const override;
    int pageCount() const override { return m_counted; }
    bool complete() const override { return m_complete; }
    bool countMore(std::chrono::milliseconds budget) override;
    Page page(int index) override;
    void eachPage(int first, int last, const std::function<void(int, const Page &)> &use) override;

private:
    // a layouter that records, resumed where the page starts
    std::unique_ptr<Layouter> recorder(int index);

    const PageReport &m_report;
    // whether a page number prints the number of pages: pages are then
    // laid out only once every page is counted
    bool m_needsTotal = false;
    std::unique_ptr<Layouter> m_counter;
    std::vector<layout::State> m_starts; // where each page starts
    int m_counted = 0;
    bool m_complete = false;
    struct Cached
    {
        int index;
        Page page;
    };
    std::vector<Cached> m_cache; // the pages laid out last, the newest last
};

// Paints a laid-out page (see Document::paintPage).
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

} // namespace reports
