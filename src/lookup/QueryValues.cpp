/*
 * Reads a value from a query's current row and closes a query at the end of a scope.
 */
#include "QueryValues.h"

#include "LookupGridModel.h"
#include "dbe/Query.h"

#include <stdexcept>
#include <string>

namespace lookup {

QVariant currentValue(const dbe::Query& query, int field) {
    // Checked before the row, so a wrong position throws even on an empty result.
    if (field < 0 || field >= query.fieldCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(field) + ")");
    if (query.recNo() < 0 || query.isEmpty())
        return {};
    return query.field(field).value();
}

CloseOnExit::~CloseOnExit() {
    model_.change([this] { model_.query()->close(); });
}

} // namespace lookup
