/*
 * Doubles the inner quotes before adding the outer ones: a"b becomes "a""b".
 */
#include "data/StatementMarkers.h"

namespace data {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace data
