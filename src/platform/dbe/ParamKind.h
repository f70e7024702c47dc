#pragma once

#include <QVariant>

namespace dbe {

// What a statement parameter's value is bound as: Qt's many value types grouped the way the
// databases store them, so that both drivers read a value alike. Unsigned integers stand apart
// because the largest of them do not fit a signed 64-bit column; anything else not listed is
// bound as its text.
enum class ParamKind { Null, Boolean, Integer, UnsignedInteger, Real, Date, DateTime, Bytes, Text };

ParamKind paramKindOf(const QVariant& value);

} // namespace dbe
