#pragma once

#include <QString>

namespace data {

// Marker comment lines in the statements that windows and lookups filter or re-sort: a rewrite
// replaces only what follows the last of them, so the caller's own statement text is never
// parsed.
inline const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// `name` as a quoted identifier: in double quotes, inner double quotes doubled, so that any
// column name stays one identifier in the statement.
QString quotedIdentifier(const QString& name);

} // namespace data
