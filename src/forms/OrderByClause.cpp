#include "forms/OrderByClause.h"

namespace forms {

QString quotedIdentifier(const QString& fieldName) {
    QString quoted = fieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList sqlOrderedBy(QStringList sql, const QString& fieldName) {
    qsizetype marker = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i).contains(orderByMarker))
            marker = i;
    }
    if (marker > 0)
        sql.erase(sql.begin() + marker, sql.end());
    else
        sql.append(whereMarker);
    sql.append(orderByMarker);
    sql.append(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
    return sql;
}

} // namespace forms
