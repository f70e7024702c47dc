#include "MarkedDayBalances.h"

#include <algorithm>
#include <iterator>

namespace kavro::sqlite_server {

MarkedDayBalances::Generation MarkedDayBalances::generationOf(sqlite3* db) {
    // Own writes count at once (the data version moves only when a transaction ends); other
    // connections' commits through the finance file's data version.
    unsigned version = 0;
    if (sqlite3_file_control(db, "kavro_fin", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        version = 0;
    return {sqlite3_total_changes64(db), version};
}

std::vector<MarkedDayBalances::Step>
MarkedDayBalances::read(sqlite3* db, StatementCache& statements, sqlite3_int64 account) {
    std::vector<Step> steps;
    const auto corrections = statements.acquire(db, CachedQuery::MarkedDayCorrections);
    corrections->bind(1, account);
    double cumulative = 0;
    while (corrections->step()) {
        cumulative += corrections->columnDouble(1);
        steps.push_back({corrections->columnBlob(0), cumulative});
    }
    return steps;
}

void MarkedDayBalances::forget() noexcept {
    generation_.reset();
    byAccount_.clear();
}

double MarkedDayBalances::correctionUpTo(sqlite3* db, StatementCache& statements,
                                         sqlite3_int64 account, const QByteArray& day) {
    const Generation now = generationOf(db);
    if (generation_ != now) {
        byAccount_.clear();
        generation_ = now;
    }
    auto found = byAccount_.find(account);
    if (found == byAccount_.end())
        found = byAccount_.emplace(account, read(db, statements, account)).first;
    const std::vector<Step>& steps = found->second;
    // The last marked day not after `day`; days are ISO texts, so they sort as dates.
    const auto after =
        std::upper_bound(steps.begin(), steps.end(), day,
                         [](const QByteArray& d, const Step& s) { return d < s.day; });
    return after == steps.begin() ? 0.0 : std::prev(after)->cumulative;
}

} // namespace kavro::sqlite_server
