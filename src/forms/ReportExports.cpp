/*
 * Passes a report window's export requests on, giving the export dialog and the PDF function the
 * same host window.
 */
#include "forms/ReportExports.h"

#include "forms/FormLifecycle.h"
#include "forms/PdfExport.h"
#include "forms/U_RelatorioExportar.h"

ReportExports::ReportExports(QWidget* window)
    : SpreadsheetExporter(window)
    , window_(window) {}

void ReportExports::exportar_relatorio(dbe::Query& Q_Registro, report::Report& ppRelatorio,
                                       int NumeroTotalColunas) {
    auto F_RelatorioExportar = forms::createForm<TF_RelatorioExportar>(window_);
    // The dialog gets plain pointers to the caller's objects; exec() blocks, so both outlive their
    // use here.
    F_RelatorioExportar->Q_Registro = &Q_Registro;
    F_RelatorioExportar->ppRelatorio = &ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}

// The leading :: reaches the free function, which this member's name would otherwise hide.
void ReportExports::exportar_pdf(report::Report& ppRelatorio, const QString& caminho) {
    ::exportar_pdf(ppRelatorio, caminho, window_);
}
