/*
 * Writes dates and date-times in the fixed short format and reads them back, with a midnight time
 * left out of the text and a missing time read as midnight.
 */
#include "DateFormat.h"

namespace app {

QString dateToText(const QDate& date) {
    return date.toString(shortDateFormat);
}

QString dateTimeToText(const QDateTime& value) {
    if (value.time() == QTime(0, 0))
        return dateToText(value.date());
    return value.toString(shortDateFormat + QStringLiteral(" HH:mm:ss"));
}

QDateTime textToDateTime(const QString& text) {
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t.left(10), shortDateFormat);
    if (!date.isValid())
        return {};
    const QString rest = t.mid(10).trimmed();
    if (rest.isEmpty())
        return date.startOfDay();
    // Tried in turn: "08:30" fails the format with seconds and matches the second one; a rest that
    // fits neither gives an invalid result.
    for (const QString& f : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(rest, f);
        if (time.isValid())
            return QDateTime(date, time);
    }
    return {};
}

} // namespace app
