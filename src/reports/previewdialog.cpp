// The print preview of the page reports, with its "Salvar PDF" button
// (see previewdialog.h).

#include "reports/previewdialog.h"

#include "reports/folders.h"
#include "reports/pages.h"
#include "reports/pageview.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace reports {

namespace {

// The pages counted in one go while the preview waits for the user.
constexpr std::chrono::milliseconds kCountingSlice(25);

} // namespace

// The Document is moved into the dialog, and DocumentPages refers to that copy, so the pages live
// exactly as long as the dialog.
PreviewDialog::PreviewDialog(Document document, QWidget *parent) : QDialog(parent), m_document(std::move(document))
{
    m_pages = std::make_unique<DocumentPages>(*m_document);
    build();
}

// Only a pointer to the report is kept, so the report must outlive the dialog. m_document stays
// empty until document() lays the report out whole.
PreviewDialog::PreviewDialog(const PageReport &report, QWidget *parent)
    : QDialog(parent), m_report(&report), m_pages(std::make_unique<ReportPages>(report))
{
    // the first page now: a report that cannot be laid out says so here
    m_pages->reach(0);
    m_pages->page(0);
    build();
    // A zero-interval timer runs countPages each time the event loop is idle, one slice per call,
    // so the dialog stays responsive while a long report is counted. A report already complete
    // needs no timer.
    if (!m_pages->complete()) {
        m_counting = new QTimer(this);
        m_counting->setInterval(0);
        connect(m_counting, &QTimer::timeout, this, &PreviewDialog::countPages);
        m_counting->start();
    }
}

