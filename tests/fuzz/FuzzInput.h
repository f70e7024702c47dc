#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The input as text (invalid UTF-8 becomes replacement characters, as it would from a file).
inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as several texts, one per line.
inline QStringList lines(const std::uint8_t* data, std::size_t size) {
    return text(data, size).split(QLatin1Char('\n'));
}

} // namespace fuzz
