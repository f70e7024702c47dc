#include "Viewer.h"

#include "report/Devices.h"
#include "report/PageRenderer.h"
#include "report/PageSetup.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <climits>
#include <cmath>

namespace report {

namespace {
constexpr int kScrollIncrement = 16;
constexpr std::array<int, 10> kZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
// Pages kept rendered: those in view and a few around them.
constexpr size_t kCachedPages = 8;
const QColor kMarkColour(255, 220, 0, 110);
const QColor kCurrentMarkColour(255, 120, 0, 150);
// Layout work done between two looks at the event queue: short enough for typing and paging
// to feel immediate.
constexpr int kSliceMs = 25;
} // namespace

ViewerScrollBar::ViewerScrollBar(const Viewer& viewer, bool vertical)
    : viewer_(&viewer)
    , vertical_(vertical) {}

int ViewerScrollBar::position() const {
    if (vertical_)
        return viewer_->rowPosition();
    return viewer_->horizontalScrollBar()->value();
}

void ViewerScrollBar::setPosition(int position) const {
    if (vertical_)
        viewer_->setRowPosition(position);
    else // clamped by the bar to [0, range - client]
        viewer_->horizontalScrollBar()->setValue(position);
}

int ViewerScrollBar::range() const {
    if (vertical_)
        return viewer_->currentRow().span;
    const QScrollBar* bar = viewer_->horizontalScrollBar();
    return bar->maximum() + bar->pageStep();
}

int ViewerScrollBar::increment() const {
    return vertical_ ? viewer_->verticalScrollBar()->singleStep()
                     : viewer_->horizontalScrollBar()->singleStep();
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!steering_)
            followScroll();
        viewport()->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    slices_ = new QTimer(this);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &Viewer::backgroundSlice);
    relayout();
}

Viewer::~Viewer() {
    // Quietly: whoever listens to the status may be going away too.
    if (generating_) {
        generating_ = false;
        if (Report* report = report_)
            report->stopGeneration();
    }
}

Report* Viewer::report() const {
    return report_;
}

void Viewer::setReport(Report* report) {
    if (report_ == report)
        return;
    stopGeneration();
    if (Report* previous = report_)
        previous->attachViewer(nullptr);
    report_ = report;
    if (report) {
        report->attachViewer(this);
        if (auto generated = report->pages()) {
            // A printout keeps its pages as compact records, drawn once in order: none of them
            // can be shown or searched, so the report is laid out again, page 1 first.
            if (generated->isCompact())
                beginGeneration();
            else
                setPages(std::move(generated));
        }
    }
}

