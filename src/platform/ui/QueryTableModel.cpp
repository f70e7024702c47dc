/*
 * Presents a query's result as a table, with a cached shape and live cells. takeShape() copies the
 * field names and row count, which answer the views' questions about size and headers; data() goes
 * to the query itself, after holds() has checked that the cell still exists. After construction
 * the shape is retaken through change(), and refresh() is a change that does nothing. query_ turns
 * null by itself when the query is destroyed.
 */
#include "ui/QueryTableModel.h"

#include "dbe/Field.h"
#include "dbe/Query.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace ui {

QueryTableModel::QueryTableModel(dbe::Query* query, QObject* parent)
    : QAbstractTableModel(parent)
    , query_(query) {
    takeShape();
}

dbe::Query* QueryTableModel::query() const {
    return query_;
}

void QueryTableModel::refresh() {
    change([] {});
}

void QueryTableModel::change(const std::function<void()>& fn) {
    // The reset opens before `fn` runs, so the views are told before any row vanishes. An
    // exception travels on only after the reset is closed; left open, it would keep the views from
    // taking the new shape.
    beginResetModel();
    try {
        fn();
    } catch (...) {
        takeShape();
        endResetModel();
        throw;
    }
    takeShape();
    endResetModel();
}

void QueryTableModel::takeShape() {
    // Emptied first, so a closed or destroyed query leaves no columns and no rows.
    fields_.clear();
    rows_ = 0;
    if (query_ && query_->isActive()) {
        for (const dbe::ColumnInfo& column : query_->rows().columns())
            fields_.append(column.name);
        rows_ = query_->recordCount();
    }
}

int QueryTableModel::fieldOfColumn(int column) const {
    return column >= 0 && column < fieldCount() ? column : -1;
}

QString QueryTableModel::fieldName(int column) const {
    return fields_.value(fieldOfColumn(column));
}

void QueryTableModel::setColumnTitle(const QString& fieldName, const QString& title) {
    // Kept by field name and not by column, so a title may be set before the query opens and
    // survives a re-run that moves the field.
    titles_.insert(fieldName.toUpper(), title);
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryTableModel::attachTo(QTableView* view) {
    view->setModel(this);
    // setModel() gives the view a new selection model, so the connection has to come after it.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && holds(current.row(), 0))
                    query_->moveTo(current.row());
            });
}

// Asks the live result, not the cached shape: with 10 rows cached and 7 left, row 8 fails here and
// data() returns an empty cell.
bool QueryTableModel::holds(int row, int field) const {
    if (!query_ || !query_->isActive())
        return false;
    const dbe::ResultSet& rows = query_->rows();
    return row >= 0 && row < rows.rowCount() && field >= 0 && field < rows.columnCount();
}

void QueryTableModel::rowChanged(int row) {
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fieldCount();
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int field = fieldOfColumn(index.column());
    if (!holds(index.row(), field))
        return {};
    const int row = index.row();
    const dbe::Field value(query_->rows(), field, row);
    switch (role) {
    case Qt::DisplayRole:
        return value.displayText();
    case Qt::EditRole:
        return value.value();
    case Qt::TextAlignmentRole: {
        const bool number =
            value.type() == dbe::FieldType::Integer || value.type() == dbe::FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString name = fieldName(section);
    return titles_.value(name.toUpper(), name);
}

} // namespace ui
