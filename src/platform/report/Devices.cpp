/*
 * Sends a page set to a PDF file, a report archive or a printer, chosen by the report's device
 * type. A device works in two steps: setUp asks the user where wanted and settles the target, then
 * output writes the pages there. setUp has to come first, because the chosen file name, or the
 * archive picked instead of the printer, is kept in the device for output. Both return false when
 * the user cancels, while failures raised here are thrown as ReportError.
 */
#include "Devices.h"

#include "DeviceDialogs.h"
#include "OutputFiles.h"
#include "PageRenderer.h"
#include "PageSetup.h"
#include "PagesPdf.h"
#include "Report.h"
#include "ReportArchive.h"
#include "ReportError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"
#include "io/WriteTarget.h"

#include <QPainter>
#include <QPrinter>

namespace report {

namespace {

// Pages to draw, 0-based, from a 1-based range where 0 means "from the start/to the end".
std::pair<int, int> pageRange(const PageSet& pages, int from, int to) {
    // For 5 pages, 2 to 9 gives {1, 4}. A start past the end gives first > last, as 7 to 9 gives
    // {6, 4}, which the caller takes as nothing to print.
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, pages.pageCount()) - 1 : pages.pageCount() - 1;
    return {first, last};
}

} // namespace

Device::~Device() = default;

PdfFileDevice::PdfFileDevice(QString fileName, bool showDialog, QObject* dialogParent)
    : fileName_(std::move(fileName))
    , showDialog_(showDialog)
    , parent_(dialogParent) {}

