#pragma once

#include <memory>
#include <xlsxwriter.h>

namespace workbook {

// Owns a libxlsxwriter workbook until it is closed; an abandoned one is freed without writing.
struct LxwWorkbookFree {
    void operator()(lxw_workbook* workbook) const noexcept { lxw_workbook_free(workbook); }
};
using LxwWorkbookPtr = std::unique_ptr<lxw_workbook, LxwWorkbookFree>;

// Writes the file and frees the workbook, whatever the outcome.
inline lxw_error closeWorkbook(LxwWorkbookPtr workbook) {
    return workbook_close(workbook.release());
}

} // namespace workbook
