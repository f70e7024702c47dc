/*
 * Reads one column at whatever row the data set stands on and converts it to the type the caller
 * asks for. The conversions all start from value(), which throws when there is no current row. The
 * as... methods serve program code, while displayText() formats for people with the default
 * locale. The two free functions at the end convert between date-times and ISO text.
 */
#include "Field.h"

#include "DbError.h"
#include "Messages.h"
#include "dbe/ResultSet.h"

#include <QLocale>

namespace dbe {

// Both the rows and the row number are kept by address, so they must outlive the field.
Field::Field(const ResultSet& rows, int column, const int& currentRow)
    : rows_(&rows)
    , column_(column)
    , currentRow_(&currentRow) {}

QString Field::name() const {
    return rows_->columns()[size_t(column_)].name;
}

FieldType Field::type() const {
    return rows_->columns()[size_t(column_)].type;
}

QVariant Field::value() const {
    // A query's row number is -1 while no row is current, for instance when the result is empty.
    if (*currentRow_ < 0 || *currentRow_ >= rows_->rowCount())
        throw DbError(localized("Campo '%1': o conjunto de dados não tem registro atual.",
                                "Campo '%1': el conjunto de datos no tiene registro actual.",
                                "Field '%1': the data set has no current record.")
                          .arg(name()));
    return rows_->value(*currentRow_, column_);
}

QString Field::asString() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return displayText();
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". The
        // separator is a point in every locale, unlike in displayText().
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qint64 Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok) {
        // Text such as "12.7" fails as an integer, so it is read as a decimal number and cut to
        // 12. Only a point is accepted: "12,7" throws, and so does an empty text.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return qint64(d);
        throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                          .arg(v.toString(), name()));
    }
    return n;
}

// Text is trimmed and parsed with a decimal point whatever the locale; other types use QVariant's
// own conversion.
double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                          .arg(v.toString(), name()));
    return d;
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        // A plain date becomes the first moment of that day in local time, which is not 00:00
        // where a clock change skips midnight.
        return v.toDate().startOfDay();
    case QMetaType::QString: {
        const QDateTime dt = parseDateTimeText(v.toString());
        if (dt.isValid())
            return dt;
        // Text in no known form leaves the switch and meets the same error as types that hold no
        // date.
        break;
    }
    default:
        break;
    }
    throw DbError(QStringLiteral("'%1' is not a valid date and time for field '%2'")
                      .arg(v.toString(), name()));
}

QDate Field::asDate() const {
    return isNull() ? QDate() : asDateTime().date();
}

// Text is returned as its UTF-8 bytes and Null as an empty array.
QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QString Field::displayText() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly 00:00 is taken as "no time given", so such a value shows its date
        // alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
        // The default locale picks the separator: 0.5 shows as "0,5" where the comma is used.
        return QLocale().toString(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

// Texts without a zone are read as local time, and each pattern must match the whole trimmed text.
QDateTime parseDateTimeText(const QString& text) {
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
    };
    const QString t = text.trimmed();
    // Ten characters can only be a bare date, since the shortest pattern in the list needs
    // sixteen. The answer is final either way.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    for (const QString& f : formats) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Milliseconds are written only when there are some. parseDateTimeText() reads both forms back.
QString dateTimeToIsoText(const QDateTime& value) {
    const QTime t = value.time();
    return value.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                   : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace dbe
