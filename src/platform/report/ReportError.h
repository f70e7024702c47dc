#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A fault in a report's design or output (unknown field, unknown device, file not writable).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace report
