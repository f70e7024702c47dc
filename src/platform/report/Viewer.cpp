/*
 * Keeps one page of a PageSet on screen inside a scroll area and turns a double-click or Enter on
 * an item with a source into a signal. Paging ends in showPage(), which clamps the index, refits
 * the scroll bars and then tells listeners. dotsPerMm() gives the one scale that the scroll
 * ranges, hit testing and painting share, so clicks land on what was drawn. paintEvent() reuses a
 * single rendered image as long as page and scale stay the same, and setPages() must invalidate it
 * because the image does not know which set it came from.
 */
#include "Viewer.h"

#include "Devices.h"
#include "PageRenderer.h"
#include "PageSetup.h"
#include "Report.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace report {

namespace {
constexpr int kScrollIncrement = 16;
}

// Holds a pointer to the bar without owning it, so the object must not be used after the viewer
// that handed it out is gone.
ViewerScrollBar::ViewerScrollBar(QScrollBar& bar, bool vertical)
    : bar_(&bar)
    , vertical_(vertical) {}

int ViewerScrollBar::position() const {
    return bar_->value();
}

void ViewerScrollBar::setPosition(int position) const {
    bar_->setValue(position); // clamped by the bar to [0, range - client]
}

// A QScrollBar's maximum is the content length less one page step, so adding the step back gives
// the length: maximum 594 with page step 654 is 1248. When the content fits, the maximum is 0 and
// this is the client length.
int ViewerScrollBar::range() const {
    return bar_->maximum() + bar_->pageStep();
}

int ViewerScrollBar::increment() const {
    return bar_->singleStep();
}

Viewer::Viewer(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kScrollIncrement);
    horizontalScrollBar()->setSingleStep(kScrollIncrement);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page's place is computed from the bar values while painting, so a scroll needs a repaint
    // and no child widget to move.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

Viewer::~Viewer() = default;

// The old report is detached before the new one is attached. Pages the new report already has are
// shown at once; without them, or with a null report, the pages shown so far stay.
void Viewer::setReport(Report* report) {
    if (report_ == report)
        return;
    // The member is a QPointer, so a report destroyed in the meantime reads as null here and is
    // not called.
    if (Report* previous = report_)
        previous->attachViewer(nullptr);
    report_ = report;
    if (report) {
        report->attachViewer(this);
        if (auto generated = report->pages())
            setPages(std::move(generated));
    }
}

void Viewer::generate() {
    Report* const report = report_;
    if (!report)
        return;
    const auto progress = connect(report, &Report::pageGenerated, this, [this](int count) {
        setStatus(QStringLiteral("Gerando página %1...").arg(count));
        // Lets the status line repaint; input waits until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    try {
        // The result stays in a local until the run has succeeded, so an error leaves the shown
        // pages untouched.
        auto generated = report->generate();
        disconnect(progress);
        setPages(std::move(generated));
    } catch (...) {
        // The progress connection must end on this path too, and the status goes back from the
        // progress text to the page shown.
        disconnect(progress);
        pageStatus();
        throw;
    }
}

// Accepts null, which counts as no pages. Resetting the page to -1 makes showPage(0) see a change
// even if page 0 was already shown, so the selection is dropped and pageChanged() is emitted.
void Viewer::setPages(std::shared_ptr<const PageSet> pages) {
    pages_ = std::move(pages);
    cachePage_ = -1;
    page_ = -1;
    showPage(0);
}

int Viewer::pageCount() const {
    return pages_ ? pages_->pageCount() : 0;
}

// Takes a zero-based index, and out-of-range values land on the nearest page: with 5 pages, index
// 8 becomes 4. The page is stored before the scroll bars are updated, since their ranges depend on
// its size, and the signal comes last so that listeners find the new state.
void Viewer::showPage(int index) {
    const int count = pageCount();
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    const bool changed = index != page_;
    page_ = index;
    // The selection is an index into one page's items and means nothing on another page.
    if (changed)
        selected_ = -1;
    updateScrollBars();
    viewport()->update();
    pageStatus();
    if (changed)
        Q_EMIT pageChanged();
}

void Viewer::pageStatus() {
    if (pageCount() == 0)
        setStatus(QStringLiteral("Nenhuma página"));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
}

void Viewer::firstPage() {
    showPage(0);
}

void Viewer::priorPage() {
    showPage(page_ - 1);
}

void Viewer::nextPage() {
    showPage(page_ + 1);
}

void Viewer::lastPage() {
    showPage(pageCount() - 1);
}

void Viewer::gotoPage(int absolutePageNo) {
    showPage(absolutePageNo - 1);
}

void Viewer::setStatus(const QString& text) {
    if (text == status_)
        return;
    status_ = text;
    Q_EMIT statusChanged();
}

void Viewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percent) {
    percent_ = std::clamp(percent, 1, 1000);
    zoomSetting_ = ZoomSetting::Percentage;
    updateScrollBars();
    viewport()->update();
}

