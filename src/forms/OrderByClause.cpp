/*
 * Re-sorts a statement held as a list of lines.
 */
#include "forms/OrderByClause.h"

#include "data/StatementMarkers.h"

namespace forms {

QStringList sqlOrderedBy(QStringList sql, const QString& fieldName) {
    qsizetype marker = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i).contains(data::orderByMarker))
            marker = i;
    }
    if (marker > 0)
        sql.erase(sql.begin() + marker, sql.end());
    else
        sql.append(data::whereMarker);
    sql.append(data::orderByMarker);
    sql.append(QStringLiteral("ORDER BY ") + data::quotedIdentifier(fieldName));
    return sql;
}

} // namespace forms
