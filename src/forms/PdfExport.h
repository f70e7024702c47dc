#pragma once

#include <QString>

class QWidget;

namespace report {
class PageSet;
class Report;
} // namespace report

// Prints the report into the PDF file caminho (used as given), asking first when the file
// exists. Errors of the run or of writing are raised; the report keeps the device "PDFFile".
void exportar_pdf(report::Report& ppRelatorio, const QString& caminho, QWidget* parent = nullptr);

// The same for pages already generated (those of the preview): the report is not run again.
void exportar_pdf_paginas(const report::PageSet& paginas, const QString& caminho,
                          QWidget* parent = nullptr);
