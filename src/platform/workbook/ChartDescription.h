#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace workbook {

// A block of cells of a named worksheet, 0-based and inclusive.
struct SheetRange {
    QString sheet;
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

enum class ChartKind { Line, Column };

struct ChartSeries {
    QString name;
    SheetRange values;
    std::optional<std::uint32_t> colour; // 0xRRGGBB; the application's palette otherwise
};

// A chart over cells of the workbook; spreadsheet applications draw it from the cells, so it
// follows them when they change.
struct ChartDescription {
    ChartKind kind = ChartKind::Line;
    QString title;
    SheetRange categories;
    std::vector<ChartSeries> series;
    QString valueFormat; // number format of the value axis
    QString categoryFormat;
};

} // namespace workbook
