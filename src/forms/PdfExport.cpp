/*
 * Writes a report, or pages already generated, to a PDF and then tells the user. Declining the
 * overwrite question ends either path before anything is changed.
 */
#include "forms/PdfExport.h"

#include "forms/ExportMessages.h"
#include "report/PagesPdf.h"
#include "report/Report.h"

#include <QCoreApplication>

void exportar_pdf(report::Report& ppRelatorio, const QString& caminho, QWidget* parent) {
    if (!confirmOverwrite(caminho, parent))
        return;
    // The run takes its target from the report, so these come before print(); they stay set after
    // a cancelled run too.
    ppRelatorio.setDeviceType(report::kDevicePdfFile);
    ppRelatorio.setOutputFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    // A run the user cancelled wrote nothing worth announcing.
    if (!ppRelatorio.print())
        return;
    exportMessage(app::MessageIcon::Information,
                  QCoreApplication::translate("Export", "Relatório exportado com sucesso"),
                  {app::MessageButton::Ok}, parent);
}

void exportar_pdf_paginas(const report::PageSet& paginas, const QString& caminho, QWidget* parent) {
    if (!confirmOverwrite(caminho, parent))
        return;
    // Returns no result to test: an exception skips the message below.
    report::writePagesPdf(paginas, caminho);
    exportMessage(app::MessageIcon::Information,
                  QCoreApplication::translate("Export", "Relatório exportado com sucesso"),
                  {app::MessageButton::Ok}, parent);
}
