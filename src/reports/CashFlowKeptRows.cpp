/*
 * Copies a query's result into plain column names and rows, which value then reads by row number
 * and field name. A query that is not active gives an empty copy.
 */
#include "reports/CashFlowKeptRows.h"

#include "dbe/Query.h"

CashFlowKeptRows CashFlowKeptRows::copyOf(const dbe::Query& query) {
    CashFlowKeptRows kept;
    if (!query.isActive())
        return kept;
    const dbe::ResultSet& rows = query.rows();
    for (const auto& column : rows.columns())
        kept.fields << column.name;
    const int columns = int(kept.fields.size());
    kept.rows.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(rows.value(r, c));
        kept.rows.push_back(std::move(row));
    }
    return kept;
}

// Names match regardless of case, and the first match wins if two columns share one. A row out of
// range or an unknown field gives an invalid QVariant.
QVariant CashFlowKeptRows::value(int row, const QString& field) const {
    if (row < 0 || row >= size())
        return {};
    for (qsizetype column = 0; column < fields.size(); ++column) {
        if (fields[column].compare(field, Qt::CaseInsensitive) == 0)
            return rows[size_t(row)][size_t(column)];
    }
    return {};
}
