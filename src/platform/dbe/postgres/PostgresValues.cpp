/*
 * Converts values between the engine's QVariant and the forms libpq exchanges. encodeParam picks a
 * type and a spelling for an argument by its kind; decodeValue goes the other way, from the OID of
 * a column and its text. The date and time parsers answer text they cannot read with an invalid
 * value, and the server's text is then handed out instead. fieldTypeOf and decodeValue switch over
 * the same OIDs and must stay in step, or a column's values would not fit its announced type.
 */
#include "PostgresValues.h"

#include "../Field.h"
#include "../ParamKind.h"
#include "PostgresHandles.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace dbe::postgres {
namespace {

EncodedParam typed(Oid type, QByteArray data) {
    return {type, std::move(data), false, false};
}

// Special values use the spellings parseFloat reads back. Finite ones get 17 significant digits,
// enough for a double to return unchanged: 0.1 travels as 0.10000000000000001.
QByteArray floatText(double v) {
    if (std::isnan(v))
        return QByteArrayLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    return QByteArray::number(v, 'g', std::numeric_limits<double>::max_digits10);
}

double parseFloat(const QByteArray& text) {
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // A numeric with more digits than a double holds is rounded here.
    return text.toDouble();
}

// The number written by `count` digits at `from`, or -1. Dates and times are parsed by hand:
// a report reads them by the hundred thousand.
int digits(QByteArrayView text, qsizetype from, qsizetype count) {
    // Tested before any character is read, so a short text gives -1 instead of a read past its
    // end.
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        // Signs and blanks are refused too, which leaves -1 free to mean failure.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-mm-dd"; invalid for anything else.
QDate parseDate(QByteArrayView text) {
    // The exact length turns away years of five digits and a trailing " BC".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int y = digits(text, 0, 4);
    const int m = digits(text, 5, 2);
    const int d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    // QDate checks the calendar itself: February 30 comes out invalid.
    return QDate(y, m, d);
}

// "hh:mm:ss[.ffffff]" to a time with milliseconds, the engine's precision.
QTime parseTime(QByteArrayView text) {
    if (text.size() < 8 || text[2] != ':' || text[5] != ':')
        return {};
    const int h = digits(text, 0, 2);
    const int m = digits(text, 3, 2);
    const int sec = digits(text, 6, 2);
    int ms = 0;
    if (text.size() > 8) {
        // A point must be followed by at least one digit, so "08:30:00." is refused.
        if (text[8] != '.' || text.size() == 9)
            return {};
        const QByteArrayView fraction = text.sliced(9);
        // Every digit is checked, although only the first three count.
        for (qsizetype i = 0; i < fraction.size(); ++i) {
            if (fraction[i] < '0' || fraction[i] > '9')
                return {};
        }
        // Missing digits count as zero and extra ones are cut off, not rounded: ".5" gives 500 and
        // ".123456" gives 123. Rounding .9996 up would need a carry into the seconds.
        for (qsizetype i = 0; i < 3; ++i)
            ms = ms * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    if (!QTime::isValid(h, m, sec, ms))
        return {};
    return QTime(h, m, sec, ms);
}

// ISO output ("yyyy-mm-dd hh:mm:ss[.ffffff][+hh[:mm[:ss]]]"). With an offset the value is turned
// into local time, which is what a time without zone of the engine means.
QVariant parseTimestamp(const QByteArray& text, bool withZone) {
    if (text.size() < 19 || text[10] != ' ')
        return QString::fromUtf8(text); // infinity, BC and other forms the engine cannot hold
    const QDate date = parseDate(QByteArrayView(text).first(10));
    qsizetype timeEnd = text.size();
    int offsetSeconds = 0;
    if (withZone) {
        // The time starts at index 11, so a sign found before that is a hyphen of the date and not
        // the start of an offset.
        timeEnd = text.lastIndexOf('+');
        if (timeEnd < 11)
            timeEnd = text.lastIndexOf('-');
        if (timeEnd < 11)
            return QString::fromUtf8(text);
        // Hours, minutes and seconds weigh 3600, 60 and 1. For "-03:30" that is 3 * 3600 + 30 * 60
        // = 12600; the sign is applied to the sum, so that it covers the minutes too, and gives
        // -12600.
        const QList<QByteArray> parts = text.sliced(timeEnd + 1).split(':');
        int multiplier = 3600;
        for (const QByteArray& p : parts) {
            offsetSeconds += p.toInt() * multiplier;
            multiplier /= 60;
        }
        if (text[timeEnd] == '-')
            offsetSeconds = -offsetSeconds;
    }
    const QTime time = parseTime(QByteArrayView(text).sliced(11, timeEnd - 11));
    if (!date.isValid() || !time.isValid())
        return QString::fromUtf8(text);
    // Without a zone the digits are taken as local time just as they stand.
    if (!withZone)
        return QDateTime(date, time);
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toLocalTime();
}

} // namespace

EncodedParam encodeParam(const QVariant& value) {
    switch (paramKindOf(value)) {
    case ParamKind::Null:
        // A default-built EncodedParam is already a null of unknown type.
        return {};
    case ParamKind::Boolean:
        // Sent as a number, as the embedded driver stores it; untyped so that a boolean column
        // takes it too.
        return {oid::Unknown, value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0"),
                false, false};
    case ParamKind::Integer:
        return typed(oid::Int8, QByteArray::number(value.toLongLong()));
    case ParamKind::UnsignedInteger:
        // Beyond the range of int8 only numeric holds it.
        return typed(oid::Numeric, QByteArray::number(value.toULongLong()));
    case ParamKind::Real:
        return typed(oid::Float8, floatText(value.toDouble()));
    case ParamKind::Date:
        return typed(oid::Date, value.toDate().toString(u"yyyy-MM-dd").toLatin1());
    case ParamKind::DateTime:
        return typed(oid::Timestamp, dateTimeToIsoText(value.toDateTime()).toLatin1());
    case ParamKind::Bytes:
        // The one kind sent in binary format, so the bytes need no escaping.
        return {oid::Bytea, value.toByteArray(), false, true};
    case ParamKind::Text:
        break;
    }
    return {oid::Unknown, value.toString().toUtf8(), false, false};
}

FieldType fieldTypeOf(Oid type) {
    switch (type) {
    // Bool counts as Integer because decodeValue hands it out as 0 or 1.
    case oid::Bool:
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::ObjectId:
        return FieldType::Integer;
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
        return FieldType::Float;
    case oid::Date:
        return FieldType::Date;
    case oid::Timestamp:
    case oid::TimestampTz:
        return FieldType::DateTime;
    case oid::Bytea:
        return FieldType::Blob;
    default:
        return FieldType::Text; // text, varchar, bpchar, name, and the text form of the rest
    }
}

QVariant decodeValue(Oid type, const char* text, int length) {
    // Copies nothing: `raw` only looks at the caller's buffer, so a returned value must own its
    // data, as the results of fromUtf8 do.
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (type) {
    case oid::Bool:
        return QVariant(qint64(raw == "t" ? 1 : 0));
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::ObjectId:
        return QVariant(raw.toLongLong());
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
        return QVariant(parseFloat(raw));
    case oid::Date: {
        const QDate d = parseDate(raw);
        return d.isValid() ? QVariant(d) : QVariant(QString::fromUtf8(raw));
    }
    case oid::Timestamp:
        return parseTimestamp(raw, false);
    case oid::TimestampTz:
        return parseTimestamp(raw, true);
    case oid::Bytea: {
        size_t size = 0;
        // The text form of bytea is escaped. PQunescapeBytea reads up to the terminating zero, not
        // up to `length`, so `text` must be zero-terminated. Its buffer is copied into the
        // QByteArray before `bytes` frees it, and a null result means that memory ran out.
        const LibpqPtr<unsigned char> bytes(
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size));
        if (!bytes)
            throw std::bad_alloc();
        return QVariant(QByteArray(reinterpret_cast<const char*>(bytes.get()), qsizetype(size)));
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace dbe::postgres
