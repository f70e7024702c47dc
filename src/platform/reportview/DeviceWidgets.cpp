/*
 * Puts up the Qt dialogs for choosing a file, choosing a printer and following a print job. The
 * first two block until the user answers, while the progress is handed over as an object the
 * caller owns, whose dialog goes when it is destroyed.
 */
#include "DeviceWidgets.h"

#include "PrintSetupDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProgressDialog>

namespace report {

namespace {

// Null, or a parent that is not a widget, gives null, and the dialog then opens without a parent.
QWidget* asWidget(QObject* parent) {
    return qobject_cast<QWidget*>(parent);
}

class ProgressDialog final : public PrintProgress {
public:
    ProgressDialog(const QString& jobName, int pageCount, QWidget* parent)
        : dialog_(QCoreApplication::translate("report::DeviceWidgets", "Imprimindo..."),
                  QCoreApplication::translate("report::DeviceWidgets", "Cancelar"), 0, pageCount,
                  parent) {
        dialog_.setWindowTitle(jobName);
        // For a modal progress dialog setValue() also processes events, which is how a click on
        // the cancel button gets noticed between pages.
        dialog_.setWindowModality(Qt::ApplicationModal);
        // Shows the dialog without Qt's usual delay for short jobs.
        dialog_.setMinimumDuration(0);
        dialog_.setValue(0);
    }

    bool beginPage(int number, int total) override {
        dialog_.setLabelText(
            QCoreApplication::translate("report::DeviceWidgets", "Imprimindo página %1 de %2")
                .arg(number)
                .arg(total));
        // False once the user has cancelled.
        return !dialog_.wasCanceled();
    }

    void pageDone(int done) override { dialog_.setValue(done); }

private:
    QProgressDialog dialog_;
};

} // namespace

QString DeviceWidgets::saveFileName(QObject* parent, const QString& title, const QString& proposed,
                                    const QString& filter) const {
    return QFileDialog::getSaveFileName(asWidget(parent), title, proposed, filter);
}

// Pages are numbered from 1, and a current page of 0 or less turns the current page choice off.
PrinterChoice DeviceWidgets::choosePrinter(QPrinter& printer, int pageCount, int currentPage,
                                           const QString& archiveFile, QObject* parent) const {
    PrintSetupDialog dialog(&printer, asWidget(parent));
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Qt's own "current page" choice ("Página atual").
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    dialog.setMinMax(1, pageCount);
    dialog.offerArchive(archiveFile);
    PrinterChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // The archive box can be ticked in a dialog that was then dismissed, so acceptance is checked
    // as well.
    if (choice.accepted && dialog.archiveChosen())
        choice.archiveFile = dialog.archiveFileName();
    return choice;
}

std::unique_ptr<PrintProgress> DeviceWidgets::printProgress(const QString& jobName, int pageCount,
                                                            QObject* parent) const {
    return std::make_unique<ProgressDialog>(jobName, pageCount, asWidget(parent));
}

} // namespace report
