#include "forms/preview/ArchivePreview.h"

#include "app/Application.h"
#include "forms/preview/U_Preview.h"
#include "report/Report.h"
#include "report/ReportArchive.h"
#include "reportview/Viewer.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QToolButton>

void openReportArchive(const QString& fileName, QWidget* parent) {
    previewPages(report::ReportArchive::load(fileName), parent);
}

void chooseAndOpenReportArchive(QWidget* parent) {
    const QString fileName = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("ArchivePreview", "Abrir arquivo de relatório"),
        QString(),
        QCoreApplication::translate("ArchivePreview",
                                    "Arquivo de relatório (*.raf);;Todos os arquivos (*)"));
    if (!fileName.isEmpty())
        openReportArchive(fileName, parent);
}

void previewPages(std::shared_ptr<const report::PageSet> pages, QWidget* parent) {
    TF_Preview preview(parent);
    // There is no report behind these pages to run again: the viewer shows them as they are,
    // and printing draws them through a report that only lends its printer and dialogs.
    report::Report printing;
    printing.setPrintJobName(pages->jobName());
    printing.setDialogParent(&preview);
    preview.ppViewer1->setPages(pages);
    QObject::disconnect(preview.B_Imprime, &QToolButton::clicked, &preview, nullptr);
    QObject::connect(preview.B_Imprime, &QToolButton::clicked, &preview,
                     app::guarded(&preview, [&printing, pages] { printing.printPages(*pages); }));
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}
