/*
 * Forwards each read and cursor move to the wrapped source after running the callback, which
 * therefore runs once per value read and should return quickly when nothing changed.
 */
#include "reports/CashFlowBalancePipeline.h"

// The source is held by reference and must outlive this object; an empty callback would throw at
// the first read.
CashFlowBalancePipeline::CashFlowBalancePipeline(report::Pipeline& source,
                                                 std::function<void()> bringUpToDate)
    : report::Pipeline(source.name())
    , source_(source)
    , bringUpToDate_(std::move(bringUpToDate)) {}

int CashFlowBalancePipeline::fieldCount() const {
    bringUpToDate_();
    return source_.fieldCount();
}

QString CashFlowBalancePipeline::fieldName(int column) const {
    bringUpToDate_();
    return source_.fieldName(column);
}

int CashFlowBalancePipeline::recordCount() const {
    bringUpToDate_();
    return source_.recordCount();
}

QVariant CashFlowBalancePipeline::value(int record, int column) const {
    bringUpToDate_();
    return source_.value(record, column);
}

// Updating first makes the position apply to the refreshed records.
void CashFlowBalancePipeline::setCurrentRecord(int record) {
    bringUpToDate_();
    source_.setCurrentRecord(record);
}

int CashFlowBalancePipeline::currentRecord() const {
    bringUpToDate_();
    return source_.currentRecord();
}
