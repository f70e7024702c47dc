#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace report {

// What the layout makes and every device draws: pages of placed items. Below the page set, so
// that the compact store of pages builds on it alone.

// Where a printed value came from, in keys a report's own events choose (the fields of the
// record, the column), so that the report can explain the figure; empty for most items.
using ItemSource = QVariantMap;

enum class ItemKind { Text, Line, Rectangle, Ellipse, Image };

// Marks in a text item for the page number and the page count, filled in once all pages exist.
inline constexpr QChar kPageNumberMark = QChar(0xE000);
inline constexpr QChar kPageCountMark = QChar(0xE001);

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

} // namespace report
