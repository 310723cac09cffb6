// The preview of dot-matrix printouts (see dotmatrixpreview.h).

#include "reports/dotmatrixpreview.h"

#include "reports/dotmatrixfont.h"
#include "reports/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace reports {

namespace {

// Each button is owned by the parent and carries an object name, so it can be found later with
// findChild.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Delegates to the list constructor with a one-element list.
DotMatrixPreview::DotMatrixPreview(DotMatrixDocument document, QWidget *parent, PrintFunction print,
                                   SetupFunction setup)
    : DotMatrixPreview(QList<DotMatrixDocument>{std::move(document)}, parent, std::move(print), std::move(setup))
{
}

DotMatrixPreview::DotMatrixPreview(QList<DotMatrixDocument> documents, QWidget *parent, PrintFunction printFunction,
                                   SetupFunction setup)
    : QDialog(parent), m_documents(std::move(documents)), m_print(std::move(printFunction))
{
    // An empty list gets one default document, so document(), which takes the first element,
    // always has something to return.
    if (m_documents.isEmpty())
        m_documents.append(DotMatrixDocument());
    setObjectName(QStringLiteral("DotMatrixPreview"));
    // With several documents, showPage() retitles the window for each document shown. With one,
    // the title is its caption, or the generic title when the caption is empty.
    const QString caption = m_documents.size() == 1 ? document().caption() : QString();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Visualização de Impressão") : caption);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtPagina"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // the face the pages are painted in, at the size of the text around it
    const QFont mono = dotMatrixFont(font().pointSizeF() > 0 ? font().pointSizeF() : 10);
    m_text->setFont(mono);
    const QFontMetrics metrics(mono);
    // The minimum width holds the first document's columns plus four characters of slack, measured
    // with 'M'. For 80 columns that is the advance of 84 'M's. The minimum height is thirty lines.
    m_text->setMinimumSize(metrics.horizontalAdvance(QString(document().columns() + 4, u'M')),
                           metrics.lineSpacing() * 30);

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lbPagina"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbSituacao"));
    m_previous = button(QStringLiteral("&Anterior"), QStringLiteral("btAnterior"), this);
    m_next = button(QStringLiteral("&Próxima"), QStringLiteral("btProxima"), this);
    auto *print = button(QStringLiteral("&Imprimir"), QStringLiteral("btImprimir"), this);
    auto *pdf = button(QStringLiteral("Salvar P&DF..."), QStringLiteral("btSalvarPdf"), this);
    auto *close = button(QStringLiteral("&Fechar"), QStringLiteral("btFechar"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_pageLabel);
    buttons->addWidget(m_next);
    buttons->addStretch();
    // The printer button exists only when a setup function is given. The lambda holds its own copy
    // of setup, so the function lives as long as the connection.
    if (setup) {
        auto *printer = button(QStringLiteral("Im&pressora..."), QStringLiteral("btImpressora"), this);
        buttons->addWidget(printer);
        connect(printer, &QPushButton::clicked, this, [this, setup] { setup(this); });
    }
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    // Both moves go through showPage(), whose clamp keeps the index within the pages even if a
    // click arrives at an end.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(print, &QPushButton::clicked, this, &DotMatrixPreview::printDocument);
    connect(pdf, &QPushButton::clicked, this, &DotMatrixPreview::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the text, the page label and the enabled state of both buttons for the first page.
    showPage(0);
}

// The global page index runs through the documents in list order, so this total is its upper
// bound.
int DotMatrixPreview::pageCount() const
{
    int pages = 0;
    for (const DotMatrixDocument &d : m_documents)
        pages += d.pageCount();
    return pages;
}

void DotMatrixPreview::showPage(int page)
{
    // Every caller's index, from buttons or from outside, is clamped here before use.
    m_page = std::clamp(page, 0, pageCount() - 1);
    // the document the page is in, and its page there
    int document = 0, inDocument = m_page;
    while (inDocument >= m_documents[document].pageCount()) {
        inDocument -= m_documents[document].pageCount();
        ++document;
    }
    const DotMatrixDocument &d = m_documents[document];
    // Every row of the page, so the preview shows the page's real length.
    QStringList rows;
    // Rows are 1-based, and every row up to d.rows() is asked for, blank ones included.
    for (int row = 1; row <= d.rows(); ++row)
        rows.append(d.line(inDocument, row));
    m_text->setPlainText(rows.join(u'\n'));
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(pageCount()));
    if (m_documents.size() > 1)
        setWindowTitle(d.caption());
    // The buttons follow the clamped index: both are disabled when there is a single page.
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
}

