#pragma once

#include "report/Pipeline.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace dbe {
class Query;
}

// The report's movements as the layout reads them: the rows the movement query has given so
// far, in order. The query may hold the whole period, or one part of it at a time; then the
// pipeline asks for the next part whenever the layout has used up the rows it holds, and keeps
// every row read, so record numbers stay as they were.
class CashFlowMovementPipeline final : public report::Pipeline {
public:
    // Reopens the query on the next part of the period; false when there is none left.
    using NextPart = std::function<bool()>;

    CashFlowMovementPipeline(QString name, dbe::Query& query);

    // Starts over with the rows the query holds now; `next` (empty when the query holds all
    // of them) gives the parts after them.
    void reset(NextPart next = {});
    // Until the next reset: no fields, no records.
    void clear();
    // Hands over the rows read ahead since the last call, if any; else reads parts until one has
    // rows. False when the period ends first.
    bool fetchMore() override;
    // Reads every part still to come, for a reader other than the layout (the workbook); the
    // layout's next fetchMore() hands them over.
    void readAhead();
    // Whether parts are still to be read.
    bool hasMoreParts() const { return bool(next_); }

    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int column) const override { return fields_.at(column); }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int record, int column) const override;
    void setCurrentRecord(int record) override { current_ = record; }
    int currentRecord() const override { return current_; }

private:
    void copyRows();

    dbe::Query& query_;
    NextPart next_;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    size_t handedOver_ = 0; // rows announced by reset() and fetchMore()
    int current_ = 0;
};
