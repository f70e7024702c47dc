/*
 * Sorts a parameter value into a binding kind by its stored type alone, not by its content.
 */
#include "ParamKind.h"

namespace dbe {

ParamKind paramKindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return ParamKind::Null;
    case QMetaType::Bool:
        return ParamKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return ParamKind::Integer;
    // The type decides, not the size: even a quint64 holding 5 lands here. A 32-bit UInt counts as
    // Integer, because its full range fits a signed 64-bit number.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return ParamKind::UnsignedInteger;
    case QMetaType::Float:
    case QMetaType::Double:
        return ParamKind::Real;
    case QMetaType::QDate:
        return ParamKind::Date;
    case QMetaType::QDateTime:
        return ParamKind::DateTime;
    case QMetaType::QByteArray:
        return ParamKind::Bytes;
    default:
        return ParamKind::Text;
    }
}

} // namespace dbe
