#include "PagesPdf.h"

#include "PageRenderer.h"
#include "PageSetup.h"
#include "ReportError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

QPageLayout layoutFor(const QSizeF& pageMm) {
    const bool landscape = pageMm.width() > pageMm.height();
    const QSizeF upright = landscape ? pageMm.transposed() : pageMm;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

[[noreturn]] void cannotWrite(const QString& fileName, const QString& reason) {
    throw ReportError(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2")
            .arg(fileName, reason.isEmpty() ? QStringLiteral("erro de gravação") : reason));
}

} // namespace

void writePagesPdf(const PageSet& pages, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(fileName, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(pages.jobName());
        writer.setCreator(QStringLiteral("Kavro"));
        QSizeF currentSize = pages.pageCount() > 0 ? pages.page(0).size : QSizeF(210, 297);
        writer.setPageLayout(layoutFor(currentSize));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(fileName, file.errorString());
        PageRenderer renderer(pages, painter, writer.resolution() / kMmPerInch);
        for (int i = 0; i < pages.pageCount(); ++i) {
            if (i > 0) {
                if (pages.page(i).size != currentSize) {
                    currentSize = pages.page(i).size;
                    writer.setPageLayout(layoutFor(currentSize));
                }
                writer.newPage();
            }
            renderer.draw(i);
        }
        if (!painter.end())
            cannotWrite(fileName, file.errorString());
    }
    if (file.error() != QFileDevice::NoError)
        cannotWrite(fileName, file.errorString());
    if (!file.commit())
        cannotWrite(fileName, file.errorString());
}

} // namespace report
