/*
 * Keeps a fetched result as one flat vector of cells, row after row, with the column count as the
 * row width.
 */
#include "dbe/ResultSet.h"

#include "DbError.h"

namespace dbe {

ResultSet::ResultSet(std::vector<ColumnInfo> columns)
    : columns_(std::move(columns)) {}

// Where columns share a name, the leftmost one is found.
int ResultSet::columnIndex(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const QVariant& ResultSet::value(int row, int column) const {
    // With 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7.
    return cells_.at(size_t(row) * columns_.size() + size_t(column));
}

void ResultSet::setValue(int row, int column, QVariant value) {
    cells_.at(size_t(row) * columns_.size() + size_t(column)) = std::move(value);
}

void ResultSet::appendRow(std::vector<QVariant> row) {
    // A row of another width would shift the cells after it out of their columns.
    if (row.size() != columns_.size())
        throw DbError(
            QStringLiteral("row of %1 values for %2 columns").arg(row.size()).arg(columns_.size()));
    cells_.insert(cells_.end(), std::make_move_iterator(row.begin()),
                  std::make_move_iterator(row.end()));
}

} // namespace dbe
