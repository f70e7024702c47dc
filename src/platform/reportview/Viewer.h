#pragma once

#include "report/PageModel.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <exception>
#include <map>
#include <memory>
#include <vector>

class QScrollBar;
class QTimer;

namespace report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

class Viewer;

// One scroll bar of the viewer's scroll box, as seen from the page shown. The range is the
// whole length of that page with its dead space, so the bottom-most position is range minus the
// client length; positions are clamped to the page, so keys never scroll past it.
class ViewerScrollBar {
public:
    ViewerScrollBar(const Viewer& viewer, bool vertical);
    int position() const;
    void setPosition(int position) const;
    int range() const;
    int increment() const;

private:
    const Viewer* viewer_;
    bool vertical_;
};

// A place on a page to mark, in mm from the paper's top-left corner.
struct PageMark {
    int page = 0; // 0-based
    QRectF rect;
};

// The screen device: shows the generated pages of a report one below the other (or two side
// by side), with paging, zoom and scrolling, and prints them. The current page is the one the
// paging works from: set by paging, and followed while the user scrolls freely with the wheel or
// the scroll bar.
//
// A report can also be generated in the background (beginGeneration): page 1 shows as soon as
// it is laid out, the rest is laid out in short slices between events, and the status reads
// "Página n de ?" until the page count is known. Going to a page not laid out yet waits for it,
// with the progress in the status and events still flowing, so the wait can be stopped.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // Out of line: reading the guarded pointer needs the complete Report, which this header
    // only declares.
    Report* report() const;
    void setReport(Report* report);

    // Runs the report and shows its first page; the status follows the progress. Errors of the
    // run propagate; the viewer then keeps what it showed before.
    void generate();
    // Shows pages generated elsewhere.
    void setPages(std::shared_ptr<const PageSet> pages);
    std::shared_ptr<const PageSet> pages() const { return pages_; }

    // Runs the report in the background: returns with page 1 shown (or the whole report, when it
    // is shorter) and lays out the rest between events. Errors up to page 1 propagate and leave
    // what was shown before; later ones end the generation and raise generationFailed().
    void beginGeneration();
    bool isGenerating() const { return generating_; }
    // True while a page (or the page count) is waited for.
    bool isWaitingForPages() const { return waiting_; }
    // Stops the background generation (the report's cancel handler is called); the pages laid
    // out stay and the status says the generation was stopped.
    void stopGeneration();
    // The error that ended the last generation, once; null when there is none.
    std::exception_ptr takeGenerationError();
    // Pages laid out so far.
    int readyPageCount() const;
    // Whether the pages after those asked for are laid out between events (the default); when
    // off, they are laid out only as they are asked for.
    void setLayoutAhead(bool on);
    bool laysOutAhead() const { return layoutAhead_; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Out-of-range numbers show the nearest page, from its top.
    void gotoPage(int absolutePageNo);

    // Jumps (to a page by its number, to a found text, to an outline entry) can be retraced:
    // back returns to where the view was before the jump, forward to where it went again.
    bool canGoBack() const { return !back_.empty(); }
    bool canGoForward() const { return !forward_.empty(); }
    void goBack();
    void goForward();
    int absolutePageNo() const { return page_ + 1; }
    // Lays out the rest of a report being generated in the background, in the foreground with
    // its progress in the status (the user may stop it), and tells whether the pages are then
    // complete: false when the generation was stopped or there is no report.
    bool layOutAllPages();
    // The report's page count; lays out the rest of the report first (see layOutAllPages() and
    // readyPageCount()).
    int pageCount();

    QString status() const { return status_; }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // The percentage in effect (computed for page width and whole page).
    int zoomPercentage() const;
    void setZoomPercentage(int percent);

    // One zoom step in or out (10% to 400%), keeping the current page in view.
    void zoomIn();
    void zoomOut();

    // Two pages side by side; paging then moves by a pair.
    bool twoPages() const { return twoPages_; }
    void setTwoPages(bool on);

    // Marks drawn over the pages (found texts); the current one stands out.
    void setMarks(std::vector<PageMark> marks, int current = -1);
    const std::vector<PageMark>& marks() const { return marks_; }
    // Makes the page current and scrolls so that the place is in view.
    void reveal(int pageIndex, const QRectF& rectMm);

    // Where a page is drawn in the viewport (pixels); empty when no page has that index.
    QRect pageRect(int pageIndex) const;

    // Prints the pages shown, through the report's printer with its dialogs. A report still
    // being generated is finished first; one whose generation was stopped is generated again,
    // so the printout always holds the whole report.
    bool print();

    ViewerScrollBar verticalBar() const;
    ViewerScrollBar horizontalBar() const;
    int clientHeight() const;
    int clientWidth() const;

    void setPageColor(const QColor& colour);
    void setDeadSpace(int pixels);

    // The text item carrying a source under a point of the viewport, with its page; null when
    // there is none. A click selects it; the selected one is framed.
    const PageItem* sourcedItemAt(const QPoint& viewportPoint, int* pageIndex = nullptr) const;
    const PageItem* selectedItem() const;

Q_SIGNALS:
    void pageChanged();
    void statusChanged();
    // The user zoomed by a step (the wheel with Ctrl, or zoomIn/zoomOut).
    void zoomStepped();
    // A background generation ended with an error; takeGenerationError() gives it.
    void generationFailed();
    // More pages were laid out in the background.
    void pagesArrived();
    // A text item with a source was double-clicked, or Enter was pressed on the selected one.
    void sourceActivated(const QVariantMap& source, const QString& text);
    // A jump was made or retraced: canGoBack() and canGoForward() may have changed.
    void historyChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void activate(const PageItem& item);

private:
    friend class ViewerScrollBar;
    // One row of the continuous strip: a page, or two side by side. Pixels at the current scale;
    // `top` is where the row's dead space starts in the strip, `span` its length with it.
    struct Row {
        int firstPage = 0;
        int pages = 0;
        int top = 0;
        int span = 0;
        int width = 0; // the pages and the dead space between them
    };

    // Where the view is: a page and the distance of the view's top from its row's top, in mm
    // (so that it holds across zoom changes).
    struct Place {
        int page = 0;
        double withinMm = 0;
        bool operator==(const Place&) const = default;
    };
    Place here() const;
    void noteJump();
    void goTo(const Place& place);

    void setStatus(const QString& text);
    void showPage(int index);
    double dotsPerMm() const;
    QSizeF currentPageMm() const;
    QSize pagePixels(int index, double scale) const;
    void updateScrollBars();
    void relayout();
    void pageStatus();
    int rowOf(int pageIndex) const;
    const Row& currentRow() const;
    int rowPosition() const;
    void setRowPosition(int position) const;
    int rowBottom() const;
    void followScroll();
    void setVerticalValue(int value) const;
    int rowLeft(const Row& row) const;
    const QImage& pageImage(int index, double scale);
    void zoomTo(int percent);
    void backgroundSlice();
    bool runSlice(); // false once the generation is over
    void generationOver();
    void fail(std::exception_ptr error);
    // Lays out until page `index` (0-based) is ready or the report ends; INT_MAX: the end.
    void waitFor(int index);
    // The index of the sourced text item under the point, and its page; -1 when none.
    int sourcedItemIndexAt(const QPoint& viewportPoint, int& pageIndex) const;

    QPointer<Report> report_;
    std::shared_ptr<const PageSet> pages_;
    int page_ = 0;
    std::vector<Place> back_;    // places left by jumps, the latest last
    std::vector<Place> forward_; // places left by going back
    QString status_;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    QColor pageColor_ = Qt::white;
    int deadSpace_ = 30;
    bool twoPages_ = false;
    std::vector<Row> rows_;
    int contentWidth_ = 0;
    // Set while the viewer itself moves the vertical bar: only the user's scrolling moves the
    // current page.
    mutable bool steering_ = false;
    int wheelZoom_ = 0; // wheel angle not yet turned into zoom steps
    std::vector<PageMark> marks_;
    int currentMark_ = -1;
    std::map<int, QImage> cache_; // rendered pages at cacheScale_
    double cacheScale_ = 0;
    QTimer* slices_ = nullptr;
    bool generating_ = false; // a background generation of report_ runs
    bool stopped_ = false;    // the last one was stopped before the end
    bool waiting_ = false;
    bool inSlice_ = false;
    bool layoutAhead_ = true;
    int target_ = 0; // the page (0-based) being waited for
    std::exception_ptr error_;
    int selectedPage_ = -1; // the page of the selected item
    int selected_ = -1;     // index into that page's items
};

} // namespace report
