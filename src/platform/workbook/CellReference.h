#pragma once

#include <QString>

namespace workbook {

// A1-style names of 0-based cells and ranges, for formulas: "B5", "$B$5", "B5:B9".
QString columnName(int column);
QString cellName(int row, int column, bool absolute = false);
QString rangeName(int firstRow, int firstColumn, int lastRow, int lastColumn);

} // namespace workbook
