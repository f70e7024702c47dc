/*
 * Presents a query's fetched rows to Qt views without copying them: each cell is read from the
 * query when a view asks. A view column is first turned into a field by fieldOfColumn, and data,
 * flags, setData and headerData all rely on that step. Changes to the result or the column layout
 * reset the model, while changes to single values only announce the cells affected. A closed query
 * has no rows.
 */
#include "QueryTableModel.h"

#include "dbe/Query.h"

namespace lookup {

// Keeps only a pointer and does not own the query, which must outlive the model.
QueryTableModel::QueryTableModel(dbe::Query& query, QObject* parent)
    : QAbstractTableModel(parent)
    , query_(&query) {}

// `fn` must not call change, setColumnMap or setCheckField, since each starts a reset of its own.
void QueryTableModel::change(const std::function<void()>& fn) {
    beginResetModel();
    try {
        fn();
    } catch (...) {
        // The reset is ended before the exception goes on; otherwise the views would wait for an
        // end that never comes.
        endResetModel();
        throw;
    }
    endResetModel();
}

void QueryTableModel::setColumnMap(std::vector<int> fields) {
    beginResetModel();
    columnMap_ = std::move(fields);
    endResetModel();
}

// With the map {2, 0}, column 0 gives field 2, column 1 gives field 0 and column 2 gives -1.
// Mapped entries are not checked against the field count here, so data and headerData check it
// themselves.
int QueryTableModel::fieldOfColumn(int column) const {
    if (column < 0)
        return -1;
    if (columnMap_.empty())
        return column < query_->fieldCount() ? column : -1;
    return column < int(columnMap_.size()) ? columnMap_[size_t(column)] : -1;
}

// When a field is mapped twice, the leftmost column wins; a field not shown gives -1.
int QueryTableModel::columnOfField(int field) const {
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldOfColumn(c) == field)
            return c;
    }
    return -1;
}

void QueryTableModel::setCheckField(int field) {
    beginResetModel();
    checkField_ = field;
    endResetModel();
}

bool QueryTableModel::isChecked(int row) const {
    if (checkField_ < 0 || !isOpen())
        return false;
    // Compares text, so a number 1 and a padded " 1 " both count as ticked; anything else, Null
    // included, does not.
    return query_->rows().value(row, checkField_).toString().trimmed() == QStringLiteral("1");
}

void QueryTableModel::setChecked(int row, bool checked) {
    setLocalValue(row, checkField_, checked ? 1 : 0);
}

void QueryTableModel::setLocalValue(int row, int field, const QVariant& value) {
    query_->setLocalValue(row, field, value);
    // Announces the whole row, because the row's text colour may depend on the changed value.
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void QueryTableModel::setRowTextColor(std::function<QColor(int row)> paint) {
    rowTextColor_ = std::move(paint);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void QueryTableModel::setColumnTitle(int column, const QString& title) {
    // Titles skipped by the growth stay null, which headerData takes as not set. They belong to
    // view columns, so a new column map does not move them.
    if (column >= int(titles_.size()))
        titles_.resize(size_t(column) + 1);
    titles_[size_t(column)] = title.isNull() ? QStringLiteral("") : title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

bool QueryTableModel::isOpen() const {
    return query_->isActive();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !isOpen() ? 0 : query_->recordCount();
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return columnMap_.empty() ? query_->fieldCount() : int(columnMap_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !isOpen())
        return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0 || field >= query_->fieldCount())
        return {};
    const int row = index.row();

    // The check column answers only with its tick state, so the 1 or 0 is not drawn as text beside
    // the box.
    if (field == checkField_) {
        if (role == Qt::CheckStateRole)
            return isChecked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: {
        const dbe::Field f(query_->rows(), field, row);
        return f.displayText();
    }
    case Qt::TextAlignmentRole: {
        // Integers and floats align right, every other type left.
        const dbe::FieldType type = query_->rows().columns()[size_t(field)].type;
        const bool number = type == dbe::FieldType::Integer || type == dbe::FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::ForegroundRole:
        if (rowTextColor_) {
            const QColor color = rowTextColor_(row);
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The test for a negative check field is needed because an unbound column also gives -1 and
    // would otherwise match "no check field".
    if (role != Qt::CheckStateRole || !index.isValid() || !isOpen() ||
        fieldOfColumn(index.column()) != checkField_ || checkField_ < 0)
        return false;
    // No signal is sent here, since setChecked already announces the row through setLocalValue.
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkField_ >= 0 && fieldOfColumn(index.column()) == checkField_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title that was set wins even while the query is closed; the field's name needs an open
    // one.
    if (section < int(titles_.size()) && !titles_[size_t(section)].isNull())
        return titles_[size_t(section)];
    const int field = fieldOfColumn(section);
    if (field < 0 || !isOpen() || field >= query_->fieldCount())
        return QString();
    return query_->rows().columns()[size_t(field)].name;
}

} // namespace lookup
