#include "Viewer.h"

#include "Devices.h"
#include "PageRenderer.h"
#include "PageSetup.h"
#include "Report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <climits>
#include <cmath>

namespace report {

namespace {
constexpr int kScrollIncrement = 16;
// Layout work done between two looks at the event queue: short enough for typing and paging
// to feel immediate.
constexpr int kSliceMs = 25;
} // namespace

ViewerScrollBar::ViewerScrollBar(QScrollBar& bar, bool vertical)
    : bar_(&bar)
    , vertical_(vertical) {}

int ViewerScrollBar::position() const {
    return bar_->value();
}

void ViewerScrollBar::setPosition(int position) const {
    bar_->setValue(position); // clamped by the bar to [0, range - client]
}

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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    slices_ = new QTimer(this);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &Viewer::backgroundSlice);
}

Viewer::~Viewer() {
    // Quietly: whoever listens to the status may be going away too.
    if (generating_) {
        generating_ = false;
        if (Report* report = report_)
            report->stopGeneration();
    }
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
        if (auto generated = report->pages())
            setPages(std::move(generated));
    }
}

void Viewer::generate() {
    Report* const report = report_;
    if (!report)
        return;
    stopGeneration();
    const auto progress = connect(report, &Report::pageGenerated, this, [this](int count) {
        setStatus(QStringLiteral("Gerando página %1...").arg(count));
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
    cachePage_ = -1;
    page_ = -1;
    showPage(0);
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
    cachePage_ = -1;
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

int Viewer::pageCount() {
    if (generating_ && !waiting_ && !inSlice_)
        waitFor(INT_MAX);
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
    if (readyPageCount() != ready && !waiting_)
        pageStatus(); // the first page may only now be there to show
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
    cachePage_ = -1;
    viewport()->update();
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
        const QString progress =
            target_ == INT_MAX ? QStringLiteral("Gerando página %1...").arg(readyPageCount() + 1)
                               : QStringLiteral("Gerando página %1 (aguardando a página %2)...")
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
    page_ = index;
    updateScrollBars();
    viewport()->update();
    pageStatus();
    if (changed)
        Q_EMIT pageChanged();
}

void Viewer::pageStatus() {
    const int count = readyPageCount();
    if (count == 0)
        setStatus(QStringLiteral("Nenhuma página"));
    else if (pages_->isComplete())
        setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(count));
    else if (stopped_)
        setStatus(QStringLiteral("Página %1 de ? - geração interrompida").arg(page_ + 1));
    else
        setStatus(QStringLiteral("Página %1 de ?").arg(page_ + 1));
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
    showPage(INT_MAX);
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

QSizeF Viewer::currentPageMm() const {
    if (readyPageCount() > 0 && page_ >= 0)
        return pages_->page(page_).size;
    if (const Report* report = report_)
        return report->pageSetup().pageSize();
    return QSizeF(210, 297);
}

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

void Viewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const double s = dotsPerMm();
    const QSizeF pageMm = currentPageMm();
    const QSize pagePx(int(std::ceil(pageMm.width() * s)), int(std::ceil(pageMm.height() * s)));
    int x = deadSpace_ - horizontalScrollBar()->value();
    // Narrower than the viewport: centred.
    if (pagePx.width() + 2 * deadSpace_ < viewport()->width())
        x = (viewport()->width() - pagePx.width()) / 2;
    const int y = deadSpace_ - verticalScrollBar()->value();
    const QRect pageRect(QPoint(x, y), pagePx);
    painter.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(pageRect, pageColor_);
    if (readyPageCount() == 0 || page_ < 0)
        return;
    if (cachePage_ != page_ || cacheScale_ != s) {
        cache_ = renderPageImage(*pages_, page_, s);
        cachePage_ = page_;
        cacheScale_ = s;
    }
    painter.drawImage(pageRect.topLeft(), cache_);
}

bool Viewer::print() {
    Report* const report = report_;
    if (!report || !pages_ || waiting_)
        return false;
    if (inSlice_)
        return false;
    if (stopped_)
        beginGeneration();
    if (generating_)
        waitFor(INT_MAX);
    if (!pages_ || !pages_->isComplete())
        return false; // stopped again
    return report->printPages(*pages_);
}

} // namespace report
