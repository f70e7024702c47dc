#include "DeviceDialogs.h"

#include "ReportError.h"

namespace report {

namespace {

// A program without the report's widgets (a batch runner) cannot ask: a device told to ask
// fails with a message instead of silently writing where the user was not asked.
class NoDialogs final : public DeviceDialogs {
public:
    QString saveFileName(QObject*, const QString&, const QString&, const QString&) const override {
        throw ReportError(unavailable());
    }
    PrinterChoice choosePrinter(QPrinter&, int, int, const QString&, QObject*) const override {
        throw ReportError(unavailable());
    }
    std::unique_ptr<PrintProgress> printProgress(const QString&, int, QObject*) const override {
        return nullptr;
    }

private:
    static QString unavailable() {
        return QStringLiteral(
            "Este programa não mostra as janelas de impressão do relatório; desligue-as para "
            "imprimir ou gravar o arquivo sem perguntar.");
    }
};

std::unique_ptr<DeviceDialogs>& installed() {
    static std::unique_ptr<DeviceDialogs> dialogs = std::make_unique<NoDialogs>();
    return dialogs;
}

} // namespace

PrintProgress::~PrintProgress() = default;

DeviceDialogs::~DeviceDialogs() = default;

std::unique_ptr<DeviceDialogs> installDeviceDialogs(std::unique_ptr<DeviceDialogs> dialogs) {
    std::unique_ptr<DeviceDialogs> replaced = std::move(installed());
    installed() = dialogs ? std::move(dialogs) : std::make_unique<NoDialogs>();
    return replaced;
}

const DeviceDialogs& deviceDialogs() {
    return *installed();
}

} // namespace report
