#pragma once

#include "forms/U_ExportarExcel.h"

#include <QString>

class QWidget;

namespace dbe {
class Query;
}
namespace report {
class Report;
}

// The export operations a report window offers its descendants: the spreadsheet exports with
// the window's workbook, the PDF export, and the export dialog that lets the user choose.
class ReportExports : public SpreadsheetExporter {
public:
    explicit ReportExports(QWidget* window = nullptr);

    // Opens the export dialog modally for the query's rows and the report; returns once the user
    // closed it.
    void exportar_relatorio(dbe::Query& Q_Registro, report::Report& ppRelatorio,
                            int NumeroTotalColunas);
    // Prints the report into the PDF file caminho, used as given.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);

private:
    QWidget* window_;
};
