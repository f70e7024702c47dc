/*
 * Turns generated rows into executions of prepared INSERT statements on a connection it borrows.
 * The first insert after a commit opens a transaction, checkpoint commits once enough rows have
 * gathered, and finish commits what is left. finish must follow the last row, since the destructor
 * rolls back an open transaction.
 */
#include "HostConnectionSink.h"

namespace kavro::demo {

HostConnectionSink::HostConnectionSink(dbe::HostConnection& connection, int batchRows)
    : connection_(connection)
    , batchRows_(batchRows) {}

HostConnectionSink::~HostConnectionSink() {
    // Rows not finished are not kept: a load that failed half-way leaves no half of a batch.
    if (inTransaction_) {
        try {
            connection_.rollback();
        } catch (...) {
            // The connection is going away with its transaction anyway.
        }
    }
}

HostConnectionSink::Prepared& HostConnectionSink::preparedFor(const TableDef& table) {
    // The table name alone is the key, so definitions sharing a name must also share their
    // columns.
    auto it = statements_.find(table.name);
    if (it != statements_.end())
        return *it->second;
    QStringList placeholders;
    for (const QString& column : table.columns)
        placeholders << QLatin1Char(':') + column;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, table.columns.join(QStringLiteral(", ")),
                                 placeholders.join(QStringLiteral(", ")));
    dbe::HostStatement statement = connection_.prepare(sql);
    // Parameters are matched to columns by name, ignoring case. With columns (a, b) and parameters
    // reported as b, a, order becomes {1, 0} and insert sends values[1] first.
    std::vector<int> order;
    for (const QString& name : statement.parameterNames()) {
        for (int i = 0; i < table.columns.size(); ++i) {
            if (table.columns[i].compare(name, Qt::CaseInsensitive) == 0) {
                order.push_back(i);
                break;
            }
        }
    }
    auto prepared = std::make_unique<Prepared>(Prepared{std::move(statement), std::move(order)});
    return *statements_.emplace(table.name, std::move(prepared)).first->second;
}

void HostConnectionSink::insert(const TableDef& table, const std::vector<QVariant>& values) {
    Prepared& p = preparedFor(table);
    if (!inTransaction_) {
        connection_.beginTransaction();
        inTransaction_ = true;
    }
    arguments_.clear();
    for (int i : p.order)
        arguments_.push_back(values[size_t(i)]);
    p.statement.execute(arguments_);
    ++rowsInBatch_;
}

void HostConnectionSink::checkpoint() {
    // The batch size is a threshold, not a ceiling: with 50000, a checkpoint at 49999 rows commits
    // nothing and the next rows join the same transaction.
    if (rowsInBatch_ >= batchRows_)
        finish();
}

void HostConnectionSink::finish() {
    if (inTransaction_) {
        connection_.commit();
        inTransaction_ = false;
    }
    rowsInBatch_ = 0;
}

} // namespace kavro::demo