void Viewer::generate() {
    Report* const report = report_;
    if (!report)
        return;
    stopGeneration();
    const auto progress = connect(report, &Report::pageGenerated, this, [this](int count) {
        setStatus(tr("Gerando página %1...").arg(count));
        // Lets the status line repaint; input waits until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    try {
        auto generated = report->generate();
        disconnect(progress);
        setPages(std::move(generated));
    } catch (...) {
        disconnect(progress);
        pageStatus();
        throw;
    }
}

void Viewer::setPages(std::shared_ptr<const PageSet> pages) {
    stopGeneration();
    pages_ = std::move(pages);
    stopped_ = false;
    selected_ = selectedPage_ = -1;
    cache_.clear();
    marks_.clear();
    currentMark_ = -1;
    page_ = -1;
    // Places on other pages lead nowhere now.
    const bool hadHistory = !back_.empty() || !forward_.empty();
    back_.clear();
    forward_.clear();
    relayout();
    showPage(0);
    if (hadHistory)
        Q_EMIT historyChanged();
}

void Viewer::beginGeneration() {
    Report* const report = report_;
    if (!report)
        return;
    stopGeneration();
    error_ = nullptr;
    const std::shared_ptr<const PageSet> before = pages_;
    try {
        pages_ = report->beginGeneration();
        generating_ = true;
        stopped_ = false;
        // Page 1 before anything else: no events meanwhile, as in a whole run.
        while (pages_->pageCount() == 0 && report->generateStep()) {
        }
    } catch (...) {
        report->stopGeneration();
        generating_ = false;
        pages_ = before;
        pageStatus();
        throw;
    }
    cache_.clear();
    marks_.clear();
    currentMark_ = -1;
    selected_ = selectedPage_ = -1;
    page_ = -1;
    if (!report->isGenerating())
        generationOver();
    else if (layoutAhead_)
        slices_->start();
    showPage(0);
}

void Viewer::stopGeneration() {
    if (!generating_)
        return;
    generating_ = false;
    slices_->stop();
    if (Report* report = report_)
        report->stopGeneration();
    stopped_ = pages_ && !pages_->isComplete();
    pageStatus();
}

std::exception_ptr Viewer::takeGenerationError() {
    return std::exchange(error_, nullptr);
}

int Viewer::readyPageCount() const {
    return pages_ ? pages_->pageCount() : 0;
}

void Viewer::setLayoutAhead(bool on) {
    layoutAhead_ = on;
    if (generating_ && on)
        slices_->start();
    else
        slices_->stop();
}

bool Viewer::layOutAllPages() {
    if (generating_ && !waiting_ && !inSlice_)
        waitFor(INT_MAX);
    return pages_ && pages_->isComplete();
}

int Viewer::pageCount() {
    layOutAllPages();
    return readyPageCount();
}

bool Viewer::runSlice() {
    Report* const report = report_;
    if (!generating_)
        return false;
    if (!report) { // gone, and its generation with it
        generating_ = false;
        slices_->stop();
        stopped_ = pages_ && !pages_->isComplete();
        pageStatus();
        return false;
    }
    if (inSlice_)
        return true; // an event of the report let a slice begin inside this one
    const QScopedValueRollback inSlice(inSlice_, true);
    QElapsedTimer clock;
    clock.start();
    const int ready = readyPageCount();
    bool more = true;
    try {
        do {
            more = report->generateStep();
        } while (more && readyPageCount() == ready && !clock.hasExpired(kSliceMs));
    } catch (...) {
        fail(std::current_exception());
        return false;
    }
    if (!more) {
        if (pages_ && pages_->isComplete()) // not stopped from an event inside the slice
            generationOver();
        return false;
    }
    if (readyPageCount() != ready) {
        // The strip grows by the new pages, so the wheel and the scroll bar reach them.
        updateScrollBars();
        if (!waiting_)
            pageStatus(); // the first page may only now be there to show
        Q_EMIT pagesArrived();
    }
    return true;
}

void Viewer::backgroundSlice() {
    if (waiting_)
        return; // the wait lays the pages out itself
    const QPointer<Viewer> alive(this);
    const bool more = runSlice();
    if (alive && !more)
        slices_->stop();
}

void Viewer::generationOver() {
    generating_ = false;
    slices_->stop();
    stopped_ = false;
    // Pages shown before the count was known print it now.
    cache_.clear();
    updateScrollBars();
    viewport()->update();
    Q_EMIT pagesArrived();
    if (!waiting_)
        showPage(std::max(page_, 0));
}

void Viewer::fail(std::exception_ptr error) {
    generating_ = false;
    slices_->stop();
    stopped_ = pages_ && !pages_->isComplete();
    error_ = std::move(error);
    pageStatus();
    if (!waiting_) // a wait tells of it when it ends
        Q_EMIT generationFailed();
}

void Viewer::waitFor(int index) {
    if (waiting_) {
        // Asked again from an event handled during the wait: the wait heads there instead.
        target_ = index;
        return;
    }
    const QPointer<Viewer> alive(this);
    waiting_ = true;
    target_ = index;
    while (alive && generating_ && readyPageCount() <= target_) {
        const QString progress = target_ == INT_MAX
                                     ? tr("Gerando página %1...").arg(readyPageCount() + 1)
                                     : tr("Gerando página %1 (aguardando a página %2)...")
                                           .arg(readyPageCount() + 1)
                                           .arg(target_ + 1);
        setStatus(progress);
        // The status shows, and the user may stop the wait (or close the window) meanwhile.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!alive || !generating_)
            break;
        runSlice();
    }
    if (!alive)
        return;
    waiting_ = false;
    pageStatus();
    if (error_) {
        // Whoever listens reports the error; unheard, it goes to the caller.
        Q_EMIT generationFailed();
        if (alive && error_)
            std::rethrow_exception(takeGenerationError());
    }
}

int Viewer::rowOf(int pageIndex) const {
    const int row = twoPages_ ? pageIndex / 2 : pageIndex;
    return std::clamp(row, 0, int(rows_.size()) - 1);
}

const Viewer::Row& Viewer::currentRow() const {
    return rows_.at(size_t(rowOf(std::max(0, page_))));
}

int Viewer::rowPosition() const {
    return verticalScrollBar()->value() - currentRow().top;
}

int Viewer::rowBottom() const {
    return std::max(0, currentRow().span - viewport()->height());
}

void Viewer::setRowPosition(int position) const {
    setVerticalValue(currentRow().top + std::clamp(position, 0, rowBottom()));
}

void Viewer::setVerticalValue(int value) const {
    steering_ = true;
    verticalScrollBar()->setValue(value);
    steering_ = false;
}

void Viewer::showPage(int index) {
    // (Not from inside a slice: what it is laying out cannot finish under it.)
    if (generating_ && index >= readyPageCount() && !inSlice_) {
        waitFor(index);
        if (waiting_)
            return;      // an outer wait shows the page it ends on
        index = target_; // the latest page asked for during the wait
    }
    const int count = readyPageCount();
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    const bool changed = index != page_;
    // The new page is shown at the same place within it as the old one was.
    const int within = page_ < 0 ? 0 : rowPosition();
    page_ = index;
    updateScrollBars();
    setRowPosition(within);
    viewport()->update();
    pageStatus();
    if (changed)
        Q_EMIT pageChanged();
}

// The user scrolled freely: the current page becomes the one that fills most of the view.
void Viewer::followScroll() {
    if (readyPageCount() == 0)
        return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    int best = -1;
    int bestShown = -1;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        if (row.top >= bottom)
            break;
        const int shown = std::min(bottom, row.top + row.span) - std::max(top, row.top);
        if (shown > bestShown) {
            best = int(r);
            bestShown = shown;
        }
    }
    if (best < 0 || best == rowOf(page_))
        return;
    page_ = rows_[size_t(best)].firstPage;
    pageStatus();
    Q_EMIT pageChanged();
}

