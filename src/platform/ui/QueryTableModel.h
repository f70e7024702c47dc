#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTableView;

namespace dbe {
class Query;
}

namespace ui {

// A read-only table over the rows of an open query, one column per field, for a grid: what the
// data source between a data set and a data-aware grid does. The query has no notifications of
// its own: whoever opens, closes or re-runs it does so inside change(), or calls refresh()
// afterwards. Until then the model keeps the shape it had and shows empty cells for rows the
// query no longer has.
//
// Descendants may bind view columns to fields in another order (fieldOfColumn, columnCount)
// and add roles; everything else reads through that binding.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(dbe::Query* query, QObject* parent = nullptr);

    // Null once the query is gone.
    dbe::Query* query() const;

    // Takes the query's current rows and fields (none while it is closed).
    void refresh();
    // Runs `fn`, which may close, rewrite and reopen the query, then takes the query's new rows;
    // the views are reset also when `fn` throws.
    void change(const std::function<void()>& fn);

    // The field (0-based) a view column shows; -1 for a column bound to nothing.
    virtual int fieldOfColumn(int column) const;
    // The name of the field a column shows; empty for a column bound to nothing.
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

protected:
    // Fields of the rows taken last.
    int fieldCount() const { return int(fields_.size()); }
    // Whether the query still has field `field` of row `row`.
    bool holds(int row, int field) const;
    // Tells the views that every cell of `row` may show something else.
    void rowChanged(int row);

private:
    void takeShape();

    QPointer<dbe::Query> query_;
    QStringList fields_;
    int rows_ = 0;
    QHash<QString, QString> titles_; // upper-cased field name -> title
};

} // namespace ui
