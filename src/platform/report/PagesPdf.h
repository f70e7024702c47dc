#pragma once

#include "PageModel.h"

#include <QPageLayout>
#include <QString>

class QIODevice;

namespace report {

// The device page for a page laid out at `pageMm`: no margins, as the pages carry their own, and
// turned when the page is wider than high.
QPageLayout pageLayoutFor(const QSizeF& pageMm);

// Draws pages already laid out as a PDF (fonts embedded as subsets) into `out`, at the layout's
// own resolution, so the widths layout measured are the ones drawn. `fileName` only names the
// target in the error; throws ReportError when the PDF cannot be drawn.
void renderPagesPdf(const PageSet& pages, QIODevice& out, const QString& fileName);

// Writes pages already laid out into a PDF file, through a temporary file that replaces the
// target only once every page is written. Throws ReportError when the file cannot be written;
// the target is then left as it was.
void writePagesPdf(const PageSet& pages, const QString& fileName);

} // namespace report
