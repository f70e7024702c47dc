#pragma once

#include <QString>
#include <stdexcept>

namespace workbook {

// A spreadsheet that could not be written: a bad target, a failed write, a refused name. The
// message is the user's; the library's own text, when there is one, follows it.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace workbook