void Viewer::pageStatus() {
    const int count = readyPageCount();
    if (count == 0)
        setStatus(tr("Nenhuma página"));
    else if (pages_->isComplete())
        setStatus(tr("Página %1 de %2").arg(page_ + 1).arg(count));
    else if (stopped_)
        setStatus(tr("Página %1 de ? - geração interrompida").arg(page_ + 1));
    else
        setStatus(tr("Página %1 de ?").arg(page_ + 1));
}

void Viewer::firstPage() {
    showPage(0);
}

void Viewer::priorPage() {
    showPage(twoPages_ ? (page_ / 2 - 1) * 2 : page_ - 1);
}

void Viewer::nextPage() {
    // While pages still arrive, the next pair is waited for instead.
    if (twoPages_ && !generating_ && (page_ / 2 + 1) * 2 >= readyPageCount())
        return; // the last pair is shown
    showPage(twoPages_ ? (page_ / 2 + 1) * 2 : page_ + 1);
}

void Viewer::lastPage() {
    showPage(INT_MAX);
}

// A page chosen by its number is read from its top (its title under the tool bar otherwise):
// only paging keeps the place within the page.
void Viewer::gotoPage(int absolutePageNo) {
    noteJump();
    showPage(absolutePageNo - 1);
    setRowPosition(0);
    viewport()->update();
}

Viewer::Place Viewer::here() const {
    return {std::max(0, page_), rowPosition() / dotsPerMm()};
}

