#include "Devices.h"

#include "PageRenderer.h"
#include "PageSetup.h"
#include "Report.h"
#include "ReportError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"
#include "io/WriteTarget.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace report {

namespace {

QPageLayout pageLayoutFor(const QSizeF& pageMm) {
    const bool landscape = pageMm.width() > pageMm.height();
    const QSizeF upright = landscape ? pageMm.transposed() : pageMm;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Pages to draw, 0-based, from a 1-based range where 0 means "from the start/to the end".
std::pair<int, int> pageRange(const PageSet& pages, int from, int to) {
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, pages.pageCount()) - 1 : pages.pageCount() - 1;
    return {first, last};
}

} // namespace

Device::~Device() = default;

PdfFileDevice::PdfFileDevice(QString fileName, bool showDialog, QWidget* dialogParent)
    : fileName_(std::move(fileName))
    , showDialog_(showDialog)
    , parent_(dialogParent) {}

bool PdfFileDevice::setUp() {
    if (showDialog_) {
        const QString chosen = QFileDialog::getSaveFileName(
            parent_, QStringLiteral("Salvar como PDF"), fileName_, QStringLiteral("PDF (*.pdf)"));
        if (chosen.isEmpty())
            return false;
        fileName_ = chosen;
    }
    if (fileName_.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo PDF do relatório."));
    // A target that cannot be replaced (a folder, a device, a FIFO) is refused before the
    // report reads its data.
    try {
        io::resolveWriteTarget(fileName_);
    } catch (const io::FileWriteError& e) {
        throw ReportError(e.message());
    }
    return true;
}

bool PdfFileDevice::output(const PageSet& pages) {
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
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setTitle(pages.jobName());
    writer.setCreator(QStringLiteral("Kavro"));
    QSizeF currentSize = pages.page(0).size;
    writer.setPageLayout(pageLayoutFor(currentSize));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName_));
    }
    PageRenderer renderer(pages, painter, writer.resolution() / kMmPerInch);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0) {
            if (pages.page(i).size != currentSize) {
                currentSize = pages.page(i).size;
                writer.setPageLayout(pageLayoutFor(currentSize));
            }
            writer.newPage();
        }
        renderer.draw(i);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName_));
}

PrinterDevice::PrinterDevice(QPrinter& printer, bool showPrintDialog, bool showCancelDialog,
                             QWidget* dialogParent)
    : printer_(printer)
    , showPrintDialog_(showPrintDialog)
    , showCancelDialog_(showCancelDialog)
    , parent_(dialogParent) {}

bool PrinterDevice::setUp() {
    if (!showPrintDialog_)
        return true;
    QPrintDialog dialog(&printer_, parent_);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setMinMax(1, knownPageCount_ > 0 ? knownPageCount_ : 9999);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterDevice::output(const PageSet& pages) {
    if (pages.pageCount() == 0)
        return true;
    int from = 0;
    int to = 0;
    if (printer_.printRange() == QPrinter::PageRange) {
        from = printer_.fromPage();
        to = printer_.toPage();
    }
    const auto [first, last] = pageRange(pages, from, to);
    if (first > last)
        return true;

    printer_.setDocName(pages.jobName());
    printer_.setFullPage(true);
    QSizeF currentSize = pages.page(first).size;
    printer_.setPageLayout(pageLayoutFor(currentSize));
    QPainter painter;
    if (!painter.begin(&printer_))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));

    std::unique_ptr<QProgressDialog> progress;
    if (showCancelDialog_) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."),
                                                     QStringLiteral("Cancelar"), 0,
                                                     last - first + 1, parent_);
        progress->setWindowTitle(pages.jobName());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    PageRenderer renderer(pages, painter, printer_.resolution() / kMmPerInch);
    for (int i = first; i <= last; ++i) {
        if (progress) {
            progress->setLabelText(QStringLiteral("Imprimindo página %1 de %2")
                                       .arg(i - first + 1)
                                       .arg(last - first + 1));
            if (progress->wasCanceled()) {
                printer_.abort();
                painter.end();
                return false;
            }
        }
        if (i > first) {
            if (pages.page(i).size != currentSize) {
                currentSize = pages.page(i).size;
                printer_.setPageLayout(pageLayoutFor(currentSize));
            }
            printer_.newPage();
        }
        renderer.draw(i);
        if (progress)
            progress->setValue(i - first + 1);
    }
    painter.end();
    return true;
}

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
    throw ReportError(QStringLiteral("Dispositivo de relatório desconhecido: %1.").arg(type));
}

} // namespace report
