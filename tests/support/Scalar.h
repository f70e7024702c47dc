#pragma once

#include "dbe/HostConnection.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>

namespace kavro::test {

// The single value of a one-row, one-column statement; throws (failing the test) when the
// statement gives anything else.
inline QVariant scalar(dbe::HostConnection& connection, const QString& sql,
                       const QVariantMap& params = {}) {
    const dbe::ResultSet rows = connection.execute(sql, params);
    if (rows.rowCount() != 1 || rows.columnCount() != 1)
        throw std::logic_error("scalar(): the statement did not give exactly one value: " +
                               sql.toStdString());
    return rows.value(0, 0);
}

} // namespace kavro::test