bool PdfFileDevice::setUp() {
    if (showDialog_) {
        const QString chosen = deviceDialogs().saveFileName(
            parent_, QStringLiteral("Salvar como PDF"), fileName_, QStringLiteral("PDF (*.pdf)"));
        if (chosen.isEmpty())
            return false;
        // Replaces the proposed name, so the checks below and output work on the user's choice.
        fileName_ = chosen;
    }
    if (fileName_.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo PDF do relatório."));
    // A target that cannot be replaced (a folder, a device, a FIFO) is refused before the
    // report reads its data.
    try {
        // The result is not used; the call is made for the exception it throws on an unusable
        // target.
        io::resolveWriteTarget(fileName_);
    } catch (const io::FileWriteError& e) {
        throw ReportError(e.message());
    }
    return true;
}

bool PdfFileDevice::output(const PageSet& pages) {
    // An empty page set counts as success and leaves an existing file untouched.
    if (pages.pageCount() == 0)
        return true;
    try {
        // Rendered into a temporary file that replaces the target only once complete, so a
        // failed or killed run leaves the earlier file as it was.
        io::SafeFileWriter file(fileName_);
        render(pages, file.device());
        file.commit();
    } catch (const io::FileWriteError& e) {
        throw ReportError(e.message());
    }
    return true;
}

void PdfFileDevice::render(const PageSet& pages, QIODevice& out) const {
    renderPagesPdf(pages, out, fileName_);
}

ArchiveFileDevice::ArchiveFileDevice(QString fileName, bool showDialog, QObject* dialogParent)
    : fileName_(std::move(fileName))
    , showDialog_(showDialog)
    , parent_(dialogParent) {}

bool ArchiveFileDevice::setUp() {
    if (showDialog_) {
        const QString chosen =
            deviceDialogs().saveFileName(parent_, QStringLiteral("Salvar arquivo de relatório"),
                                         fileName_, QStringLiteral("Arquivo de relatório (*.raf)"));
        if (chosen.isEmpty())
            return false;
        fileName_ = chosen;
    }
    if (fileName_.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo de relatório."));
    // A target that cannot be replaced (a folder, a device) is refused before the report runs.
    try {
        io::resolveWriteTarget(fileName_);
    } catch (const io::FileWriteError& error) {
        throw ReportError(error.message());
    }
    return true;
}

bool ArchiveFileDevice::output(const PageSet& pages) {
    // Unlike the PDF device, this one hands an empty page set on to be saved as well.
    ReportArchive::save(pages, fileName_);
    return true;
}

// Keeps a reference to the printer, which must outlive the device.
PrinterDevice::PrinterDevice(QPrinter& printer, bool showPrintDialog, bool showCancelDialog,
                             QObject* dialogParent)
    : printer_(printer)
    , showPrintDialog_(showPrintDialog)
    , showCancelDialog_(showCancelDialog)
    , parent_(dialogParent) {}

bool PrinterDevice::setUp() {
    // Forgets the archive of an earlier run, which would otherwise divert this one from the
    // printer.
    archiveFile_.clear();
    if (!showPrintDialog_)
        return true;
    // While the page count is not known, 9999 serves as the upper limit of the range offered.
    const PrinterChoice choice =
        deviceDialogs().choosePrinter(printer_, knownPageCount_ > 0 ? knownPageCount_ : 9999,
                                      currentPage_, defaultArchiveFileName(), parent_);
    if (!choice.accepted)
        return false;
    archiveFile_ = choice.archiveFile;
    return true;
}

bool PrinterDevice::output(const PageSet& pages) {
    // The archive takes the whole page set; the printer's page range is not applied to it.
    if (!archiveFile_.isEmpty()) {
        ReportArchive::save(pages, archiveFile_);
        return true;
    }
    if (pages.pageCount() == 0)
        return true;
    int from = 0;
    int to = 0;
    // Both ends stay 0, meaning all pages, unless a range or a known current page is chosen.
    // Current page 3 gives 3 to 3, which is index 2 alone.
    if (printer_.printRange() == QPrinter::PageRange) {
        from = printer_.fromPage();
        to = printer_.toPage();
    } else if (printer_.printRange() == QPrinter::CurrentPage && currentPage_ > 0) {
        from = currentPage_;
        to = currentPage_;
    }
    const auto [first, last] = pageRange(pages, from, to);
    if (first > last)
        return true;

    printer_.setDocName(pages.jobName());
    printer_.setFullPage(true);
    QSizeF currentSize = pages.page(first).size;
    // Set before the painter begins, since begin opens the first page with the layout in force.
    printer_.setPageLayout(pageLayoutFor(currentSize));
    QPainter painter;
    if (!painter.begin(&printer_))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));

    std::unique_ptr<PrintProgress> progress;
    // May stay null even when asked for, as without installed dialogs, so the loop tests it before
    // each use.
    if (showCancelDialog_)
        progress = deviceDialogs().printProgress(pages.jobName(), last - first + 1, parent_);
    // Dots per millimetre: at 600 dpi about 23.6.
    PageRenderer renderer(pages, painter, printer_.resolution() / kMmPerInch);
    for (int i = first; i <= last; ++i) {
        // Numbers count within the printed range: for pages 4 to 6, page 4 is shown as 1 of 3.
        if (progress && !progress->beginPage(i - first + 1, last - first + 1)) {
            printer_.abort();
            painter.end();
            return false;
        }
        if (i > first) {
            // A changed size must be set before newPage, because a layout takes effect on the page
            // started next. The first page needs neither step, as begin has already opened it.
            if (pages.page(i).size != currentSize) {
                currentSize = pages.page(i).size;
                printer_.setPageLayout(pageLayoutFor(currentSize));
            }
            printer_.newPage();
        }
        renderer.draw(i);
        if (progress)
            progress->pageDone(i - first + 1);
    }
    painter.end();
    return true;
}

// Type names are compared without regard to case. For the two file devices, the report's print
// dialog setting decides whether the save dialog appears.
std::unique_ptr<Device> createPrintDevice(Report& report) {
    const QString& type = report.deviceType();
    if (type.compare(kDevicePrinter, Qt::CaseInsensitive) == 0) {
        return std::make_unique<PrinterDevice>(report.printer(), report.showsPrintDialog(),
                                               report.showsCancelDialog(), report.dialogParent());
    }
    if (type.compare(kDevicePdfFile, Qt::CaseInsensitive) == 0) {
        return std::make_unique<PdfFileDevice>(report.outputFileName(), report.showsPrintDialog(),
                                               report.dialogParent());
    }
    if (type.compare(kDeviceArchiveFile, Qt::CaseInsensitive) == 0) {
        return std::make_unique<ArchiveFileDevice>(
            report.outputFileName(), report.showsPrintDialog(), report.dialogParent());
    }
    throw ReportError(QStringLiteral("Dispositivo de relatório desconhecido: %1.").arg(type));
}

} // namespace report
