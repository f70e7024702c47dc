#include "WorkbookError.h"

namespace workbook {

WorkbookError::WorkbookError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

} // namespace workbook
