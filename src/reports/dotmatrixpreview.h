#pragma once

// The preview of dot-matrix printouts (the slips of one supplier, or of
// every supplier of a sheet, one document each): their pages as fixed-pitch
// text, one page at a time, with buttons to move between pages, to save
// them as PDF (one file per document) and to print them: on the printouts'
// own printer when the caller gives the way (with a button to choose that
// printer), else on a printer chosen in the system's print dialog.

#include "reports/dotmatrix.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reports {

class DotMatrixPreview : public QDialog
{
    Q_OBJECT

public:
    // How "Imprimir" prints the documents, the preview being the parent of
    // what it shows; and what "Impressora..." does (no such button when
    // empty).
    using PrintFunction = std::function<void(const QList<DotMatrixDocument> &, QWidget *)>;
    using SetupFunction = std::function<void(QWidget *)>;

    explicit DotMatrixPreview(QList<DotMatrixDocument> documents, QWidget *parent = nullptr, PrintFunction print = {},
                              SetupFunction setup = {});
    explicit DotMatrixPreview(DotMatrixDocument document, QWidget *parent = nullptr, PrintFunction print = {},
                              SetupFunction setup = {});

    const QList<DotMatrixDocument> &documents() const { return m_documents; }
    const DotMatrixDocument &document() const { return m_documents.constFirst(); }
    // Pages are counted through every document, the first one's first.
    int pageCount() const;
    int shownPage() const { return m_page; } // 0-based
    void showPage(int page);

public Q_SLOTS:
    // Prints through the caller's way, else opens the print dialog and
    // prints on the printer chosen there, one job a document.
    void printDocument();
    // Asks where and writes the PDF: for one document a file, for several a
    // folder that gets one file each, named by its caption (existing ones
    // replaced only when the user says so).
    void savePdf();

private:
    bool savePdfFiles(const QString &folder);

    QList<DotMatrixDocument> m_documents;
    PrintFunction m_print;
    int m_page = 0;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

// Shows the printouts' preview modally until the user closes it.
void preview(const DotMatrixDocument &document, QWidget *parent = nullptr,
             DotMatrixPreview::PrintFunction print = {}, DotMatrixPreview::SetupFunction setup = {});
void preview(const QList<DotMatrixDocument> &documents, QWidget *parent = nullptr,
             DotMatrixPreview::PrintFunction print = {}, DotMatrixPreview::SetupFunction setup = {});

} // namespace reports
