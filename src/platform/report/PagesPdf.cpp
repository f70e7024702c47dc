/*
 * Writes the pages of a set as a PDF, one after another, through a single painter and renderer.
 * writePagesPdf() wraps this in a file that is committed after drawing has succeeded, and turns
 * file write errors into ReportError.
 */
#include "PagesPdf.h"

#include "PageRenderer.h"
#include "PageSetup.h"
#include "ReportError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"

#include <QPainter>
#include <QPdfWriter>

namespace report {

QPageLayout pageLayoutFor(const QSizeF& pageMm) {
    const bool landscape = pageMm.width() > pageMm.height();
    const QSizeF upright = landscape ? pageMm.transposed() : pageMm;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Zero margins keep the painter's origin at the paper's corner, from which items are measured.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

[[noreturn]] void cannotDraw(const QString& fileName) {
    throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}

} // namespace

void renderPagesPdf(const PageSet& pages, QIODevice& out, const QString& fileName) {
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setTitle(pages.jobName());
    writer.setCreator(QStringLiteral("Kavro"));
    QSizeF currentSize = pages.pageCount() > 0 ? pages.page(0).size : QSizeF(210, 297);
    // Set before begin(), which opens the first page; an empty set still yields one page of 210 by
    // 297 mm.
    writer.setPageLayout(pageLayoutFor(currentSize));
    QPainter painter;
    if (!painter.begin(&writer))
        cannotDraw(fileName);
    PageRenderer renderer(pages, painter, writer.resolution() / kMmPerInch);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0) {
            // A page of another size or orientation starts with its own layout.
            if (pages.page(i).size != currentSize) {
                currentSize = pages.page(i).size;
                // Has to come before newPage(), because a layout set while painting applies from
                // the next page on.
                writer.setPageLayout(pageLayoutFor(currentSize));
            }
            writer.newPage();
        }
        renderer.draw(i);
    }
    // Ending the painter finishes the document, so a failure here throws before writePagesPdf()
    // commits the file.
    if (!painter.end())
        cannotDraw(fileName);
}

void writePagesPdf(const PageSet& pages, const QString& fileName) {
    try {
        io::SafeFileWriter file(fileName);
        renderPagesPdf(pages, file.device(), fileName);
        file.commit();
    } catch (const io::FileWriteError& e) {
        throw ReportError(e.message());
    }
}

} // namespace report
