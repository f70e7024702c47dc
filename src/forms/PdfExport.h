#pragma once

#include <QString>

class QWidget;

namespace report {
class Report;
}

// Prints the report into the PDF file caminho (used as given), asking first when the file
// exists. Errors of the run or of writing are raised; the report keeps the device "PDFFile".
void exportar_pdf(report::Report& ppRelatorio, const QString& caminho, QWidget* parent = nullptr);
