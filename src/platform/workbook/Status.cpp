/*
 * Turns a library error code into a Status, with an empty message for success.
 */
#include "Status.h"

#include <xlsxwriter.h>

namespace workbook {

Status Status::fromLibrary(int lxwError) {
    if (lxwError == LXW_NO_ERROR)
        return {};
    return {lxwError, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(lxwError)))};
}

} // namespace workbook
