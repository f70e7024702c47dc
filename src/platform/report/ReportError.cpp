/*
 * Stores the message as UTF-8, which message() decodes back into a QString.
 */
#include "ReportError.h"

namespace report {

ReportError::ReportError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

} // namespace report
