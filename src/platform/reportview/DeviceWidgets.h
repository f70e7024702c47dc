#pragma once

#include "report/DeviceDialogs.h"

namespace report {

// The devices' questions as Qt dialogs: a file dialog for the file to write, the report's print
// dialog (PrintSetupDialog), and a modal cancel dialog with the page going out.
class DeviceWidgets final : public DeviceDialogs {
public:
    QString saveFileName(QObject* parent, const QString& title, const QString& proposed,
                         const QString& filter) const override;
    PrinterChoice choosePrinter(QPrinter& printer, int pageCount, int currentPage,
                                const QString& archiveFile, QObject* parent) const override;
    std::unique_ptr<PrintProgress> printProgress(const QString& jobName, int pageCount,
                                                 QObject* parent) const override;
};

} // namespace report
