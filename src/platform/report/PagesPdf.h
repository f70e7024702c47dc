#pragma once

#include "PageModel.h"

#include <QString>

namespace report {

// Writes pages already laid out into a PDF file (fonts embedded as subsets), through a
// temporary file that replaces the target only once every page is written. Throws ReportError
// when the file cannot be written; the target is then left as it was.
void writePagesPdf(const PageSet& pages, const QString& fileName);

} // namespace report
