#pragma once

#include <QVariant>

namespace dbe {
class Query;
}

namespace lookup {

// Field `field` (0-based) of the query's current row: Null when the result has no rows; a field
// position outside the select list throws std::out_of_range as a list index would.
QVariant currentValue(const dbe::Query& query, int field);

class LookupGridModel;

// Closes the model's query when the scope ends, whatever way it ends.
class CloseOnExit {
public:
    explicit CloseOnExit(LookupGridModel& model)
        : model_(model) {}
    ~CloseOnExit();
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    LookupGridModel& model_;
};

} // namespace lookup