void DotMatrixPreview::printDocument()
{
    // A caller's print function takes every document, with this dialog as parent, and the system
    // print dialog is never shown.
    if (m_print) {
        m_print(m_documents, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgImprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One QPrinter, chosen once, serves every document. Printing stops at the first document that
    // fails, so those after it are not printed.
    for (const DotMatrixDocument &d : std::as_const(m_documents)) {
        if (!d.print(printer)) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Não foi possível imprimir %1.").arg(d.caption()));
            return;
        }
    }
}

void DotMatrixPreview::savePdf()
{
    // Several documents are saved into a chosen folder, one file each. A single document is saved
    // to one chosen file.
    if (m_documents.size() > 1) {
        const QString folder = chooseFolder(this, QStringLiteral("Pasta das folhas em PDF"));
        if (!folder.isEmpty())
            savePdfFiles(folder);
        return;
    }
    const QString path = choosePdfFile(this, QStringLiteral("Salvar folha como PDF"),
                                       document().caption().isEmpty() ? QStringLiteral("folha") : document().caption());
    if (path.isEmpty())
        return;
    QString error;
    // writePdf fills error, and the message box shows it unchanged.
    if (!document().writePdf(path, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    // The folder is remembered only after a successful write, so a cancelled or failed save leaves
    // the proposed folder as it was.
    rememberFolder(path);
    m_status->setText(QStringLiteral("Folha salva em %1").arg(QDir::toNativeSeparators(path)));
}

bool DotMatrixPreview::savePdfFiles(const QString &folder)
{
    // one file a document, by its caption; two of the same caption apart
    QStringList paths;
    QStringList existing;
    QSet<QString> taken;
    for (const DotMatrixDocument &d : std::as_const(m_documents)) {
        const QString base = fileNameOf(d.caption().isEmpty() ? QStringLiteral("folha") : d.caption());
        QString name = base;
        // Names are compared case-insensitively so they stay apart on file systems that ignore
        // case. For captions "Ana", "ana", "Ana" the names are "Ana", "ana (2)" and "Ana (3)": the
        // third tries "Ana (2)", whose lower case is already taken.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = QStringLiteral("%1 (%2)").arg(base).arg(n);
        taken.insert(name.toLower());
        paths.append(QDir(folder).filePath(name + QStringLiteral(".pdf")));
        // Files already on disk are collected first, so the user is asked once, before anything is
        // written.
        if (QFileInfo::exists(paths.last()))
            existing.append(QFileInfo(paths.last()).fileName());
    }
    // No is the default button, and any answer other than Yes returns false with nothing written.
    if (!existing.isEmpty()
        && QMessageBox::question(this, windowTitle(),
                                 QStringLiteral("Já existem na pasta %1: %2. Deseja substituí-los?")
                                     .arg(QDir::toNativeSeparators(folder), existing.join(QStringLiteral(", "))),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    // Files are written in list order. On a failure, i is the number already written, and those
    // files stay on disk.
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        QString error;
        if (!m_documents[i].writePdf(paths[i], &error)) {
            QMessageBox::warning(this, windowTitle(),
                                 error + QStringLiteral("\nAntes dele foram gravados %1 de %2 arquivos.")
                                             .arg(i)
                                             .arg(m_documents.size()));
            return false;
        }
    }
    // Every path lies in folder, so the first one stands for all of them.
    rememberFolder(paths.constFirst());
    m_status->setText(QStringLiteral("%1 folhas salvas em %2, um arquivo por folha")
                          .arg(m_documents.size())
                          .arg(QDir::toNativeSeparators(folder)));
    return true;
}

void preview(const QList<DotMatrixDocument> &documents, QWidget *parent, DotMatrixPreview::PrintFunction print,
             DotMatrixPreview::SetupFunction setup)
{
    // The dialog lives on the stack, and exec() blocks until the user closes it.
    DotMatrixPreview dialog(documents, parent, std::move(print), std::move(setup));
    dialog.exec();
}

void preview(const DotMatrixDocument &document, QWidget *parent, DotMatrixPreview::PrintFunction print,
             DotMatrixPreview::SetupFunction setup)
{
    preview(QList<DotMatrixDocument>{document}, parent, std::move(print), std::move(setup));
}

} // namespace reports
