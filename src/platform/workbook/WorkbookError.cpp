/*
 * Stores messages as UTF-8 in the standard exception and converts library error codes into such
 * exceptions, with LXW_NO_ERROR passing without a throw.
 */
#include "WorkbookError.h"

#include "LibraryMessages.h"

#include <xlsxwriter.h>

namespace workbook {

WorkbookError::WorkbookError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

WorkbookError WorkbookError::fromLibrary(int lxwError) {
    return WorkbookError(libraryMessage(lxwError));
}

void checkLibrary(int lxwError) {
    if (lxwError != LXW_NO_ERROR)
        throw WorkbookError::fromLibrary(lxwError);
}

} // namespace workbook
