#pragma once

#include "PageModel.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <memory>

class QScrollBar;

namespace report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

// One scroll bar of the viewer's scroll box. The range is the whole length of the content, so
// the bottom-most position is range minus the client length.
class ViewerScrollBar {
public:
    ViewerScrollBar(QScrollBar& bar, bool vertical);
    int position() const;
    void setPosition(int position) const;
    int range() const;
    int increment() const;

private:
    QScrollBar* bar_;
    bool vertical_;
};

// The screen device: shows the generated pages of a report one at a time, with paging, zoom
// and scrolling, and prints them.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return report_; }
    void setReport(Report* report);

    // Runs the report and shows its first page; the status follows the progress. Errors of the
    // run propagate; the viewer then keeps what it showed before.
    void generate();
    // Shows pages generated elsewhere.
    void setPages(std::shared_ptr<const PageSet> pages);
    std::shared_ptr<const PageSet> pages() const { return pages_; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Out-of-range numbers show the nearest page.
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return page_ + 1; }
    int pageCount() const;

    QString status() const { return status_; }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // The percentage in effect (computed for page width and whole page).
    int zoomPercentage() const;
    void setZoomPercentage(int percent);

    // Prints the pages shown, through the report's printer with its dialogs.
    bool print();

    ViewerScrollBar verticalBar() const;
    ViewerScrollBar horizontalBar() const;
    int clientHeight() const;
    int clientWidth() const;

    void setPageColor(const QColor& colour);
    void setDeadSpace(int pixels);

    // The text item of the page shown that carries a source, under a point of the viewport;
    // null when there is none. A click selects it; the selected one is framed.
    const PageItem* sourcedItemAt(const QPoint& viewportPoint) const;
    const PageItem* selectedItem() const;

Q_SIGNALS:
    void pageChanged();
    void statusChanged();
    // A text item with a source was double-clicked, or Enter was pressed on the selected one.
    void sourceActivated(const QVariantMap& source, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void activate(const PageItem& item);

private:
    void setStatus(const QString& text);
    void showPage(int index);
    double dotsPerMm() const;
    QSizeF currentPageMm() const;
    void updateScrollBars();
    void pageStatus();
    QRect pageRectOnViewport() const;
    int sourcedItemIndexAt(const QPoint& viewportPoint) const;

    QPointer<Report> report_;
    std::shared_ptr<const PageSet> pages_;
    int page_ = 0;
    QString status_;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    QColor pageColor_ = Qt::white;
    int deadSpace_ = 30;
    QImage cache_;
    int cachePage_ = -1;
    double cacheScale_ = 0;
    int selected_ = -1; // index into the shown page's items
};

} // namespace report
