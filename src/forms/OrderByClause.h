#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// Marker lines of the statements that windows re-sort or filter: everything from the ORDER BY
// marker on is the part a title click replaces.
inline const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// `fieldName` as a quoted identifier: in double quotes, inner double quotes doubled.
QString quotedIdentifier(const QString& fieldName);

// The statement sorted ascending by one column. Lines from the last ORDER BY marker on (a
// marker on the first line does not count) are replaced by the marker and
// `ORDER BY "fieldName"`; a statement without a marker gains the WHERE marker as well.
QStringList sqlOrderedBy(QStringList sql, const QString& fieldName);

} // namespace forms
