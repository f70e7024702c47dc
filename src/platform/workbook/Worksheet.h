#pragma once

#include "Cell.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

namespace workbook {

// One worksheet held in memory: its name, its cells by 0-based column and row, and its column
// entries (widths in character units). A cell or width the file cannot hold throws WorkbookError.
class Worksheet {
public:
    static constexpr double kDefaultColumnWidth = 8.43;

    explicit Worksheet(QString name);

    const QString& name() const { return name_; }

    // Removes every cell; names and column entries stay.
    void clear();

    void writeText(int column, int row, const QString& text);
    void writeFloat(int column, int row, double value);
    void writeInteger(int column, int row, std::int64_t value);
    void writeDateTime(int column, int row, double oleDays);
    void writeDateTime(int column, int row, const QDateTime& value);

    // A column entry with the default width, unless the column has one already.
    void ensureColumn(int column);
    void setColumnWidth(int column, double width);
    // The column's width; the default width for a column without an entry.
    double columnWidth(int column) const;
    const std::map<int, double>& columns() const { return columns_; }

    // Null when the cell was never written (or the sheet was cleared since).
    const Cell* cell(int column, int row) const;
    // Rows from 0 up to the last row written; rows in between may be empty.
    int rowCount() const { return int(rows_.size()); }
    const std::vector<Cell>& row(int row) const { return rows_.at(std::size_t(row)); }

private:
    friend class Workbook;
    void setName(const QString& name) { name_ = name; }
    void put(int column, int row, Cell value);

    QString name_;
    std::vector<std::vector<Cell>> rows_;
    std::map<int, double> columns_;
};

} // namespace workbook
