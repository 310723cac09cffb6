// The pages of a report on screen, drawn when they come into view (see
// pageview.h).

#include "reports/pageview.h"

#include "reports/pages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPageSize>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>

namespace reports {

namespace {

constexpr int kGap = 12;           // around and between the pages, pixels
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 6.0;
constexpr double kZoomStep = 1.25;
constexpr int kSpareImages = 2;    // kept beyond the pages in view

} // namespace

// The view keeps only a reference to the pages. It starts at zoom 1 in Fit::Width, and the fitted
// zoom is first applied on the first resize.
PageView::PageView(Pages &pages, QWidget *parent)
    : QAbstractScrollArea(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("pnPaginas"));
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // always there, so that fitting the width does not make it come and go
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
}

int PageView::pageCount() const
{
    return m_pages.pageCount();
}

void PageView::pagesCounted()
{
    updateScrollBars();
    viewport()->update();
}

QSizeF PageView::paperMm() const
{
    // An invalid or empty paper size falls back to Letter, so pageSize and fitZoom never scale
    // from or divide by a zero size.
    if (m_pages.paperSize().isValid() && !m_pages.paperSize().isEmpty())
        return m_pages.paperSize();
    return QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);
}

double PageView::pixelsPerMm() const
{
    // Logical dots per inch over 25.4 mm per inch gives screen pixels per millimetre at zoom 1.
    // For example, 96 dpi gives about 3.78, and at zoom 1.25 about 4.72.
    return viewport()->logicalDpiX() / 25.4 * m_zoom;
}

QSize PageView::pageSize() const
{
    const double ppm = pixelsPerMm();
    // Each side is at least one pixel, so a tiny zoom never makes an empty image. An A4 width of
    // 210 mm at 3.78 px/mm rounds to 794.
    return QSize(std::max(1, qRound(paperMm().width() * ppm)), std::max(1, qRound(paperMm().height() * ppm)));
}

int PageView::pageTop(int page) const
{
    // Pages are stacked at a stride of page height plus gap, after a leading gap. With 1123-pixel
    // pages, page 2 starts at 12 + 2 × 1135 = 2282.
    return kGap + page * (pageSize().height() + kGap);
}