void PreviewDialog::build()
{
    const QString caption = m_pages->caption();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Visualização de Impressão") : caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The view takes m_pages by reference, so build runs only after m_pages is set, in both
    // constructors.
    m_view = new PageView(*m_pages, this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPrevia"));

    m_first = makeAction(QStringLiteral("acPrimeiraPagina"), QStringLiteral("Primeira página"),
                         QIcon::fromTheme(QStringLiteral("go-first"), style()->standardIcon(QStyle::SP_MediaSkipBackward)),
                         {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    m_previous = makeAction(QStringLiteral("acPaginaAnterior"), QStringLiteral("Página anterior"),
                            QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)),
                            {Qt::Key_PageUp});
    m_next = makeAction(QStringLiteral("acProximaPagina"), QStringLiteral("Próxima página"),
                        QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowForward)),
                        {Qt::Key_PageDown});
    m_last = makeAction(QStringLiteral("acUltimaPagina"), QStringLiteral("Última página"),
                        QIcon::fromTheme(QStringLiteral("go-last"), style()->standardIcon(QStyle::SP_MediaSkipForward)),
                        {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)});
    connect(m_first, &QAction::triggered, this, [this] { m_view->goToPage(0); });
    // Previous and Next rely on goToPage to count up to the page and clamp it. Next past the last
    // counted page either reaches a newly counted page or stays on the last one.
    connect(m_previous, &QAction::triggered, this, [this] { m_view->goToPage(m_view->currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { m_view->goToPage(m_view->currentPage() + 1); });
    // The last page is unknown until every page is counted, so this counts the whole report at
    // once before going there.
    connect(m_last, &QAction::triggered, this, [this] {
        m_pages->countAll();
        pagesCounted();
        m_view->goToPage(pageCount() - 1);
    });

    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName(QStringLiteral("edPagina"));
    m_pageBox->setToolTip(QStringLiteral("Página atual"));
    m_pageBox->setAlignment(Qt::AlignRight);
    // The top grows in pagesCounted. It is at least 1, so a report with no pages still has a valid
    // range.
    m_pageBox->setValidator(new QIntValidator(1, std::max(1, pageCount()), m_pageBox));
    m_pageBox->setFixedWidth(m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    m_pageTotal = new QLabel(this);
    m_pageTotal->setObjectName(QStringLiteral("lbPaginas"));
    // The box holds 1-based numbers. setCurrentPage makes them 0-based, and goToPage clamps them,
    // so an out-of-range entry goes to the first or last page.
    connect(m_pageBox, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int page = m_pageBox->text().toInt(&ok);
        if (ok)
            setCurrentPage(page);
        pageChanged(); // an empty box shows the page again
    });

    auto *zoomIn = makeAction(QStringLiteral("acAmpliar"), QStringLiteral("Ampliar"),
                              QIcon::fromTheme(QStringLiteral("zoom-in")),
                              {QKeySequence(Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)});
    auto *zoomOut = makeAction(QStringLiteral("acReduzir"), QStringLiteral("Reduzir"),
                               QIcon::fromTheme(QStringLiteral("zoom-out")),
                               {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)});
    auto *fitWidth = makeAction(QStringLiteral("acLarguraPagina"), QStringLiteral("Largura da página"),
                                QIcon::fromTheme(QStringLiteral("zoom-fit-width")));
    auto *fitPage = makeAction(QStringLiteral("acPaginaInteira"), QStringLiteral("Página inteira"),
                               QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    // shown where the desktop has no icons for them
    zoomIn->setIconText(QStringLiteral("+"));
    zoomOut->setIconText(QStringLiteral("−"));
    fitWidth->setIconText(QStringLiteral("Largura"));
    fitPage->setIconText(QStringLiteral("Inteira"));
    m_fits = new QActionGroup(this);
    // ExclusiveOptional lets both fit actions be unchecked, which is the state after a manual
    // zoom.
    m_fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *fit : {fitWidth, fitPage}) {
        fit->setCheckable(true);
        m_fits->addAction(fit);
    }
    // Checked to match the view's starting mode, Fit::Width.
    fitWidth->setChecked(true);
    connect(zoomIn, &QAction::triggered, m_view, &PageView::zoomIn);
    connect(zoomOut, &QAction::triggered, m_view, &PageView::zoomOut);
    connect(fitWidth, &QAction::triggered, this, [this] { m_view->setFit(PageView::Fit::Width); });
    connect(fitPage, &QAction::triggered, this, [this] { m_view->setFit(PageView::Fit::Page); });
    // After each zoom change the checks follow the view's mode, so zooming with Ctrl and the wheel
    // or the zoom buttons clears both.
    connect(m_view, &PageView::zoomChanged, this, [this, fitWidth, fitPage] {
        fitWidth->setChecked(m_view->fit() == PageView::Fit::Width);
        fitPage->setChecked(m_view->fit() == PageView::Fit::Page);
    });

    auto *print = makeAction(QStringLiteral("acImprimir"), QStringLiteral("Imprimir"),
                             QIcon::fromTheme(QStringLiteral("document-print")), {QKeySequence(QKeySequence::Print)});
    auto *setup = makeAction(QStringLiteral("acConfigurarPagina"), QStringLiteral("Configuração da página"),
                             QIcon::fromTheme(QStringLiteral("document-page-setup")));
    setup->setIconText(QStringLiteral("Configurar"));
    connect(print, &QAction::triggered, this, &PreviewDialog::print);
    connect(setup, &QAction::triggered, this, &PreviewDialog::pageSetup);

    m_savePdf = makeAction(QStringLiteral("acSalvarPdf"), QStringLiteral("Salvar PDF"),
                           style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_savePdf->setToolTip(QStringLiteral("Salva o relatório em um arquivo PDF"));
    connect(m_savePdf, &QAction::triggered, this, &PreviewDialog::savePdf);

    bar->addAction(m_first);
    bar->addAction(m_previous);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageTotal);
    bar->addAction(m_next);
    bar->addAction(m_last);
    bar->addSeparator();
    bar->addAction(zoomOut);
    bar->addAction(zoomIn);
    bar->addAction(fitWidth);
    bar->addAction(fitPage);
    bar->addSeparator();
    bar->addAction(print);
    bar->addAction(setup);
    bar->addSeparator();
    bar->addAction(m_savePdf);

    // a line under the pages that says where a PDF went
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("stStatus"));
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    connect(m_view, &PageView::currentPageChanged, this, &PreviewDialog::pageChanged);
    // This fills the total label and the validator's top, and through pageChanged sets the page
    // box and the navigation actions, before the dialog is shown.
    pagesCounted();
    m_view->setFocus();

    // the pages as large as the screen allows
    resize(900, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
}

PreviewDialog::~PreviewDialog()
{
    // the page box loses its focus while the children go, after the pages
    m_pageBox->disconnect(this);
    // the view goes before the pages it shows
    delete m_view;
}

const Document &PreviewDialog::document() const
{
    // For a report, the whole layout is made on the first call and kept. For a Document, it is the
    // one given.
    if (!m_document)
        m_document = m_report->layout();
    return *m_document;
}

int PreviewDialog::pageCount() const
{
    return m_pages->pageCount();
}

bool PreviewDialog::pagesComplete() const
{
    return m_pages->complete();
}

void PreviewDialog::countPages()
{
    // An exception stops all further counting, and pagesCounted is skipped for that slice, so the
    // total stays as counted before it, still marked as growing.
    try {
        m_pages->countMore(kCountingSlice);
    } catch (const std::exception &) {
        // laid out as a page is wanted, the report says what is wrong there
        m_counting->stop();
        return;
    }
    pagesCounted();
}

