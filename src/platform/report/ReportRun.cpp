// Running a report is the top of the engine: it lays the report out through the layout engine
// and sends the pages to the devices, both of which read the design (Report.cpp) below. The
// report is made and destroyed here, where the layout engine it holds while it runs is known.
#include "DeviceRegistry.h"
#include "Devices.h"
#include "LayoutEngine.h"
#include "Report.h"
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
        return false;
    }
    if (more)
        return true;
    pages_ = engine_->pageSet();
    engine_.reset();
    generating_ = false;
    Q_EMIT generationFinished(pages_->pageCount());
    return false;
}

void Report::stopGeneration() {
    if (!engine_ || stopRequested_)
        return;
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
    if (!device->setUp())
        return false;
    return device->output(*generate(device->pageRetention()));
}

bool Report::printPages(const PageSet& pages, int currentPage) {
    PrinterDevice device(printer(), showPrintDialog_, showCancelDialog_, dialogParent_);
    device.setKnownPageCount(pages.pageCount());
    device.setCurrentPage(currentPage);
    if (!device.setUp())
        return false;
    return device.output(pages);
}

} // namespace report
