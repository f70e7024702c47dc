#pragma once

#include "PageModel.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <exception>
#include <memory>

class QScrollBar;
class QTimer;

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

    Report* report() const { return report_; }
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
    // Out-of-range numbers show the nearest page.
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return page_ + 1; }
    // The report's page count; while the report is generated in the background, waits for the
    // rest of it (see readyPageCount()).
    int pageCount();

    QString status() const { return status_; }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // The percentage in effect (computed for page width and whole page).
    int zoomPercentage() const;
    void setZoomPercentage(int percent);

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

Q_SIGNALS:
    void pageChanged();
    void statusChanged();
    // A background generation ended with an error; takeGenerationError() gives it.
    void generationFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setStatus(const QString& text);
    void showPage(int index);
    double dotsPerMm() const;
    QSizeF currentPageMm() const;
    void updateScrollBars();
    void pageStatus();
    void backgroundSlice();
    bool runSlice(); // false once the generation is over
    void generationOver();
    void fail(std::exception_ptr error);
    // Lays out until page `index` (0-based) is ready or the report ends; INT_MAX: the end.
    void waitFor(int index);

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
    QTimer* slices_ = nullptr;
    bool generating_ = false; // a background generation of report_ runs
    bool stopped_ = false;    // the last one was stopped before the end
    bool waiting_ = false;
    bool inSlice_ = false;
    bool layoutAhead_ = true;
    int target_ = 0; // the page (0-based) being waited for
    std::exception_ptr error_;
};

} // namespace report
