/*
 * Gathers the movement rows of a run in memory, whether the query gives them all at once or part
 * by part. reset() takes the first rows, and later parts are appended by fetchMore() for the
 * layout or by readAhead() for another reader. The count in handedOver_ separates rows already
 * announced from those merely read.
 */
#include "reports/CashFlowMovementPipeline.h"

#include "dbe/Query.h"

CashFlowMovementPipeline::CashFlowMovementPipeline(QString name, dbe::Query& query)
    : report::Pipeline(std::move(name))
    , query_(query) {}

void CashFlowMovementPipeline::reset(NextPart next) {
    clear();
    next_ = std::move(next);
    if (!query_.isActive())
        return;
    const dbe::ResultSet& rows = query_.rows();
    for (const auto& column : rows.columns())
        fields_ << column.name;
    copyRows();
    // The first rows count as announced, so the first fetchMore() goes straight to the next part.
    handedOver_ = rows_.size();
}

void CashFlowMovementPipeline::clear() {
    next_ = {};
    fields_.clear();
    rows_.clear();
    handedOver_ = 0;
    current_ = 0;
}

bool CashFlowMovementPipeline::fetchMore() {
    // The layout counts the rows it has only when it asks for more, so rows read ahead must
    // still be announced here.
    if (rows_.size() > handedOver_) {
        handedOver_ = rows_.size();
        return true;
    }
    // A part may be empty, so parts are read until one adds rows. Once next_ returns false it is
    // dropped and not called again.
    while (next_) {
        if (!next_()) {
            next_ = {};
            break;
        }
        copyRows();
        if (rows_.size() > handedOver_) {
            handedOver_ = rows_.size();
            return true;
        }
    }
    return false;
}

void CashFlowMovementPipeline::readAhead() {
    while (next_) {
        if (!next_()) {
            next_ = {};
            break;
        }
        // handedOver_ stays as it was: with 40 rows announced and 100 now held, the next
        // fetchMore() returns true without touching the query.
        copyRows();
    }
}

QVariant CashFlowMovementPipeline::value(int record, int column) const {
    return rows_.at(size_t(record)).at(size_t(column));
}

void CashFlowMovementPipeline::copyRows() {
    if (!query_.isActive())
        return;
    const dbe::ResultSet& rows = query_.rows();
    // The columns are those found by reset(), so each later part must give the same ones in the
    // same order.
    const int columns = int(fields_.size());
    rows_.reserve(rows_.size() + size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(rows.value(r, c));
        rows_.push_back(std::move(row));
    }
}
