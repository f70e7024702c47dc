#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace app {

// The library's one short date format. Every conversion of a date to text and back that the
// library makes uses it, whatever the host's or the machine's regional settings are.
inline const QString shortDateFormat = QStringLiteral("dd/MM/yyyy");

QString dateToText(const QDate& date);
// The date, followed by the time when it is not midnight.
QString dateTimeToText(const QDateTime& value);
// Parses "dd/mm/yyyy", optionally followed by " hh:mm[:ss]"; invalid when the text is not one.
QDateTime textToDateTime(const QString& text);

} // namespace app