void Viewer::noteJump() {
    if (readyPageCount() == 0)
        return;
    const Place place = here();
    if (!back_.empty() && back_.back() == place && forward_.empty())
        return;
    // A long session keeps its recent jumps only.
    constexpr size_t kKept = 100;
    if (back_.size() == kKept)
        back_.erase(back_.begin());
    back_.push_back(place);
    forward_.clear();
    Q_EMIT historyChanged();
}

void Viewer::goTo(const Place& place) {
    showPage(place.page);
    setRowPosition(int(std::lround(place.withinMm * dotsPerMm())));
    viewport()->update();
}

void Viewer::goBack() {
    if (back_.empty() || readyPageCount() == 0)
        return;
    forward_.push_back(here());
    const Place place = back_.back();
    back_.pop_back();
    goTo(place);
    Q_EMIT historyChanged();
}

void Viewer::goForward() {
    if (forward_.empty() || readyPageCount() == 0)
        return;
    back_.push_back(here());
    const Place place = forward_.back();
    forward_.pop_back();
    goTo(place);
    Q_EMIT historyChanged();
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

void Viewer::zoomTo(int percent) {
    setZoomPercentage(percent);
    Q_EMIT zoomStepped();
}

void Viewer::zoomIn() {
    const int now = zoomPercentage();
    const auto step = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), now);
    zoomTo(step == kZoomSteps.end() ? kZoomSteps.back() : *step);
}

void Viewer::zoomOut() {
    const int now = zoomPercentage();
    auto step = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), now);
    zoomTo(step == kZoomSteps.begin() ? kZoomSteps.front() : *std::prev(step));
}

void Viewer::setTwoPages(bool on) {
    if (twoPages_ == on)
        return;
    twoPages_ = on;
    updateScrollBars();
    setRowPosition(0);
    viewport()->update();
}

QSizeF Viewer::currentPageMm() const {
    if (readyPageCount() > 0)
        return pages_->page(std::max(0, page_)).size;
    if (const Report* report = report_)
        return report->pageSetup().pageSize();
    return QSizeF(210, 297);
}

double Viewer::dotsPerMm() const {
    const double actualSize = logicalDpiX() / kMmPerInch;
    const QSizeF page = currentPageMm();
    const int across = twoPages_ ? 2 : 1;
    // Fitting is computed against the viewport as it would be with the vertical bar shown,
    // half a pixel short so that the page rounded up to whole pixels still fits.
    const double width = std::max(1, viewport()->width() - (across + 1) * deadSpace_) - 0.5;
    const double height = std::max(1, viewport()->height() - 2 * deadSpace_) - 0.5;
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        return width / (across * page.width());
    case ZoomSetting::WholePage:
        return std::min(width / (across * page.width()), height / page.height());
    case ZoomSetting::Percentage:
        break;
    }
    return actualSize * percent_ / 100.0;
}

int Viewer::zoomPercentage() const {
    return int(std::lround(dotsPerMm() / (logicalDpiX() / kMmPerInch) * 100.0));
}

QSize Viewer::pagePixels(int index, double scale) const {
    const QSizeF mm = readyPageCount() > 0 ? pages_->page(index).size : currentPageMm();
    return QSize(int(std::ceil(mm.width() * scale)), int(std::ceil(mm.height() * scale)));
}

// Lays the pages out as a strip of rows at the current scale.
void Viewer::relayout() {
    const double s = dotsPerMm();
    rows_.clear();
    contentWidth_ = 0;
    const int count = readyPageCount();
    const int perRow = twoPages_ ? 2 : 1;
    int top = 0;
    for (int first = 0; first < std::max(1, count); first += perRow) {
        Row row;
        row.firstPage = first;
        row.pages = std::min(perRow, std::max(1, count - first));
        int height = 0;
        for (int p = first; p < first + row.pages; ++p) {
            const QSize size = pagePixels(p, s);
            row.width += size.width() + (p > first ? deadSpace_ : 0);
            height = std::max(height, size.height());
        }
        row.top = top;
        row.span = height + 2 * deadSpace_;
        top += row.span;
        contentWidth_ = std::max(contentWidth_, row.width + 2 * deadSpace_);
        rows_.push_back(row);
    }
}

