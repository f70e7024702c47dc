#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kavro::demo {

// One table the generator fills: its qualified name and the columns it writes, in order.
struct TableDef {
    QString name;
    QStringList columns;
};

// Where generated rows go. The generator knows nothing of drivers or files; a sink does.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Values in the order of table.columns; an invalid QVariant is Null.
    virtual void insert(const TableDef& table, const std::vector<QVariant>& values) = 0;
    // A point where the rows so far are consistent (no half of a transfer pending); a sink may
    // commit here.
    virtual void checkpoint() = 0;
    // Makes everything inserted so far permanent.
    virtual void finish() = 0;
};

} // namespace kavro::demo
