#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <vector>

namespace dbe {
class Query;
}

namespace lookup {

// A read-only table over an engine query, as a data-aware grid shows it: one column per field
// (or per entry of a column map), titled with the field's name. One field may be a check column
// whose ticks are kept in the query's local cache only. Every change of the query's result must
// go through change() so the views follow.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(dbe::Query& query, QObject* parent = nullptr);

    dbe::Query& query() const { return *query_; }

    // Runs `fn`, which may close, rewrite and reopen the query, and resets the views afterwards,
    // also when it throws.
    void change(const std::function<void()>& fn);

    // View column -> field (-1 for a column bound to nothing). Empty: one column per field.
    void setColumnMap(std::vector<int> fields);
    int fieldOfColumn(int column) const;
    int columnOfField(int field) const;

    // The field shown as a check box (values 1 and 0); -1 for none.
    void setCheckField(int field);
    int checkField() const { return checkField_; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    // Changes a value in the fetched rows only and shows it.
    void setLocalValue(int row, int field, const QVariant& value);

    // Rows for which `paint` returns a valid colour get that text colour.
    void setRowTextColor(std::function<QColor(int row)> paint);

    // Text of a column's title; by default the field's name.
    void setColumnTitle(int column, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool isOpen() const;

    dbe::Query* query_;
    std::vector<int> columnMap_;
    std::vector<QString> titles_;
    int checkField_ = -1;
    std::function<QColor(int row)> rowTextColor_;
};

} // namespace lookup
