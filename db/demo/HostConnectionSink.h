#pragma once

#include "RowSink.h"

#include <dbe/HostConnection.h>
#include <map>
#include <memory>

namespace kavro::demo {

// Writes rows through the engine's host API: one prepared INSERT per table, in transactions of
// about `batchRows` rows, committed at the generator's checkpoints. The statements are plain SQL,
// the same on every driver.
class HostConnectionSink : public RowSink {
public:
    explicit HostConnectionSink(dbe::HostConnection& connection, int batchRows = 50000);
    ~HostConnectionSink() override;

    void insert(const TableDef& table, const std::vector<QVariant>& values) override;
    void checkpoint() override;
    void finish() override;

private:
    struct Prepared {
        dbe::HostStatement statement;
        std::vector<int> order; // statement parameter i takes value order[i]
    };
    Prepared& preparedFor(const TableDef& table);

    dbe::HostConnection& connection_;
    int batchRows_;
    int rowsInBatch_ = 0;
    bool inTransaction_ = false;
    std::map<QString, std::unique_ptr<Prepared>> statements_;
    std::vector<QVariant> arguments_;
};

} // namespace kavro::demo