// Falls back to the report's page setup, then to A4 portrait, so there is a size to lay out before
// any page exists.
QSizeF Viewer::currentPageMm() const {
    if (pageCount() > 0)
        return pages_->page(page_).size;
    if (const Report* report = report_)
        return report->pageSetup().pageSize();
    return QSizeF(210, 297);
}

// Pixels per millimetre of paper. With a 900 by 654 viewport, dead space 30 and a 210 by 297 page,
// the width gives 840 / 210 = 4 and the height 594 / 297 = 2; PageWidth uses 4, WholePage the
// smaller 2. The lower limit of 1 keeps the scale positive in a tiny viewport.
double Viewer::dotsPerMm() const {
    const double actualSize = logicalDpiX() / kMmPerInch;
    const QSizeF page = currentPageMm();
    // Fitting is computed against the viewport as it would be with the vertical bar shown.
    const double width = std::max(1, viewport()->width() - 2 * deadSpace_);
    const double height = std::max(1, viewport()->height() - 2 * deadSpace_);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        return width / page.width();
    case ZoomSetting::WholePage:
        return std::min(width / page.width(), height / page.height());
    case ZoomSetting::Percentage:
        break;
    }
    return actualSize * percent_ / 100.0;
}

int Viewer::zoomPercentage() const {
    return int(std::lround(dotsPerMm() / (logicalDpiX() / kMmPerInch) * 100.0));
}

// Has to run after a change of page, zoom, dead space or viewport size. At 4 dots per millimetre a
// 297 mm page is 1188 pixels, 1248 with dead space 30 on both sides; a 654 pixel viewport then
// scrolls from 0 to 594.
void Viewer::updateScrollBars() {
    const double s = dotsPerMm();
    const QSizeF page = currentPageMm();
    const int contentWidth = int(std::ceil(page.width() * s)) + 2 * deadSpace_;
    const int contentHeight = int(std::ceil(page.height() * s)) + 2 * deadSpace_;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    v->setPageStep(viewport()->height());
    v->setRange(0, std::max(0, contentHeight - viewport()->height()));
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, contentWidth - viewport()->width()));
}

ViewerScrollBar Viewer::verticalBar() const {
    return ViewerScrollBar(*verticalScrollBar(), true);
}

ViewerScrollBar Viewer::horizontalBar() const {
    return ViewerScrollBar(*horizontalScrollBar(), false);
}

int Viewer::clientHeight() const {
    return viewport()->height();
}

int Viewer::clientWidth() const {
    return viewport()->width();
}

void Viewer::setPageColor(const QColor& colour) {
    pageColor_ = colour;
    viewport()->update();
}

