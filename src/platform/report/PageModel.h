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
    // Text: its width as layout measured it, in mm; negative when layout did not (the page
    // numbers, written in later). Spares a device that measures alike a second shaping.
    double textWidth = -1.0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;   // line and outline colour
    double penWidth = 0.0;      // mm; 0 draws no line or outline
    std::optional<QColor> fill; // Rectangle, Ellipse
    QImage image;               // Image
    QString element;            // name of the element it came from
    ItemSource source;          // Text: copied from its element; devices ignore it
};

// A section of the report as it starts on a page: a group header printed for the first time.
// Viewers list these to let the user jump to a section.
struct OutlineEntry {
    int level = 0; // 0 for the outermost sections
    QString text;
    int page = 0;   // 0-based page index
    double top = 0; // mm from the paper's top edge
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // mm, as oriented
    std::vector<PageItem> items;
};

// The generated pages of one run of a report, with the fonts their texts use. While the report
// is still being laid out the set holds the pages finished so far and is not complete; texts
// of the page count then print as "?".
class PageSet {
public:
    int pageCount() const { return int(pages_.size()); }
    bool isComplete() const { return complete_; }
    const Page& page(int index) const { return pages_.at(size_t(index)); }
    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<FontStyle>& fonts() const { return fonts_; }
    // Sections in print order; empty when no group of the report gives outline texts.
    const std::vector<OutlineEntry>& outline() const { return outline_; }
    const QString& jobName() const { return jobName_; }
    const QDateTime& printDateTime() const { return printDateTime_; }

    // Items whose element has this name (without regard to case), with their page index.
    std::vector<std::pair<int, const PageItem*>> findItems(const QString& element) const;
    // All texts of a page as printed, top to bottom and left to right.
    QStringList pageTexts(int index) const;
    // An item's text as printed: the page number and the count (or "?") written in.
    QString printedText(const Page& page, const PageItem& item) const;

private:
    friend class LayoutEngine;
    friend class ReportArchive;
    std::vector<Page> pages_;
    std::vector<FontStyle> fonts_;
    std::vector<OutlineEntry> outline_;
    QString jobName_;
    QDateTime printDateTime_;
    bool complete_ = false;
};

} // namespace report
