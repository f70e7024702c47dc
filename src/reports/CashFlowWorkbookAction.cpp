#include "reports/CashFlowWorkbookAction.h"

#include "app/Application.h"
#include "app/WaitCursor.h"
#include "forms/ExportMessages.h"
#include "forms/preview/U_Preview.h"
#include "report/OutputFiles.h"
#include "reports/CashFlowRun.h"
#include "reports/CashFlowWorkbook.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

namespace {

// Writes the workbook of the run on screen to `path`, which the user already agreed to write.
// The workbook takes the rows the run read for the pages, and reads the fortnights the preview
// has not laid out yet itself, for the pages to find them read; it does not wait for the pages.
void writeWorkbook(TF_Preview& preview, CashFlowRun& run, const QString& path) {
    {
        const app::WaitCursor busy;
        exportCashFlowWorkbook(run, path);
    }
    exportMessage(app::MessageIcon::Information, QObject::tr("Relatório exportado com sucesso"),
                  {app::MessageButton::Ok}, &preview);
}

// Right after the other exports of the popup menu, above the viewing items and Sair.
void insertAfterExports(QMenu& menu, QAction* action) {
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == QStringLiteral("Exportar1")) {
            menu.insertAction(i + 1 < items.size() ? items[i + 1] : nullptr, action);
            return;
        }
    }
    menu.addAction(action);
}

} // namespace

void offerCashFlowWorkbook(TF_Preview& preview, CashFlowRun& run) {
    preview.exportarPastaTrabalho = [&preview, &run](const QString& path) {
        writeWorkbook(preview, run, path);
    };
    auto* action = new QAction(QObject::tr("Exportar como pasta de trabalho..."), &preview);
    action->setObjectName(QStringLiteral("ExportarPastaTrabalho1"));
    insertAfterExports(*preview.PopupMenu1, action);
    QObject::connect(
        action, &QAction::triggered, &preview, app::guarded(&preview, [&preview, &run] {
            // The overwrite question is ours, asked once, also where the platform's file
            // dialog would not ask.
            QString path = QFileDialog::getSaveFileName(
                &preview, QObject::tr("Exportar como pasta de trabalho"),
                QDir(report::documentsFolder()).filePath(QStringLiteral("FluxoCaixa.xlsx")),
                QObject::tr("Pasta de trabalho do Excel (*.xlsx)"), nullptr,
                QFileDialog::DontConfirmOverwrite);
            if (path.isEmpty())
                return;
            path = pathWithExtension(path, QStringLiteral("xlsx"));
            if (!confirmOverwrite(path, &preview))
                return;
            writeWorkbook(preview, run, path);
        }));
}
