/*
 * Keeps the message as UTF-8 for what() and unchanged as a QString.
 */
#include "DbError.h"

namespace dbe {

DbError::DbError(const QString& message, int nativeCode)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , nativeCode_(nativeCode) {}

} // namespace dbe
