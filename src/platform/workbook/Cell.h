#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace workbook {

// A date-time cell: days since 30 December 1899, the fraction being the time of day.
struct DateTimeValue {
    double days = 0;
    friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
};

// The value of one cell. Text is kept as UTF-8, the form the file takes, so saving copies no
// text a second time.
using Cell = std::variant<std::monostate, std::string, double, std::int64_t, DateTimeValue>;

inline bool isBlank(const Cell& cell) {
    return std::holds_alternative<std::monostate>(cell);
}

} // namespace workbook
