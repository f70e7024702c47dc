/*
 * Keeps the message language in one atomic number and picks one of three texts by it at the moment
 * of the call.
 */
#include "MessageLanguage.h"

#include <atomic>

namespace base {
namespace {

// Relaxed access is enough because the number stands alone: no other data is published through it.
std::atomic<int> activeLanguage{1};

} // namespace

void setMessageLanguage(int number) {
    if (number >= 1 && number <= 3)
        activeLanguage.store(number, std::memory_order_relaxed);
}

int messageLanguage() {
    return activeLanguage.load(std::memory_order_relaxed);
}

QString localized(const char* portuguese, const char* spanish, const char* english) {
    switch (messageLanguage()) {
    case 2:
        return QString::fromUtf8(spanish);
    case 3:
        return QString::fromUtf8(english);
    default:
        return QString::fromUtf8(portuguese);
    }
}

} // namespace base
