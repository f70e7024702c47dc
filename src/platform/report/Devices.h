#pragma once

#include "PageModel.h"

#include <QPointer>
#include <QString>
#include <memory>

class QIODevice;
class QPrinter;
class QObject;

namespace report {

class Report;

// Where generated pages go. Setting up (the dialogs the user answers before the report runs)
// is apart from drawing, so a report can be cancelled before its data is read.
class Device {
public:
    virtual ~Device();
    // False when the user cancelled.
    virtual bool setUp() = 0;
    // Draws the pages; false when the user cancelled while they were drawn.
    virtual bool output(const PageSet& pages) = 0;
    // How the pages it draws are best kept while the report is laid out: a device that draws
    // each page once, in order, needs only compact records of them.
    virtual PageRetention pageRetention() const { return PageRetention::Whole; }
};

// Writes a PDF file (fonts embedded as subsets) through a temporary file that replaces the
// target only when complete; every write error is raised. With its dialog on, the user first
// confirms or changes the file name.
class PdfFileDevice final : public Device {
public:
    PdfFileDevice(QString fileName, bool showDialog, QObject* dialogParent = nullptr);

    const QString& fileName() const { return fileName_; }
    bool setUp() override;
    bool output(const PageSet& pages) override;
    PageRetention pageRetention() const override { return PageRetention::Compact; }

private:
    void render(const PageSet& pages, QIODevice& out) const;

    QString fileName_;
    bool showDialog_;
    QPointer<QObject> parent_;
};

// Saves the pages as a report archive. With its dialog on, the user first confirms or changes
// the file name.
class ArchiveFileDevice final : public Device {
public:
    ArchiveFileDevice(QString fileName, bool showDialog, QObject* dialogParent = nullptr);

    const QString& fileName() const { return fileName_; }
    bool setUp() override;
    bool output(const PageSet& pages) override;

private:
    QString fileName_;
    bool showDialog_;
    QPointer<QObject> parent_;
};

// Prints on a QPrinter: the print dialog first (printer, page range, copies, print to a PDF
// file or save to a report archive), then a cancel dialog with the progress while the pages go
// out.
class PrinterDevice final : public Device {
public:
    PrinterDevice(QPrinter& printer, bool showPrintDialog, bool showCancelDialog,
                  QObject* dialogParent = nullptr);

    // The page count the print dialog offers as range, when already known.
    void setKnownPageCount(int count) { knownPageCount_ = count; }
    // The page the user looks at (1-based), offered as the range "current page"; 0 for none.
    void setCurrentPage(int page) { currentPage_ = page; }
    bool setUp() override;
    bool output(const PageSet& pages) override;
    // An archive keeps the pages whole; the printer draws them once, in order.
    PageRetention pageRetention() const override {
        return archiveFile_.isEmpty() ? PageRetention::Compact : PageRetention::Whole;
    }

    // The report archive the user chose in the print dialog instead of printing; empty when the
    // pages go to the printer.
    const QString& archiveFileName() const { return archiveFile_; }

private:
    QPrinter& printer_;
    QString archiveFile_;
    bool showPrintDialog_;
    bool showCancelDialog_;
    int knownPageCount_ = 0;
    int currentPage_ = 0;
    QPointer<QObject> parent_;
};

// The device named by the report's device type: "Printer", "PDFFile" or "ArchiveFile". Throws
// ReportError for any other name (the registered devices, such as "Screen", run apart).
std::unique_ptr<Device> createPrintDevice(Report& report);

} // namespace report
