/*
 * Walks the number and date-time columns of a fetched result and overwrites, in the local rows
 * only, values held in another type.
 */
#include "data/QueryValues.h"

#include "dbe/Query.h"

namespace data {

void normalizeReportValues(dbe::Query& query) {
    const dbe::ResultSet& rows = query.rows();
    for (int c = 0; c < rows.columnCount(); ++c) {
        const dbe::FieldType type = rows.columns()[size_t(c)].type;
        if (type != dbe::FieldType::Float && type != dbe::FieldType::DateTime)
            continue;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant& v = rows.value(r, c);
            if (v.isNull())
                continue;
            // An integer 3 becomes 3.0, and a plain date becomes midnight, or the first valid
            // time, of that day.
            if (type == dbe::FieldType::Float && v.typeId() != QMetaType::Double)
                query.setLocalValue(r, c, v.toDouble());
            else if (type == dbe::FieldType::DateTime && v.typeId() == QMetaType::QString)
                query.setLocalValue(r, c, dbe::parseDateTimeText(v.toString()));
            else if (type == dbe::FieldType::DateTime && v.typeId() == QMetaType::QDate)
                query.setLocalValue(r, c, v.toDate().startOfDay());
        }
    }
}

} // namespace data
