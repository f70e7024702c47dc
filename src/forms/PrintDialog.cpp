#include "forms/PrintDialog.h"

#include <QPrintDialog>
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
    QPrintDialog dialog(&printer(), parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(options_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace forms
