#pragma once

#include "PageModel.h"

#include <QPointer>
#include <QString>
#include <memory>

class QIODevice;
class QPrinter;
class QWidget;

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
};

// Writes a PDF file (fonts embedded as subsets) through a temporary file that replaces the
// target only when complete; every write error is raised. With its dialog on, the user first
// confirms or changes the file name.
class PdfFileDevice final : public Device {
public:
    PdfFileDevice(QString fileName, bool showDialog, QWidget* dialogParent = nullptr);

    const QString& fileName() const { return fileName_; }
    bool setUp() override;
    bool output(const PageSet& pages) override;

private:
    void render(const PageSet& pages, QIODevice& out) const;

    QString fileName_;
    bool showDialog_;
    QPointer<QWidget> parent_;
};

// Prints on a QPrinter: the print dialog first (printer, page range, copies, print to file),
// then a cancel dialog with the progress while the pages go out.
class PrinterDevice final : public Device {
public:
    PrinterDevice(QPrinter& printer, bool showPrintDialog, bool showCancelDialog,
                  QWidget* dialogParent = nullptr);

    // The page count the print dialog offers as range, when already known.
    void setKnownPageCount(int count) { knownPageCount_ = count; }
    bool setUp() override;
    bool output(const PageSet& pages) override;

private:
    QPrinter& printer_;
    bool showPrintDialog_;
    bool showCancelDialog_;
    int knownPageCount_ = 0;
    QPointer<QWidget> parent_;
};

// The device named by the report's device type: "Printer" or "PDFFile". Throws ReportError for
// any other name ("Screen" is the viewer's).
std::unique_ptr<Device> createPrintDevice(Report& report);

} // namespace report
