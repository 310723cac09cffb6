#pragma once

// The pages of a report on screen, one under the other with a gap, in a
// scroll area. Only the pages in view are drawn, when they come into view,
// each into an image at the current zoom kept in a small cache; so a
// report of hundreds of pages costs about one page to show. The pages may
// still be being counted: the view grows as they are (pagesCounted()).

#include <QAbstractScrollArea>
#include <QImage>
#include <QVector>

namespace reports {

class Pages;

class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Fit { Width, Page, None };

    // The pages must outlive the view.
    explicit PageView(Pages &pages, QWidget *parent = nullptr);

    // The pages known so far.
    int pageCount() const;
    // More pages were counted: the view reaches them.
    void pagesCounted();
    // 0-based; the page the user is on (the one most in view, or the last
    // one gone to).
    int currentPage() const { return m_current; }
    void goToPage(int page);

    // 1.0 is the paper's real size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // Keeps the zoom at the width or the whole page as the view is resized.
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }

    // How many page images were drawn since the view was made, and how
    // many are kept.
    int pagesDrawn() const { return m_drawn; }
    int pagesCached() const { return static_cast<int>(m_cache.size()); }

Q_SIGNALS:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override; // Ctrl zooms

private:
    struct Cached
    {
        int page;
        QImage image;
    };

    QSizeF paperMm() const;
    double pixelsPerMm() const; // at the current zoom
    QSize pageSize() const;     // in pixels at the current zoom
    int pageTop(int page) const;
    double fitZoom() const;
    void applyZoom(double zoom);
    void updateScrollBars();
    void setCurrent(int page);
    const QImage &image(int page);

    Pages &m_pages;
    double m_zoom = 1;
    Fit m_fit = Fit::Width;
    int m_current = 0;
    bool m_moving = false; // a page being gone to: the scroll does not pick the page
    int m_drawn = 0;
    QVector<Cached> m_cache; // most recently used last
};

} // namespace reports
