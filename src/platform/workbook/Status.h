#pragma once

#include <QString>

namespace workbook {

// The outcome of a workbook operation: the spreadsheet library's error code and its text.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(int code, QString message)
        : code_(code)
        , message_(std::move(message)) {}

    static Status success() { return {}; }
    // A failure reported by libxlsxwriter, with the library's own text.
    static Status fromLibrary(int lxwError);

    bool ok() const { return code_ == 0; }
    explicit operator bool() const { return ok(); }
    int code() const { return code_; }
    const QString& message() const { return message_; }

private:
    int code_ = 0;
    QString message_;
};

} // namespace workbook
