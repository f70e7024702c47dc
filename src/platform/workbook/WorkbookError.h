#pragma once

#include <QString>
#include <stdexcept>

namespace workbook {

// A spreadsheet that could not be written: a bad target, a failed write, a refused name. The
// message is the user's, in the module's language; what the system says, when it says anything,
// follows it. Every operation of the workbook throws it.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    // A failure libxlsxwriter reports (an lxw_error), told in the user's words.
    static WorkbookError fromLibrary(int lxwError);

    QString message() const { return QString::fromUtf8(what()); }
};

// Throws WorkbookError::fromLibrary(lxwError) unless it is LXW_NO_ERROR.
void checkLibrary(int lxwError);

} // namespace workbook
