#pragma once

#include "dbe/DbeExport.h"
#include "dbe/FieldType.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace dbe {

struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Unknown;
};

// The rows a statement returned, fetched whole. Values are Null (an invalid QVariant), qint64,
// double, QString, QDate, QDateTime or QByteArray, as the column's type says.
class DBE_EXPORT ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(std::vector<ColumnInfo> columns);

    const std::vector<ColumnInfo>& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return columns_.empty() ? 0 : int(cells_.size() / columns_.size()); }
    int columnIndex(const QString& name) const; // without regard to case; -1 when absent

    const QVariant& value(int row, int column) const;
    void setValue(int row, int column, QVariant value);
    void appendRow(std::vector<QVariant> row);

    void setColumnType(int column, FieldType type) { columns_[size_t(column)].type = type; }

    int rowsAffected() const { return rowsAffected_; }
    void setRowsAffected(int n) { rowsAffected_ = n; }

private:
    std::vector<ColumnInfo> columns_;
    std::vector<QVariant> cells_; // row-major
    int rowsAffected_ = 0;
};

} // namespace dbe
