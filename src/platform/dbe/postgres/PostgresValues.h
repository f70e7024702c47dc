#pragma once

#include "dbe/FieldType.h"

#include <QByteArray>
#include <QVariant>
#include <libpq-fe.h>

namespace dbe::postgres {

// Type OIDs of the built-in types the driver sends or reads (pg_type.dat).
namespace oid {
inline constexpr Oid Unknown = 0; // let the server infer the type from the statement
inline constexpr Oid Bool = 16;
inline constexpr Oid Bytea = 17;
inline constexpr Oid Int8 = 20;
inline constexpr Oid Int2 = 21;
inline constexpr Oid Int4 = 23;
inline constexpr Oid Text = 25;
inline constexpr Oid ObjectId = 26;
inline constexpr Oid Float4 = 700;
inline constexpr Oid Float8 = 701;
inline constexpr Oid Date = 1082;
inline constexpr Oid Timestamp = 1114;
inline constexpr Oid TimestampTz = 1184;
inline constexpr Oid Numeric = 1700;
} // namespace oid

// A statement argument as libpq takes it. Text travels untyped so that the server converts it to
// whatever the statement needs, as a literal would be; the other values carry their type.
struct EncodedParam {
    Oid type = oid::Unknown;
    QByteArray data;
    bool isNull = true;
    bool isBinary = false;
};

EncodedParam encodeParam(const QVariant& value);

FieldType fieldTypeOf(Oid type);

// A value of the text result format as the engine hands it out: qint64, double, QString, QDate,
// QDateTime or QByteArray. A date or time the engine cannot represent (infinity, BC) stays text.
QVariant decodeValue(Oid type, const char* text, int length);

} // namespace dbe::postgres
