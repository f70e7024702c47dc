#pragma once

#include <QAbstractPrintDialog>
#include <QObject>
#include <memory>

class QPrinter;
class QWidget;

namespace forms {

// A print dialog component: it keeps its options and the printer whose settings the user
// chooses, and shows the standard print dialog on execute(). The settings stay in printer()
// from one showing to the next.
class PrintDialog : public QObject {
    Q_OBJECT
public:
    explicit PrintDialog(QObject* parent = nullptr);
    ~PrintDialog() override;

    QAbstractPrintDialog::PrintDialogOptions options() const { return options_; }
    void setOptions(QAbstractPrintDialog::PrintDialogOptions options) { options_ = options; }

    QPrinter& printer();

    // Shows the dialog modally over `parent`; true when the user accepted it.
    bool execute(QWidget* parent);

private:
    QAbstractPrintDialog::PrintDialogOptions options_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace forms
