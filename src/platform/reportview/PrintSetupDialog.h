#pragma once

#include "report/OutputFiles.h"

#include <QPrintDialog>
#include <QString>

class QGroupBox;
class QLineEdit;

namespace report {

// The report's print dialog: Qt's print dialog, whose texts follow Qt's installed translations,
// with the file it prints to (PDF) proposed as Report.pdf in the user's documents folder until
// the user picks another; and, when offered, a report archive as output instead of the printer
// or the PDF file.
class PrintSetupDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit PrintSetupDialog(QPrinter* printer, QWidget* parent = nullptr);
    ~PrintSetupDialog() override;

    // Shows the report archive choice, off, with this file proposed.
    void offerArchive(const QString& fileName);
    bool archiveChosen() const;
    QString archiveFileName() const;
    // What the PDF file box holds.
    QString pdfFileName() const;

    void accept() override;

private:
    void browseArchive();

    QLineEdit* pdfFile_ = nullptr;
    QGroupBox* archive_ = nullptr;
    QLineEdit* archiveFile_ = nullptr;
};

} // namespace report
