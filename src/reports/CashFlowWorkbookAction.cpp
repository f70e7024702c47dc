#include "reports/CashFlowWorkbookAction.h"

#include "app/Application.h"
#include "app/WaitCursor.h"
#include "forms/U_Preview.h"
#include "report/Viewer.h"
#include "reports/CashFlowRun.h"
#include "reports/CashFlowWorkbook.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>

void offerCashFlowWorkbook(TF_Preview& preview, CashFlowRun& run) {
    auto* action = new QAction(QStringLiteral("Exportar como pasta de trabalho..."), &preview);
    action->setObjectName(QStringLiteral("ExportarPastaTrabalho1"));
    preview.PopupMenu1->addAction(action);
    QObject::connect(
        action, &QAction::triggered, &preview, app::guarded(&preview, [&preview, &run] {
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            const QString path = QFileDialog::getSaveFileName(
                &preview, QStringLiteral("Exportar como pasta de trabalho"),
                QDir(documents).filePath(QStringLiteral("FluxoCaixa.xlsx")),
                QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
            if (path.isEmpty())
                return;
            // The pages still being laid out read their fortnights first; the workbook then
            // reads the whole period once, as a printout does.
            preview.ppViewer1->pageCount();
            if (!preview.ppViewer1->pages() || !preview.ppViewer1->pages()->isComplete())
                return; // the user stopped the generation
            const app::WaitCursor busy;
            run.openMovements(CashFlowRun::MovementReading::WholePeriod);
            exportCashFlowWorkbook(run, path);
        }));
}
