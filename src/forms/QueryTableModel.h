#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTableView;

namespace dbe {
class Query;
}

namespace forms {

// A read-only table over the rows of an open query, one column per field, for a grid.
// The query has no notifications of its own: whoever opens, closes or re-runs it calls
// refresh() afterwards. Until then the model keeps the shape it had and shows empty cells for
// rows the query no longer has.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(dbe::Query* query, QObject* parent = nullptr);

    dbe::Query* query() const { return query_; }

    // Takes the query's current rows and fields (none while it is closed).
    void refresh();

    // The field a column shows; empty outside the columns.
    QString fieldName(int column) const;
    // A title other than the field name for a column, by field name (without regard to case).
    void setColumnTitle(const QString& fieldName, const QString& title);

    // Shows the model in `view` and keeps the query's current row on the view's current row,
    // as a data-aware grid does.
    void attachTo(QTableView* view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the field's display text; Edit: the raw value (invalid for Null); numbers are
    // right-aligned.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool holds(int row, int column) const;

    QPointer<dbe::Query> query_;
    QStringList fields_;
    int rows_ = 0;
    QHash<QString, QString> titles_; // upper-cased field name -> title
};

} // namespace forms
