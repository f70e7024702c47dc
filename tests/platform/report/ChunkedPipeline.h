#pragma once

#include "report/Pipeline.h"

#include <algorithm>

namespace report::test {

// Hands out the records of another pipeline a chunk at a time, as a data set that reads its
// rows part by part does. Current records go through to the source, so events that read the
// source see the record being printed.
class ChunkedPipeline final : public Pipeline {
public:
    ChunkedPipeline(Pipeline& source, int chunk)
        : Pipeline(source.name())
        , source_(source)
        , chunk_(chunk) {
        fetchMore();
        fetches_ = 0; // the first chunk comes with opening
    }

    int fieldCount() const override { return source_.fieldCount(); }
    QString fieldName(int column) const override { return source_.fieldName(column); }
    int recordCount() const override { return held_; }
    bool fetchMore() override {
        if (held_ >= source_.recordCount())
            return false;
        held_ = std::min(source_.recordCount(), held_ + chunk_);
        ++fetches_;
        return true;
    }
    QVariant value(int record, int column) const override { return source_.value(record, column); }
    void setCurrentRecord(int record) override { source_.setCurrentRecord(record); }
    int currentRecord() const override { return source_.currentRecord(); }

    int fetches() const { return fetches_; }
    int held() const { return held_; }

private:
    Pipeline& source_;
    int chunk_;
    int held_ = 0;
    int fetches_ = 0;
};

} // namespace report::test
