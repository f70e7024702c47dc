#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// The statement sorted ascending by one column. Lines from the last ORDER BY marker on (a
// marker on the first line does not count) are replaced by the marker and
// `ORDER BY "fieldName"`; a statement without a marker gains the WHERE marker as well.
QStringList sqlOrderedBy(QStringList sql, const QString& fieldName);

} // namespace forms
