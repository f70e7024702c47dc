#pragma once

namespace dbe {
class Query;
}

namespace data {

// Brings a statement's fetched values in line with its declared types: integers of number
// columns become doubles, ISO texts and dates of date-time columns become date-times (SQLite
// hands back what was stored). Also after the query ran again in another order.
void normalizeReportValues(dbe::Query& query);

} // namespace data
