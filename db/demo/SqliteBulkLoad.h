#pragma once

#include <QString>
#include <vector>

namespace dbe {
class HostConnection;
}

namespace kavro::demo {

// The triggers of a new SQLite database, set aside while a loader writes it in bulk: each row
// written through them costs trigger programs (day marks, daily balances) whose lookups grow
// with the tables, so a large load slowed down row after row. What they keep is then built once
// from the loaded rows.
class SqliteBulkLoad {
public:
    // Drops the triggers, remembering them.
    explicit SqliteBulkLoad(dbe::HostConnection& connection);
    SqliteBulkLoad(const SqliteBulkLoad&) = delete;
    SqliteBulkLoad& operator=(const SqliteBulkLoad&) = delete;

    // Fills what the triggers would have kept (each account's daily net movement, a mark on
    // every day with movements) and puts the triggers back as they were.
    void finish();

private:
    struct SetAsideTrigger {
        QString schema;
        QString name;
        QString sql; // as the database keeps it: the name unqualified
    };

    void recreate(const SetAsideTrigger& object);

    dbe::HostConnection& connection_;
    std::vector<SetAsideTrigger> setAside_;
};

} // namespace kavro::demo
