#include "PrintSetupDialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QToolButton>

namespace report {

PrintSetupDialog::PrintSetupDialog(QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent) {
    // Qt proposes print.pdf in the working folder; the report's file goes to the documents
    // folder unless the printer already holds a file the user chose.
    pdfFile_ = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (pdfFile_ && printer && printer->outputFileName().isEmpty())
        pdfFile_->setText(QDir::toNativeSeparators(defaultPdfFileName()));
}

PrintSetupDialog::~PrintSetupDialog() = default;

void PrintSetupDialog::offerArchive(const QString& fileName) {
    if (!archive_) {
        archive_ = new QGroupBox(tr("Arquivo de relatório"), this);
        archive_->setObjectName(QStringLiteral("archiveOutput"));
        archive_->setCheckable(true);
        archive_->setChecked(false);
        archive_->setToolTip(
            tr("Grava as páginas num arquivo que a visualização abre e imprime depois, iguais."));
        auto* row = new QHBoxLayout(archive_);
        auto* label = new QLabel(tr("Arquivo:"), archive_);
        archiveFile_ = new QLineEdit(archive_);
        archiveFile_->setObjectName(QStringLiteral("archiveFileName"));
        label->setBuddy(archiveFile_);
        auto* browse = new QToolButton(archive_);
        browse->setObjectName(QStringLiteral("archiveBrowse"));
        browse->setText(QStringLiteral("..."));
        connect(browse, &QToolButton::clicked, this, &PrintSetupDialog::browseArchive);
        row->addWidget(label);
        row->addWidget(archiveFile_, 1);
        row->addWidget(browse);
        // Between the printer choice and the buttons, where it is seen; Qt's dialog is a
        // column of widgets, otherwise it goes to the options.
        if (auto* column = qobject_cast<QBoxLayout*>(layout()); column && column->count() > 0) {
            // The printer part (the first row) is not used while the archive is chosen; off,
            // its own checks (the PDF file's) do not run for a file that is not written.
            QWidget* printerPart = column->itemAt(0)->widget();
            column->insertWidget(column->count() - 1, archive_);
            if (printerPart) {
                connect(archive_, &QGroupBox::toggled, printerPart,
                        [printerPart](bool on) { printerPart->setEnabled(!on); });
            }
        } else {
            setOptionTabs({archive_});
        }
    }
    archiveFile_->setText(QDir::toNativeSeparators(fileName));
}

bool PrintSetupDialog::archiveChosen() const {
    return archive_ && archive_->isChecked();
}

QString PrintSetupDialog::archiveFileName() const {
    return archiveFile_ ? QDir::fromNativeSeparators(archiveFile_->text().trimmed()) : QString();
}

QString PrintSetupDialog::pdfFileName() const {
    return pdfFile_ ? QDir::fromNativeSeparators(pdfFile_->text().trimmed()) : QString();
}

void PrintSetupDialog::browseArchive() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Arquivo de relatório"), archiveFileName(), tr("Arquivo de relatório (*.raf)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        archiveFile_->setText(QDir::toNativeSeparators(chosen));
}

void PrintSetupDialog::accept() {
    if (archiveChosen()) {
        if (archiveFileName().isEmpty()) {
            QMessageBox::warning(this, windowTitle(), tr("Informe o arquivo de relatório."));
            archiveFile_->setFocus();
            return;
        }
        // The printer's own settings are not wanted: the pages go to the archive.
        QDialog::accept();
        return;
    }
    QPrintDialog::accept();
}

} // namespace report
