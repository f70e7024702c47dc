#pragma once

#include "report/Pipeline.h"

#include <functional>

// A balance data set as the layout reads it. The fortnight header asks for the balances of its
// fortnight each time it prints, but they are read only where they print, in the fortnight's
// closing blocks; so every read first brings the data set up to the fortnight last asked for,
// and the pages before those blocks do not wait for the balance statements.
class CashFlowBalancePipeline final : public report::Pipeline {
public:
    CashFlowBalancePipeline(report::Pipeline& source, std::function<void()> bringUpToDate);

    int fieldCount() const override;
    QString fieldName(int column) const override;
    int recordCount() const override;
    QVariant value(int record, int column) const override;
    void setCurrentRecord(int record) override;
    int currentRecord() const override;

private:
    report::Pipeline& source_;
    std::function<void()> bringUpToDate_;
};
