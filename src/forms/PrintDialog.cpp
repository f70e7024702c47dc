#include "forms/PrintDialog.h"

#include "reportview/PrintSetupDialog.h"

#include <QPrinter>

namespace forms {

PrintDialog::PrintDialog(QObject* parent)
    : QObject(parent) {}

PrintDialog::~PrintDialog() = default;

QPrinter& PrintDialog::printer() {
    // Made on first use: finding the printers can take a while on some systems.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool PrintDialog::execute(QWidget* parent) {
    // The report engine's dialog: Qt's, in the language of Qt's installed texts, printing to
    // Report.pdf in the documents folder until the user picks another file.
    report::PrintSetupDialog dialog(&printer(), parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(options_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace forms
