#pragma once

#include <QString>
#include <memory>

class QObject;
class QPrinter;

namespace report {

// The cancel dialog of a printout while its pages go out.
class PrintProgress {
public:
    virtual ~PrintProgress();
    // Shows that page `number` of `total` goes out next; false when the user cancelled.
    virtual bool beginPage(int number, int total) = 0;
    virtual void pageDone(int done) = 0;
};

// What the user chose in the print dialog.
struct PrinterChoice {
    bool accepted = false;
    // The report archive chosen instead of the printer; empty when the pages go to the printer.
    QString archiveFile;
};

// The questions the devices ask the user before and while they draw. The engine draws no
// widgets: the report's widgets library installs the dialogs when it is loaded. Without them a
// device that is told to ask fails with a ReportError, and a printout shows no progress.
class DeviceDialogs {
public:
    virtual ~DeviceDialogs();
    // The file to write, starting from `proposed`; empty when the user cancelled.
    virtual QString saveFileName(QObject* parent, const QString& title, const QString& proposed,
                                 const QString& filter) const = 0;
    // The print dialog: printer, page range (1 to `pageCount`, or the page the user looks at,
    // `currentPage`, when not 0), copies, print to a PDF file, or a report archive (proposed as
    // `archiveFile`) instead of the printer.
    virtual PrinterChoice choosePrinter(QPrinter& printer, int pageCount, int currentPage,
                                        const QString& archiveFile, QObject* parent) const = 0;
    virtual std::unique_ptr<PrintProgress> printProgress(const QString& jobName, int pageCount,
                                                         QObject* parent) const = 0;
};

// Replaces the dialogs the devices use (null: none) and gives back the ones replaced.
std::unique_ptr<DeviceDialogs> installDeviceDialogs(std::unique_ptr<DeviceDialogs> dialogs);
const DeviceDialogs& deviceDialogs();

} // namespace report