void Viewer::setDeadSpace(int pixels) {
    deadSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The page in viewport coordinates, with a negative left or top once scrolled past the dead space.
// Only the width is centred: a 400 pixel page in a 900 pixel viewport starts at x = 250.
QRect Viewer::pageRectOnViewport() const {
    const double s = dotsPerMm();
    const QSizeF pageMm = currentPageMm();
    const QSize pagePx(int(std::ceil(pageMm.width() * s)), int(std::ceil(pageMm.height() * s)));
    int x = deadSpace_ - horizontalScrollBar()->value();
    // Narrower than the viewport: centred.
    if (pagePx.width() + 2 * deadSpace_ < viewport()->width())
        x = (viewport()->width() - pagePx.width()) / 2;
    const int y = deadSpace_ - verticalScrollBar()->value();
    return QRect(QPoint(x, y), pagePx);
}

// Reverses the painting transform: with the page's left edge at 30 and scale 4, a click at x = 230
// is 50 mm into the page. Where items overlap, the first in the page's order wins.
int Viewer::sourcedItemIndexAt(const QPoint& viewportPoint) const {
    if (pageCount() == 0)
        return -1;
    const QRect pageRect = pageRectOnViewport();
    const double s = dotsPerMm();
    const QPointF mm((viewportPoint.x() - pageRect.left()) / s,
                     (viewportPoint.y() - pageRect.top()) / s);
    const std::vector<PageItem>& items = pages_->page(page_).items;
    for (size_t i = 0; i < items.size(); ++i) {
        const PageItem& item = items[i];
        if (item.kind == ItemKind::Text && !item.source.isEmpty() && item.rect.contains(mm))
            return int(i);
    }
    return -1;
}

// The pointer leads into the current page set, so it must not be kept across a setPages().
const PageItem* Viewer::sourcedItemAt(const QPoint& viewportPoint) const {
    const int index = sourcedItemIndexAt(viewportPoint);
    return index < 0 ? nullptr : &pages_->page(page_).items[size_t(index)];
}

const PageItem* Viewer::selectedItem() const {
    if (selected_ < 0 || pageCount() == 0)
        return nullptr;
    const std::vector<PageItem>& items = pages_->page(page_).items;
    return size_t(selected_) < items.size() ? &items[size_t(selected_)] : nullptr;
}

void Viewer::mousePressEvent(QMouseEvent* event) {
    const int index = sourcedItemIndexAt(event->position().toPoint());
    if (index != selected_) {
        // A press away from sourced items gives -1, which clears the selection.
        selected_ = index;
        viewport()->update();
    }
    // Enter must reach the viewer for the figure just chosen, even where a window keeps the
    // keyboard elsewhere.
    if (index >= 0)
        setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

void Viewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const PageItem* item = sourcedItemAt(event->position().toPoint())) {
        event->accept();
        activate(*item);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void Viewer::keyPressEvent(QKeyEvent* event) {
    const PageItem* item = selectedItem();
    // Return is the main key and Enter the keypad's. Without a selection both go on to the base
    // class.
    if (item && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        activate(*item);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void Viewer::activate(const PageItem& item) {
    // Copies: whoever answers may show other pages meanwhile.
    const ItemSource source = item.source;
    const QString text = item.text;
    Q_EMIT sourceActivated(source, text);
}

void Viewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const double s = dotsPerMm();
    const QRect pageRect = pageRectOnViewport();
    // The shadow goes first, so the page covers all but its right and bottom edges.
    painter.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(pageRect, pageColor_);
    if (pageCount() == 0)
        return;
    // Scrolling and selecting change neither page nor scale, so they reuse the image.
    if (cachePage_ != page_ || cacheScale_ != s) {
        cache_ = renderPageImage(*pages_, page_, s);
        cachePage_ = page_;
        cacheScale_ = s;
    }
    painter.drawImage(pageRect.topLeft(), cache_);
    // Drawn over the image and not into it, so a new selection needs no new rendering.
    if (const PageItem* item = selectedItem()) {
        const QRectF frame(pageRect.left() + item->rect.left() * s,
                           pageRect.top() + item->rect.top() * s, item->rect.width() * s,
                           item->rect.height() * s);
        painter.setPen(QPen(QColor(0, 90, 200), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(-1, -1, 1, 1));
    }
}

bool Viewer::print() {
    Report* const report = report_;
    if (!report || !pages_)
        return false;
    return report->printPages(*pages_);
}

} // namespace report
