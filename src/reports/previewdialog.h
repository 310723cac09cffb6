#pragma once

// The print preview of the page reports, opened maximised: the pages on
// screen one under the other, drawn only as they come into view, with the
// usual buttons to move between pages, zoom, print on any printer and set
// the page up, plus "Salvar PDF", which writes the same pages to a PDF file
// and says where. A report is laid out as its pages are wanted: the first
// page shows as soon as it is laid out, whatever the length of the report,
// and the number of pages fills in while they are counted in the
// background ("de 120…", then "de 2282").
//
// Keys: PgUp/PgDn the previous/next page, Home/End the first/last one,
// + and - zoom, Ctrl+P prints, Esc closes.

#include "reports/document.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QPrinter;
class QStatusBar;
class QTimer;

namespace reports {

class PageView;
class Pages;

class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // The pages of a document laid out whole.
    explicit PreviewDialog(Document document, QWidget *parent = nullptr);
    // The pages of a report, laid out as they are wanted; the report must
    // outlive the dialog. Its first page is laid out here (a report that
    // cannot be laid out throws, as PageReport::layout() does).
    explicit PreviewDialog(const PageReport &report, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    // The whole report laid out at once (for a report, made when first
    // asked for: the tests read what the preview holds through it).
    const Document &document() const;
    // The pages shown, printed and written.
    Pages &pages() const { return *m_pages; }
    // The pages counted so far; all of them once pagesComplete().
    int pageCount() const;
    bool pagesComplete() const;
    // 1-based, as the page box shows it; 0 when there are no pages.
    int currentPage() const;
    void setCurrentPage(int page);
    // How many page images were drawn since the preview opened, and how many
    // are kept for the screen.
    int pagesDrawn() const;
    int pagesCached() const;

    // The toolbar button "Salvar PDF" (objectName "acSalvarPdf").
    QAction *savePdfAction() const { return m_savePdf; }
    // Writes the pages as PDF and says where in the status line; warns the
    // user and gives false when it cannot.
    bool saveAsPdf(const QString &path);
    // Prints on the printer as it is set (paper and orientation are the
    // report's); warns the user and gives false when it cannot.
    bool printOn(QPrinter *printer);
    // The status line under the pages (objectName "stStatus").
    QStatusBar *statusBar() const { return m_status; }

public Q_SLOTS:
    // Asks for the file (dialog objectName "dlgSalvarPdf") and saves.
    void savePdf();
    // Asks for the printer (dialog objectName "dlgImprimir") and prints.
    void print();
    void pageSetup();

private:
    void build();
    QAction *makeAction(const QString &name, const QString &text, const QIcon &icon,
                        const QList<QKeySequence> &keys = {});
    void pageChanged();
    // A slice of the pages counted; the view and the total follow.
    void countPages();
    void pagesCounted();
    QPrinter &printer();

    mutable std::optional<Document> m_document; // laid out whole
    const PageReport *m_report = nullptr;
    std::unique_ptr<Pages> m_pages;
    QTimer *m_counting = nullptr;
    PageView *m_view = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QActionGroup *m_fits = nullptr;
    QAction *m_savePdf = nullptr;
    QStatusBar *m_status = nullptr;
    std::unique_ptr<QPrinter> m_printer; // made when first needed
};

// Shows the report's preview modally until the user closes it, its pages
// laid out as they are wanted.
void preview(const PageReport &report, QWidget *parent = nullptr);

} // namespace reports
