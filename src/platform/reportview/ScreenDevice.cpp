/*
 * Generates into the attached viewer if there is one, otherwise into a temporary modal window that
 * stays until closed.
 */
#include "ScreenDevice.h"

#include "Viewer.h"
#include "report/Report.h"

#include <QDialog>
#include <QVBoxLayout>

namespace report {

bool showOnScreen(Report& report) {
    if (auto* viewer = qobject_cast<Viewer*>(report.attachedViewer())) {
        viewer->generate();
        return true;
    }
    QDialog preview(qobject_cast<QWidget*>(report.dialogParent()));
    preview.setWindowTitle(report.printJobName());
    auto* layout = new QVBoxLayout(&preview);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new Viewer(&preview);
    layout->addWidget(viewer);
    viewer->setReport(&report);
    viewer->generate();
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
    // The report outlives this window, so it must let go of the viewer before the dialog destroys
    // it.
    viewer->setReport(nullptr);
    return true;
}

} // namespace report