void PreviewDialog::pagesCounted()
{
    // The timer stops once every page is known. m_counting is null for a Document, whose pages are
    // complete from the start.
    const bool complete = m_pages->complete();
    if (complete && m_counting)
        m_counting->stop();
    // The ellipsis marks a count still growing: for example, " de 40… " while counting and " de
    // 365 " when done.
    m_pageTotal->setText(complete ? QStringLiteral(" de %1 ").arg(pageCount())
                                  : QStringLiteral(" de %1… ").arg(pageCount()));
    // validator() returns a const pointer, so it is cast back to raise its top as pages are
    // counted.
    if (auto *validator = qobject_cast<QIntValidator *>(const_cast<QValidator *>(m_pageBox->validator())))
        validator->setTop(std::max(1, pageCount()));
    m_view->pagesCounted();
    pageChanged();
}

QAction *PreviewDialog::makeAction(const QString &name, const QString &text, const QIcon &icon,
                                   const QList<QKeySequence> &keys)
{
    auto *action = new QAction(icon, text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    return action;
}

int PreviewDialog::currentPage() const
{
    // The view is 0-based and the box 1-based. With no pages this gives 0, so First and Previous
    // are disabled.
    return pageCount() == 0 ? 0 : m_view->currentPage() + 1;
}

void PreviewDialog::setCurrentPage(int page)
{
    m_view->goToPage(page - 1);
}

int PreviewDialog::pagesDrawn() const
{
    return m_view->pagesDrawn();
}

int PreviewDialog::pagesCached() const
{
    return m_view->pagesCached();
}

void PreviewDialog::pageChanged()
{
    const int page = currentPage();
    m_pageBox->setText(QString::number(page));
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    // Next and Last stay enabled on the last counted page while counting goes on, since more pages
    // may follow.
    const bool more = page < pageCount() || !m_pages->complete();
    m_next->setEnabled(more);
    m_last->setEnabled(more);
}

QPrinter &PreviewDialog::printer()
{
    if (!m_printer) {
        // The printer is made on first use and then kept, so choices from page setup apply to
        // later prints. It prints the full page with zero margins, in the report's paper and
        // orientation.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(m_pages->caption());
        m_printer->setFullPage(true);
        m_printer->setPageLayout(QPageLayout(
            QPageSize(m_pages->paper() == Paper::A4 ? QPageSize::A4 : QPageSize::Letter),
            m_pages->orientation() == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    return *m_printer;
}

void PreviewDialog::print()
{
    // the dialog offers the range of every page
    m_pages->countAll();
    pagesCounted();
    // A report with no pages opens no print dialog.
    if (pageCount() == 0)
        return;
    QPrintDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("dlgImprimir"));
    // The range offered is 1 to the full count, because every page was counted just above.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printOn(&printer());
}

void PreviewDialog::pageSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("dlgConfigurarPagina"));
    dialog.exec();
}

bool PreviewDialog::printOn(QPrinter *target)
{
    QString problem;
    try {
        // A false result gives the bare warning. An exception adds its text to the warning on a
        // second line.
        if (m_pages->print(target)) {
            // Printing counts every page, so the total and the navigation are refreshed.
            pagesCounted();
            m_status->showMessage(QStringLiteral("Relatório enviado para impressão"));
            return true;
        }
    } catch (const std::exception &e) {
        problem = QLatin1Char('\n') + QString::fromUtf8(e.what());
    }
    QMessageBox::warning(this, windowTitle(), QStringLiteral("Não foi possível imprimir o relatório.") + problem);
    return false;
}

bool PreviewDialog::saveAsPdf(const QString &path)
{
    QString error;
    bool written = false;
    try {
        // writePdf fills error when it returns false; an exception replaces error with its own
        // text.
        written = m_pages->writePdf(path, &error);
        // This runs only when writePdf returns normally, since writing a PDF counts every page.
        pagesCounted();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (written) {
        m_status->showMessage(QStringLiteral("Relatório salvo em %1").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    QMessageBox::warning(this, windowTitle(), error);
    return false;
}

void PreviewDialog::savePdf()
{
    // The suggested name is the caption, or a fixed name when the caption is empty. An empty path
    // saves nothing.
    const QString path = choosePdfFile(this, QStringLiteral("Salvar relatório como PDF"),
                                       m_pages->caption().isEmpty() ? QStringLiteral("relatorio") : m_pages->caption());
    // The folder is remembered only after a successful save.
    if (!path.isEmpty() && saveAsPdf(path))
        rememberFolder(path);
}

void preview(const PageReport &report, QWidget *parent)
{
    // The dialog is modal and lives on the stack, so the report need only outlive this call.
    PreviewDialog dialog(report, parent);
    dialog.exec();
}

} // namespace reports