void Viewer::updateScrollBars() {
    const int within = page_ < 0 || rows_.empty() ? 0 : rowPosition();
    const int oldSpan = rows_.empty() ? 0 : currentRow().span;
    relayout();
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const int client = viewport()->height();
    const Row& last = rows_.back();
    steering_ = true;
    v->setPageStep(client);
    // The last page can come to the top of the view, as every other one can.
    v->setRange(0, std::max(last.top + last.span - client, last.top));
    steering_ = false;
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, contentWidth_ - viewport()->width()));
    // The same part of the current page stays in view at the new scale.
    const int span = currentRow().span;
    const int kept = oldSpan > 0 ? int(std::lround(double(within) * span / oldSpan)) : 0;
    setVerticalValue(currentRow().top + std::clamp(kept, 0, std::max(0, span - client)));
}

ViewerScrollBar Viewer::verticalBar() const {
    return ViewerScrollBar(*this, true);
}

ViewerScrollBar Viewer::horizontalBar() const {
    return ViewerScrollBar(*this, false);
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

void Viewer::setMarks(std::vector<PageMark> marks, int current) {
    marks_ = std::move(marks);
    currentMark_ = current;
    viewport()->update();
}

void Viewer::reveal(int pageIndex, const QRectF& rectMm) {
    if (readyPageCount() == 0)
        return;
    noteJump();
    showPage(pageIndex);
    const double s = dotsPerMm();
    const Row& row = currentRow();
    // A third of the view above the place, so what leads to it shows too.
    const int y = row.top + deadSpace_ + int(rectMm.top() * s) - viewport()->height() / 3;
    setVerticalValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    const QRect page = pageRect(page_);
    if (!page.isNull()) {
        const int left = page.left() + int(rectMm.left() * s);
        const int right = page.left() + int(rectMm.right() * s);
        QScrollBar* h = horizontalScrollBar();
        if (left < 0)
            h->setValue(h->value() + left - deadSpace_);
        else if (right > viewport()->width())
            h->setValue(h->value() + std::min(left, right - viewport()->width()) + deadSpace_);
    }
    viewport()->update();
}

int Viewer::rowLeft(const Row& row) const {
    // Narrower than the viewport: centred.
    if (row.width + 2 * deadSpace_ < viewport()->width())
        return (viewport()->width() - row.width) / 2;
    return deadSpace_ - horizontalScrollBar()->value();
}

QRect Viewer::pageRect(int pageIndex) const {
    if (pageIndex < 0 || pageIndex >= std::max(1, readyPageCount()) || rows_.empty())
        return {};
    const Row& row = rows_[size_t(rowOf(pageIndex))];
    const double s = dotsPerMm();
    int x = rowLeft(row);
    for (int p = row.firstPage; p < pageIndex; ++p)
        x += pagePixels(p, s).width() + deadSpace_;
    const int y = row.top + deadSpace_ - verticalScrollBar()->value();
    return QRect(QPoint(x, y), pagePixels(pageIndex, s));
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Viewer::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Over the whole strip: the wheel passes from one page to the next.
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    wheelZoom_ += event->angleDelta().y();
    // One step per notch; a touchpad's small deltas add up to one.
    while (wheelZoom_ >= QWheelEvent::DefaultDeltasPerStep) {
        wheelZoom_ -= QWheelEvent::DefaultDeltasPerStep;
        zoomIn();
    }
    while (wheelZoom_ <= -QWheelEvent::DefaultDeltasPerStep) {
        wheelZoom_ += QWheelEvent::DefaultDeltasPerStep;
        zoomOut();
    }
}

int Viewer::sourcedItemIndexAt(const QPoint& viewportPoint, int& pageIndex) const {
    pageIndex = -1;
    const double s = dotsPerMm();
    for (int p = 0; p < readyPageCount(); ++p) {
        const QRect rect = pageRect(p);
        if (!rect.contains(viewportPoint))
            continue;
        const QPointF mm((viewportPoint.x() - rect.left()) / s,
                         (viewportPoint.y() - rect.top()) / s);
        const std::vector<PageItem>& items = pages_->page(p).items;
        for (size_t i = 0; i < items.size(); ++i) {
            const PageItem& item = items[i];
            if (item.kind == ItemKind::Text && !item.source.isEmpty() && item.rect.contains(mm)) {
                pageIndex = p;
                return int(i);
            }
        }
        return -1;
    }
    return -1;
}

const PageItem* Viewer::sourcedItemAt(const QPoint& viewportPoint, int* pageIndex) const {
    int page = -1;
    const int index = sourcedItemIndexAt(viewportPoint, page);
    if (pageIndex)
        *pageIndex = page;
    return index < 0 ? nullptr : &pages_->page(page).items[size_t(index)];
}

const PageItem* Viewer::selectedItem() const {
    if (selected_ < 0 || selectedPage_ < 0 || selectedPage_ >= readyPageCount())
        return nullptr;
    const std::vector<PageItem>& items = pages_->page(selectedPage_).items;
    return size_t(selected_) < items.size() ? &items[size_t(selected_)] : nullptr;
}

void Viewer::mousePressEvent(QMouseEvent* event) {
    int page = -1;
    const int index = sourcedItemIndexAt(event->position().toPoint(), page);
    if (index != selected_ || page != selectedPage_) {
        selected_ = index;
        selectedPage_ = page;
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

const QImage& Viewer::pageImage(int index, double scale) {
    if (cacheScale_ != scale) {
        cache_.clear();
        cacheScale_ = scale;
    }
    auto found = cache_.find(index);
    if (found != cache_.end())
        return found->second;
    while (cache_.size() >= kCachedPages) {
        // Away goes the page farthest from the current one.
        auto farthest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (std::abs(it->first - page_) > std::abs(farthest->first - page_))
                farthest = it;
        }
        cache_.erase(farthest);
    }
    return cache_.emplace(index, renderPageImage(*pages_, index, scale)).first->second;
}

void Viewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const double s = dotsPerMm();
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    for (const Row& row : rows_) {
        if (row.top + row.span <= top)
            continue;
        if (row.top >= bottom)
            break;
        for (int p = row.firstPage; p < row.firstPage + row.pages; ++p) {
            const QRect rect = pageRect(p);
            painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 60));
            painter.fillRect(rect, pageColor_);
            if (readyPageCount() == 0)
                continue;
            painter.drawImage(rect.topLeft(), pageImage(p, s));
            for (size_t m = 0; m < marks_.size(); ++m) {
                if (marks_[m].page != p)
                    continue;
                const QRectF& mm = marks_[m].rect;
                const QRectF box(rect.left() + mm.left() * s, rect.top() + mm.top() * s,
                                 mm.width() * s, mm.height() * s);
                const bool current = int(m) == currentMark_;
                painter.fillRect(box, current ? kCurrentMarkColour : kMarkColour);
                if (current) {
                    painter.setPen(QPen(kCurrentMarkColour.darker(150), 1.5));
                    painter.drawRect(box);
                }
            }
            if (p == selectedPage_) {
                if (const PageItem* item = selectedItem()) {
                    const QRectF frame(rect.left() + item->rect.left() * s,
                                       rect.top() + item->rect.top() * s, item->rect.width() * s,
                                       item->rect.height() * s);
                    painter.setPen(QPen(QColor(0, 90, 200), 1.5));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(frame.adjusted(-1, -1, 1, 1));
                }
            }
        }
    }
}

bool Viewer::print() {
    Report* const report = report_;
    if (!report || !pages_ || waiting_ || inSlice_)
        return false;
    if (stopped_)
        beginGeneration();
    if (generating_)
        waitFor(INT_MAX);
    if (!pages_ || !pages_->isComplete())
        return false; // stopped again
    return report->printPages(*pages_, page_ + 1);
}

} // namespace report
