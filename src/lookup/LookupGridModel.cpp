/*
 * Presents query rows to the grid through an optional mapping from view columns to fields. Reads
 * translate the column to a field first, then treat the check column and the row colour
 * separately, and leave the rest to the base model. Ticks travel from setData through setChecked
 * to setLocalValue, which writes into the query's fetched rows and announces the change.
 */
#include "LookupGridModel.h"

#include "ColumnTitles.h"
#include "dbe/Query.h"

namespace lookup {

LookupGridModel::LookupGridModel(dbe::Query& query, QObject* parent)
    : ui::QueryTableModel(&query, parent) {}

// A full reset is needed because the number of columns and the meaning of each one may change
// together.
void LookupGridModel::setColumnMap(std::vector<int> fields) {
    beginResetModel();
    columnMap_ = std::move(fields);
    endResetModel();
}

int LookupGridModel::fieldOfColumn(int column) const {
    if (columnMap_.empty())
        return ui::QueryTableModel::fieldOfColumn(column);
    return column >= 0 && column < int(columnMap_.size()) ? columnMap_[size_t(column)] : -1;
}

// The first match wins when a field is mapped twice. With the map {2, -1, 0}, field 0 gives column
// 2 and field 5 gives -1.
int LookupGridModel::columnOfField(int field) const {
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldOfColumn(c) == field)
            return c;
    }
    return -1;
}

void LookupGridModel::setCheckField(int field) {
    beginResetModel();
    checkField_ = field;
    endResetModel();
}

// Without the test for a negative field, columns bound to nothing would count as check columns,
// since both sides would be -1.
bool LookupGridModel::isCheckColumn(int column) const {
    return checkField_ >= 0 && fieldOfColumn(column) == checkField_;
}

// Compares as trimmed text, so a number 1 and the text " 1 " both count as ticked; null and other
// values do not.
bool LookupGridModel::isChecked(int row) const {
    if (!holds(row, checkField_))
        return false;
    return query()->rows().value(row, checkField_).toString().trimmed() == QStringLiteral("1");
}

void LookupGridModel::setChecked(int row, bool checked) {
    setLocalValue(row, checkField_, checked ? 1 : 0);
}

void LookupGridModel::setLocalValue(int row, int field, const QVariant& value) {
    query()->setLocalValue(row, field, value);
    rowChanged(row);
}

void LookupGridModel::setRowTextColor(std::function<QColor(int row)> paint) {
    rowTextColor_ = std::move(paint);
    // An empty table has no corner cells to name in the signal, so nothing is emitted.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int LookupGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || columnMap_.empty())
        return ui::QueryTableModel::columnCount(parent);
    return int(columnMap_.size());
}

QVariant LookupGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !holds(index.row(), fieldOfColumn(index.column())))
        return {};
    // Only the check state is answered for this column; otherwise the stored 1 or 0 would appear
    // as text beside the box.
    if (isCheckColumn(index.column())) {
        if (role == Qt::CheckStateRole)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::ForegroundRole) {
        // An invalid colour becomes an empty variant, which leaves the view its default text
        // colour.
        const QColor color = rowTextColor_ ? rowTextColor_(index.row()) : QColor();
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return ui::QueryTableModel::data(index, role);
}

// Returning false tells the view that nothing was stored. Any state other than Checked is written
// as 0.
bool LookupGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || !isCheckColumn(index.column()) ||
        !holds(index.row(), checkField_))
        return false;
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags LookupGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The check column shows ticks; a title would only repeat the field's technical name.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && isCheckColumn(section))
        return QString();
    // Only horizontal display titles are translated; other roles and the row headers pass through
    // unchanged.
    const QVariant title = ui::QueryTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(title.toString());
    return title;
}

} // namespace lookup
