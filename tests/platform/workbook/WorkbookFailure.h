#pragma once

#include "workbook/WorkbookError.h"

#include <QString>

namespace kavro::test {

// The message of the WorkbookError that `operation` throws; empty when it throws none.
template <typename Operation> QString workbookFailure(Operation&& operation) {
    try {
        operation();
    } catch (const workbook::WorkbookError& e) {
        return e.message();
    }
    return {};
}

} // namespace kavro::test