double PageView::fitZoom() const
{
    const double base = viewport()->logicalDpiX() / 25.4;
    // This is the zoom at which the paper fills the viewport less one gap on each side. Fit::Page
    // takes the smaller of the width and height ratios, so the whole page fits.
    const double width = (viewport()->width() - 2 * kGap) / (paperMm().width() * base);
    const double height = (viewport()->height() - 2 * kGap) / (paperMm().height() * base);
    const double zoom = m_fit == Fit::Page ? std::min(width, height) : width;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

void PageView::setZoom(double zoom)
{
    // An explicit zoom leaves fit mode, so a later resize keeps this zoom.
    m_fit = Fit::None;
    applyZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
}

void PageView::zoomIn()
{
    setZoom(m_zoom * kZoomStep);
}

void PageView::zoomOut()
{
    setZoom(m_zoom / kZoomStep);
}

void PageView::setFit(Fit fit)
{
    m_fit = fit;
    // Fit::None only records the mode and leaves the zoom as it is.
    if (fit != Fit::None)
        applyZoom(fitZoom());
}

void PageView::applyZoom(double zoom)
{
    // An unchanged zoom keeps the image cache but still refreshes the scroll ranges, since the
    // page count or viewport may have changed.
    if (std::abs(zoom - m_zoom) < 1e-9) {
        updateScrollBars();
        return;
    }
    // the same place of the current page stays at the top
    const int step = pageSize().height() + kGap;
    // This is the fraction of a stride scrolled past the top of the current page, taken before the
    // zoom changes. A value of 0.5 means half a page in, and the same fraction is reapplied at the
    // new stride.
    const double within = static_cast<double>(verticalScrollBar()->value() - pageTop(m_current) + kGap) / step;
    m_zoom = zoom;
    // Every cached image was drawn at the old size.
    m_cache.clear();
    updateScrollBars();
    // While the bar jumps, scrollContentsBy must not pick another current page from the passing
    // scroll values.
    m_moving = true;
    verticalScrollBar()->setValue(pageTop(m_current) - kGap + qRound(within * (pageSize().height() + kGap)));
    m_moving = false;
    viewport()->update();
    Q_EMIT zoomChanged();
}

void PageView::updateScrollBars()
{
    const QSize page = pageSize();
    const QSize view = viewport()->size();
    // The content is one gap, then each page with a gap below it. The range ends where the last
    // page's bottom gap meets the bottom of the view.
    const int height = kGap + pageCount() * (page.height() + kGap);
    const int width = page.width() + 2 * kGap;
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // Arrow keys and wheel steps move a twentieth of a page.
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PageView::goToPage(int page)
{
    // a page not yet counted is counted up to
    m_pages.reach(page);
    if (pageCount() == 0)
        return;
    // reach may have counted more pages, so the range is updated before the page is clamped to the
    // count.
    updateScrollBars();
    // A page past the end, as with Next on the last page, lands on the last page. A negative page
    // lands on the first.
    page = std::clamp(page, 0, pageCount() - 1);
    m_moving = true;
    verticalScrollBar()->setValue(pageTop(page) - kGap);
    m_moving = false;
    setCurrent(page);
    viewport()->update();
}

void PageView::setCurrent(int page)
{
    if (page == m_current)
        return;
    m_current = page;
    Q_EMIT currentPageChanged(page);
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    // The viewport is always repainted. The current page is only picked from scrolling by the
    // user, not while goToPage or applyZoom move the bar.
    if (m_moving || pageCount() == 0)
        return;
    // the page that takes most of the view
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int step = pageSize().height() + kGap;
    int best = m_current;
    int shown = -1;
    // The loop starts at the page whose stride covers the top and stops at the first page starting
    // below the view. A tie keeps the earlier page, because only a strictly larger visible height
    // replaces it.
    for (int p = std::max(0, (top - kGap) / step); p < pageCount() && pageTop(p) < bottom; ++p) {
        const int visible = std::min(bottom, pageTop(p) + pageSize().height()) - std::max(top, pageTop(p));
        if (visible > shown) {
            shown = visible;
            best = p;
        }
    }
    setCurrent(best);
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In a fit mode the zoom follows the new viewport size; otherwise only the scroll ranges
    // change.
    if (m_fit != Fit::None)
        applyZoom(fitZoom());
    else
        updateScrollBars();
}

void PageView::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel scrolls. With Ctrl, a zero vertical delta is accepted but changes
    // nothing.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
    event->accept();
}

const QImage &PageView::image(int page)
{
    // On a hit, the image moves to the end, so paintEvent's trimming from the front drops the
    // least recently used images.
    for (int i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].page == page) {
            m_cache.move(i, m_cache.size() - 1);
            return m_cache.last().image;
        }
    }
    const double ratio = viewport()->devicePixelRatioF();
    const QSize size = pageSize();
    // The image is sized in device pixels and tagged with the ratio, so it stays sharp on
    // high-density screens yet is drawn at pageSize in logical pixels.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // the fonts' points at the same scale as the millimetres
    const int dotsPerMeter = qRound(pixelsPerMm() * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // A page that throws gets the error text painted in red, and that image is cached like any
        // other.
        try {
            m_pages.paintPage(painter, page, pixelsPerMm());
        } catch (const std::exception &e) {
            // a report that names a column its rows lack, found on this page
            painter.setPen(Qt::red);
            painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter | Qt::TextWordWrap,
                             QString::fromUtf8(e.what()));
        }
    }
    // This counts only images actually painted, not cache hits.
    ++m_drawn;
    m_cache.append({page, std::move(image)});
    return m_cache.last().image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (pageCount() == 0)
        return;
    const QSize page = pageSize();
    const int top = verticalScrollBar()->value();
    // A page narrower than the view is centred, and horizontal scrolling is ignored. Otherwise the
    // page starts one gap in, shifted by the horizontal scroll.
    const int left = page.width() + 2 * kGap <= viewport()->width()
                         ? (viewport()->width() - page.width()) / 2
                         : kGap - horizontalScrollBar()->value();
    const int step = page.height() + kGap;
    const QRect dirty = event->rect();
    int inView = 0;
    for (int p = std::max(0, (top - kGap) / step); p < pageCount(); ++p) {
        const QRect at(left, pageTop(p) - top, page.width(), page.height());
        if (at.top() >= viewport()->height())
            break;
        if (at.bottom() < 0)
            continue;
        ++inView;
        // Pages in view but outside the dirty rectangle still count toward the cache limit and
        // keep their images; they are just not redrawn.
        if (!at.intersects(dirty))
            continue;
        // A shadow sits two pixels right and down, beneath the page image.
        painter.fillRect(at.translated(2, 2), palette().shadow());
        painter.drawImage(at.topLeft(), image(p));
    }
    // the pages in view and a few more, the oldest dropped
    while (m_cache.size() > inView + kSpareImages)
        m_cache.removeFirst();
}

} // namespace reports
