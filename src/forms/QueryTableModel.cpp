/*
 * Presents a query's result set to a table view and moves the query to the row the user selects.
 * refresh() copies the column names and row count, while cell contents are read from the query on
 * demand, so it has to run again whenever the query is opened, closed or reloaded. A null or
 * closed query gives an empty table.
 */
#include "forms/QueryTableModel.h"

#include "dbe/Field.h"
#include "dbe/Query.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace forms {

QueryTableModel::QueryTableModel(dbe::Query* query, QObject* parent)
    : QAbstractTableModel(parent)
    , query_(query) {
    refresh();
}

void QueryTableModel::refresh() {
    beginResetModel();
    fields_.clear();
    rows_ = 0;
    if (query_ && query_->isActive()) {
        for (const dbe::ColumnInfo& column : query_->rows().columns())
            fields_.append(column.name);
        rows_ = query_->recordCount();
    }
    endResetModel();
}

QString QueryTableModel::fieldName(int column) const {
    return fields_.value(column);
}

void QueryTableModel::setColumnTitle(const QString& fieldName, const QString& title) {
    // Upper-cased here and in headerData(), so a title set for "total" also serves a column
    // "TOTAL". Titles survive refresh() and may be set before the query opens.
    titles_.insert(fieldName.toUpper(), title);
    if (!fields_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(fields_.size()) - 1);
}

void QueryTableModel::attachTo(QTableView* view) {
    view->setModel(this);
    // Must follow setModel(), which creates the selection model connected here.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && holds(current.row(), 0))
                    query_->moveTo(current.row());
            });
}

// Tests the live result set, not the copied counts: if the query shrank from 10 rows to 3 without
// a refresh(), row 5 gives an empty cell instead of a read past the end.
bool QueryTableModel::holds(int row, int column) const {
    if (!query_ || !query_->isActive())
        return false;
    const dbe::ResultSet& rows = query_->rows();
    return row >= 0 && row < rows.rowCount() && column >= 0 && column < rows.columnCount();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !holds(index.row(), index.column()))
        return {};
    const int row = index.row();
    const dbe::Field field(query_->rows(), index.column(), row);
    switch (role) {
    case Qt::DisplayRole:
        return field.displayText();
    case Qt::EditRole:
        return field.value();
    case Qt::TextAlignmentRole:
        if (field.type() == dbe::FieldType::Integer || field.type() == dbe::FieldType::Float)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString name = fields_.value(section);
    // A column without a title shows its field name.
    return titles_.value(name.toUpper(), name);
}

} // namespace forms
