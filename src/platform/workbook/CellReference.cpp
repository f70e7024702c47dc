/*
 * Turns 0-based cell positions into the letters and 1-based row numbers that formulas use.
 */
#include "CellReference.h"

namespace workbook {

QString columnName(int column) {
    QString name;
    // Base 26 without a zero digit, hence the n - 1: column 27 starts as n = 28, gives B, then n =
    // 1 gives A: "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(int row, int column, bool absolute) {
    const QString dollar = absolute ? QStringLiteral("$") : QString();
    return dollar + columnName(column) + dollar + QString::number(row + 1);
}

QString rangeName(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    return cellName(firstRow, firstColumn) + QLatin1Char(':') + cellName(lastRow, lastColumn);
}

} // namespace workbook
