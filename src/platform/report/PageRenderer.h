#pragma once

#include "PageModel.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPen>
#include <QPointF>
#include <vector>

class QPainter;

namespace report {

// Draws pages of the page model on a painter at a given resolution, fonts sized for the
// painter's device.
class PageRenderer {
public:
    PageRenderer(const PageSet& pages, QPainter& painter, double dotsPerMm);

    // Draws the page with its top-left corner at the origin (device pixels).
    void draw(int pageIndex, const QPointF& origin = {});

private:
    const QFont& font(int index);
    // Draws a plain line of text, measured by layout, from its baseline point: what drawing it
    // into its box gives, without laying it out a second time.
    void drawPlainLine(const PageItem& item, int fontIndex, const QRectF& box, const QString& text);
    // The text's width on the device, in device dots.
    double textWidth(const PageItem& item, const QString& text) const;
    // Pen and brush changes only when they change: every change is state the device writes
    // out again before the next item.
    void usePen(const QPen& pen);
    void useBrush(const QBrush& brush);
    // One image object per distinct picture, so a device that embeds pictures embeds each once
    // however many items show it.
    const QImage& sharedImage(const QImage& image);

    const PageSet& pages_;
    QPainter& painter_;
    double dotsPerMm_;
    double fontScale_;
    // Whether the device takes the metrics layout took: then the widths layout measured hold.
    bool measuresLikeLayout_ = false;
    std::vector<QFont> fonts_;
    std::vector<char> fontReady_;
    std::vector<int> ascent64_; // per font, in 64ths of a device dot
    QPen pen_;
    QBrush brush_;
    QHash<qint64, QImage> imagesByKey_;
    QHash<size_t, QList<QImage>> imagesByContent_;
};

// Renders one page to an image of the given resolution.
QImage renderPageImage(const PageSet& pages, int pageIndex, double dotsPerMm);

} // namespace report
