/*
 * Holds the bands and groups, runs a generation whole or step by step, and sends the pages to a
 * device. generate() is beginGeneration() followed by generateStep() until that returns false; a
 * run that completes puts its set into pages_. Three flags steer this: generating_ bars a second
 * run, stepping_ tells that the engine is on the call stack, and stopRequested_ carries a stop
 * asked for during a step to the point where the engine can be destroyed.
 */
#include "Report.h"

#include "DeviceRegistry.h"
#include "Devices.h"
#include "LayoutEngine.h"
#include "ReportError.h"

#include <QPrinter>
#include <QScopedValueRollback>

namespace report {

Report::Report(QObject* parent)
    : QObject(parent)
    , title_(BandKind::Title)
    , pageHeader_(BandKind::PageHeader)
    , detail_(BandKind::Detail)
    , pageFooter_(BandKind::PageFooter)
    , summary_(BandKind::Summary) {}

Report::~Report() = default;

Group& Report::addGroup(const QString& name, const QString& breakField) {
    // Groups are held by pointer, so the reference returned stays valid when the vector grows.
    groups_.push_back(std::make_unique<Group>(name, breakField));
    return *groups_.back();
}

// Group headers go from the outermost in and footers from the innermost out: with B inside A, the
// order is title, page header, A header, B header, detail, B footer, A footer, page footer,
// summary.
std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all{&title_, &pageHeader_};
    for (const auto& group : groups_)
        all.push_back(&group->header());
    all.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        all.push_back(&(*it)->footer());
    all.push_back(&pageFooter_);
    all.push_back(&summary_);
    return all;
}

std::vector<Band*> Report::bands() {
    std::vector<Band*> all;
    // as_const picks the const overload; without it this function would call itself without end.
    for (const Band* band : std::as_const(*this).bands())
        all.push_back(const_cast<Band*>(band)); // the bands are this report's own members
    return all;
}

Element* Report::findElement(const QString& name) const {
    for (const Band* band : bands()) {
        if (Element* element = band->findElement(name))
            return element;
    }
    return nullptr;
}

Band* Report::findBand(const QString& name) {
    for (Band* band : bands()) {
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
    }
    return nullptr;
}

Group* Report::findGroup(const QString& name) {
    for (const auto& group : groups_) {
        if (group->name().compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    }
    return nullptr;
}

QPrinter& Report::printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void Report::fireBeforePrint() {
    if (beforePrint_)
        beforePrint_(*this);
}

void Report::notifyPage(int pageCount) {
    Q_EMIT pageGenerated(pageCount);
}

std::shared_ptr<const PageSet> Report::generate(PageRetention retention) {
    beginGeneration(retention);
    while (generateStep()) {
    }
    return pages_;
}

std::shared_ptr<const PageSet> Report::beginGeneration(PageRetention retention) {
    // Events of a run may pump messages (the viewer's progress); a second run inside the
    // first would reuse its pipelines' positions and sums.
    if (generating_)
        throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    generating_ = true;
    stopRequested_ = false;
    Q_EMIT generationStarted();
    try {
        // While this is set, stopGeneration() leaves engine_ alone, as its code is still running;
        // the rollback restores the flag on a throw too.
        const QScopedValueRollback stepping(stepping_, true);
        engine_ = std::make_unique<LayoutEngine>(*this);
        return engine_->start(retention);
    } catch (...) {
        engine_.reset();
        generating_ = false;
        throw;
    }
}

bool Report::generateStep() {
    if (!engine_)
        return false;
    if (stopRequested_) { // asked for while the generation began
        engine_.reset();
        generating_ = false;
        return false;
    }
    if (stepping_)
        throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    bool more = false;
    try {
        const QScopedValueRollback stepping(stepping_, true);
        more = engine_->step();
    } catch (...) {
        engine_.reset();
        generating_ = false;
        throw;
    }
    if (stopRequested_) { // asked for while the step ran
        engine_.reset();
        generating_ = false;
        // A stopped run returns false like a finished one, but leaves pages_ as it was and does
        // not emit generationFinished.
        return false;
    }
    if (more)
        return true;
    pages_ = engine_->pageSet();
    // The run is closed before the signal, so a slot may begin the next generation at once.
    engine_.reset();
    generating_ = false;
    Q_EMIT generationFinished(pages_->pageCount());
    return false;
}

void Report::stopGeneration() {
    if (!engine_ || stopRequested_)
        return;
    // Set before the handler is called, so a handler that calls stopGeneration() again returns at
    // the check above.
    stopRequested_ = true;
    if (cancelHandler_)
        cancelHandler_();
    // A step in progress finishes first; the engine goes when it returns.
    if (!stepping_) {
        engine_.reset();
        generating_ = false;
    }
}

bool Report::print() {
    if (const DeviceRun* run = registeredDevice(deviceType_))
        return (*run)(*this);
    std::unique_ptr<Device> device = createPrintDevice(*this);
    // The device is set up before anything is laid out, so cancelling here costs no generation.
    if (!device->setUp())
        return false;
    return device->output(*generate(device->pageRetention()));
}

bool Report::printPages(const PageSet& pages, int currentPage) {
    PrinterDevice device(printer(), showPrintDialog_, showCancelDialog_, dialogParent_);
    // Both numbers must be known before setUp(), which shows the dialog that offers them.
    device.setKnownPageCount(pages.pageCount());
    device.setCurrentPage(currentPage);
    if (!device.setUp())
        return false;
    return device.output(pages);
}

} // namespace report
