#pragma once

#include "FontStyle.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace report {

// Where a printed value came from, in keys a report's own events choose (the fields of the
// record, the column), so that the report can explain the figure; empty for most items.
using ItemSource = QVariantMap;

enum class ItemKind { Text, Line, Rectangle, Ellipse, Image };

// One thing drawn on a page, in millimetres from the paper's top-left corner. Layout produces
// these once; devices only draw them.
struct PageItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect;   // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;  // Text
    int font = -1; // Text: index into PageSet::fonts()
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;   // line and outline colour
    double penWidth = 0.0;      // mm; 0 draws no line or outline
    std::optional<QColor> fill; // Rectangle, Ellipse
    QImage image;               // Image
    QString element;            // name of the element it came from
    ItemSource source;          // Text: copied from its element; devices ignore it
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // mm, as oriented
    std::vector<PageItem> items;
};

// The generated pages of one run of a report, with the fonts their texts use.
class PageSet {
public:
    int pageCount() const { return int(pages_.size()); }
    const Page& page(int index) const { return pages_.at(size_t(index)); }
    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<FontStyle>& fonts() const { return fonts_; }
    const QString& jobName() const { return jobName_; }
    const QDateTime& printDateTime() const { return printDateTime_; }

    // Items whose element has this name (without regard to case), with their page index.
    std::vector<std::pair<int, const PageItem*>> findItems(const QString& element) const;
    // All texts of a page, top to bottom and left to right.
    QStringList pageTexts(int index) const;

private:
    friend class LayoutEngine;
    std::vector<Page> pages_;
    std::vector<FontStyle> fonts_;
    QString jobName_;
    QDateTime printDateTime_;
};

} // namespace report
