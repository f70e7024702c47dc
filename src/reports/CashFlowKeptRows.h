#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

namespace dbe {
class Query;
}

// Rows a data set gave, copied out of it so they outlive its next opening: the report's run keeps
// what it read for each fortnight, and the workbook is written from those rows instead of reading
// the period again. Per fortnight these are sums per account and day, a few rows each.
struct CashFlowKeptRows {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;

    // The rows the query holds now (none when it is closed).
    static CashFlowKeptRows copyOf(const dbe::Query& query);

    int size() const { return int(rows.size()); }
    bool empty() const { return rows.empty(); }
    // The value of a field in a row; an invalid QVariant for a field the rows do not have.
    QVariant value(int row, const QString& field) const;
};

// What the run read of one fortnight's balances: the accounts and the closing line.
struct CashFlowFortnightBalances {
    CashFlowKeptRows accounts; // ppBDEPipelineSaldo's rows
    CashFlowKeptRows closing;  // ppBDEPipelineSaldoFinal's row, none without qualifying movement
};
