#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <tuple>

namespace workbook {

enum class CellAlignment : std::uint8_t { General, Left, Centre, Right };
enum class CellBorder : std::uint8_t { None, Hair, Thin, Medium };

// How a cell of a formatted sheet looks. Equal styles share one format in the file.
struct CellStyle {
    QString font = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> fill; // 0xRRGGBB; none when transparent
    QString numberFormat;              // Excel notation; empty for General
    CellAlignment alignment = CellAlignment::General;
    CellBorder top = CellBorder::None;
    CellBorder bottom = CellBorder::None;

    auto key() const {
        return std::tie(font, pointSize, bold, italic, fill, numberFormat, alignment, top, bottom);
    }
    bool operator==(const CellStyle& other) const { return key() == other.key(); }
    bool operator<(const CellStyle& other) const { return key() < other.key(); }
};

} // namespace workbook
