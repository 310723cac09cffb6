#pragma once

// The print preview of the page reports, opened maximised: the laid-out
// pages on screen one under the other, drawn only as they come into view
// (a report of hundreds of pages opens as fast as one of a page), with the
// usual buttons to move between pages, zoom, print on any printer and set
// the page up, plus "Salvar PDF", which writes the same pages to a PDF file
// and says where.
//
// Keys: PgUp/PgDn the previous/next page, Home/End the first/last one,
// + and - zoom, Ctrl+P prints, Esc closes.

#include "reports/document.h"

#include <QDialog>

#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QPrinter;
class QStatusBar;

namespace reports {

class PageView;

class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(Document document, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    const Document &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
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
    QAction *makeAction(const QString &name, const QString &text, const QIcon &icon,
                        const QList<QKeySequence> &keys = {});
    void pageChanged();
    QPrinter &printer();

    Document m_document;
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

// Lays the report out and shows its preview modally until the user closes
// it.
void preview(const PageReport &report, QWidget *parent = nullptr);

} // namespace reports
