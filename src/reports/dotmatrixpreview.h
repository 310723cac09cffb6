#pragma once

// The preview of a dot-matrix printout: its pages as fixed-pitch text, one
// page at a time, with buttons to move between pages and to print: on the
// printout's own printer when its caller gives the way (with a button to
// choose that printer), else on a printer chosen in the system's print
// dialog.

#include "reports/dotmatrix.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reports {

class DotMatrixPreview : public QDialog
{
    Q_OBJECT

public:
    // How "Imprimir" prints the document, the preview being the parent of
    // what it shows; and what "Impressora..." does (no such button when
    // empty).
    using PrintFunction = std::function<void(const DotMatrixDocument &, QWidget *)>;
    using SetupFunction = std::function<void(QWidget *)>;

    explicit DotMatrixPreview(DotMatrixDocument document, QWidget *parent = nullptr, PrintFunction print = {},
                              SetupFunction setup = {});

    const DotMatrixDocument &document() const { return m_document; }
    int shownPage() const { return m_page; } // 0-based
    void showPage(int page);

public Q_SLOTS:
    // Prints through the caller's way, else opens the print dialog and
    // prints on the printer chosen there.
    void printDocument();

private:
    DotMatrixDocument m_document;
    PrintFunction m_print;
    int m_page = 0;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

// Shows the printout's preview modally until the user closes it.
void preview(const DotMatrixDocument &document, QWidget *parent = nullptr,
             DotMatrixPreview::PrintFunction print = {}, DotMatrixPreview::SetupFunction setup = {});

} // namespace reports
