#pragma once

#include "ui/QueryTableModel.h"

#include <QColor>
#include <functional>
#include <vector>

namespace dbe {
class Query;
}

namespace lookup {

// The lookup grid's table over its query: the query model with a column map (view columns bound
// to fields in another order, or to nothing), one field optionally shown as a check column whose
// ticks are kept in the query's local cache only, and a text colour per row.
class LookupGridModel : public ui::QueryTableModel {
    Q_OBJECT
public:
    explicit LookupGridModel(dbe::Query& query, QObject* parent = nullptr);

    // View column -> field (-1 for a column bound to nothing). Empty: one column per field.
    void setColumnMap(std::vector<int> fields);
    int fieldOfColumn(int column) const override;
    int columnOfField(int field) const;

    // The field shown as a check box (values 1 and 0), without a title; -1 for none.
    void setCheckField(int field);
    int checkField() const { return checkField_; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    // Changes a value in the fetched rows only and shows it.
    void setLocalValue(int row, int field, const QVariant& value);

    // Rows for which `paint` returns a valid colour get that text colour.
    void setRowTextColor(std::function<QColor(int row)> paint);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool isCheckColumn(int column) const;

    std::vector<int> columnMap_;
    int checkField_ = -1;
    std::function<QColor(int row)> rowTextColor_;
};

} // namespace lookup
